// The car sets of internet matches: which vehicles a set holds, its name key, and the best
// unlocked vehicle of a set for player 1.

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"

namespace {
// Without a progress manager every vehicle counts as unlocked.
bool Unlocked(int vehicle)
{
    const vlProgressManager* progress = vlProgressManager::GetInstance();
    return !progress || progress->GetUnlocking().IsVehicleUnlocked(vehicle);
}

// The first unlocked vehicle from `high` down to `low`, or -1.
int BestInRange(int high, int low)
{
    for (int v = high; v >= low; --v)
        if (Unlocked(v))
            return v;
    return -1;
}
}  // namespace

// Set 0 and any unknown number take the default and hold every vehicle; sets 4 to 6 are unions of
// the three classes.
bool vlFeInternet::IsVehicleInCarSet(int carSet, int v)
{
    const bool la = vlConfig::IsCarClass1(v), paris = vlConfig::IsCarClass2(v), tokyo = vlConfig::IsCarClass3(v);
    switch (carSet) {
    case 1: return la;
    case 2: return paris;
    case 3: return tokyo;
    case 4: return la || paris;
    case 5: return paris || tokyo;
    case 6: return la || paris || tokyo;
    case 7: return vlConfig::IsBike(v);
    case 8: return vlConfig::IsCopCar(v);
    default: return true;
    }
}

const char* vlFeInternet::CarSetKey(int carSet)
{
    // Indexed by set number, so the order must match the cases of the two switches in this file.
    static const char* const kKeys[kCarSets] = {
        "CM_Net_Cars_All", "CM_Net_Cars_LA", "CM_Net_Cars_Paris", "CM_Net_Cars_Tokyo", "CM_Net_Cars_LA_Paris",
        "CM_Net_Cars_Paris_Tokyo", "CM_Net_Cars_LA_Paris_Tokyo", "CM_Net_Cars_Motorcycles", "CM_Net_Cars_Police",
    };
    return carSet >= 0 && carSet < kCarSets ? kKeys[carSet] : nullptr;
}

// Searches fixed number ranges from the top, so a higher number counts as better: in set 2, with
// 18 and 17 locked, 16 is tried next. Set 0 and unknown numbers take vehicle 0 without an unlock
// test.
void vlFeInternet::SelectBestCarForSet(int carSet)
{
    int best = 0;
    switch (carSet) {
    case 1: best = BestInRange(9, 0); break;
    case 2: best = BestInRange(18, 10); break;
    case 3: best = BestInRange(28, 19); break;
    case 4: best = BestInRange(18, 0); break;
    case 5: best = BestInRange(28, 10); break;
    case 6: best = BestInRange(28, 0); break;
    case 7:
        // Three single numbers rather than a range, highest first; once one is taken the test on
        // best skips the rest. With 24 locked and 15 and 6 unlocked, the result is 15.
        best = -1;
        for (int bike : {24, 15, 6})
            if (best < 0 && Unlocked(bike))
                best = bike;
        break;
    case 8: best = BestInRange(31, 29); break;
    default: break;
    }
    if (best < 0)
        return;   // no unlocked vehicle in the set: player 1 keeps the one chosen
    // Written before the main menu is synced, so the sync finds the new choice.
    vlFeSetVar("VehiclePlayer1Var", best);
    if (const vlFeHUB* hub = vlFeHUB::Get())
        if (auto* menu = dynamic_cast<vlFeSyncHooks*>(hub->GetScreen(eMainMenu)))
            menu->SyncWithSettings();
}
