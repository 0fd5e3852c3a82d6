// The race's placing of its participants and its per-frame housekeeping and rules.

#include "racing/vlrace/race/RaceBase.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlcar/audio/CarAudio.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/input/Control.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceState.h"

#include <algorithm>

namespace {

// The first finisher does not end the race for the others, so both states count as racing.
bool Racing(int state) { return state == vlRaceStateDerived::kRacing || state == vlRaceStateDerived::kFirstFinished; }

} // namespace

// The steps depend on each other: the participant table is built first, then the presence flags,
// which StartGridOrder later reads to choose who gets a place on the grid.
void vlRaceBase::PlaceParticipants()
{
    const vlRaceConfig&    config = VLCONFIG.mRaceConfig;
    const vlPlayerManager* players = vlPlayerManager::GetInstance();
    BuildParticipants(config.mNumPlayers);
    // A slot is present when it lies below the player count, has a car chosen and has a player
    // object. Without a player manager the configuration alone decides.
    for (int i = 0; i < kMaxPlayers; ++i)
        mPlayerPresent[i] = i < config.mNumPlayers && config.mPlayers[i].mCar != kNoCar && (!players || players->GetPlayer(i));
    // The cars' sample banks load now, players' cars first (they were made first).
    if (const vlCarManager* cars = vlCarManager::GetInstance())
        cars->Audios().ForEach([](vlCarAudio& audio) { audio.AddBankUser(); });
    PlaceStartGrid();
}

// Without reset positions the race's own start position anchors the grid. All players take the
// same heading and differ only by their offset.
void vlRaceBase::PlaceStartGrid()
{
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    const vlRaceResetPosition& start = mResetPositions.empty() ? mStartPosition : mResetPositions.front();
    int order[kMaxPlayers];
    const int n = StartGridOrder(config.mCity, config.mWeather, config.mTimeOfDay, config.mNumPlayers, mPlayerPresent, order);
    // k is the place on the grid and order[k] the player standing there. A player that cannot be
    // found leaves its place empty, because the offsets go by k.
    for (int k = 0; k < n; ++k) {
        vlPlayer* player = vlGetPlayer(order[k]);
        if (!player)
            continue;
        const Vector3 at = start.position + StartGridOffset(k, n, config.mCustomRace != 0, start.heading);
        player->SetResetPosition(at.x, at.y, at.z, start.heading);
        player->Reset();
    }
}

void vlRaceBase::PlayerQuitGame(int player)
{
    if (player < 0 || player >= kMaxPlayers)
        return;
    if (vlPlayerManager* players = vlPlayerManager::GetInstance())
        players->KillPlayer(player);
    // From here on Update and UpdateRules pass over this slot, also when there was no player
    // manager to call.
    mPlayerPresent[player] = false;
}

void vlRaceBase::Reset()
{
    for (int i = 0; i < GetParticipantCount(); ++i) {
        vlRaceProgress& progress = GetProgress(i);
        // This must come first: it sets the remaining time to -1 and the laps to 0, which would
        // wipe the start values written below.
        progress.Reset();
        progress.remainingTime = mRaceStartTime;
        progress.seenThisFrame = 1;
        progress.laps = GetNumLaps();
    }
    for (vlRaceTeam& team : mTeams)
        team.Reset();
    // ShowResults lists mFinishCount entries, so a count left standing would carry the last race's
    // order into the next one.
    mFinishCount = 0;
}

void vlRaceBase::Update()
{
    // The question after a failed save is up while the race state saves: its answer is read
    // before the rest of the housekeeping stops for the save.
    RunResultButton();
    const int state = vlRaceStateNow().state;
    if (state == vlRaceStateDerived::kSaveToMemCard)
        return;
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    for (int i = 0; i < kMaxPlayers; ++i) {
        vlPlayer* player = mPlayerPresent[i] ? vlGetPlayer(i) : nullptr;
        if (!player)
            continue;
        vlCarSim* sim = player->GetCar() ? player->GetCar()->GetCarSim() : nullptr;
        // A car below kFallHeight has dropped out of the world. Its simulation is reset first and
        // the camera after it, so the view does not stay at the place of the fall.
        if (sim && player->GetMatrix().d.y < kFallHeight) {
            sim->Reset();
            if (vlPlayerCamera* camera = player->GetCamera())
                camera->Reset();
        }
        // The setting is applied again in each racing frame, and only to players with a
        // controller; -1 means none. In other states the camera keeps what it had.
        if (Racing(state) && config.mPlayers[i].mController != -1)
            if (vlPlayerCamera* camera = player->GetCamera())
                camera->EnableCinematic(config.mPlayers[i].GetCinematicCamera() != 0);
    }
}

// Finished players lose control before the progress update, so a finish that UpdateProgress
// records in this frame takes the controls away in the next.
void vlRaceBase::UpdateRules()
{
    for (vlRaceProgress* progress : mParticipants)
        progress->seenThisFrame = 0;
    // The table can hold more participants than players; the smaller bound keeps i inside
    // mPlayerPresent.
    const int n = std::min(GetParticipantCount(), kMaxPlayers);
    for (int i = 0; i < n; ++i)
        if (vlPlayer* player = mPlayerPresent[i] ? vlGetPlayer(i) : nullptr; player && GetProgress(i).finished)
            player->SetControl(false, false);
    for (int i = 0; i < GetParticipantCount(); ++i)
        UpdateProgress(i, GetProgress(i));
    UpdateStandings(IsScoreMode(mRaceType), IsTeamMode());
}

void vlRaceBase::RunResultButton()
{
    const vlPlayer* player = vlGetPlayer(0);
    vehInput*       input = player ? player->GetInput() : nullptr;
    if (!input || !mResultPopup || !mResultPopup->AcceptedButton())
        return;
    vlControl& control = input->Control();
    // The question takes control from the players, so the car reads no device this frame.
    if (!input->ReadsDevices())
        control.Update();
    if (control.IsNewlyPressed(vlControl::POPUP_LEFT) || control.IsNewlyPressed(vlControl::POPUP_UP))
        mResultPopup->MoveButtonSelection(-1);
    if (control.IsNewlyPressed(vlControl::POPUP_RIGHT) || control.IsNewlyPressed(vlControl::POPUP_DOWN))
        mResultPopup->MoveButtonSelection(1);
    // Read after the moves above, so that a move and a select in the same frame act on the button
    // selected last.
    const int action = mResultPopup->AcceptedButton();
    if (!control.IsNewlyPressed(vlControl::POPUP_SELECT))
        return;
    RemoveResultPopup();
    // Retry goes back to the saving state; any other button gives up the save and goes on to the
    // results.
    if (vlRaceStateDerived* state = vlRaceStateDerived::GetInstance())
        state->Request(action == kButtonRetry ? vlRaceStateDerived::kSaveToMemCard : vlRaceStateDerived::kResults);
}
