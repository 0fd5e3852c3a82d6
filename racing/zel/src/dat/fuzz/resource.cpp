// Resource files and name indexes served by a device over the input: the first input byte
// picks which of the two the rest is. Handlers are registered for two types; others end in a
// caught fatal report.

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/file/Stream.h"

#include "platform/win32/system/Console.h"
#include "platform/win32/system/Process.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<std::uint8_t> g_file;
int                       g_position = 0;

int Open(const char*, bool) { return g_position = 0, 1; }
int Read(int, void* buffer, int count)
{
    const int n = std::max(0, std::min(count, static_cast<int>(g_file.size()) - g_position));
    std::memcpy(buffer, g_file.data() + g_position, n);
    g_position += n;
    return n;
}
int Seek(int, int position, int origin)
{
    g_position = origin == 2 ? static_cast<int>(g_file.size()) + position : origin == 1 ? g_position + position : position;
    return g_position;
}
int Close(int) { return 0; }
int Size(int) { return static_cast<int>(g_file.size()); }

const FileDevice kDevice = {Open, nullptr, Read, nullptr, Seek, Close, nullptr, Size, nullptr, nullptr};

void Touch(const datResourceInfo& r)
{
    volatile std::uint8_t sink = 0;
    for (std::uint32_t i = 0; i < r.size; ++i)
        sink = sink ^ static_cast<const std::uint8_t*>(r.address)[i];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static std::string console;
    SetConsoleCapture(&console);
    console.clear();
    static datAssetManagerFlat assets;
    static bool registered = false;
    if (!registered) {
        datResourceHeader::RegisterHandler(datFourCC('T', 'E', 'X', '0'), Touch);
        datResourceHeader::RegisterHandler(datFourCC('M', 'O', 'D', '0'), Touch);
        registered = true;
    }
    Stream::SetReadOnlyDevice(&kDevice);
    g_file.assign(data + 1, data + size);
    CatchProcessExit([&] {
        if (data[0] & 1) {
            if (datResourceIndex* index = datResourceIndex::Load("fuzz", nullptr)) {
                datResourceIndex::Find("c:\\x\\name.tex", datFourCC('T', 'E', 'X', '0'));
                index->Unload();
            }
        } else if (datResourceHeader* header = datResourceHeader::Load("fuzz", 0)) {
            for (int i = -2; i <= 2; ++i)
                header->Translate(i, datFourCC('T', 'E', 'X', '0'));
            datResourceHeader::Unload(0);
        }
    });
    datResourceHeader::Unload(0);
    SetConsoleCapture(nullptr);
    return 0;
}
