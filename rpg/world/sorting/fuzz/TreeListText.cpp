// Feeds arbitrary bytes to a map's "Tree List" as map-file text, then queries the grid and
// clears it. Fatal reports of bad data end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: a tree list in text, as the size check below.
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
        map.SetSize(256, 200);
        CObjectFileStream stream;
        stream.OpenOnBuffer(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead,
                            true);
        map.GetSortList().LoadFromStream(stream);
        tree_list_fuzz::QueryAndClear(map);
    });
    return 0;
}
