// Feeds arbitrary bytes to the reader of a saved game's head, the statistics the load and save
// window lists: a head that reads keeps its health within 0 to 100 and orders against another
// record the opposite way round in every column, as the window's sort needs.
// Fatal reports of bad data end the run of one input, never the fuzzer.
// Inputs up to 256 KiB: a head with its 250 x 188 screen shot written as text.
#include "rpg/world/map/fuzz/MapFuzzSupport.h"
#include "rpg/world/saves/SaveGameStats.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    map_fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 18)) return 0;
    CatchProcessExit([&] {
        CSaveGameStats    stats;
        CObjectFileStream stream;
        map_fuzz::OpenOn(stream, data, size, true);
        const bool read = stats.ReadSaveHead(stream);
        stream.Close();
        if (!read) return;
        if (!(stats.m_fPlayerHealth >= 0.0f && stats.m_fPlayerHealth <= 100.0f)) std::abort();
        (void)stats.GetListText();
        CSaveGameStats other;
        other.ResetToDefaults();
        other.m_MapDescription = "Crypt";
        other.m_SaveGameDescription = "Saved at %s[MapName]";
        for (int column = 0; column < 3; ++column) {
            const int ab = stats.Compare(other, column), ba = other.Compare(stats, column);
            if ((ab > 0) != (ba < 0) || (ab < 0) != (ba > 0)) std::abort();
        }
    });
    return 0;
}
