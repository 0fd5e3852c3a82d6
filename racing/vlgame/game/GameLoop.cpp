// The main loop: each pass lets the game-state machine handle its requests, runs the save-game
// storage, and acts by the current state, then waits until the next frame is due. The window's
// messages are taken once a pass. While the application is inactive a pass also waits 30 ms (through the
// wait for input, so input ends it early) and draws nothing.

#include "racing/vleffects/impacts/Sparks.h"
#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/frontend/cars/CarViewer.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/loading/MoviePlayer.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/game/FramePacer.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/layers/Layers.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/core/Timer.h"
#include "racing/zel/src/gfx/pipeline/Window.h"

#include "platform/win32/system/Clock.h"
#include "platform/win32/ui/Messages.h"

namespace {

constexpr int   kDebugLevel = 0;
constexpr float kReplayPassLimit = 0.33f;   // seconds after which a replay pass never waits
constexpr unsigned kCarViewerSleepMs = 10;

// Sleeps, but input that arrives meanwhile ends the wait.
void WaitForInput(unsigned milliseconds) { MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT); }

void Post(int request)
{
    if (vlGameState* state = vlGameState::GetInstance())
        state->PostRequest(request);
}

void InactiveAudio()
{
    if (vlAudioManager* audio = vlAudioManager::GetInstance()) {
        audio->SetInactive(true);
        audio->Update();
    }
}

void WaitForLegalScreen()
{
    const DWORD passed = GetTickCount() - vlLegalScreenTime();
    if (passed < kLegalScreenMs)
        Sleep(kLegalScreenMs - passed);
}

void DrawMovieFrame()
{
    vlMoviePlayer* player = vlMoviePlayer::GetInstance();
    if (player)
        player->Update();
    if (!player || player->IsFinished()) {
        Post(kRequestEndMovie);
        return;
    }
    gfxPumpMessages();
    gfxBeginDraw(false);
    gfxClear(0xFF000000u, 1.0f);
    player->Draw();
    gfxEndDraw();
}

// A replay pass lasts at least three quarters of a frame, and never waits past 0.33 s.
void PaceReplayPass(const Timer& pass)
{
    const float frame = datClock::GetFrameTime();
    for (float spent = pass.GetTime(); spent < kReplayPassLimit && frame - spent > frame / 4; spent = pass.GetTime())
        Sleep(1);
}

} // namespace

bool& vlFirstFrontEndAfterLegal()
{
    static bool first = true;
    return first;
}

void vlGame::RunRaceFrame()
{
    const std::uint32_t steps = datFrameTimer::FrameCount();
    gfxBeginUpdate();
    PreUpdate();
    Update();
    gfxEndUpdate();
    // The world's draw takes numbers from the game's random sequence. A frame in which a replay's
    // viewer holds it, and the world did not step, puts the sequence back after its draw: such
    // frames were never part of the race, and the replay must go on with the numbers the race
    // drew, however long it is held.
    const bool heldReplay = vlReplayManager::HeldByViewer() && datFrameTimer::FrameCount() == steps;
    const std::uint32_t random = coreRandState();
    const bool active = gfxIsAppActive();
    if (!active) {
        WaitForInput(kInactiveSleepMs);
        if (!gfxIsAppActive())
            vlSparks::Clear();
        InactiveAudio();
        PostUpdate();
    } else {
        gfxBeginDraw(false);
        Draw();
        if (heldReplay)
            coreSrand(random);
        PostUpdate();
    }
    const vlGameState* state = vlGameState::GetInstance();
    if (state && state->IsFastForward()) {
        PreUpdate();
        Update();
        PostUpdate();
    }
    if (active)
        gfxEndDraw();
}

void vlGame::RunFrontEnd()
{
    vlLayerManager* layers = vlLayerManager::GetInstance();
    vlLayer*        frontEnd = layers ? layers->GetLayer(vlLayerManager::kFrontEnd) : nullptr;
    if (vlFirstFrontEndAfterLegal()) {
        WaitForLegalScreen();
        vlFirstFrontEndAfterLegal() = false;
    }
    if (!frontEnd)
        return;
    gfxBeginUpdate();
    datClock::Update();
    vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    if (net && net->IsUdpOpen())
        net->Update();
    vlFeHUB* hub = static_cast<vlLayerFrontend*>(frontEnd)->GetHub();
    if (hub)
        hub->Update();
    gfxEndUpdate();
    if (!gfxIsAppActive()) {
        WaitForInput(kInactiveSleepMs);
        InactiveAudio();
        return;
    }
    gfxBeginDraw(false);
    if (hub)
        hub->Draw();
    gfxEndDraw();
}

void vlGame::RunRaceEditor()
{
    gfxBeginUpdate();
    datClock::Update();
    vlRaceEditor::Update();
    gfxEndUpdate();
    if (!gfxIsAppActive()) {
        WaitForInput(kInactiveSleepMs);
        InactiveAudio();
        return;
    }
    gfxBeginDraw(false);
    gfxPushFullScreenViewport();
    gfxClear(gfxPresentation().clearColour, 1.0f);
    vlRaceEditor::Draw();
    gfxPopViewport();
    gfxEndDraw();
}

bool vlGame::RunState(int state)
{
    switch (state) {
    case kStateBoot:
        coreDisplayf("Welcome to the boot state.");
        Post(kRequestFrontEnd);
        return true;
    case kStateGame:
    case kStateReplay:
        RunRaceFrame();
        return true;
    case kStateMovie:
        DrawMovieFrame();
        return true;
    case kStateFrontEnd:
        RunFrontEnd();
        return true;
    case kStateRaceEditor:
        RunRaceEditor();
        return true;
    case kStateCarViewer:
        datClock::Update();
        gfxBeginDraw(true);
        vlCarViewer::Update();
        vlCarViewer::Draw();
        gfxEndDraw();
        Sleep(kCarViewerSleepMs);
        return true;
    case kStateQuit:
        // Both buffers end cleared.
        gfxBeginDraw(true);
        gfxEndDraw();
        gfxBeginDraw(false);
        gfxEndDraw();
        return false;
    default:
        coreFatalf("Invalid State");
        return false;
    }
}

void vlGame::Execute()
{
    coreDisplayf("vlGame:Execute - kDebugLevel %d", kDebugLevel);
    vlFramePacer pacer;
    bool         running = true;
    while (running) {
        vlGameState* state = vlGameState::GetInstance();
        if (state)
            state->ProcessRequests();
        const Timer pass;
        if (vlMemCard* memCard = vlMemCard::GetInstance())
            memCard->Update();
        const int      current = state ? state->GetState() : kStateBoot;
        const unsigned pumped = gfxPumpCount();
        running = RunState(current);
        if (current == kStateReplay)
            PaceReplayPass(pass);
        pacer.WaitForNextFrame();
        // The states that update take the window's messages in their frame; a pass that did not
        // (booting, a front end without its layer) takes them here, so the close button still works.
        if (gfxPumpCount() == pumped)
            gfxPumpMessages();
        if (gfxCloseRequested())
            running = false;
    }
}
