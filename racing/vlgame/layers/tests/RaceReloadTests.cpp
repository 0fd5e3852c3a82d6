// Which world layers a new race reloads, from the differences between the race to be played
// and the race the loaded layers were built from.

#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/config/RaceConfig.h"
#include "racing/vlgame/layers/RaceReload.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Layers = vlLayerManager;

// Turns the flags into a list of layer indices, so that a failed comparison prints which layers
// differ. The list is in rising index order, and expected lists must be written in that order too.
std::vector<int> Reloaded(const vlRaceReloads& reloads)
{
    std::vector<int> layers;
    for (int i = 0; i < vlRaceReloads::kLayers; ++i)
        if (reloads.layer[i])
            layers.push_back(i);
    return layers;
}

// Each row starts from two equal default configurations, changes one or both, and names the layers
// that must reload. Levels matter only when they cross zero: pedestrian level 2 or traffic level 1
// reloads nothing, while level 0 on either side rebuilds the ambients group.
TEST(RaceReload, ReloadsOnlyTheLayersTheDifferencesTouch)
{
    const std::vector<int> all = {0, 1, 2, 3, 4};
    const std::vector<int> race = {Layers::kRace};
    // This is index order, not loading order: conditions have a lower index than ambients,
    // although the ambients are loaded first when a race is entered.
    const std::vector<int> ambients = {Layers::kConditions, Layers::kAmbients, Layers::kRace};
    const struct {
        const char*                                             name;
        // Both sides are passed because some rules depend on more than a difference. A network
        // race on both sides reloads everything when coming from the front end and nothing
        // otherwise, and the network flag on the loaded side alone reloads the ambients group.
        std::function<void(vlRaceConfig& wanted, vlRaceConfig& loaded)> change;
        std::vector<int>                                        reloaded;
        // The last two members default to false, so a row spells them out only when it tests them.
        bool                                                    frontEnd = false;
        bool                                                    forceUnloadAmbients = false;
    } cases[] = {
        {"nothing", [](vlRaceConfig&, vlRaceConfig&) {}, {}},
        {"weather", [](vlRaceConfig& w, vlRaceConfig&) { w.mWeather = kWeatherRainy; }, all},
        {"time of day", [](vlRaceConfig& w, vlRaceConfig&) { w.mTimeOfDay = kTodDusk; }, all},
        {"city", [](vlRaceConfig& w, vlRaceConfig&) { w.mCity = kCityQualcomm; }, all},
        {"hood", [](vlRaceConfig& w, vlRaceConfig&) { w.mHoods[15] = 0; }, all},
        {"network race from the front end", [](vlRaceConfig& w, vlRaceConfig& l) { w.mNetworkRace = l.mNetworkRace = 1; },
         all, true},
        {"network race elsewhere", [](vlRaceConfig& w, vlRaceConfig& l) { w.mNetworkRace = l.mNetworkRace = 1; }, {}},
        {"race name", [](vlRaceConfig& w, vlRaceConfig&) { w.SetRaceName("race1"); }, race},
        {"race type", [](vlRaceConfig& w, vlRaceConfig&) { w.mRaceType = kRaceFollow; }, race},
        {"cpvs", [](vlRaceConfig& w, vlRaceConfig&) { w.mCPVS = 0; }, {Layers::kCpvs}},
        {"pedestrians off", [](vlRaceConfig& w, vlRaceConfig&) { w.mPeds = 0; }, ambients},
        {"pedestrian level 0", [](vlRaceConfig& w, vlRaceConfig&) { w.mPedLevel = 0; }, ambients},
        {"pedestrian level 2", [](vlRaceConfig& w, vlRaceConfig&) { w.mPedLevel = 2; }, {}},
        {"traffic level 0", [](vlRaceConfig&, vlRaceConfig& l) { l.mTrafficLevel = 0; }, ambients},
        {"traffic level 1", [](vlRaceConfig& w, vlRaceConfig&) { w.mTrafficLevel = 1; }, {}},
        {"traffic off", [](vlRaceConfig& w, vlRaceConfig&) { w.mAmbients = 0; }, ambients},
        {"props", [](vlRaceConfig& w, vlRaceConfig&) { w.mProps = 0; }, ambients},
        {"network flag", [](vlRaceConfig&, vlRaceConfig& l) { l.mNetworkRace = 1; }, ambients},
        {"custom race in a network race", [](vlRaceConfig& w, vlRaceConfig& l) { w.mCustomRace = l.mNetworkRace = 1; },
         ambients},
        {"hookmen of a hook race",
         [](vlRaceConfig& w, vlRaceConfig& l) {
             // The race type and the slot count are made equal on both sides, which leaves the
             // slot's race as the only difference.
             w.mRaceType = l.mRaceType = kRaceFindHook;
             w.mHookmanSlotCount = l.mHookmanSlotCount = 2;
             // With a count of 2, slots 0 and 1 are in use, so a change in slot 1 counts.
             w.mHookmanSlotRace[1] = 3;
         },
         race},
        {"hookmen past the count",
         [](vlRaceConfig& w, vlRaceConfig& l) {
             w.mRaceType = l.mRaceType = kRaceFindHook;
             w.mHookmanSlotCount = l.mHookmanSlotCount = 2;
             // Slot 2 is the first one past a count of 2. What it holds is left over and must not
             // cause a reload.
             w.mHookmanSlotRace[2] = 3;
         },
         {}},
        {"hookmen of another race type", [](vlRaceConfig& w, vlRaceConfig&) { w.mHookmanSlotCount = 2; }, {}},
        {"custom race slot",
         [](vlRaceConfig& w, vlRaceConfig& l) {
             // The loaded race is marked as a custom one. The stock race row below makes the same
             // slot change without this mark and expects no reload.
             l.mCustomRace = 1;
             w.mCustomRaceSlot = 3;
         },
         race},
        {"custom race slot of a stock race", [](vlRaceConfig& w, vlRaceConfig&) { w.mCustomRaceSlot = 3; }, {}},
        {"players", [](vlRaceConfig& w, vlRaceConfig&) { w.mNumPlayers = 2; }, race},
        {"player car", [](vlRaceConfig& w, vlRaceConfig&) { w.mPlayers[0].mCar = 5; }, race},
        {"player palette", [](vlRaceConfig& w, vlRaceConfig&) { w.mPlayers[0].mPalette = 2; }, race},
        {"car of an absent player", [](vlRaceConfig& w, vlRaceConfig&) { w.mPlayers[3].mCar = 5; }, {}},
        {"forced ambients without a race reload", [](vlRaceConfig&, vlRaceConfig&) {}, {}, false, true},
        {"forced ambients with a race reload", [](vlRaceConfig& w, vlRaceConfig&) { w.SetRaceName("race1"); }, ambients,
         false, true},
    };
    // With every layer present, a reload can come only from the differences or the two flags,
    // never from a layer that is absent.
    const bool allLoaded[vlRaceReloads::kLayers] = {true, true, true, true, true};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vlRaceConfig wanted;
        vlRaceConfig loaded;
        c.change(wanted, loaded);
        const vlRaceReloads reloads = vlDecideRaceReloads(wanted, loaded, allLoaded, c.frontEnd, c.forceUnloadAmbients);
        EXPECT_EQ(Reloaded(reloads), c.reloaded);
        // Any() must agree with the separate flags, so it is false exactly for the rows that
        // expect an empty list.
        EXPECT_EQ(reloads.Any(), !c.reloaded.empty());
    }
}

// The two configurations are equal here, so the absent layer is the only cause. A missing layer
// takes along the layers that depend on it: cpvs at index 1 comes back alone, while the ambients
// at index 3 bring the conditions and the race with them.
TEST(RaceReload, LayersThatAreNotLoadedAreAlwaysLoaded)
{
    const bool loadedNow[vlRaceReloads::kLayers] = {true, false, true, true, true};
    EXPECT_EQ(Reloaded(vlDecideRaceReloads(vlRaceConfig(), vlRaceConfig(), loadedNow, false, false)),
              std::vector<int>{Layers::kCpvs});
    const bool noAmbients[vlRaceReloads::kLayers] = {true, true, true, false, true};
    EXPECT_EQ(Reloaded(vlDecideRaceReloads(vlRaceConfig(), vlRaceConfig(), noAmbients, false, false)),
              (std::vector<int>{Layers::kConditions, Layers::kAmbients, Layers::kRace}));
}

} // namespace
