/*
 * Compares the wanted race w with the race l behind the loaded layers and marks the layers to load
 * again. The flags start from the layers that are not loaded, and each later check can set flags
 * but not clear them. Order therefore matters where a check reads a flag: the city is decided
 * before the reload of everything, the ambients before the race they pull in, and the race before
 * the forced unload at the end.
 */
#include "racing/vlgame/layers/RaceReload.h"

#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/config/RaceConfig.h"

#include <algorithm>
#include <cstring>

namespace {

using Layers = vlLayerManager;

// Exactly one of the two levels is off.
bool OneIsOff(int a, int b) { return (a == 0) != (b == 0); }

bool HookmenDiffer(const vlRaceConfig& w, const vlRaceConfig& l)
{
    if (w.mHookmanSlotCount != l.mHookmanSlotCount)
        return true;
    // A count from outside the slots' range compares only the slots there are.
    const int count = std::clamp(w.mHookmanSlotCount, 0, vlRaceConfig::kHookmanSlots);
    // The counts are equal by now, so w's clamped count bounds the slots of both races.
    for (int i = 0; i < count; ++i)
        if (w.mHookmanSlotHookman[i] != l.mHookmanSlotHookman[i] || w.mHookmanSlotRace[i] != l.mHookmanSlotRace[i] ||
            w.mHookmanSlotFollowRace[i] != l.mHookmanSlotFollowRace[i])
            return true;
    return false;
}

// The caller compares mNumPlayers first, so w's count serves for both races.
bool PlayerCarsDiffer(const vlRaceConfig& w, const vlRaceConfig& l)
{
    const int count = std::clamp(w.mNumPlayers, 0, vlRaceConfig::kMaxPlayers);
    for (int i = 0; i < count; ++i)
        if (w.mPlayers[i].mCar != l.mPlayers[i].mCar || w.mPlayers[i].mPalette != l.mPlayers[i].mPalette)
            return true;
    return false;
}

} // namespace

bool vlRaceReloads::Any() const
{
    for (bool reload : layer)
        if (reload)
            return true;
    return false;
}

vlRaceReloads vlDecideRaceReloads(const vlRaceConfig& w, const vlRaceConfig& l,
                                  const bool (&loadedNow)[vlRaceReloads::kLayers], bool frontEnd,
                                  bool forceUnloadAmbients)
{
    vlRaceReloads decision;
    bool(&reload)[vlRaceReloads::kLayers] = decision.layer;
    for (int i = 0; i < vlRaceReloads::kLayers; ++i)
        reload[i] = !loadedNow[i];
    auto reloadAll = [&] {
        for (bool& r : reload)
            r = true;
    };

    // The hoods are compared as raw bytes over the whole array.
    if (w.mCity != l.mCity || std::memcmp(w.mHoods, l.mHoods, sizeof w.mHoods) != 0)
        reload[Layers::kCity] = true;
    if ((frontEnd && w.mNetworkRace) || reload[Layers::kCity])
        reloadAll();
    if (w.mCPVS != l.mCPVS)
        reload[Layers::kCpvs] = true;
    // Two levels that are both on share the loaded ambients: traffic going from 2 to 3 reloads
    // nothing, from 0 to 3 it does.
    if (w.mAmbients != l.mAmbients || OneIsOff(w.mTrafficLevel, l.mTrafficLevel))
        reload[Layers::kAmbients] = true;
    if (w.mProps != l.mProps)
        reload[Layers::kAmbients] = true;
    if (w.mNetworkRace != l.mNetworkRace)
        reload[Layers::kAmbients] = true;
    if (w.mPeds != l.mPeds || OneIsOff(w.mPedLevel, l.mPedLevel))
        reload[Layers::kAmbients] = true;
    // The race and conditions follow the ambients; the reverse holds only with
    // forceUnloadAmbients, below.
    if (reload[Layers::kAmbients]) {
        reload[Layers::kRace] = true;
        reload[Layers::kConditions] = true;
    }
    if (w.mTimeOfDay != l.mTimeOfDay || w.mWeather != l.mWeather)
        reloadAll();
    // The bound keeps the comparison inside the array even for a name that fills it without a
    // terminator.
    if (std::strncmp(w.mRaceName, l.mRaceName, sizeof w.mRaceName) != 0)
        reload[Layers::kRace] = true;
    if (w.mRaceType != l.mRaceType)
        reload[Layers::kRace] = true;
    if (w.mCustomRace && l.mNetworkRace)
        reload[Layers::kRace] = true;
    else if (!reload[Layers::kRace] && l.mRaceType == kRaceFindHook && HookmenDiffer(w, l))
        reload[Layers::kRace] = true;
    if (l.mCustomRace && w.mCustomRaceSlot != l.mCustomRaceSlot)
        reload[Layers::kRace] = true;
    if (w.mNumPlayers != l.mNumPlayers)
        reload[Layers::kRace] = true;
    else if (!reload[Layers::kRace] && PlayerCarsDiffer(w, l))
        reload[Layers::kRace] = true;
    // Stays last, because any check above may have set the race flag.
    if (reload[Layers::kRace] && forceUnloadAmbients) {
        reload[Layers::kConditions] = true;
        reload[Layers::kAmbients] = true;
    }
    return decision;
}
