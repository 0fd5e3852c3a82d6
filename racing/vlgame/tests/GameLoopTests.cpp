// The game object and its main loop on the headless back end's virtual clock: pacing, the
// inactive window, the state actions, the load transition's veil and the world update order.

#include "racing/vlgame/AudioManager.h"
#include "racing/vlgame/FramePacer.h"
#include "racing/vlgame/Game.h"
#include "racing/vlgame/GameState.h"
#include "racing/vlgame/LoadTransition.h"
#include "racing/vlgame/NetManager.h"
#include "racing/vlgame/Renderer.h"
#include "racing/vlgame/WorldServices.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/zel/src/core/Timer.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/gfx/Window.h"

#include "platform/win32/headless/Headless.h"
#include "platform/win32/system/Clock.h"

#include <algorithm>
#include <cmath>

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
        gfxPumpMessages();        // the window's creation messages
        Timer calibration;        // the first timer sleeps to calibrate; not inside a measured run
        gfxResetFrameStats();
        vlGame::Create();
        vlGame::GetInstance()->Init();
        vlGameState::Create();
        vlWorldPresent() = vlWorldManagers();
        vlRaceStateNow() = vlRaceStateValues();
    }
    void TearDown() override
    {
        vlTraceWorldCalls(false);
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

TEST_F(GameLoop, ActiveGamePassesUpdateAndDrawOnceEach)
{
    vlTraceWorldCalls(true);
    const DWORD start = GetTickCount();
    // A frame pumps the messages twice (the update's pump and the loop's): two passes a frame.
    RunPasses(kStateGame, 30);
    EXPECT_EQ(gfxGetFrameStats().presented, 16);   // the frame that sees the close still draws
    EXPECT_EQ(Count(vlWorldCallTrace(), "vlPlayerManager::Update"), 16);
    EXPECT_EQ(Count(vlWorldCallTrace(), "vlTrainManager::Draw"), 16);
    // Half a second of virtual time for 30 passes.
    EXPECT_NEAR(double(GetTickCount() - start), 31 * 16.667, 20.0);
    EXPECT_GT(vlaudiomgr::GetInstance()->GetUpdateCount(), 0);   // the per-scene callback
}

TEST_F(GameLoop, InactiveGameUpdatesTheWorldButDrawsNothing)
{
    vlTraceWorldCalls(true);
    const DWORD start = GetTickCount();
    RunPasses(kStateGame, 10, "0 deactivate\n");
    EXPECT_EQ(gfxGetFrameStats().presented, 1);   // only the pass before the desktop took the focus
    EXPECT_EQ(Count(vlWorldCallTrace(), "vlPlayerManager::Update"), 6);   // two passes a frame
    EXPECT_EQ(Count(vlWorldCallTrace(), "vlSparks::ResetCounters"), 5);
    EXPECT_TRUE(vlaudiomgr::GetInstance()->IsInactive());
    EXPECT_GE(GetTickCount() - start, 5u * kInactiveSleepMs);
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

    gfxResetFrameStats();
    vlGameState::GetInstance()->ProcessRequests();
    vlGameState::GetInstance()->EnterState(kStateQuit);
    Game().Execute();   // returns after one pass, both buffers cleared
    EXPECT_EQ(gfxGetFrameStats().presented, 2);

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
    auto* transition = new ("test", 1) loadTransition;
    EXPECT_FLOAT_EQ(transition->mFadeTime1, 0.6f);   // no tune file: the defaults
    EXPECT_FLOAT_EQ(transition->mFadeTime2, 1.3f);
    Game().SetLoadTransition(transition);
    vlGetTransitionState() = vlTransitionState();
    transition->mTrigger = 1;
    vlGameState& state = *vlGameState::GetInstance();

    struct Frame {
        int           frame;
        std::uint32_t colour;   // 0: nothing drawn
        int           request;  // posted this frame, 0 for none
        bool          active;   // after the frame
    };
    const Frame frames[] = {
        {0, 0x3F003F7F, kRequestPause, true},  {18, 0x3F003F7F, 0, true}, {19, 0x3C003F7F, kRequestResume, true},
        {38, 0x03003F7F, 0, true},             {39, 0, 0, true},          {40, 0, 0, false},
    };
    int next = 0;
    for (int frame = 0; frame <= 40; ++frame) {
        const int rects = gfxGetFrameStats().screenRects;
        state.ProcessRequests();
        Game().Draw();
        const bool drew = gfxGetFrameStats().screenRects > rects;
        // What the state machine does with the requests.
        const int posted = state.PendingCount() ? state.PendingRequest(0) : 0;
        if (posted == kRequestPause)
            state.SetSimPaused(true);
        if (posted == kRequestResume)
            state.SetSimPaused(false);
        if (next < int(std::size(frames)) && frames[next].frame == frame) {
            const Frame& want = frames[next++];
            SCOPED_TRACE(frame);
            EXPECT_EQ(drew ? gfxGetFrameStats().lastRectColour : 0u, want.colour);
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
    vlTraceWorldCalls(true);
    vlGame::Update();   // no race manager: the players only
    EXPECT_EQ(vlWorldCallTrace(), (std::vector<std::string>{"gfxTexMovie::Advance(frame)", "vlPlayerManager::Update"}));

    vlWorldPresent().raceManager = true;
    vlWorldPresent().popupManager = true;
    vlTraceWorldCalls(true);
    vlGame::Update();
    const auto& trace = vlWorldCallTrace();
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[1], "phSimulator::Step");
    EXPECT_EQ(trace[trace.size() - 2], "vlSparks::Update");
    EXPECT_EQ(trace.back(), "vlPopupManager::Update");
    EXPECT_EQ(Count(trace, "vlPedManager::Update"), 0);

    vlGameState::GetInstance()->SetSimPaused(true);
    vlTraceWorldCalls(true);
    vlGame::Update();
    EXPECT_EQ(vlWorldCallTrace(), (std::vector<std::string>{"gfxTexMovie::Advance(0)", "vlPlayerManager::Update",
                                                            "vlRaceManager::Update", "vlPopupManager::Update"}));
}

TEST_F(GameLoop, ServicesFollowTheOptions)
{
    vlGame::Destroy();
    argParseString("vl2 -noaudio -netport=70000 -netbuffers=7");
    vlGame::Create();
    vlGame::GetInstance()->Init();
    EXPECT_FALSE(vlaudiomgr::GetInstance()->IsEnabled());
    EXPECT_EQ(vlNetManagerDerived::GetInstance()->GetPort(), 3658);
    EXPECT_EQ(vlNetManagerDerived::GetInstance()->GetBufferCount(), 7);
    EXPECT_TRUE(Printed("-netport must be between 0 and 65535"));
    vlGame::Destroy();
    EXPECT_EQ(vlaudiomgr::GetInstance(), nullptr);
    EXPECT_EQ(vlNetManagerDerived::GetInstance(), nullptr);
    vlGame::Create();   // for the fixture's tear-down
}

} // namespace
