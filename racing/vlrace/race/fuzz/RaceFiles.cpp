// Race files, path-finding shortcut files, reset-position files, the pre-race search and the car
// palette file ("index.carpal"), as a modder or a damaged disk may leave them; the first byte
// picks the reader. Malformed text ends
// in the intercepted fatal report; every loop the text drives is bounded by a checked count or
// consumes a token, so a hang shows as the fuzzer's time-out.
// Inputs up to 1 MiB: the largest race file shipped with a city.

#include "racing/vlgame/config/Config.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 20))
        return 0;
    FuzzConsoleCapture console;
    vlConfig::Reset();
    const std::uint8_t pick = data[0];
    VLCONFIG.mGameMode = (pick >> 2) & 3;
    VLCONFIG.mRaceConfig.mPolice = (pick >> 4) & 1;
    VLCONFIG.mRaceConfig.mNetworkRace = (pick >> 5) & 1;
    FuzzMemoryStream  input(data + 1, size - 1);
    datAsciiTokenizer tokenizer("fuzz", input.Get());
    vlRaceBase        race;
    CatchProcessExit([&] {
        if (pick & 0x40) {
            vlPauseMenu::Create()->ReadPalette(tokenizer);
            vlPauseMenu::Destroy();
            return;
        }
        switch (pick & 3) {
        case 0: race.Load(tokenizer, nullptr); break;
        case 1: race.ReadPathFindingShortcuts(tokenizer); break;
        case 2: race.ReadResetPositions(tokenizer); break;
        default: race.ReadPreRaceInfo(tokenizer); break;
        }
    });
    return 0;
}
