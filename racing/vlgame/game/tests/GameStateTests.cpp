// The game-state machine: its ring of requests, the handling of each request, the entry into
// the states with their layers, the pause flags, the end of a movie and the frame settings.

#include "racing/vlcar/Car.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/frontend/loading/MoviePlayer.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/GameStateTestSupport.h"
#include "racing/vlgame/tests/TestPhysicsCity.h"
#include "racing/vlgame/world/roads/GridCity.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/gfx/pipeline/Window.h"

#include "platform/bink/MovieWriter.h"

#include "platform/win32/system/Clock.h"

#include <vector>

namespace {

using Layers = vlLayerManager;

// A pad's motors that take whatever they are sent.
class MotorsAtRest : public vehFeedbackDevice {
public:
    void SetMotor(int, float) override {}
};

// Fixture for the tests below. Its helpers drive the machine through its request ring, so a state
// is normally reached by posting a request and processing it; Put is the shortcut for tests that
// need only the state's number and not the layers that go with it.
class GameState : public GameStateTest {
protected:
    void BeforeMachine() override
    {
        // These values live outside the fixture and tests below change them (the pause menu flag,
        // attract mode, the speed factor), so they are put back here; otherwise the result of one
        // test would depend on which ran before it.
        vlRaceStateNow() = vlRaceStateValues();
        vlAttractMode() = false;
        vlGameSpeedFactor() = 0.0f;
        // Movies that play, so that the movie layer stays loaded until the movie ends.
        for (const char* movie : {"palisade.bik", "Palisade.bik", "bmlogo.bik", "vl2intro.bik", "halcyx.imf"})
            Write(std::string("video/") + movie, binkMovieBytes({}));
        // The configured name ends in .pss although the files written above end in .bik. The movie
        // is still found under its .bik name: deleting palisade.bik is what makes it fail in
        // AMovieThatCannotStartMovesTheChainOn.
        VLCONFIG.mRaceConfig.SetMovie("palisade.pss");
        // The race editor's map of the configured city, so that the editor opens and stays.
        const std::string city = vlNameOf(vlCityNames, VLCONFIG.mRaceConfig.mCity);
        Write("city/" + city + "/" + city + ".roads", vlGridCity().Text());
        Write("tune/raceed/" + city + "_dim.dim", "cityMinX: -50 cityMinZ: -50 cityMaxX: 250 cityMaxZ: 250\n");
    }
    // Puts the machine in a state without that state's entry work.
    void Put(int state) { Machine().vlGameStateBase::EnterState(state); }
    // Posts every request before processing any, so a list is handled in order within a single
    // ProcessRequests call. The ring holds ten, so a longer list would lose its tail.
    void Handle(std::initializer_list<int> requests)
    {
        for (int request : requests)
            Machine().PostRequest(request);
        Machine().ProcessRequests();
    }
    // Skips layers that are already loaded, so a loop can call it before each case whatever the
    // previous request left behind.
    void LoadAll()
    {
        for (int i = 0; i < Layers::kCount; ++i)
            if (!Manager().IsLoaded(i))
                Manager().LoadLayer(i);
    }
    // Collects the indices in ascending order, so the lists compared with it must be sorted by
    // layer index and not by the order of loading.
    std::vector<int> Loaded()
    {
        std::vector<int> loaded;
        for (int i = 0; i < Layers::kCount; ++i)
            if (Manager().IsLoaded(i))
                loaded.push_back(i);
        return loaded;
    }
};

TEST_F(GameState, StartsBootingWithTheFrontEndSettingsAndAnEmptyRing)
{
    EXPECT_EQ(Machine().GetState(), kStateBoot);
    EXPECT_EQ(Machine().PendingCount(), 0);
    EXPECT_EQ(vlGameState::GetBase(), vlGameState::GetInstance());
    EXPECT_EQ(Machine().GetFrameSettings().frameLock, 1);
    // Destroy has to clear both pointers, since GetBase and GetInstance name the same object. The
    // machine is created again at the end so that the test leaves one in place, as it found it.
    vlGameState::Destroy();
    EXPECT_EQ(vlGameState::GetInstance(), nullptr);
    EXPECT_EQ(vlGameState::GetBase(), nullptr);
    vlGameState::Create();
}

TEST_F(GameState, RingKeepsTenRequestsInOrderAndDropsTheEleventh)
{
    // The tenth request is the quit and the eleventh, posted below, is the front end. The final
    // state therefore tells whether the ring dropped the newest request or overwrote an older one.
    const int posted[] = {kRequestFrontEnd, kRequestRaceEditor, kRequestCarViewer, kRequestGame,
                          kRequestReplay,   kRequestMovie,      kRequestFrontEnd,  kRequestCarViewer,
                          kRequestRaceEditor, kRequestQuit};
    for (int round = 0; round < 2; ++round) {   // the second round wraps around the ring
        SCOPED_TRACE(round);
        Put(kStateBoot);
        for (int request : posted)
            Machine().PostRequest(request);
        Machine().PostRequest(kRequestFrontEnd);   // the ring is full: lost
        ASSERT_EQ(Machine().PendingCount(), 10);
        // Index 0 is the oldest pending request, not the first slot of the storage, so the same
        // expectation holds in both rounds wherever the ring begins.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Machine().PendingRequest(i), posted[i]);
        Machine().ProcessRequests();
        EXPECT_EQ(Machine().PendingCount(), 0);
        EXPECT_EQ(Machine().GetState(), kStateQuit);   // the last one kept, not the lost one
    }
}

TEST_F(GameState, PauseRequestsActOnlyInARace)
{
    // The pauses act in the game and in a replay, while fast forward acts only in a replay: the
    // game row expects it to stay off. A request that has no effect in the current state is still
    // taken off the ring.
    const struct {
        int  state;
        int  request;
        bool simPaused, localPaused, fastForward;
    } cases[] = {
        {kStateFrontEnd, kRequestPause, false, false, false},
        {kStateGame, kRequestPause, true, false, false},
        {kStateReplay, kRequestPause, true, false, false},
        {kStateGame, kRequestPauseLater, true, false, false},   // request 1 follows in the same call
        {kStateMovie, kRequestPauseLocal, false, false, false},
        {kStateReplay, kRequestPauseLocal, false, true, false},
        {kStateGame, kRequestFastForward, false, false, false},
        {kStateReplay, kRequestFastForward, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " request " << c.request);
        Put(c.state);
        // Cleared by hand so that a flag left by the previous row, such as the simulation pause of
        // the second row, cannot pass for this row's result.
        Machine().SetSimPaused(false);
        Machine().SetLocallyPaused(false);
        Machine().SetFastForward(false);
        Handle({c.request});
        EXPECT_EQ(Machine().PendingCount(), 0);
        EXPECT_EQ(Machine().IsSimPaused(), c.simPaused);
        EXPECT_EQ(Machine().IsLocallyPaused(), c.localPaused);
        EXPECT_EQ(Machine().IsFastForward(), c.fastForward);
    }
}

TEST_F(GameState, DoublePausesAndResumesWarnAndKeepTheFlags)
{
    // A player whose car vibrates: every pause, the second one too, stops it.
    for (const auto& [path, bytes] : TestCarFiles(kTestPhysicsCar, {0}))
        Write(path, bytes);
    // The loaded race's configuration must be complete before CreateInstance, because player 0 has
    // to come out of it with a car and its feedback.
    VLCONFIG.mLoadedRaceConfig.mNumPlayers = 1;
    VLCONFIG.mLoadedRaceConfig.mPlayers[0].SetCar(kTestPhysicsCar);
    VLCONFIG.mLoadedRaceConfig.mPlayers[0].mLocalController = 0;   // a pad: its car vibrates
    vlPlayerManager::CreateInstance();
    const vlPlayer* player = vlGetPlayer(0);
    ASSERT_TRUE(player && player->GetCar() && player->GetCar()->GetFeedback());
    vehFeedback&   feedback = *player->GetCar()->GetFeedback();
    static MotorsAtRest motors;   // outlives the players the fixture destroys
    feedback.SetDevice(&motors);
    ASSERT_TRUE(feedback.SetEnabled(true));
    const auto Vibrating = [&] { return feedback.IsTrackRunning(0, 0); };

    vlRaceStateNow().pauseMenuFirstPage = true;
    Put(kStateReplay);
    // Fast forward is on before the first pause so that the check after the loop shows the pause
    // switching it off.
    Machine().SetFastForward(true);
    for (int pause = 0; pause < 2; ++pause) {
        // Started again in each round because the first pause has already stopped it. Without this
        // the second check would pass even if a repeated pause returned early after its warning
        // and left the motors running.
        ASSERT_TRUE(feedback.PlayPattern(0));
        ASSERT_TRUE(Vibrating());
        Handle({kRequestPause});
        EXPECT_FALSE(Vibrating()) << pause;
    }
    EXPECT_TRUE(Printed("DoPauseSimulation() - simulation already paused"));
    EXPECT_TRUE(Machine().IsSimPaused());
    EXPECT_FALSE(Machine().IsFastForward());
    vlPlayerManager::DestroyInstance();   // before the game's own race makes its players

    // Handled in order: the first resume ends the pause and the second warns; the local resume
    // warns because nothing is paused locally; the first local pause sets its flag and the second
    // warns but leaves it set.
    Handle({kRequestResume, kRequestResume, kRequestResumeLocal, kRequestPauseLocal, kRequestPauseLocal});
    EXPECT_TRUE(Printed("DoResumeSimulation() - simulation not paused"));
    EXPECT_TRUE(Printed("DoResume() - not paused locally"));
    EXPECT_TRUE(Printed("DoPauseLocally() - already paused locally"));
    EXPECT_FALSE(Machine().IsSimPaused());
    EXPECT_TRUE(Machine().IsLocallyPaused());

    Handle({kRequestGame});   // entering a state clears every flag
    EXPECT_FALSE(Machine().IsLocallyPaused());
}

TEST_F(GameState, RequestsUnloadTheirLayersBeforeEnteringTheState)
{
    // Indices 6, 7 and 8 are the front end, the race editor and the car viewer. A list shows what
    // is loaded after the entry work, not just what survived the unloading, so all six race
    // requests end with 0 to 5 here; the next test tells them apart by their log.
    const struct {
        int              request;
        int              state;
        std::vector<int> loaded;
    } cases[] = {
        // A race drops the front end, race editor and car viewer and loads its world again.
        {kRequestGame, kStateGame, {0, 1, 2, 3, 4, 5}},
        {kRequestGameNewRace, kStateGame, {0, 1, 2, 3, 4, 5}},
        {kRequestGameNewConditions, kStateGame, {0, 1, 2, 3, 4, 5}},
        {kRequestGameNewWeather, kStateGame, {0, 1, 2, 3, 4, 5}},
        {kRequestGameReloadCity, kStateGame, {0, 1, 2, 3, 4, 5}},
        {kRequestGameNewCity, kStateGame, {0, 1, 2, 3, 4, 5}},
        {kRequestMovie, kStateMovie, {0, 1, 3, 5, 7, 8}},
        {kRequestFrontEndReload, kStateFrontEnd, {0, 1, 3, 5, 6, 8}},
        {kRequestFrontEndKeepCity, kStateFrontEnd, {0, 1, 6}},
        {kRequestRaceEditor, kStateRaceEditor, {7}},
        {kRequestCarViewer, kStateCarViewer, {0, 1, 8}},
        {kRequestQuit, kStateQuit, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // Everything is loaded first, so a layer missing from the result was dropped by this
        // request and was not simply absent since the previous row.
        LoadAll();
        Handle({c.request});
        EXPECT_EQ(Machine().GetState(), c.state);
        EXPECT_EQ(Loaded(), c.loaded);
    }
}

TEST_F(GameState, RaceRequestsDropTheirLayersBeforeTheRaceLoads)
{
    const std::vector<std::string> tools = {"frontend", "race editor", "carviewer"};
    // Puts a request's own layers ahead of the three tools, which is the order the log must show.
    // The list is taken by value, so the insertion changes only the copy.
    auto then = [&](std::vector<std::string> first) {
        first.insert(first.end(), tools.begin(), tools.end());
        return first;
    };
    const struct {
        int                      request;
        std::vector<std::string> unloaded;
    } cases[] = {
        {kRequestGame, tools},
        {kRequestGameNewRace, then({"race"})},
        {kRequestGameNewConditions, then({"race", "conditions", "ambients"})},
        {kRequestGameNewWeather, then({"race", "conditions"})},
        {kRequestGameReloadCity, tools},
        {kRequestGameNewCity, then({"race", "conditions", "ambients", "cpvs", "city"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        LoadAll();
        // Cleared after LoadAll, so the log holds only what the request itself unloads.
        console.clear();
        Handle({c.request});
        EXPECT_EQ(LayerLog("unloading"), c.unloaded);
    }
}

TEST_F(GameState, FrontEndEntryDropsTheConditionsAndFollowsItsOptions)
{
    // Two layers of a race are left loaded, and a plain front end entry must drop both and end
    // with its own layer alone.
    Manager().LoadLayer(Layers::kConditions);
    Manager().LoadLayer(Layers::kRace);
    Handle({kRequestFrontEnd});
    EXPECT_TRUE(Printed("Unloading conditions layer so heap doesn't overflow"));
    EXPECT_EQ(Loaded(), (std::vector<int>{Layers::kFrontEnd}));

    // Quitting unloads every layer, so the city and cpvs layers found after the next entry were
    // loaded by that entry under the new options.
    Handle({kRequestQuit});
    argParseString("vl2 -preload -loadunloadload");
    console.clear();
    Handle({kRequestFrontEnd});
    EXPECT_EQ(Loaded(), (std::vector<int>{Layers::kCity, Layers::kCpvs, Layers::kFrontEnd}));

    // The leak test runs instead of the front end and ends the program.
    argParseString("vl2 -leaktest -lt_stopatfe");
    console.clear();
    // The optional must hold exit code 0; an empty one, with no exit caught, fails the comparison.
    EXPECT_EQ(CatchProcessExit([&] { Handle({kRequestFrontEndReload}); }), std::optional<UINT>(0));
    EXPECT_TRUE(Printed("Done unloading frontend"));
    EXPECT_TRUE(Printed("Done unloading city"));   // every layer went first
}

TEST_F(GameState, BadRequestsAndStatesEndTheProgram)
{
    // There are two kinds of bad request: kRequestNone is known by name but has no handling, while
    // 23 is not known at all. An invalid state is caught separately, in EnterState.
    EXPECT_TRUE(FatalWith([&] { Handle({kRequestNone}); }, "Unimplemented request -- None"));
    EXPECT_TRUE(FatalWith([&] { Handle({23}); }, "Unrecognized request"));
    EXPECT_TRUE(FatalWith([&] { Machine().EnterState(9); }, "vlGameState::EnterState - invalid State"));
}

TEST_F(GameState, AMovieThatCannotStartMovesTheChainOn)
{
    // Where the file system ignores case, both names are one file and the second remove finds
    // nothing; it then returns false without throwing.
    for (const char* movie : {"palisade.bik", "Palisade.bik"})   // names match in any letter case
        std::filesystem::remove(folder / "video" / movie);
    // One request goes through two movies: palisade fails to start, the configuration moves on to
    // bmlogo, and that one plays, so the machine is still in the movie state.
    Handle({kRequestMovie});
    EXPECT_TRUE(Printed("Failed to start movie"));
    EXPECT_STREQ(VLCONFIG.mRaceConfig.mMovie, "bmlogo.pss");
    EXPECT_EQ(Machine().GetState(), kStateMovie);
    ASSERT_TRUE(Manager().IsLoaded(Layers::kMovie));
    EXPECT_TRUE(vlMoviePlayer::GetInstance()->IsPlaying());
}

TEST_F(GameState, EndOfAMovieRunsTheStartUpChain)
{
    // Attract mode is decided first: with it on, palisade returns to the front end instead of
    // starting bmlogo. Next come the three start-up names, which lead on even though the mode is
    // cruise. Any other movie goes by the game mode: the front end mode returns there, and cruise
    // and arcade resume the game.
    const struct {
        const char* movie;
        bool        attract;
        int         mode;
        const char* message;
        const char* nextMovie;
        int         state;
    } cases[] = {
        {"palisade.pss", false, kModeCruise, "Starting palisadeBM Movie", "bmlogo.pss", kStateMovie},
        {"bmlogo.pss", false, kModeCruise, "Starting vl2intro Movie", "vl2intro.pss", kStateMovie},
        {"vl2intro.pss", false, kModeCruise, "Starting Legal screen", "vl2intro.pss", kStateFrontEnd},
        {"palisade.pss", true, kModeCruise, "Returning to FE after Attract Mode", "palisade.pss", kStateFrontEnd},
        {"halcyx.imf", false, kModeFrontEnd, "", "halcyx.imf", kStateFrontEnd},
        {"halcyx.imf", false, kModeCruise, "unhandled game mode - defaulting to resuming the game", "halcyx.imf", kStateGame},
        {"Palisade.pss", false, kModeArcade, "unhandled game mode", "Palisade.pss", kStateGame},   // case counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movie);
        console.clear();
        VLCONFIG.mRaceConfig.SetMovie(c.movie);
        VLCONFIG.mGameMode = c.mode;
        vlAttractMode() = c.attract;
        Handle({kRequestMovie});
        ASSERT_TRUE(Manager().IsLoaded(Layers::kMovie));
        Handle({kRequestEndMovie});
        EXPECT_TRUE(Printed(c.message));
        EXPECT_STREQ(VLCONFIG.mRaceConfig.mMovie, c.nextMovie);
        EXPECT_EQ(Machine().GetState(), c.state);
        // The layer remains loaded only when the chain has another movie to play; leaving for the
        // front end or the game must unload it.
        EXPECT_EQ(Manager().IsLoaded(Layers::kMovie), c.state == kStateMovie);
    }

    // The legal screen's time is taken when it is shown; without its texture it warns.
    console.clear();
    VLCONFIG.mRaceConfig.SetMovie("vl2intro.pss");
    vlAttractMode() = false;
    vlLegalScreenTime() = 0;
    Handle({kRequestMovie});
    // Read after the movie has started, so the time must be taken while the end of the movie is
    // handled. The tick count advances in coarse steps, which is why an equal value passes.
    const DWORD before = GetTickCount();
    Handle({kRequestEndMovie});
    EXPECT_GE(vlLegalScreenTime(), before);
    EXPECT_TRUE(Printed("DoEndMovie: failed to create gfxBitmap for legal"));

    // The career continues: with the built-in city data its one hookman is chosen in a cruise.
    Handle({kRequestQuit});
    VLCONFIG.mGameMode = kModeAdventure;
    vlCityData::Create();
    vlProgressManager::Create();
    vlProgressManager::GetInstance()->Enable();
    Machine().PostRequest(kRequestEndMovie);
    Machine().ProcessRequests();
    EXPECT_EQ(vlProgressManager::GetInstance()->GetState(), vlProgressManager::kChoosingHookman);
    EXPECT_EQ(Machine().GetState(), kStateGame);   // its request is handled in the same pass
    vlProgressManager::Destroy();
}

TEST_F(GameState, FramePresetsReachTheClockCityAndRenderer)
{
    vlWorldPresent().cityLevel = true;
    // A nonzero -framerate sets the lock to the whole part of 60 over the rate: 30 gives 2, and 45
    // gives 1 from 1.33. The longest frame is 0.04 s only in mode 1 with a nonzero lock; the other
    // rows allow 0.1 s. In the speed factor row the rate is 60 / (4 / 2) = 30.
    const struct {
        const char* options;
        float       factor;
        int         mode;
        float       rate;
        int         frameLock;
        float       largest;
        const char* cityRefresh;
    } cases[] = {
        {"", 0, 1, 60, 1, 0.04f, "vlCityLevel::SetRefreshRate(30)"},
        {"-framerate=30", 0, 0, 30, 2, 0.1f, "vlCityLevel::SetRefreshRate(30)"},
        {"-framerate=45", 0, 0, 45, 1, 0.1f, "vlCityLevel::SetRefreshRate(60)"},
        {"-framelock=2", 0, 1, 60, 2, 0.04f, "vlCityLevel::SetRefreshRate(30)"},
        {"-realtime", 0, 1, 60, 0, 0.1f, "vlCityLevel::SetRefreshRate(30)"},
        {"-framelock=2", 4, 1, 30, 2, 0.04f, "vlCityLevel::SetRefreshRate(30)"},   // scale 4 / 2
        {"-framerate=0", 0, 0, 0, 0, 0.1f, "vlCityLevel::SetRefreshRate(60)"},      // no division by zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // Drops the previous row's options first; otherwise -framerate=45 could still be in force
        // when the -framelock row is read.
        argFreeAll();
        argParseString((std::string("vl2 ") + c.options).c_str());
        vlGameSpeedFactor() = c.factor;
        // The check at the end of the loop expects exactly one call, so switching the trace on
        // here must also start it empty for each row.
        vlTraceWorldCalls(true);
        Machine().UseGameFrameSettings();
        const vlFrameSettings& f = Machine().GetFrameSettings();
        EXPECT_EQ(f.mode, c.mode);
        EXPECT_FLOAT_EQ(f.rate, c.rate);
        EXPECT_EQ(f.frameLock, c.frameLock);
        EXPECT_EQ(gfxPresentation().interval, c.frameLock);
        EXPECT_FLOAT_EQ(datClock::GetLargestFrameTime(), c.largest);
        EXPECT_FLOAT_EQ(datClock::GetSmallestFrameTime(), 0.0001f);
        EXPECT_EQ(vlWorldCallTrace(), std::vector<std::string>{c.cityRefresh});
    }

    // A network race ignores the game speed, and several views split the screen.
    VLCONFIG.mLoadedRaceConfig.mNetworkRace = 1;
    VLCONFIG.mLoadedRaceConfig.mNumViews = 2;
    argFreeAll();
    // A factor of 4 lowered the rate in the table above; here it must stay at 60 because the race
    // is a network one.
    vlGameSpeedFactor() = 4;
    Machine().UseGameFrameSettings();
    EXPECT_FLOAT_EQ(Machine().GetFrameSettings().rate, 60);
    EXPECT_TRUE(gfxPresentation().splitScreen);

    // A movie runs at half the refresh on a fixed clock with a black clear colour.
    Machine().UseMovieFrameSettings();
    // Half the refresh goes with a presentation interval of 2: at 60 frames per second the movie
    // would run at 30, each frame shown for two refreshes.
    EXPECT_FLOAT_EQ(Machine().GetFrameSettings().rate, float(gfxGetFrameRate().framesPerSecond) / 2);
    EXPECT_EQ(gfxPresentation().interval, 2);
    EXPECT_EQ(gfxPresentation().clearColour, 0xFF000000u);
    EXPECT_FALSE(gfxWindowFlags() & gfxWindowRunInactive);   // the pump waits for the focus
    // The configuration still asks for two views, so the movie preset itself must turn the split
    // off.
    EXPECT_FALSE(gfxPresentation().splitScreen);

    // Applied straight after the movie's preset, so the clear colour and the run-inactive flag
    // show that this preset sets its own values and inherits nothing from the movie here.
    Machine().UseFrontEndFrameSettings();
    EXPECT_EQ(Machine().GetFrameSettings().mode, 1);
    EXPECT_EQ(gfxPresentation().clearColour, 0xFF0A0A1Du);
    EXPECT_TRUE(gfxWindowFlags() & gfxWindowRunInactive);
}

} // namespace
