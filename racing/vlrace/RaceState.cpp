/*
 * Runs a race as one state machine, from the camera flight through countdown, driving, finish,
 * awards and results to the race-over page. Update turns the frame time into a step, zero while
 * the simulation is paused; Step does the current state's work and calls Request when that is
 * done. Request runs EnterState at once, which does the entry work and publishes the new state
 * through vlRaceStateNow. m_timeInState counts from a state's entry, while m_raceClock runs from a
 * negative value up to zero at the start of driving. TakeTimings has to copy the race's lengths in
 * before the countdown states use them.
 */
#include "racing/vlrace/RaceState.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/PauseMenu.h"
#include "racing/vlrace/Player.h"
#include "racing/vlrace/PlayerManager.h"
#include "racing/vlrace/RaceManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"

#include <algorithm>

namespace {

vlRaceStateDerived* g_instance = nullptr;

constexpr int   kCarDrivable = 0;
constexpr int   kCarStartHeld = 1;
constexpr int   kCarStopped = 3;
// On the race clock: three seconds before the start.
constexpr float kCountdownAudioMark = -3.0f;
constexpr float kAudioLead = 1.2f;
constexpr float kMinDelayedCountdown = 0.5f;
constexpr float kControlAfter = 0.5f;
constexpr float kFinishWait = 3.3f;
constexpr float kResultsWait = 3.1f;
constexpr float kAbilitySplashLength = 5.0f;
constexpr int   kRaceTypeAdventureHookman = 1;
constexpr int   kRaceTypeCareerStep = 3;
constexpr int   kRaceTypeLoseTheCops = 12;
constexpr int   kRaceTypeDestroy = 13;

// StateName indexes this table by state number, so the names must stay in the order of the class's
// state constants.
const char* const kStateNames[vlRaceStateDerived::kStateCount] = {
    "Invalid", "Flythrough", "BeforeCountdown", "Countdown", "Racing", "FirstFinished", "AllFinished",
    "ShowSplashScreen", "ShowAbilitySplashScreen", "SaveToMemCard", "Results", "RaceOver"};

vlRaceBase* Race()
{
    vlRaceManager* manager = vlRaceManager::GetInstance();
    return manager ? manager->GetRace() : nullptr;
}

// Without a race the type comes from the configuration, so callers get an answer even when Race()
// is null.
int RaceType()
{
    const vlRaceBase* race = Race();
    return race ? race->GetRaceType() : VLCONFIG.mRaceConfig.mRaceType;
}

bool InReplay()
{
    const vlGameState* state = vlGameState::GetInstance();
    return state && state->GetState() == kStateReplay;
}

hudHud* HudOf(int i)
{
    vlPlayerManager* players = vlPlayerManager::GetInstance();
    vlPlayer*        player = players ? players->GetPlayer(i) : nullptr;
    return player ? player->GetHud() : nullptr;
}

// Zero without a player manager keeps the loops in EnterState from running, which is why they use
// GetInstance() there without a null test.
int PlayerSlots()
{
    vlPlayerManager* players = vlPlayerManager::GetInstance();
    return players ? vlPlayerManager::kMaxPlayers : 0;
}

bool PausedLocally()
{
    const vlGameStateBase* game = vlGameState::GetBase();
    return game && game->IsLocallyPaused();
}

// A mark the clock reached this frame: tested against the clock before and after the step,
// so that a long frame still passes each mark once.
bool Passed(float before, float after, float mark) { return before <= mark && after > mark; }

} // namespace

vlRaceStateDerived* vlRaceStateDerived::Create()
{
    if (!g_instance)
        g_instance = new vlRaceStateDerived;
    return g_instance;
}

// Clearing the pointer lets a later Create build a new machine; deleting a null one does nothing.
void vlRaceStateDerived::Destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

vlRaceStateDerived* vlRaceStateDerived::GetInstance() { return g_instance; }

// kInvalid has no entry work, so this just logs the change and publishes the state.
vlRaceStateDerived::vlRaceStateDerived() { EnterState(kInvalid); }

vlRaceStateDerived::~vlRaceStateDerived() { vlRaceStateNow().state = kInvalid; }

const char* vlRaceStateDerived::StateName(int state)
{
    return state >= 0 && state < kStateCount ? kStateNames[state] : "Unknown";
}

// The lengths are copies because EnterState may raise them; the race's own values stay as they
// were set.
void vlRaceStateDerived::TakeTimings(const vlRaceBase& race)
{
    m_beforeCountdownLength = race.mBeforeCountdownLength;
    m_countdownLength = race.mCountdownLength;
    m_finishedLength = race.mFinishedLength;
    m_showCountdown = race.mShowCountdown ? 1 : 0;
    m_audioDelayedCountdown = race.mAudioDelayedCountdown ? 1 : 0;
}

// The change happens inside the call and is not queued: when it returns, m_state is already the
// new state and the entry work is done.
void vlRaceStateDerived::Request(int state) { EnterState(state); }

void vlRaceStateDerived::SetControlAll(bool mayDrive, bool connectInput, int carState)
{
    if (vlPlayerManager* players = vlPlayerManager::GetInstance()) {
        players->SetControlAll(mayDrive, connectInput);
        players->SetCarStateAll(carState);
    }
}

void vlRaceStateDerived::ShowLineToAll(int line, const char* key)
{
    for (int i = 0; i < PlayerSlots(); ++i)
        if (hudHud* hud = HudOf(i)) {
            hud->ShowMessage(line, key);
            coreDisplayf("HUD %d line %d: %s", i, line, key);
        }
}

// Looks at player 0 alone. A missing HUD counts as not showing, so the splash states do not wait
// for a line nobody can see.
bool vlRaceStateDerived::LocalLineShowing(int line) const
{
    const hudHud* hud = HudOf(0);
    return hud && hud->IsMessageShowing(line);
}

// m_state is assigned after the switch, so during the entry work it still names the state being
// left. Requesting the current state again repeats its entry work and restarts its timer.
void vlRaceStateDerived::EnterState(int s)
{
    coreDisplayf("*****Changing State: from %s to %s", StateName(m_state), StateName(s));
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    vlRaceBase*         race = Race();
    switch (s) {
    case kFlythrough:
        if (vlPlayerManager* players = vlPlayerManager::GetInstance()) {
            players->SetControlAll(false, false);
            players->SetCarStateAll(kCarStartHeld);
        }
        m_timeInState = 0.0f;
        m_raceClock = 0.0f;
        break;
    case kBeforeCountdown:
        m_preRaceCamerasSkipped = 0;
        coreDisplayf("Before countdown length: %.2f", static_cast<double>(m_beforeCountdownLength));
        if (!m_pausePopupOpen)
            SetControlAll(false, true, kCarStartHeld);
        // The stage lasts at least as long as the camera flight: a configured 2 seconds with a 5
        // second flight becomes 5. This must come before the race clock is set from the length
        // below.
        if (race)
            m_beforeCountdownLength = std::max(m_beforeCountdownLength, race->GetPreRaceCameraLength());
        m_timeInState = 0.0f;
        if (m_audioDelayedCountdown && m_countdownLength < kMinDelayedCountdown)
            m_countdownLength = kMinDelayedCountdown;
        m_countdownRequested = 0;
        m_countdownAudioStarted = 0;
        // The clock starts far enough below zero to cover both stages: a 3 second countdown after
        // 5 seconds of flight starts it at -8.
        m_raceClock = -(m_countdownLength + m_beforeCountdownLength);
        if (race)
            race->StartPreRaceCameras();
        // HUDs stay hidden during the flight; the entry of kCountdown draws them again.
        for (int i = 0; i < PlayerSlots(); ++i)
            if (vlPlayer* player = vlPlayerManager::GetInstance()->GetPlayer(i); player && player->GetHud())
                player->SetHudDrawn(false);
        break;
    case kCountdown: {
        const float a = m_countdownAudioLength;
        if (!m_pausePopupOpen)
            SetControlAll(false, true, kCarStartHeld);
        coreDisplayf("countdown length: %.2f", static_cast<double>(m_countdownLength));
        m_timeInState = 0.0f;
        // Long countdown audio stretches the countdown. With 6 seconds of audio and a 3 second
        // countdown, 6 - 1.2 = 4.8 is longer, so the clock starts at -4.8; with 4 seconds, 2.8 is
        // shorter and it starts at -3.
        m_raceClock = m_audioDelayedCountdown && a - kAudioLead > m_countdownLength ? -(a - kAudioLead) : -m_countdownLength;
        // A clock that starts beyond the mark, at -2 for example, would not cross it in
        // UpdateCountdown, so the flag is raised here.
        if (m_raceClock >= kCountdownAudioMark)
            m_countdownAudioStarted = 1;
        for (int i = 0; i < PlayerSlots(); ++i)
            if (vlPlayer* player = vlPlayerManager::GetInstance()->GetPlayer(i); player && player->GetHud())
                player->SetHudDrawn(true);
        if (RaceType() == kRaceTypeDestroy && !LocalLineShowing(kLineDestroy))
            ShowLineToAll(kLineDestroy, "CM_Destroy_Opponents");
        break;
    }
    case kRacing: {
        m_exitAfterSave = 0;
        // A local pause at this moment leaves the control and car state as they are.
        if (!PausedLocally())
            SetControlAll(true, true, kCarDrivable);
        // Covers a race entered before the clock reached the mark. The test has to precede the
        // reset of the clock below.
        if (m_raceClock < kCountdownAudioMark)
            m_countdownAudioStarted = 1;
        m_timeInState = 0.0f;
        // Drops the small overshoot of the last countdown frame, so driving time starts at exactly
        // zero.
        m_raceClock = 0.0f;
        const int type = RaceType();
        const bool hookman = VLCONFIG.mGameMode == kModeAdventure && type == kRaceTypeAdventureHookman;
        if (type == kRaceTypeLoseTheCops)
            ShowLineToAll(kLineCops, "hud_lose_the_cops");
        else if (hookman)
            ShowLineToAll(kLineHookman, "HM_FIND_HOOKMAN");
        else
            ShowLineToAll(kLineStart, "hud_go");
        break;
    }
    case kFirstFinished:
        m_timeInState = 0.0f;
        break;
    case kAllFinished:
        m_timeInState = 0.0f;
        // A replay shows no result line and reports nothing, since the result belongs to the race
        // that was driven.
        if (race && !InReplay()) {
            race->BuildFinishOrder(config.mNetworkRace != 0);
            const bool won = race->IsPlayerWinner(0);
            race->ReportResultOnce(won ? 0 : 1);
            ShowLineToAll(won ? kLineWin : kLineLose, won ? "hud_you_win" : "hud_you_lose");
        }
        break;
    case kShowSplashScreen:
        m_timeInState = 0.0f;
        if (race)
            race->AwardCars();
        break;
    case kShowAbilitySplashScreen:
        m_timeInState = 0.0f;
        m_abilitySplashTimer = kAbilitySplashLength;
        if (race)
            race->AwardAbilities();
        break;
    case kSaveToMemCard:
        // Automatic saving needs a loaded save game, which the career does not keep yet:
        // no save starts and the state moves on at its first update.
        m_saving = 0;
        m_timeInState = 0.0f;
        break;
    case kResults:
        SetControlAll(false, true, kCarStopped);
        m_timeInState = 0.0f;
        if (race && !InReplay())
            race->FinishRace(1);
        break;
    case kRaceOver:
        SetControlAll(false, true, kCarStopped);
        m_timeInState = 0.0f;
        if (vlPauseMenu* menu = vlPauseMenu::GetInstance()) {
            menu->SetRaceOverWinner(race && race->IsPlayerWinner(0));
            const int type = RaceType();
            // A replay gets its page whatever the race type; outside a replay, the adventure
            // hookman and career step types get none.
            if (InReplay() || (type != kRaceTypeAdventureHookman && type != kRaceTypeCareerStep))
                menu->ShowPage(InReplay() ? "Replay" : "Race Over");
        }
        break;
    default:
        break;
    }
    m_state = s;
    m_frameTime = 0.0f;
    vlRaceStateNow().state = s;
}

// Both clocks take the same step; they differ in where each state's entry sets them.
void vlRaceStateDerived::Advance(float dt)
{
    m_timeInState += dt;
    m_raceClock += dt;
}

void vlRaceStateDerived::UpdateBeforeCountdown(float dt)
{
    vlRaceBase* race = Race();
    if (!m_pausePopupOpen)
        SetControlAll(false, true, kCarStartHeld);
    // Two local players share the screen and skip the flight; the skip control comes with the
    // control map's pre-race actions.
    if (!m_preRaceCamerasSkipped && VLCONFIG.mRaceConfig.mNumPlayers >= 2) {
        // Moves the timer to the end of the stage, so the countdown can be requested in this same
        // update once the race reports no camera flight running.
        m_timeInState = m_beforeCountdownLength;
        m_preRaceCamerasSkipped = 1;
        if (race)
            race->ResetPreRaceCameras();
    }
    Advance(dt);
    // Holds the clock at the countdown's start while the flight goes on: with a 3 second countdown
    // it cannot rise above -3 here, however long the wait.
    m_raceClock = std::min(m_raceClock, -m_countdownLength);
    // The countdown needs both the end of the flight and the elapsed length, so a running flight
    // ends the update here.
    if (race && race->UpdatePreRaceCameras(dt))
        return;
    if (!m_countdownRequested && m_timeInState >= m_beforeCountdownLength) {
        m_countdownRequested = 1;
        Request(kCountdown);
    }
}

void vlRaceStateDerived::UpdateCountdown(float dt)
{
    const float before = m_raceClock;
    Advance(dt);
    // True on the one frame that crosses half a second, such as 0.45 to 0.55. Players gain control
    // then, but the car state stays start-held until kRacing. A zero step cannot repeat it.
    if (m_timeInState >= kControlAfter && m_timeInState - dt < kControlAfter && !PausedLocally())
        if (vlPlayerManager* players = vlPlayerManager::GetInstance())
            players->SetControlAll(true, true);
    if (Passed(before, m_raceClock, kCountdownAudioMark))
        m_countdownAudioStarted = 1;
    if (m_showCountdown) {
        static const char* const kNumbers[3] = {"1", "2", "3"};
        for (int line = 2; line >= 0; --line)
            if (Passed(before, m_raceClock, -static_cast<float>(line + 1)))
                ShowLineToAll(line, kNumbers[line]);
    }
    // A clock that lands on exactly 0 waits for the next nonzero step, because the mark must be
    // exceeded.
    if (Passed(before, m_raceClock, 0.0f))
        Request(kRacing);
}

// A paused simulation still steps, with zero time: the clocks stand still but conditions that do
// not depend on time are tested.
void vlRaceStateDerived::Update() { Step(vlIsSimPaused() ? 0.0f : datFrameTimer::Seconds()); }

void vlRaceStateDerived::Step(float dt)
{
    m_frameTime = dt;
    vlRaceStateNow().frameTime = dt;
    vlRaceBase* race = Race();
    const bool  network = VLCONFIG.mRaceConfig.mNetworkRace != 0;
    switch (m_state) {
    case kFlythrough:
        break;
    case kBeforeCountdown:
        UpdateBeforeCountdown(dt);
        break;
    case kCountdown:
        UpdateCountdown(dt);
        break;
    case kRacing:
        Advance(dt);
        break;
    case kFirstFinished:
        Advance(dt);
        // Repeats at 3.3 second intervals, since the timer restarts whether or not the results
        // were ready. A network race does not wait for the other racers; a local one needs the
        // finished and racing counts to match.
        if (m_timeInState >= kFinishWait) {
            if (race && (network || race->GetFinishedCount() == race->GetRacingCount()))
                race->FinishRace(1);
            m_timeInState = 0.0f;
        }
        break;
    case kAllFinished:
        Advance(dt);
        // A network race goes straight to the results and so passes over the car awards, the
        // ability awards and the save.
        if (m_timeInState >= kResultsWait)
            Request(network ? kResults : kShowSplashScreen);
        break;
    case kShowSplashScreen:
        Advance(dt);
        // With no unlock line on player 0's HUD, this moves on at the first update.
        if (!LocalLineShowing(kLineUnlock2) && !LocalLineShowing(kLineUnlock1))
            Request(kShowAbilitySplashScreen);
        break;
    case kShowAbilitySplashScreen:
        Advance(dt);
        m_abilitySplashTimer -= dt;
        // The announcer has no voice yet, so it is always silent.
        if (!LocalLineShowing(kLineUnlock2) && !LocalLineShowing(kLineUnlock1))
            Request(kSaveToMemCard);
        break;
    case kSaveToMemCard:
        Advance(dt);
        if (IsSaving())
            break;
        if (!m_exitAfterSave) {
            coreDisplayf("Exit after save is set to false");
            Request(kResults);
        } else {
            coreDisplayf("Exit after save is set to true");
            if (vlGameState* game = vlGameState::GetInstance())
                game->PostRequest(kRequestFrontEnd);
        }
        break;
    case kResults:
        Advance(dt);
        if (m_timeInState >= kResultsWait) {
            if (race)
                race->FinishRace(1);
            m_timeInState = 0.0f;
        }
        // These race types leave for kRaceOver at the first update; for the others the results are
        // rebuilt and logged again at each interval.
        if (const int type = RaceType(); type == kRaceTypeAdventureHookman || type == kRaceTypeCareerStep || type == kRaceTypeLoseTheCops)
            Request(kRaceOver);
        break;
    case kRaceOver:
        Advance(dt);
        break;
    default:
        // kInvalid lands here too, so a real state must be requested before the first Step.
        coreFatalf("vlRaceStateDerived::EnterState - invalid State");
        break;
    }
}
