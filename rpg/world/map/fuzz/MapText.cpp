// Feeds arbitrary bytes to a map's ".kiv" text reader (the map record with its parts and
// terrain), brings the parts up to date as a fresh load does (twice: the second pass must delete
// nothing), then updates and writes the map. Fatal reports of bad data end the run of one
// input, never the fuzzer.
// Inputs up to 64 KiB: a map file, as the size check below.
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/fuzz/MapFuzzSupport.h"

#include "rpg/world/holder/LayerHolder.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdlib>

namespace {
CLayerHolder* g_pSession = nullptr;  // for the program's life
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    map_fuzz::Initialize();
    g_pSession = new CTestLayerHolder(800, 600);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CatchProcessExit([&] {
        CLayer map;
        CObjectFileStream stream;
        map_fuzz::OpenOn(stream, data, size, true);
        map.GetSaveData().LoadFromStream(stream);
        stream.Close();
        g_pSession->FixLegacyData(&map);
        if (g_pSession->FixLegacyData(&map) != 0) std::abort();
        map_fuzz::Exercise(map);
    });
    return 0;
}
