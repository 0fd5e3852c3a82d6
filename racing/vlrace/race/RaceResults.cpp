// The race's finished counts, its pre-race camera flight, its results page and the cars and
// abilities it unlocked.

#include "racing/vlrace/race/RaceBase.h"

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/career/Unlocking.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"

#include <cstring>

namespace {

// Whether the sole winner is the player of this machine's screen: the one on controller 0, or in
// a network race this machine's own slot (every machine's entry i plays on controller i there,
// so controller 0 is the host's player on every machine).
bool IsOwnWinner(const vlRaceConfig& config, int winner)
{
    // The winner is used as an index into the players, so it must be a real slot; SetHeadline asks
    // only when it has found exactly one winner.
    return config.mNetworkRace ? winner == config.LocalPlayer() : config.mPlayers[winner].mController == 0;
}

// Null without a career. SnapshotUnlocks then records nothing as unlocked, and the award methods
// find nothing new.
const vlUnlocking* Unlocks()
{
    const vlProgressManager* career = vlProgressManager::GetInstance();
    return career ? &career->GetUnlocking() : nullptr;
}

bool InReplay()
{
    const vlGameState* state = vlGameState::GetInstance();
    return state && state->GetState() == kStateReplay;
}

hudHud* LocalHud()
{
    vlPlayer* player = vlGetPlayer(VLCONFIG.mRaceConfig.LocalPlayer());
    return player ? player->GetHud() : nullptr;
}

} // namespace

// Empty slots are passed over even if their record says finished.
int vlRaceBase::GetFinishedCount() const
{
    int n = 0;
    for (int i = 0; i < GetParticipantCount(); ++i)
        n += !IsEmptySlot(i) && mParticipants[static_cast<std::size_t>(i)]->finished ? 1 : 0;
    return n;
}

// Computer-driven racers are counted from the table, but players from the presence flags, because
// a player who quits keeps a record in the table. Four opponents and two present players give 6.
int vlRaceBase::GetRacingCount() const
{
    int n = 0;
    for (const vlRaceProgress* p : mParticipants)
        n += p->IsPlayer() ? 0 : 1;
    for (bool present : mPlayerPresent)
        n += present ? 1 : 0;
    return n;
}

// The length is taken from a temporary flight with the same number of shots, so asking for it does
// not disturb mPreRaceCam, which may be running.
float vlRaceBase::GetPreRaceCameraLength() const
{
    vlPreRaceCam flight;
    flight.SetShots(static_cast<int>(mPreRaceCameras.size()));
    return flight.GetLength();
}

void vlRaceBase::StartPreRaceCameras()
{
    mPreRaceCam.SetShots(static_cast<int>(mPreRaceCameras.size()));
    mPreRaceCam.Start();
}

// Keeps the state that AwardCars and AwardAbilities compare against. It has to run before the race
// result is reported, or what that result unlocks would already be part of the snapshot.
void vlRaceBase::SnapshotUnlocks()
{
    const vlUnlocking* unlocks = Unlocks();
    mCarsAtStart = unlocks ? unlocks->GetUnlockedCarMask() : 0;
    for (int a = 0; a < kAbilityCount; ++a)
        mAbilitiesAtStart[a] = unlocks && AbilityUnlocked(*unlocks, a);
}

bool vlRaceBase::AbilityUnlocked(const vlUnlocking& unlocks, int ability)
{
    switch (ability) {
    case kAbilitySlipstream: return unlocks.IsSSTUnlocked(false);
    case kAbilityBurnout: return unlocks.IsBOUnlocked(false);
    case kAbilityInAir: return unlocks.IsIACUnlocked(false);
    case kAbilityTwoWheel: return unlocks.Is2WDUnlocked(false);
    default: return unlocks.IsNitroUnlocked();
    }
}

const char* vlRaceBase::GetOpponentName(int) const
{
    // Opponents have no character names until the opponent manager exists; a race with a
    // hookman is named after the hookman.
    return mHookmanName.empty() ? nullptr : mHookmanName.c_str();
}

// The prefix is filled only in Los Angeles and is empty elsewhere. A hookman's name comes before
// the race type. For n = 2 in Los Angeles without a hookman, a score race gives "LP02B", a custom
// race "LP02RE" and any other "LP02C"; in another city the last is just "C".
void vlRaceBase::GetSpeechKey(char* text, int size, int n) const
{
    char prefix[16] = {};
    if (VLCONFIG.mRaceConfig.mCity == kCityLosAngeles)
        coreFormatf(prefix, sizeof prefix, "LP0%d", n);
    if (const char* name = GetOpponentName(0))
        coreFormatf(text, static_cast<std::size_t>(size), "%s%s", prefix, name);
    else if (IsScoreMode(mRaceType))
        coreFormatf(text, static_cast<std::size_t>(size), "%sB", prefix);
    else
        coreFormatf(text, static_cast<std::size_t>(size), VLCONFIG.mRaceConfig.mCustomRace ? "%sRE" : "%sC", prefix);
}

void vlRaceBase::SetResultRowName(int p, int row)
{
    if (!mResultPopup || p < 0 || p >= kMaxParticipants)
        return;
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    if (p < config.mNumPlayers && p < kMaxPlayers) {
        char        label[vlPopup::kTextSize];
        const char* profile = VLCONFIG.mPlayerSettings.GetProfileName();
        // A network race uses the peer's name, a single-view offline race the profile name. Split
        // screen, or a missing name, falls back to the number, so p = 1 reads "Player 2:".
        if (config.mNetworkRace && mPlayerProgress[p].displayName[0])
            coreFormatf(label, sizeof label, "%s:", mPlayerProgress[p].displayName);
        else if (!config.mNetworkRace && config.mNumViews < 2 && profile[0])
            coreStrCopy(label, profile, sizeof label);
        else
            coreFormatf(label, sizeof label, "Player %d:", p + 1);
        mResultPopup->SetRowText(row, label);
    } else if (const char* name = p == config.mNumPlayers ? GetOpponentName(0) : nullptr) {
        // Only the first entry after the players can take the hookman's name; with one player that
        // is p = 1.
        mResultPopup->SetRowText(row, name);
    } else {
        // A key, looked up in the string table when the row is drawn.
        GetSpeechKey(mSpeechKeys[p], sizeof mSpeechKeys[p], p);
        // The key is built in a member with one buffer for each participant, so it lasts beyond
        // this call and the rows do not overwrite each other's keys.
        mResultPopup->SetRowKey(row, mSpeechKeys[p]);
    }
}

void vlRaceBase::ShowTeamScore(int row, int team)
{
    if (!mResultPopup || team < 0 || team > 2 || row < 0 || row >= vlPopup::kMaxRows)
        return;
    // Rows are added until the wanted one exists; row 1 of an empty popup takes two. The check
    // above keeps row below kMaxRows, so no row past the limit is asked for.
    while (mResultPopup->RowCount() <= row)
        mResultPopup->AddTextRow("", nullptr);
    char score[vlPopup::kScoreSize];
    coreFormatf(score, sizeof score, "%5d", mTeams[team].score);
    mResultPopup->SetRowKey(row, team == 1 ? "red_team" : "blue_team");
    mResultPopup->SetRowScore(row, score);
    mResultPopup->SetRowTeam(row, team);
}

// Hides the popup but leaves mResultPopup set; ShowResults and DrawSaveStatus replace the pointer
// when they take a popup again.
void vlRaceBase::RemoveResultPopup()
{
    if (mResultPopup)
        if (vlPopupMgr* popups = vlPopupMgr::GetInstance())
            popups->Hide(mResultPopup);
}

void vlRaceBase::FinishRace(int aborted)
{
    const int local = VLCONFIG.mRaceConfig.LocalPlayer();
    // The result is reported before the returns below, so a race that shows no results page still
    // counts. 0 means won and 1 lost.
    ReportResultOnce(IsPlayerWinner(local) ? 0 : 1);
    if (mRaceType == kRaceFindHook || mRaceType == kRaceFollow || mRaceType == kRaceLoseTheCops)
        return;
    const vlPauseMenu* menu = vlPauseMenu::GetInstance();
    const hudHud*      hud = LocalHud();
    // The player of this machine is typing or has the pause menu open while the network race goes
    // on, so no page is put over it.
    if (VLCONFIG.mRaceConfig.mNetworkRace && ((hud && hud->IsKeyboardActive()) || (menu && menu->GetOpener() >= 0)))
        return;
    // An aborted race still shows its results, but without the announcement that the race is done.
    if (!aborted)
        if (vlAudioManager* audio = vlAudioManager::GetInstance())
            audio->RaceDone();
    RemoveResultPopup();
    ShowResults(aborted);
}

// Hides the local HUD, turns a failed save into a question with two buttons, and holds the
// players' controls. RunResultButton reads the answer.
void vlRaceBase::DrawSaveStatus()
{
    if (hudHud* hud = LocalHud())
        hud->SetDrawn(false);
    vlPlayerManager* players = vlPlayerManager::GetInstance();
    if (mSaveStatus == kSaveWrongCard || mSaveStatus == kSaveError) {
        vlPauseMenu* menu = vlPauseMenu::GetInstance();
        mResultPopup = menu ? menu->TakeResultPopup() : nullptr;
        if (mResultPopup) {
            mResultPopup->SetKind(vlPopup::kMessage);
            mResultPopup->EnableButtons(true);
            mResultPopup->SetTitle(mSaveStatus == kSaveWrongCard ? "HUD_IO_InsertCorrectCardError" : "HUD_IO_GenericSaveError");
            mResultPopup->AddButton("HUD_IO_Retry", kButtonRetry);
            mResultPopup->AddButton("HUD_IO_Cancel", kButtonCancel);
            if (vlPopupMgr* popups = vlPopupMgr::GetInstance())
                popups->Show(mResultPopup);
        }
        // Leaves the failure states, so that the question is built once and not again on the next
        // call.
        mSaveStatus = kSaveAsked;
    }
    // The writing message is text the HUD draws once it draws; until then nothing shows.
    if (mSaveStatus != kSaveWriting && players)
        players->SetControlAll(false, false);
}

// All steps also run without a popup: the order and the headline still go to the log, and only the
// drawing is left out. Score races rank by points, so no finish order is built for them.
void vlRaceBase::ShowResults(int)
{
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    vlPauseMenu*        menu = vlPauseMenu::GetInstance();
    vlPopup*            popup = menu ? menu->TakeResultPopup() : nullptr;
    mResultPopup = popup;
    const bool score = IsScoreMode(mRaceType);
    if (!score)
        BuildFinishOrder(config.mNetworkRace != 0);
    // Each entry needs at most four characters, as in ", 12"; the two extra ones hold the opening
    // bracket and the terminator. The closing bracket is added when the line is printed.
    char order[kMaxParticipants * 4 + 2] = "[";
    for (int k = 0; k < mFinishCount; ++k) {
        const std::size_t used = std::strlen(order);
        coreFormatf(order + used, sizeof order - used, k ? ", %d" : "%d", mFinishOrder[k]);
    }
    coreDisplayf("Finish order %s]", order);
    if (popup) {
        popup->Reset();
        popup->SetKind(vlPopup::kResults);
        popup->SetColumns(2);
    }
    SetHeadline(score);
    if (!score) {
        for (int k = 0; k < mFinishCount; ++k)
            AddResultRow(mFinishOrder[k]);
    } else if (!IsTeamMode()) {
        // Rows follow the participant table and not the score. In a network race the slots of
        // players who are not present get no row.
        for (int p = 0; p < GetParticipantCount(); ++p)
            if (!(config.mNetworkRace && p < kMaxPlayers && GetProgress(p).IsPlayer() && !mPlayerPresent[p]))
                AddScoreRow(p);
    } else {
        // The totals must take rows 0 and 1 before any member is added, since AddScoreRow appends
        // below. Team 1's members then come before team 2's.
        ShowTeamScore(0, 1);
        ShowTeamScore(1, 2);
        for (int team = 1; team <= 2; ++team)
            for (int p = 0; p < GetParticipantCount() && p < kMaxParticipants; ++p)
                if (mTeamOf[p] == team)
                    AddScoreRow(p);
    }
    if (popup)
        if (vlPopupMgr* popups = vlPopupMgr::GetInstance())
            popups->Show(popup);
}

void vlRaceBase::SetHeadline(bool score)
{
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    // This stands when no player holds the winner flag, for example when an opponent came first.
    const char*         headline = "hud_you_lost";
    if (score && IsTeamMode()) {
        // The higher team total wins and equal totals are a tie; the players' winner flags are not
        // looked at.
        headline = mTeams[2].score < mTeams[1].score ? "red_team_win" : mTeams[1].score < mTeams[2].score ? "blue_team_win" : "team_game_tie";
    } else {
        int winners = 0, winner = -1;
        for (int i = 0; i < kMaxPlayers && i < config.mNumPlayers; ++i)
            if (mPlayerProgress[i].winner) {
                ++winners;
                winner = i;
            }
        // Every participant sharing first place has the winner flag, so two flagged players mean a
        // tie.
        if (winners >= 2) {
            headline = "hud_tie";
        } else if (winners == 1 && config.mNumViews < 2 && IsOwnWinner(config, winner)) {
            // "You win" fits only a screen with one view whose own player won. Otherwise the
            // winner is named, so winner = 1 offline reads "Player 2 Won".
            headline = "hud_you_win";
        } else if (winners == 1) {
            if (config.mNetworkRace)
                coreFormatf(mHeadline, sizeof mHeadline, "%s Won", mPlayerProgress[winner].displayName);
            else
                coreFormatf(mHeadline, sizeof mHeadline, "Player %d Won", winner + 1);
            headline = mHeadline;
        }
    }
    if (mResultPopup) {
        // This compares addresses, not text: a headline pointing at mHeadline is finished text,
        // anything else is a key for the string table.
        if (headline == mHeadline)
            mResultPopup->SetTitleText(mHeadline);
        else
            mResultPopup->SetTitle(headline);
    }
    coreDisplayf("Result line: %s", headline);
}

void vlRaceBase::AddResultRow(int p)
{
    const vlRaceProgress& progress = GetProgress(p);
    char status[vlPopup::kScoreSize];
    // The order of the tests matters: an arrest outranks a finish, and a finish time of 1.0 or
    // less reads as time up. A finished racer with time 0 therefore shows "hud_time_up", and only
    // larger times are formatted.
    if (progress.busted)
        coreStrCopy(status, "arrested", sizeof status);
    else if (!progress.finished)
        coreStrCopy(status, "incomplete", sizeof status);
    else if (progress.finishTime <= 1.0f)
        coreStrCopy(status, "hud_time_up", sizeof status);
    else
        FormatRaceTime(progress.finishTime, status, sizeof status);
    // The row is not added yet, so its number is the present row count plus one.
    coreDisplayf("Result %d: racer %d, time %s%s", mResultPopup ? mResultPopup->RowCount() + 1 : p + 1, p, status,
                 IsPlayerWinner(p) ? ", winner" : "");
    if (!mResultPopup)
        return;
    // The row is added with an empty name first, because naming it needs its index. A negative
    // index means that no row was added.
    const int row = mResultPopup->AddTextRow("", status);
    if (row >= 0)
        SetResultRowName(p, row);
}

void vlRaceBase::AddScoreRow(int p)
{
    if (!mResultPopup)
        return;
    char score[vlPopup::kScoreSize];
    coreFormatf(score, sizeof score, "%5d", GetProgress(p).score);
    const int row = mResultPopup->AddTextRow("", score);
    if (row >= 0)
        SetResultRowName(p, row);
}

// Reports one result for each time the flag is clear. A replay returns before the flag is set, so
// watching one neither reports a result nor uses up the report.
void vlRaceBase::ReportResultOnce(int lost)
{
    if (mResultReported || InReplay())
        return;
    mResultReported = true;
    coreDisplayf("Race result reported: %s", lost == 2 ? "cruise" : lost ? "lost" : "won");
    if (vlProgressManager* career = vlProgressManager::GetInstance())
        career->ReportRaceResult(lost);
}

void vlRaceBase::AwardCars()
{
    const vlUnlocking* unlocks = Unlocks();
    // Without a career the mask equals the snapshot, so no car counts as won.
    const std::uint64_t now = unlocks ? unlocks->GetUnlockedCarMask() : mCarsAtStart;
    int won[2] = {-1, -1}, count = 0;
    for (int car = 0; car < 32; ++car) {
        // Only bits that differ from the snapshot go on. With 0101 at the start and 1101 now the
        // difference is 1000, so car 3 is announced.
        if (((now ^ mCarsAtStart) >> car & 1) == 0)
            continue;
        const char* name = vlNameOf(vlCarNames, car);
        coreDisplayf("won the %s", name ? name : "?");
        // The first two cars are kept for the screen; every further one is still logged and
        // counted.
        if (count < 2)
            won[count] = car;
        ++count;
    }
    vlPauseMenu* menu = vlPauseMenu::GetInstance();
    // Called also when nothing was won, so that the menu does not keep a car from an earlier race.
    if (menu)
        menu->SetNewCar(count ? won[0] : 0);
    hudHud* hud = LocalHud();
    if (!count || !hud)
        return;
    hud->ShowMessage(kLineUnlockText, "you_unlock_car");
    for (int k = 0; k < 2 && k < count; ++k) {
        const char* name = vlNameOf(vlCarNames, won[k]);
        // The keys are built in members so that they last beyond this call, as the HUD is given
        // pointers to them.
        coreFormatf(mAwardKeys[k], sizeof mAwardKeys[k], "SS_%s", name ? name : "");
    }
    hud->ShowMessage(kLineUnlockName, mAwardKeys[0]);
    if (count == 2)
        hud->ShowMessage(kLineUnlockSecond, mAwardKeys[1]);
}

void vlRaceBase::AwardAbilities()
{
    // Indexed by ability, so the order must match the values AbilityUnlocked switches on, with
    // nitro last.
    static const char* const kKeys[kAbilityCount] = {"Unlock_Slipstream", "Unlock_Burnout", "Unlock_InAirControls",
                                                     "Unlock_TwoWheelDriving", "Unlock_Nitro"};
    const vlUnlocking* unlocks = Unlocks();
    hudHud*            hud = LocalHud();
    if (VLCONFIG.mGameMode != kModeAdventure || !unlocks || !hud)
        return;
    // Abilities are tried in index order and the first new one ends the search, since both
    // messages use fixed HUD lines that a second ability would take over.
    for (int a = 0; a < kAbilityCount; ++a)
        if (!mAbilitiesAtStart[a] && AbilityUnlocked(*unlocks, a)) {
            hud->ShowMessage(kLineUnlockName, kKeys[a]);
            hud->ShowMessage(kLineUnlockText, "you_unlock_ability");
            return;
        }
}
