// Feeds arbitrary bytes to the binary reader of the session record (the map list of a saved
// game, each map in its binary form), then updates and writes every map read. Fatal reports of
// bad data end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: a session record, as the size check below.
#include "rpg/world/map/fuzz/MapFuzzSupport.h"
#include "rpg/world/holder/SessionRecord.h"

#include "platform/win32/system/processes/Process.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    map_fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CSessionRecord record;
    CatchProcessExit([&] {
        CObjectFileStream stream;
        map_fuzz::OpenOn(stream, data, size, false);
        record.ReadBinary(stream);
        stream.Close();
        for (CLayer* map : record.m_Maps)
            if (map) map_fuzz::Exercise(*map);
    });
    for (CLayer* map : record.m_Maps) delete map;
    return 0;
}
