// Save-game files taken by the save-game storage, then asked about by the career and the
// unlocking rules: whatever the bytes, a load either takes a sound save or changes nothing,
// the beaten races taken are races of the city, the queries and the next career step stay
// inside their tables, and the volume levels taken lie from 0 to 1. A fatal report of the career (an invalid state) is caught.
// Inputs up to 16 KiB: a save game is 10543 bytes; longer files are refused by their size.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/career/fuzz/CareerFixture.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    vlFuzzCityData();
    if (!vlProgressManager::GetInstance())
        vlProgressManager::Create();
    vlProgressManager& career = *vlProgressManager::GetInstance();
    career.NewCareer();
    std::vector<std::uint8_t> bytes(data, data + size);
    if (vlMemCard::TakeSave(bytes.data(), bytes.size())) {
        const vlUnlocking& unlocks = career.GetUnlocking();
        int sum = 0;
        for (int race = -1; race <= 64; ++race)
            sum += career.IsRaceBeaten(kCityLosAngeles, race) + unlocks.IsRaceAvailable(kCityLosAngeles, race) +
                   unlocks.IsRaceCustomizable(kCityLosAngeles, race);
        for (int hookman = -1; hookman <= 16; ++hookman)
            sum += career.IsHookmanBeaten(kCityLosAngeles, hookman, false) + unlocks.IsHookmanUnlocked(0, hookman);
        sum += career.FindCityWithOpenHookman() + unlocks.GetBestUnlockedCar(true);
        sum += VLCONFIG.mPlayerSettings.GetProfileName()[0] + VLCONFIG.mPlayerSettings.GetChatPhrase(9)[0];
        // Beaten races taken are races of the city: the listing counts them against its races.
        if (!career.AreCareerRaces(career.GetProgressRecord().beatenRaces))
            std::abort();
        // Volume levels are taken only from 0 to 1: the sound layers scale by them.
        for (int i = 0; i < vlGameSettings::kVolumeCount; ++i)
            if (!(VLCONFIG.mPlayerSettings.GetVolume(i) >= 0.0f && VLCONFIG.mPlayerSettings.GetVolume(i) <= 1.0f))
                std::abort();
        volatile int sink = sum;
        (void)sink;
        CatchProcessExit([&] {
            career.SetupNextCareerRace();
            career.ReportRaceResult(vlProgressManager::kWon);
            career.SetupNextCareerRace();
        });
    }
    return 0;
}
