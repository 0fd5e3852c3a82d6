// The game object and its main loop on the headless back end's virtual clock: pacing, the
// inactive window, the state actions, the load transition's veil and the world update order.

#include "platform/direct3d9/Recorder.h"
#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/uikit/Group.h"
#include "racing/uikit/WindowedRendering.h"
#include "racing/uikit/tests/TestScreen.h"
#include "racing/vleffects/car/HandOfGod.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/game/FramePacer.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/layers/Layers.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/vlgame/tests/ZipTestSupport.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Timer.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/gfx/pipeline/Window.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/net/tests/TestPorts.h"
#include "racing/zel/src/particles/PtxBirthRule.h"
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/text/tests/TextTestSupport.h"
#include "racing/zel/src/ui/Base.h"

#include "platform/audio/headless/HeadlessAudio.h"
#include "platform/miles/tests/Mp3Tone.h"
#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"
#include "platform/win32/ui/Messages.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

std::int64_t Microseconds()
{
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return count.QuadPart * 1000000 / frequency.QuadPart;
}

int Count(const std::vector<std::string>& trace, const std::string& operation)
{
    return static_cast<int>(std::count(trace.begin(), trace.end(), operation));
}

// A game with its services, a game-state machine, the main window and a scripted session.
class GameLoop : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(PIPE.Begin());   // the front end's smoke draws through the renderer's rings
        begun = true;
        gfxPumpMessages();        // the window's creation messages
        Timer calibration;        // the first timer sleeps to calibrate; not inside a measured run
        framesAtStart = PIPE.FrameCount();
        vlGame::Create();
        vlGame::GetInstance()->Init();
        vlGameState::Create();
        vlWorldPresent() = vlWorldManagers();
        vlRaceStateNow() = vlRaceStateValues();
        // The first measured frame starts here, not where an earlier test's last frame ended.
        datFrameTimer::Reset();
    }
    void TearDown() override
    {
        vlConfig::DisableFullScreenEffects();   // a race entered by a test turned them on
        vlTraceWorldCalls(false);
        vlRaceManager::Destroy();
        vlPlayerManager::DestroyInstance();
        vlGameState::Destroy();
        vlGame::Destroy();
        gfxWindowFlags() &= ~unsigned(gfxWindowCloseRequested);
        LoadHeadlessScript("", nullptr);
        ShellTest::TearDown();
    }
    // Runs the loop in `state` until the script closes the window after `passes` passes.
    void RunPasses(int state, int passes, const std::string& before = std::string())
    {
        gfxWindowFlags() &= ~unsigned(gfxWindowCloseRequested);   // a run before in the same test was closed
        ASSERT_TRUE(LoadHeadlessScript(before + std::to_string(passes) + " close\n", nullptr));
        vlGameState::GetInstance()->EnterState(state);
        vlGame::GetInstance()->Execute();
    }
    vlGame& Game() { return *vlGame::GetInstance(); }
    // A player manager of a race without players, whose updates the trace reads.
    static void MakePlayerManager()
    {
        VLCONFIG.mLoadedRaceConfig.mNumPlayers = 0;
        vlPlayerManager::CreateInstance();
    }
    // Frames presented since the test began (or since the last call of ForgetFrames).
    int  Presented() const { return int(PIPE.FrameCount() - framesAtStart); }
    void ForgetFrames() { framesAtStart = PIPE.FrameCount(); }
    unsigned framesAtStart = 0;
};

TEST_F(GameLoop, PacerWaitsOutTheFrameOnTheVirtualClock)
{
    ASSERT_TRUE(LoadHeadlessScript("100000 activate\n", nullptr));   // a scripted session: waits move the clock
    vlFramePacer pacer;
    pacer.WaitForNextFrame();   // the first pass sets the pace
    std::int64_t start = Microseconds();
    pacer.WaitForNextFrame();
    EXPECT_GE(Microseconds() - start, vlFramePacer::kFrameMicroseconds);
    EXPECT_LE(Microseconds() - start, vlFramePacer::kFrameMicroseconds + 1000);

    Sleep(40);   // a late pass does not wait, and the pace restarts from its end
    start = Microseconds();
    pacer.WaitForNextFrame();
    EXPECT_EQ(Microseconds(), start);
    pacer.WaitForNextFrame();
    EXPECT_GE(Microseconds() - start, vlFramePacer::kFrameMicroseconds);
}

TEST_F(GameLoop, PacerDecidesEachPassesWaitFromThePace)
{
    constexpr std::int64_t kFrame = vlFramePacer::kFrameMicroseconds;
    struct Pass {
        std::int64_t end;        // microseconds when the pass's work is done
        int          interval;   // the presentation interval it is shown with
        std::int64_t wait;       // what the pacer waits then
    };
    const struct {
        const char* what;
        Pass        passes[4];
    } cases[] = {
        {"the first pass sets the pace; each later one waits the rest of its frame",
         {{1000, 1, 0}, {5000, 1, kFrame - 4000}, {kFrame + 1000 + 2000, 1, kFrame - 2000}, {3 * kFrame + 1000, 1, 0}}},
        {"a late pass waits nothing and the pace restarts from its end",
         {{0, 1, 0}, {kFrame + 500, 1, 0}, {kFrame + 600, 1, kFrame - 100}, {2 * kFrame + 500, 1, kFrame}}},
        {"every second refresh waits two frames",
         {{0, 2, 0}, {1000, 2, 2 * kFrame - 1000}, {2 * kFrame, 2, 2 * kFrame}, {6 * kFrame, 2, 0}}},
        {"presented at once never waits nor keeps a pace",
         {{0, 0, 0}, {10, 0, 0}, {20, 1, 0}, {30, 1, kFrame - 10}}},
    };
    for (const auto& c : cases) {
        vlFramePacer pacer;
        for (const Pass& pass : c.passes)
            EXPECT_EQ(pacer.TakeWait(pass.end, pass.interval), pass.wait) << c.what << ", pass ending at " << pass.end;
    }
}

TEST_F(GameLoop, InputThatArrivesDuringTheWaitDoesNotEndItEarly)
{
    ASSERT_TRUE(LoadHeadlessScript("100000 activate\n", nullptr));
    vlFramePacer pacer;
    pacer.WaitForNextFrame();
    const std::int64_t start = Microseconds();
    // A message that the next pass takes is already there when the pacer waits: the frame is still
    // a frame later, as behind a synchronised present.
    ASSERT_TRUE(PostMessageA(gfxGetWindow(), WM_MOUSEMOVE, 0, 0));
    pacer.WaitForNextFrame();
    EXPECT_GE(Microseconds() - start, vlFramePacer::kFrameMicroseconds);
    gfxPumpMessages();
}

TEST_F(GameLoop, ActiveGamePassesUpdateAndDrawOnceEach)
{
    MakePlayerManager();
    vlTraceWorldCalls(true);
    const DWORD start = GetTickCount();
    // A frame takes the messages once, in its update: one scripted pass a frame.
    RunPasses(kStateGame, 30);
    EXPECT_EQ(Presented(), 31);   // the frame that sees the close still draws
    EXPECT_EQ(Count(vlWorldCallTrace(), "vlPlayerManager::Update"), 31);
    EXPECT_EQ(Count(vlWorldCallTrace(), "vlTrainManager::Draw"), 31);
    // Half a second of virtual time for 30 passes.
    EXPECT_NEAR(double(GetTickCount() - start), 31 * 16.667, 20.0);
    EXPECT_GT(vlAudioManager::GetInstance()->GetUpdateCount(), 0);   // the per-scene callback
    // The frames pumped the sound library: its back end runs and reports every frame.
    EXPECT_TRUE(vlAudioManager::GetInstance()->IsEnabled());
    EXPECT_EQ(vlAudioManager::GetInstance()->Queue().Status().Status(), 1);
}

TEST_F(GameLoop, TheFramesPlayTheAudioManagersStreams)
{
    vlAudioManager& audio = *vlAudioManager::GetInstance();
    ASSERT_TRUE(audio.IsEnabled());
    const auto mp3 = EncodeMp3Tone(440, 0.3);
    const std::string archive = (std::filesystem::current_path() / "gameloop_streams.dat").string();
    std::ofstream(archive, std::ios::binary) << StoredZip({{"music/track.mp3", std::string(mp3.begin(), mp3.end())}});
    const std::int32_t words[2] = {1, 0};
    audio.Queue().QueueText(sndTypeStream, sndCmdStreamPushZip, words, 2, archive.c_str());
    sndStream& record = *audio.Queue().Stream(0);
    record.Start(audio.Queue(), 1.0f, sndStreamPlaying, "music/Track.MP3");
    EXPECT_EQ(record.state, sndStreamRequested);

    HeadlessAudioClearCapture();
    RunPasses(kStateGame, 12);   // a tenth of a second
    EXPECT_EQ(record.state, sndStreamPlaying);
    const auto capture = HeadlessAudioCapture();
    EXPECT_GT(*std::max_element(capture.begin(), capture.end()), 4000);
    RunPasses(kStateGame, 60);   // half a second more: the stream has ended
    EXPECT_EQ(record.state, sndStreamIdle);

    audio.Queue().Queue(sndTypeStream, sndCmdStreamPopZip);
    audio.Queue().Pump();
    std::filesystem::remove(archive);
}

TEST_F(GameLoop, RacePassesAdvanceTheGameTimeTheEffectsFollow)
{
    // Measured frames: the pacer's sixtieth of a second a pass on the virtual clock.
    float start = datFrameTimer::ElapsedTime();
    RunPasses(kStateGame, 30);
    EXPECT_NEAR(datFrameTimer::ElapsedTime() - start, 31.0f / 60.0f, 0.05f);

    // Fixed steps: a thirtieth of a second a pass, whatever the pass took. The flash fades
    // by the game time: three passes are 0.1 s of its quarter second.
    argParseString("vl2 -framerate=30");
    vlGameState::GetInstance()->UseGameFrameSettings();   // as a race's loading does
    vlHandOfGod flash;
    flash.Trigger();
    start = datFrameTimer::ElapsedTime();
    RunPasses(kStateGame, 2);
    EXPECT_NEAR(datFrameTimer::ElapsedTime() - start, 3.0f / 30.0f, 1e-4f);
    flash.Draw();
    EXPECT_NEAR(flash.Fade(), (std::cos(0.1f / vlHandOfGod::kDuration * 1.5707964f) + 1.0f) / 2.0f, 1e-3f);
    RunPasses(kStateGame, 4);
    flash.Draw();
    EXPECT_FALSE(flash.Active());
}

TEST_F(GameLoop, InactiveGameUpdatesTheWorldButDrawsNothing)
{
    MakePlayerManager();
    vlTraceWorldCalls(true);
    const DWORD start = GetTickCount();
    RunPasses(kStateGame, 10, "0 deactivate\n");
    EXPECT_EQ(Presented(), 1);   // only the pass before the desktop took the focus
    EXPECT_EQ(Count(vlWorldCallTrace(), "vlPlayerManager::Update"), 11);
    EXPECT_TRUE(vlAudioManager::GetInstance()->IsInactive());
    EXPECT_GE(GetTickCount() - start, 5u * kInactiveSleepMs);
}

TEST_F(GameLoop, UnfocusedMenusAndRacesKeepTheirClockRunning)
{
    vlLayerManager::Create();   // the front end runs with its layer
    const bool firstAfterLegal = vlFirstFrontEndAfterLegal();
    vlFirstFrontEndAfterLegal() = false;
    for (const int state : {kStateFrontEnd, kStateGame}) {
        SCOPED_TRACE(state);
        vlAudioManager::GetInstance()->SetInactive(false);
        const std::uint32_t frames = datClock::GetFrameCount();
        RunPasses(state, 20, "0 activate\n1 deactivate\n");   // the close before left it active
        // The window keeps running: the pump never waits for the focus, and every pass of the
        // loop moves the engine clock on (two passes and an inactive wait a frame).
        EXPECT_TRUE(gfxWindowFlags() & gfxWindowRunInactive);
        EXPECT_TRUE(vlAudioManager::GetInstance()->IsInactive());
        EXPECT_GE(datClock::GetFrameCount() - frames, 4u);
    }
    vlFirstFrontEndAfterLegal() = firstAfterLegal;
    vlLayerManager::Destroy();
}

// A screen on the front end's UI root that counts its updates and draws.
class CountingScreen : public vlUiGroup {
public:
    CountingScreen() : vlUiGroup("LoopScreen", 0) {}
    void Update() override
    {
        vlUiGroup::Update();
        ++updates;
    }
    void DoRendering() override
    {
        vlUiGroup::DoRendering();
        ++draws;
    }
    int updates = 0, draws = 0;
};

TEST_F(GameLoop, FrontEndFramesUpdateAndDrawTheHubsUiRoot)
{
    vlLayerManager::Create();
    const bool firstAfterLegal = vlFirstFrontEndAfterLegal();
    vlFirstFrontEndAfterLegal() = false;
    RunPasses(kStateFrontEnd, 4);   // entering the front end loads its layer and the hub's root
    auto* frontEnd = static_cast<vlLayerFrontend*>(vlLayerManager::GetInstance()->GetLayer(vlLayerManager::kFrontEnd));
    ASSERT_NE(frontEnd->GetHub(), nullptr);
    uiBase* root = frontEnd->GetHub()->GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetTuneFolder(), "tune/ui/640x480/en");
    const std::uint64_t before = root->GetFrameCount();
    EXPECT_GT(before, 0u);

    // A screen joins the root as the screen flow adds one, and the next frames run it.
    root->GetGlobalMaster()->PushAsCurrent();
    uiRef<CountingScreen> screen(new CountingScreen);
    root->PopMaster();
    screen->Build();
    screen->SetEnabled(true);
    gfxWindowFlags() &= ~unsigned(gfxWindowCloseRequested);
    ASSERT_TRUE(LoadHeadlessScript("6 close\n", nullptr));
    Game().Execute();
    EXPECT_EQ(std::uint64_t(screen->updates), root->GetFrameCount() - before);
    EXPECT_GT(screen->updates, 0);
    EXPECT_GT(screen->draws, 0);
    ASSERT_NE(screen->GetInput(), nullptr);
    EXPECT_STREQ(screen->GetInput()->GetName(), "LoopScreen_Input");

    screen->Destroy();
    screen.Reset();
    vlLayerManager::GetInstance()->UnloadLayer(vlLayerManager::kFrontEnd);
    vlFirstFrontEndAfterLegal() = firstAfterLegal;
    vlLayerManager::Destroy();
}

// The widget kit's test screen on the front end's hub, with its font and tune files in the game
// folder; the layer manager and the front end are left to the test to end (EndTestScreen).
class GameLoopTestScreen : public GameLoop {
protected:
    void StartTestScreen()
    {
        std::vector<TestGlyph> glyphs;
        for (char c : std::string("ABCKSabcdefghijklmnopqrstuvwxyz0123456789 "))
            glyphs.push_back({static_cast<std::uint32_t>(c), 0, 0, 5, 5, 0, 0});
        std::filesystem::create_directories(folder / "fonts");
        FontFile(1.02f, 20, 1, 6, glyphs, {static_cast<std::uint32_t>(glyphs.size())})
            .Save((folder / "fonts" / "navigator_largest.fonttex").string());
        WriteTestScreenTune(folder / "tune" / "ui" / "640x480" / "en");
        vlLayerManager::Create();
        firstAfterLegal = vlFirstFrontEndAfterLegal();
        vlFirstFrontEndAfterLegal() = false;
        // The hub is built as after a race, whichever test built one before: the program's
        // first hub would open the title screen over the test screen.
        firstBuild = vlFeHUB::FirstBuild();
        vlFeHUB::FirstBuild() = false;
        di8HeadlessReset();
        RunPasses(kStateFrontEnd, 4);
        auto* frontEnd = static_cast<vlLayerFrontend*>(vlLayerManager::GetInstance()->GetLayer(vlLayerManager::kFrontEnd));
        hub = frontEnd->GetHub();
        // Like the hub's own screens, drawn inside its window.
        hub->GetWindowMaster()->PushAsCurrent();
        screen = new vlTestScreen;
        hub->GetWindowMaster()->PopCurrent();
        screen->Build();
        screen->LoadTune();
    }
    void EndTestScreen()
    {
        screen->Destroy();
        screen.Reset();
        vlLayerManager::GetInstance()->UnloadLayer(vlLayerManager::kFrontEnd);
        vlFirstFrontEndAfterLegal() = firstAfterLegal;
        vlFeHUB::FirstBuild() = firstBuild;
        vlLayerManager::Destroy();
    }
    // Runs `passes` front-end frames of the program.
    void Run(int passes)
    {
        gfxWindowFlags() &= ~unsigned(gfxWindowCloseRequested);
        ASSERT_TRUE(LoadHeadlessScript(std::to_string(passes) + " close\n", nullptr));
        Game().Execute();
    }

    vlFeHUB*            hub = nullptr;
    uiRef<vlTestScreen> screen;
    bool                firstAfterLegal = false;
    bool                firstBuild = false;
};

TEST_F(GameLoopTestScreen, FrontEndFramesRunAScreensMenusFromScriptedKeysAndText)
{
    StartTestScreen();
    auto key = [&](int code) {
        di8Headless().Key(code, true);
        Run(2);
        di8Headless().Key(code, false);
        Run(2);
    };
    auto draws = [&] {
        d3dGetRecorder().Start();
        Run(4);
        d3dGetRecorder().Stop();
        return d3dGetRecorder().Count("DrawPrimitiveUP") + d3dGetRecorder().Count("DrawIndexedPrimitiveUP");
    };
    const int without = draws();
    screen->Show();
    // The hub's drawing reaches the widgets inside the screen's group: the menus' quads.
    EXPECT_GT(draws(), without);

    key(208);   // Down
    EXPECT_EQ(screen->flow->GetDepth(), 1);
    Run(40);
    key(205);   // Right: the next item of the second level
    EXPECT_EQ(screen->groups[1]->GetSelectedIndex(), 1);
    for (int code : {30, 48, 46, 28})   // "abc", Enter
        key(code);
    EXPECT_EQ(screen->accepted, std::vector<std::string>{"abc"});
    EndTestScreen();
}

TEST_F(GameLoopTestScreen, TheIdleTestScreenDrawsItsReferencePicture)
{
    if (!StartDrawing())
        GTEST_SKIP() << "no OpenGL context: the screen is not drawn";
    StartTestScreen();
    screen->Show();
    datClock::Reset();   // the pulsing cursors' colours follow the clock from here, pass by pass
    Run(8);
    gfxBeginDraw(false);
    gfxClear(0xFF000000u, 1.0f);
    hub->Draw();
    const Picture drawn = BackBufferPicture();
    gfxEndDraw();
    const std::string taken = (folder / "testscreen.tga").string();
    EXPECT_EQ(PixelsDifferingFromKept(drawn, "testscreen", taken), 0) << "taken: " << taken;
    EndTestScreen();
}

TEST_F(GameLoop, StateActions)
{
    RunPasses(kStateBoot, 0);
    EXPECT_TRUE(Printed("vlGame:Execute - kDebugLevel 0"));
    EXPECT_TRUE(Printed("Welcome to the boot state."));
    EXPECT_EQ(vlGameState::GetInstance()->PendingRequest(0), kRequestFrontEnd);
    vlGameState::GetInstance()->ProcessRequests();
    EXPECT_EQ(vlGameState::GetInstance()->GetState(), kStateFrontEnd);

    RunPasses(kStateMovie, 4);   // no movie player: the movie has ended, and the game mode goes on
    EXPECT_TRUE(Printed("unhandled game mode - defaulting to resuming the game"));
    EXPECT_EQ(vlGameState::GetInstance()->GetState(), kStateGame);

    ForgetFrames();
    vlGameState::GetInstance()->ProcessRequests();
    vlGameState::GetInstance()->EnterState(kStateQuit);
    Game().Execute();   // returns after one pass, both buffers cleared
    EXPECT_EQ(Presented(), 2);

    vlGameState::GetInstance()->vlGameStateBase::EnterState(42);   // only stored
    EXPECT_TRUE(FatalWith([&] { Game().Execute(); }, "Invalid State"));
}

TEST_F(GameLoop, FrontEndWaitsOnceForTheLegalScreen)
{
    vlLegalScreenTime() = GetTickCount() - 1200;
    DWORD start = GetTickCount();
    RunPasses(kStateFrontEnd, 2);
    EXPECT_GE(GetTickCount() - start, 3800u);
    EXPECT_LT(GetTickCount() - start, 3800u + 200u);

    start = GetTickCount();
    vlLegalScreenTime() = GetTickCount();
    RunPasses(kStateFrontEnd, 2);   // a later return to the front end does not wait
    EXPECT_LT(GetTickCount() - start, 200u);
}

TEST_F(GameLoop, ReplayPassesLastAtLeastThreeQuartersOfAFrame)
{
    const DWORD start = GetTickCount();
    RunPasses(kStateReplay, 20);
    EXPECT_GE(GetTickCount() - start, 21u * 12u);
}

TEST_F(GameLoop, LoadTransitionFadesTheRaceIn)
{
    if (!StartDrawing())
        GTEST_SKIP() << "no OpenGL context: the veil is not drawn";
    auto* transition = new ("test", 1) loadTransition;
    EXPECT_FLOAT_EQ(transition->mFadeTime1, 0.6f);   // no tune file: the defaults
    EXPECT_FLOAT_EQ(transition->mFadeTime2, 1.3f);
    Game().SetLoadTransition(transition);
    vlGetTransitionState() = vlTransitionState();
    transition->mTrigger = 1;
    vlGameState& state = *vlGameState::GetInstance();

    struct Frame {
        int           frame;
        std::uint32_t colour;   // the veil's, 0: nothing drawn
        int           request;  // posted this frame, 0 for none
        bool          active;   // after the frame
    };
    const Frame frames[] = {
        {0, 0x3F003F7F, kRequestPause, true},  {18, 0x3F003F7F, 0, true}, {19, 0x3C003F7F, kRequestResume, true},
        {38, 0x03003F7F, 0, true},             {39, 0, 0, true},          {40, 0, 0, false},
    };
    int next = 0;
    for (int frame = 0; frame <= 40; ++frame) {
        PIPE.BeginFrame();
        gfxClear(0xFF000000u, 1.0f);
        state.ProcessRequests();
        Game().Draw();
        // Over black the veil leaves its colour times its alpha, on every pixel of the screen.
        const Picture drawn = BackBufferPicture();
        PIPE.EndFrame();
        const int posted = state.PendingCount() ? state.PendingRequest(0) : 0;
        if (posted == kRequestPause)
            state.SetSimPaused(true);
        if (posted == kRequestResume)
            state.SetSimPaused(false);
        if (next < int(std::size(frames)) && frames[next].frame == frame) {
            const Frame& want = frames[next++];
            SCOPED_TRACE(frame);
            const std::uint32_t alpha = want.colour >> 24;
            Picture expected{drawn.width, drawn.height, {}};
            std::uint32_t veiled = 0;
            for (int shift = 0; shift < 24; shift += 8)
                veiled |= ((want.colour >> shift & 255) * alpha + 127) / 255 << shift;
            expected.pixels.assign(drawn.pixels.size(), veiled);
            EXPECT_EQ(PixelsDiffering(drawn, expected, 1), 0) << std::hex << drawn.At(320, 240);
            EXPECT_EQ(posted, want.request);
            EXPECT_EQ(vlGetTransitionState().active, want.active);
        }
    }
    Game().SetLoadTransition(nullptr);
    delete transition;
}

TEST_F(GameLoop, PackedColoursAndDepthTest)
{
    const struct {
        float         r, g, b, a;
        std::uint32_t packed;
    } cases[] = {
        {0, 0, 0, 0, 0x00000000}, {1, 1, 1, 1, 0xFFFFFFFF}, {1, 0, 0, 0.5f, 0x7FFF0000}, {0.1f, 0.2f, 0.3f, 0.999f, 0xFE19334C},
        // Outside the range: held to it, NaN as 0.
        {-0.5f, 2.0f, std::nanf(""), INFINITY, 0xFF00FF00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackColorARGB(c.r, c.g, c.b, c.a), c.packed);
    vlSetDepthTest(false);
    EXPECT_EQ(gfxGetZFunc(), gfxCompareAlways);
    vlSetDepthTest(true);
    EXPECT_EQ(gfxGetZFunc(), gfxCompareLessEqual);
}

TEST_F(GameLoop, WorldUpdatesInOrderOnlyWhileARaceRuns)
{
    MakePlayerManager();
    vlTraceWorldCalls(true);
    vlGame::Update();   // no race manager: the players only
    EXPECT_EQ(vlWorldCallTrace(), (std::vector<std::string>{"vlPlayerManager::Update"}));

    vlWorldPresent().raceManager = true;
    vlRaceManager::Create();
    vlTraceWorldCalls(true);
    vlGame::Update();
    const auto& trace = vlWorldCallTrace();
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[0], "vlPlayerManager::Update");   // after the step, the props and the force fields
    EXPECT_EQ(trace[1], "aiRailNetwork::Update");     // after the debris and explosions
    EXPECT_EQ(trace[trace.size() - 2], "vlCityLevel::Update");   // then the effects, whose calls are real
    EXPECT_EQ(trace.back(), "vlRaceManager::Update");            // and last the race, once
    EXPECT_EQ(Count(trace, "vlRaceManager::Update"), 1);
    EXPECT_EQ(Count(trace, "vlPedManager::Update"), 0);

    vlGameState::GetInstance()->SetSimPaused(true);
    vlTraceWorldCalls(true);
    vlGame::Update();
    EXPECT_EQ(vlWorldCallTrace(), (std::vector<std::string>{"vlPlayerManager::Update", "vlRaceManager::Update"}));
}

TEST_F(GameLoop, StartUpSizesTheParticleRuleCache)
{
    EXPECT_GE(swPtxBirthRule::CacheSlotCount(), 211);
}

TEST_F(GameLoop, ServicesFollowTheOptions)
{
    vlGame::Destroy();
    argParseString("vl2 -noaudio -netport=70000 -netbuffers=7");
    vlGame::Create();
    vlGame::GetInstance()->Init();
    EXPECT_FALSE(vlAudioManager::GetInstance()->IsEnabled());
    EXPECT_EQ(vlNetManagerDerived::GetInstance()->GetPort(), 3658);
    EXPECT_EQ(vlNetManagerDerived::GetInstance()->GetBufferCount(), 7);
    EXPECT_TRUE(Printed("-netport must be between 0 and 65535"));
    vlGame::Destroy();
    EXPECT_EQ(vlAudioManager::GetInstance(), nullptr);
    EXPECT_EQ(vlNetManagerDerived::GetInstance(), nullptr);
    vlGame::Create();   // for the fixture's tear-down
}

TEST_F(GameLoop, AGameWhoseNetworkPortsAreAllTakenReportsItAndRunsWithoutNetworkPlay)
{
    vlGame::Destroy();
    const int port = FreePortRun(netIO::kPortsTried);
    ASSERT_NE(port, 0);
    InitWinSock();
    std::vector<SOCKET> held;   // a port another process took meanwhile is taken all the same
    for (int i = 0; i < netIO::kPortsTried; ++i)
        held.push_back(HoldPort(port + i));
    argParseString(("vl2 -netport=" + std::to_string(port)).c_str());
    vlGame::Create();
    vlGame::GetInstance()->Init();
    EXPECT_TRUE(Printed("bind failed"));
    ASSERT_NE(vlNetManagerDerived::GetInstance(), nullptr);
    EXPECT_FALSE(vlNetManagerDerived::GetInstance()->IsUdpOpen());
    RunPasses(kStateGame, 3);
    EXPECT_EQ(Presented(), 4);
    for (SOCKET s : held)
        closesocket(s);
    ShutdownWinSock();
}

} // namespace
