// Feeds arbitrary text to the readers of the saved game's own records, in the order a saved
// game holds them: the save summary, the game-wide saved data (its "Active NIS" cut scene and
// "Points of interest states" among the dynamic values) and the actions waiting for other maps;
// then uses and writes what was read.
// Fatal reports of bad data end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: the records of a saved game without its maps.
#include "rpg/script/maps/OtherMapActions.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/world/map/fuzz/MapFuzzSupport.h"
#include "rpg/world/saves/SaveGameData.h"
#include "rpg/world/saves/SaveGameStats.h"
#include "rpg/world/travel/PointsOfInterestStates.h"

#include "platform/win32/system/processes/Process.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    map_fuzz::Initialize();
    CNonInteractiveSequence::GetStaticClassInfo();  // adds "Active NIS" to the saved data
    CPointsOfInterestStates::GetStaticClassInfo();  // and "Points of interest states"
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CSaveGameStats stats;
    CSaveGameData  saved;
    COtherMapList  pending;
    CatchProcessExit([&] {
        CObjectFileStream stream;
        map_fuzz::OpenOn(stream, data, size, false);
        if (stats.LoadFromStream(stream) && saved.LoadFromStream(stream)) pending.LoadFromStream(stream);
        stream.Close();
        stats.MakeSaveFileName();
        (void)stats.GetListText();
        const CPointsOfInterestStates& points = CPointsOfInterestStates::GetFrom(saved);
        for (std::uint32_t i = 0; i <= points.GetSlotCount(); ++i) (void)points.HasBeenFound(i);
        pending.RunActionsForMap(nullptr, stats.m_MapFileName.GetCString());
        CObjectFileStream out;
        out.OpenOnBuffer(new CFileBuf, kOpenCreate | kOpenWrite, false);
        stats.WriteText(out, true);
        saved.WriteText(out, true);
        pending.WriteText(out, true);
    });
    return 0;
}
