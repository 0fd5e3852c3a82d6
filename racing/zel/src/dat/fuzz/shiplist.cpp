// Ship lists read from a file in a private folder, then told sections and opened paths and
// written back after each new path. The first input byte sizes the name heap (small, so that
// running out of it, which is fatal, is reached too); the rest is the file, then after a NUL
// one command a line: ":name" makes a section current, anything else records a path.
// Inputs up to 256 KiB: a ship list, a path a line.

#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/Shiplist.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/processes/Process.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

namespace {

const PrivateScratchFolder& Folder()
{
    static const PrivateScratchFolder folder("zel-shiplist-fuzz");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzConsoleCapture console;
    datAssetManager::SetBasePath(Folder().Path().c_str());

    const std::uint8_t* end = data + size;
    const std::uint8_t* split = std::find(data + 1, end, 0);
    Folder().WriteFile("ship.txt", data + 1, static_cast<std::size_t>(split - (data + 1)));
    const std::string commands(split == end ? end : split + 1, end);

    static std::uint8_t heap[4096];
    const std::size_t heapSize = 16 * (1 + data[0]);
    CatchProcessExit([&] {
        datShiplist::Init("ship.txt", heap, heapSize);
        std::istringstream lines(commands);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line[0] == ':')
                datShiplist::Section(line.c_str() + 1);
            else
                datShiplist::Record(line.c_str());
        }
        std::size_t sum = 0;
        for (int i = 0; i < datShiplist::LineCount(); ++i)
            sum += std::strlen(datShiplist::Line(i));
        volatile std::size_t sink = sum;
        (void)sink;
    });
    datShiplist::Shutdown();
    return 0;
}
