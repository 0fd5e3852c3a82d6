// Feeds arbitrary bytes to a map's binary reader (the map part of a saved game), then updates
// and writes the map. Fatal reports of bad data end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: a map's saved form, as the size check below.
#include "rpg/world/map/fuzz/MapFuzzSupport.h"

#include "platform/win32/system/processes/Process.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    map_fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CatchProcessExit([&] {
        CLayer map;
        CObjectFileStream stream;
        map_fuzz::OpenOn(stream, data, size, false);
        map.LoadBinary(stream);
        stream.Close();
        map_fuzz::Exercise(map);
    });
    return 0;
}
