// Feeds arbitrary bytes to a map's "Tree List" as its saved-game form (per cell a count, then
// each part's class name and binary body), then queries the grid and clears it. Fatal reports
// of bad data end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: a saved tree list, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/world/sorting/fuzz/TreeListQueries.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CatchProcessExit([&] {
        CLayer map;
        map.SetSize(200, 150);  // 4 x 3 cells
        CObjectFileStream stream;
        stream.OpenOnBuffer(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead,
                            false);
        map.GetSortList().ReadCustomBinary(stream);
        tree_list_fuzz::QueryAndClear(map);
    });
    return 0;
}
