// Feeds arbitrary bytes to the way-point cache reader; a graph that reads must link only to
// its own points. Fatal reports of bad data end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: a way-point cache, as the size check below.
#include "rpg/world/map/WayPointMap.h"
#include "rpg/world/map/fuzz/MapFuzzSupport.h"

#include "platform/win32/system/Process.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    map_fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CatchProcessExit([&] {
        CWayPointMap graph;
        graph.ResetToDefaults();
        CObjectFileStream stream;
        map_fuzz::OpenOn(stream, data, size, true);
        if (graph.ReadBinary(stream))
            for (const auto& point : graph.GetPoints())
                for (std::uint32_t link : point.links)
                    if (link >= graph.GetPoints().size()) std::abort();
        stream.Close();
    });
    return 0;
}
