// The race frame: the players' views, the load transition's veil that fades a race in after
// loading, and the race overlays; and the world reset before a race or a replay.

#include "racing/vlai/OpponentManager.h"
#include "racing/vlai/police/CopMgr.h"
#include "racing/vleffects/car/HandOfGod.h"
#include "racing/vleffects/impacts/Chunks.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vleffects/impacts/Sparks.h"
#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/powerups/ForceFieldManager.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/creature/RagdollMgr.h"
#include "racing/zel/src/dat/Args.h"

namespace {

// The transition counts drawn frames at a nominal 30 per second, whatever the real rate.
constexpr float kTransitionFramesPerSecond = 30.0f;

void Post(int request)
{
    if (vlGameState* state = vlGameState::GetInstance())
        state->PostRequest(request);
}

bool SimPaused()
{
    const vlGameState* state = vlGameState::GetInstance();
    return state && state->IsSimPaused();
}

// While the veil is fully on the simulation waits; once it fades the race starts, its clock
// taking the audio stream's time when that is later.
void DrawVeil(const loadTransition& transition, float t)
{
    gfxSetZFunc(gfxCompareAlways);
    gfxSetZWrite(false);
    gfxSetBlendMode(0, 128);
    gfxSetTexture(nullptr);
    float alpha = transition.mFilterColor[3];
    if (t <= transition.mFadeTime1) {
        if (!SimPaused())
            Post(kRequestPause);
    } else {
        alpha *= 1.0f - (t - transition.mFadeTime1) / (transition.mFadeTime2 - transition.mFadeTime1);
        if (SimPaused()) {
            Post(kRequestResume);
            const vlAudioManager* audio = vlAudioManager::GetInstance();
            const float       streamTime = audio ? audio->GetStreamTime() : 0.0f;
            vlRaceStateValues& race = vlRaceStateNow();
            if (streamTime > race.startTime) {
                race.startTime = streamTime;
                race.countdownBase = -(race.startTime + race.offset);
            }
        }
    }
    gfxPushFullScreenViewport();
    gfxDrawScreenRect(PackColorARGB(transition.mFilterColor[0], transition.mFilterColor[1],
                                    transition.mFilterColor[2], alpha));
    gfxPopViewport();
}

} // namespace

std::uint32_t PackColorARGB(float red, float green, float blue, float alpha)
{
    // Held to 0..1 first: a component from a tune file or a fade of no length may be anything.
    const auto byte = [](float value) {
        return value > 0.0f ? (value < 1.0f ? static_cast<std::uint32_t>(value * 255.0f) : 255u) : 0u;
    };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

void vlSetDepthTest(bool on) { gfxSetZFunc(on ? gfxCompareLessEqual : gfxCompareAlways); }

void vlGame::Draw()
{
    vlTransitionState& fade = vlGetTransitionState();
    if (fade.restart)
        fade.startFrame = fade.frameCounter;
    if (mLoadTransition && mLoadTransition->mTrigger) {
        mLoadTransition->mTrigger = 0;
        fade.active = true;
        fade.startFrame = fade.frameCounter;
    }
    const float t = float(fade.frameCounter - fade.startFrame) / kTransitionFramesPerSecond;

    if (vlPlayerManager* players = vlPlayerManager::GetInstance())
        players->Draw();
    // The race's save display while the race state saves.
    if (const vlRaceStateDerived* raceState = vlRaceStateDerived::GetInstance();
        raceState && raceState->GetState() == vlRaceStateDerived::kSaveToMemCard && raceState->IsSaving())
        if (vlRaceManager* manager = vlRaceManager::GetInstance(); manager && manager->GetRace())
            manager->GetRace()->DrawSaveStatus();
    if (fade.active && mLoadTransition) {
        if (t >= mLoadTransition->mFadeTime2) {
            if (t > mLoadTransition->mFadeTime2)
                fade.active = false;
        } else {
            DrawVeil(*mLoadTransition, t);
        }
    }
    const vlGameState* state = vlGameState::GetInstance();
    if (!argIsSet("noreplaytext") && state && state->GetState() == kStateReplay && !vlReplayManager::HasEnded() &&
        !vlReplayManager::IsPausedByReplay())
        if (vlReplayManager* replays = vlReplayManager::GetInstance())
            replays->DrawHelp();
    if (vlPopupMgr* popups = vlPopupMgr::GetInstance()) {
        gfxPushFullScreenViewport();
        popups->Draw();
        gfxPopViewport();
    }
    vlCityWorldCall("vlTrainManager::Draw");
    fade.restart = false;
    ++fade.frameCounter;
}

void vlGame::ResetRace(bool replay)
{
    vlCityWorldCall("aiRailNetwork::ClearResetFlag");
    if (vlGameState* state = vlGameState::GetInstance()) {
        if (state->IsSimPaused())
            state->PostRequest(kRequestResume);
        if (state->IsLocallyPaused())
            state->PostRequest(kRequestResumeLocal);
    }
    datClock::Reset();
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        audio->ResetForRace(replay);
    // The race's records start afresh: a player still marked finished from the last run would
    // lose its input at once, and a replay would then read fewer bytes than were recorded.
    if (vlRaceManager* races = vlRaceManager::GetInstance())
        races->Restart();
    if (vlPauseMenu* menu = vlPauseMenu::GetInstance())
        menu->Reset();
    vlPhysWorld::ResetRace();
    for (const char* operation : {"vlCityLevel::Reset", "vlTrainManager::Reset", "vlPedManager::Reset", "aiAmbientTraffic::Reset"})
        vlCityWorldCall(operation);
    if (aiOpponentManager* opponents = aiOpponentManager::GetInstance())
        opponents->Reset();
    aiCopMgr::ResetHelicopters();
    vlCityWorldCall("aiRailNetwork::Reset");
    vlSparks::Reset();
    vlExplosions::Reset();
    if (vlChunks* chunks = vlChunks::GetInstance())
        chunks->Reset();
    if (vlForceFieldManager* fields = vlForceFieldManager::GetInstance())
        fields->DeactivateAll();
    vlHandOfGod::AllowDraw(!replay);
    // The world's objects are back in place: the level files them anew.
    if (vlPhysWorld::level)
        vlPhysWorld::level->Update();
    if (crRagdollMgr* ragdolls = crRagdollMgr::GetInstance())
        ragdolls->Reset();
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    vlRaceStateNow().networkRace = net && net->InNetworkGame();
}
