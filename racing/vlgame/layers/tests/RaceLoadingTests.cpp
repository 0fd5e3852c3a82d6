// Entering a race: which layers reload and in what order, the load timings, the loading
// picture, and the race and replay starts.

#include "racing/vleffects/impacts/GlassManager.h"
#include "racing/vleffects/weather/SkyLightning.h"
#include "racing/vlgame/frontend/loading/LoadingScreen.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/layers/LoadTimings.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/GameStateTestSupport.h"
#include "racing/vlrace/race/RaceState.h"

#include <algorithm>
#include <vector>

namespace {

using Layers = vlLayerManager;

// The fixture enters races through the state machine and judges them by what was printed. Tests
// set VLCONFIG.mRaceConfig, the race that is wanted, and entering the game commits it to
// mLoadedRaceConfig, which later entries are compared with.
class RaceLoading : public GameStateTest {
protected:
    // The load timings are shared by the whole process, so each test starts from a fresh record.
    // Without this, counts from earlier tests would carry over and the first race could not expect
    // a count of exactly 1.
    void BeforeMachine() override { vlRaceLoadTimings() = vlLoadTimings(); }
    void EnterGame()
    {
        // Clearing first limits the layer log and the printed lines to this one entry. Tests that
        // enter twice rely on it to see the second entry alone.
        console.clear();
        Machine().EnterState(kStateGame);
    }
};

TEST_F(RaceLoading, FirstRaceLoadsEveryWorldLayerInOrderAndCommitsTheRace)
{
    // The front end has to be loaded beforehand, or the entry would have nothing to unload and the
    // log checked below would be empty.
    Manager().LoadLayer(Layers::kFrontEnd);
    VLCONFIG.mRaceConfig.SetRaceName("race1");
    EnterGame();

    EXPECT_EQ(Machine().GetState(), kStateGame);
    EXPECT_EQ(LayerLog("unloading"), std::vector<std::string>{"frontend"});
    EXPECT_EQ(LayerLog("loading"), (std::vector<std::string>{"city", "cpvs", "ambients", "conditions", "race"}));
    EXPECT_STREQ(VLCONFIG.mLoadedRaceConfig.mRaceName, "race1");
    // The picture is looked up as the race name followed by "_ls". The failed lookup is the
    // evidence that the loading screen asked for the right one.
    EXPECT_TRUE(Printed("unable to load image: >race1_ls<"));
    const vlLoadTimings& timings = vlRaceLoadTimings();
    EXPECT_EQ(timings.count, 1);
    // With a single load, the last, best, worst and average times are the same number, so the
    // summary line can be checked without knowing how long the load took.
    EXPECT_EQ(timings.best, timings.last);
    EXPECT_EQ(timings.worst, timings.last);
    EXPECT_TRUE(Printed("*** END LOAD - " + std::to_string(timings.last) + " ms (" + std::to_string(timings.last) +
                        " avg, " + std::to_string(timings.last) + " worst, " + std::to_string(timings.last) + " best)"));
    EXPECT_FALSE(vlLoadingScreen::IsActive());
}

// Shows that the two managers follow their layers: the glass is there after any entry that loads
// the ambients, while the lightning appears only once the weather is rainy. Both must be gone
// after the layers are unloaded.
TEST_F(RaceLoading, RainyRaceBringsTheStormAndTheAmbientsTheGlass)
{
    Manager().LoadLayer(Layers::kFrontEnd);
    VLCONFIG.mRaceConfig.SetRaceName("race1");
    EnterGame();
    EXPECT_EQ(vlSkyLightning::GetInstance(), nullptr);
    EXPECT_NE(vlGlassManager::GetInstance(), nullptr);

    VLCONFIG.mRaceConfig.mWeather = kWeatherRainy;
    EnterGame();
    EXPECT_EQ(VLCONFIG.mLoadedRaceConfig.mWeather, kWeatherRainy);
    EXPECT_NE(vlSkyLightning::GetInstance(), nullptr);

    // The layers come down in the reverse of their loading order: race, then conditions, then
    // ambients.
    Manager().UnloadLayer(Layers::kRace);
    Manager().UnloadLayer(Layers::kConditions);
    Manager().UnloadLayer(Layers::kAmbients);
    EXPECT_EQ(vlSkyLightning::GetInstance(), nullptr);
    EXPECT_EQ(vlGlassManager::GetInstance(), nullptr);
}

// Each case enters twice. The first entry settles on a default race, whatever the previous case
// left loaded, and the second carries exactly one change, so its log shows what that change costs.
// Unloading runs in the reverse of the loading order, and cpvs can be replaced without touching
// the race layer.
TEST_F(RaceLoading, SecondRaceReloadsOnlyWhatChanged)
{
    const struct {
        const char*                       name;
        void                              (*change)(vlRaceConfig&);
        std::vector<std::string>          unloaded;
        std::vector<std::string>          loaded;
    } cases[] = {
        {"nothing", [](vlRaceConfig&) {}, {}, {}},
        {"weather", [](vlRaceConfig& c) { c.mWeather = kWeatherCloudy; },
         {"race", "conditions", "ambients", "cpvs", "city"},
         {"city", "cpvs", "ambients", "conditions", "race"}},
        {"race name", [](vlRaceConfig& c) { c.SetRaceName("race2"); }, {"race"}, {"race"}},
        {"pedestrians", [](vlRaceConfig& c) { c.mPeds = 0; }, {"race", "conditions", "ambients"},
         {"ambients", "conditions", "race"}},
        {"cpvs", [](vlRaceConfig& c) { c.mCPVS = 0; }, {"cpvs"}, {"cpvs"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VLCONFIG.mRaceConfig = vlRaceConfig();
        EnterGame();
        c.change(VLCONFIG.mRaceConfig);
        // Read after the first entry, which adds to the count as well. The second entry must add
        // exactly one, even in the case where nothing reloads.
        const int loads = vlRaceLoadTimings().count;
        EnterGame();
        EXPECT_EQ(LayerLog("unloading"), c.unloaded);
        EXPECT_EQ(LayerLog("loading"), c.loaded);
        // Only a reload shows the loading picture, but every entry reports its time.
        EXPECT_EQ(Printed("unable to load image"), !c.loaded.empty());
        EXPECT_TRUE(Printed("*** END LOAD - "));
        EXPECT_EQ(vlRaceLoadTimings().count, loads + 1);
    }
}

// The flag alone causes no reload: the second entry repeats the same race and loads nothing. Once
// the new race name makes the race layer reload, the flag widens that to ambients, conditions and
// race, where the name alone would reload only the race.
TEST_F(RaceLoading, ForcedAmbientsApplyOnlyWhenTheRaceReloads)
{
    argParseString("vl2.exe -forceunloadambients");
    EnterGame();
    EnterGame();
    EXPECT_TRUE(LayerLog("loading").empty());
    VLCONFIG.mRaceConfig.SetRaceName("race2");
    EnterGame();
    EXPECT_EQ(LayerLog("loading"), (std::vector<std::string>{"ambients", "conditions", "race"}));
}

// A replay must run in the world its race was played in, so it works from the loaded race and not
// from the wanted one. If it compared the two, the rainy weather set here would reload all five
// layers instead of the missing race layer.
TEST_F(RaceLoading, ReplayLoadsOnlyMissingLayersOfTheLoadedRace)
{
    vlRaceStateDerived::Create();
    EnterGame();
    VLCONFIG.mRaceConfig.mWeather = kWeatherRainy;   // not committed: the replay keeps the loaded race
    Manager().UnloadLayer(Layers::kRace);
    console.clear();
    Machine().EnterState(kStateReplay);
    EXPECT_EQ(Machine().GetState(), kStateReplay);
    EXPECT_EQ(LayerLog("loading"), std::vector<std::string>{"race"});
    EXPECT_EQ(VLCONFIG.mLoadedRaceConfig.mWeather, kWeatherClear);
    EXPECT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kBeforeCountdown);   // the replay starts before the countdown
    vlRaceStateDerived::Destroy();
}

// A refused race still ends its entry in the game state. The way out is a queued front end
// request, which takes effect only when ProcessRequests runs, so the state is checked both before
// and after that call.
TEST_F(RaceLoading, ARaceThatCannotLoadIsRefusedAndTheFrontEndFollows)
{
    vlRaceStateDerived::Create();
    const struct {
        const char* name;
        const char* race;
    } cases[] = {{"no race file", "nosuchrace"}, {"no race name", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A checkpoint race without its file has no checkpoints: run, it would be won at once.
        VLCONFIG.mRaceConfig.mRaceType = kRaceCpOrdered;
        VLCONFIG.mRaceConfig.SetRaceName(c.race);
        EnterGame();
        EXPECT_TRUE(Printed(std::string("the race '") + c.race + "' of no_city cannot be loaded and is refused")) << console;
        EXPECT_EQ(Machine().GetState(), kStateGame);
        // The count is asserted, not just expected, because the next line reads the first pending
        // request.
        ASSERT_EQ(Machine().PendingCount(), 1);
        EXPECT_EQ(Machine().PendingRequest(0), kRequestFrontEnd);
        // The race's own states must not have started for a race that was refused.
        EXPECT_FALSE(Printed("to BeforeCountdown"));
        Machine().ProcessRequests();
        EXPECT_EQ(Machine().GetState(), kStateFrontEnd);
        EXPECT_FALSE(Manager().IsLoaded(Layers::kRace));
    }
    vlRaceStateDerived::Destroy();
}

TEST_F(RaceLoading, TimingsKeepTheWorstBestAndAverage)
{
    vlLoadTimings timings;
    EXPECT_EQ(timings.Add(300).best, 300);   // the first load replaces the start value
    timings.Add(100);
    timings.Add(201);
    EXPECT_EQ(timings.worst, 300);
    EXPECT_EQ(timings.best, 100);
    // The sum is 300 + 100 + 201 = 601 over three loads, so the average of 200.33 is reported as
    // the whole number 200.
    EXPECT_EQ(timings.Average(), 200);
}

// The prompt needs both a tutorial race name and adventure mode: "Tutorial" in cruise mode and
// "race1" in adventure mode start without it. The number ending the expected text follows
// startPressed, 0 when it is false and 2048 when it is true.
TEST_F(RaceLoading, CareerTutorialShowsItsTextAndWaitsForStart)
{
    const struct {
        const char* race;
        int         gameMode;
        bool        pressed;
        const char* waiting;   // null when the race starts without the prompt
    } cases[] = {
        {"Tutorial", kModeAdventure, false, "press start in EnterStateGame-gamestate, 0"},
        {"COPRACE", kModeAdventure, true, "press start in EnterStateGame-gamestate, 2048"},
        {"Tutorial", kModeCruise, false, nullptr},
        {"race1", kModeAdventure, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race);
        VLCONFIG.mRaceConfig.mAutoProgress = 1;   // the prompt goes on by itself
        VLCONFIG.mGameMode = c.gameMode;
        VLCONFIG.mRaceConfig.SetRaceName(c.race);
        // Gives every case a race file under the name it uses, so that the outcome depends on the
        // name and the mode and not on a missing file.
        Write(std::string("tune/race/no_city/") + c.race + ".rac", kTestRoamRace);
        vlWorldPresent().startPressed = c.pressed;
        EnterGame();
        if (c.waiting) {
            EXPECT_TRUE(Printed(c.waiting));
        } else {
            EXPECT_FALSE(Printed("Waiting for you"));
        }
        EXPECT_EQ(Machine().GetState(), kStateGame);
    }
}

// Loading only queues the quit. ProcessRequests is not called here, so the request can still be
// seen pending.
TEST_F(RaceLoading, QuitOnLoadAsksToQuitOnceTheRaceIsLoaded)
{
    argParseString("vl2.exe -quitonload");
    EnterGame();
    ASSERT_EQ(Machine().PendingCount(), 1);
    EXPECT_EQ(Machine().PendingRequest(0), kRequestQuit);
}

} // namespace
