// A resource file read through the resource loader into a buffer of a size taken from the
// input's first byte: files larger than the buffer and damaged chunk tables must be refused
// without reading past either. Handlers are registered for two types; others end in a caught
// fatal report.

#include "racing/vlgame/ResourceLoader.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"

#include "platform/win32/system/Console.h"
#include "platform/win32/system/Process.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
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
        vlResourceLoader::Create();
        registered = true;
    }
    Stream::SetReadOnlyDevice(&kDevice);
    g_file.assign(data + 1, data + size);
    const std::uint32_t capacity = data[0] * 4u;
    void* buffer = capacity ? memAllocAligned(capacity, 64, "fuzz", 1) : nullptr;
    std::unique_ptr<datResourceHeader> header;
    CatchProcessExit([&] {
        header.reset(vlResourceLoader::GetInstance()->Load(buffer, capacity, "fuzz", 3));
        for (int i = -2; header && i <= 2; ++i)
            header->Translate(i, datFourCC('T', 'E', 'X', '0'));
    });
    header.reset();
    if (buffer)
        memFreeAligned(buffer);
    SetConsoleCapture(nullptr);
    return 0;
}
