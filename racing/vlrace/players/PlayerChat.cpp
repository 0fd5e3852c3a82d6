// vlPlayer's chat keyboard: in a network game the talk key opens the HUD's keyboard and pauses
// the game locally, and closes it again, going back to wherever the player was: the race-over
// page, the results, the pause menu or the race.
//
// A player has finished when its car is in the finished state.

#include "racing/vlrace/players/Player.h"

#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/input/Control.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/zel/src/core/Output.h"

namespace {

// Race states of the race state machine.
constexpr int kRacing = 4, kResults = 10, kRaceOver = 11;

// May be null, and need not be the player whose method is running.
vlPlayer* LocalPlayer() { return vlGetPlayer(VLCONFIG.mLoadedRaceConfig.mLocalNetworkSlot); }

// The keyboard takes the pause menu's place: its popups close and the game stays paused.
void CloseMenu()
{
    if (vlPauseMenu* menu = vlPauseMenu::GetInstance())
        menu->CloseOthers(nullptr);
}

void ShowResults()
{
    if (vlRaceBase* race = vlRaceManager::GetInstance() ? vlRaceManager::GetInstance()->GetRace() : nullptr)
        race->ShowResults(0);
}

// Asks about the local network player, not the one whose keyboard is toggled. With no such player
// the answer is false and callers take their unfinished path.
bool LocalFinished()
{
    const vlPlayer* local = LocalPlayer();
    return local && local->GetCarState() == vlCarSim::kFinished;
}

} // namespace

bool& vlChatPausedWhenActivated()
{
    static bool pausedWhenActivated = false;
    return pausedWhenActivated;
}

// Players without a HUD, such as those without a view, have no keyboard to toggle.
void vlPlayer::CheckTalkKey()
{
    if (!m_hud)
        return;
    vehInput* input = GetInput();
    if (VLCONFIG.mLoadedRaceConfig.mNetworkRace && input) {
        const bool pressed = vlIsLocallyPaused() ? vlControl::KeyNewlyPressed(vlControl::TALK)
                                             : input->Control().IsNewlyPressed(vlControl::TALK);
        if (pressed)
            ToggleKeyboard();
    }
}

// Works in two halves, by whether the game is locally paused. Paused, a press opens the keyboard,
// or closes it and chooses where to return. Running, a press opens it and asks for a local pause,
// so the next press normally lands in the paused half.
void vlPlayer::ToggleKeyboard()
{
    if (!m_hud)
        return;
    bool& pausedWhenActivated = vlChatPausedWhenActivated();
    if (vlIsLocallyPaused()) {
        if (!m_hud->IsKeyboardActive()) {
            coreDisplayf("ToggleKeyboard: bring up keyboard, already locally paused");
            m_hud->ActivateKeyboard();
            pausedWhenActivated = true;
            CloseMenu();
            return;
        }
        m_hud->DeactivateKeyboard();
        vlPlayerManager* players = vlPlayerManager::GetInstance();
        // The order of the tests below matters: the end of the race and a finished car come before
        // the remembered pause, so a race that ended during typing leads to its results, not back
        // to the pause menu.
        const int        state = vlRaceStateNow().state;
        if (state == kRaceOver) {
            coreDisplayf("ToggleKeyboard: Race Over");
            if (vlPauseMenu* menu = vlPauseMenu::GetInstance())
                menu->ShowPage("Race Over");
            vlPostGameRequest(kRequestResumeLocal);
        } else if (state == kResults) {
            coreDisplayf("ToggleKeyboard: results");
            ShowResults();
            vlPostGameRequest(kRequestResumeLocal);
        } else if (LocalFinished()) {
            coreDisplayf("ToggleKeyboard: finished");
            ShowResults();
            vlPostGameRequest(kRequestResumeLocal);
        } else if (pausedWhenActivated) {
            // No resume is posted on this path, so the game remains locally paused under the menu.
            coreDisplayf("ToggleKeyboard: was paused when activated");
            if (vlPauseMenu* menu = vlPauseMenu::GetInstance())
                menu->Open(m_index);
        } else {
            coreDisplayf("ToggleKeyboard: Requesting resume locally and sim");
            // Back to the race needs both requests; the result pages above post the local one
            // alone.
            vlPostGameRequest(kRequestResumeLocal);
            vlPostGameRequest(kRequestResume);
            if (state == kRacing) {
                coreDisplayf("ToggleKeyboard: in racing state...");
                const vlPlayer* local = LocalPlayer();
                // The race is already running but the local car still waits at the start. Controls
                // are unlocked and the cars set driving, for all players and not just the local
                // one; otherwise the car would stay in its waiting state.
                if (local && local->GetCarState() == vlCarSim::kWaiting && players) {
                    coreDisplayf("ToggleKeyboard: but, local player is in drivable start, erroneously");
                    players->SetControlAll(true, true);
                    players->SetCarStateAll(vlCarSim::kDriving);
                }
            }
        }
        if (vehInput* input = GetInput())
            input->Control().Update();
        // Reached from each closing path above, the pause menu's included, so closing the keyboard
        // leaves input unlocked and connected.
        if (players)
            players->SetControlAll(true, true);
        return;
    }
    if (!m_hud->IsKeyboardActive()) {
        // A finished driver may have a page open, so it is closed first. On closing the keyboard
        // LocalFinished is asked before this flag, which brings the results back.
        if (LocalFinished()) {
            coreDisplayf("ToggleKeyboard: keyboard wasn't active, and finished");
            CloseMenu();
            pausedWhenActivated = true;
        } else {
            coreDisplayf("ToggleKeyboard: keyboard wasn't active, wasn't paused");
            pausedWhenActivated = false;
        }
        m_hud->ActivateKeyboard();
        // The pause is local: in a network race the simulation can run on, and the player manager
        // does not apply its coasting brake while the keyboard is active.
        vlPostGameRequest(kRequestPauseLocal);
    } else if (LocalFinished()) {
        coreDisplayf("ToggleKeyboard: keyboard active, turn it off and show results");
        m_hud->DeactivateKeyboard();
        ShowResults();
    } else {
        // The game was not locally paused here, so there is nothing to resume.
        m_hud->DeactivateKeyboard();
    }
}
