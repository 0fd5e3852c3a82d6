/*
 * Runs a race as a state machine, from the flight before the start through countdown, racing,
 * results and saving to the race-over menu. Update works out the time step and Step does the work
 * of the current state, while EnterState does what a state needs once on entry and restarts its
 * timer. The race clock is negative before the start and reaches 0 at the go signal, so countdown
 * events are marks on that clock. Offline, the countdown and the start are requested directly; in
 * a network game the host sends them and clients wait. Step makes no request of its own to leave
 * the flythrough, racing or first-finished states; those changes arrive through Request.
 * TakeTimings has to run before kBeforeCountdown is entered, because the clock is set from its
 * lengths.
 */
#include "racing/vlrace/race/RaceState.h"

#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"

#include <algorithm>

namespace {

vlRaceStateDerived* g_instance = nullptr;

constexpr int   kCarDrivable = 0;
constexpr int   kCarStartHeld = 1;
constexpr int   kCarStopped = 3;
// A race clock value: the countdown sound starts three seconds before the go signal.
constexpr float kCountdownAudioMark = -3.0f;
// Taken off the length of the countdown sound when the countdown is stretched to fit it.
constexpr float kAudioLead = 1.2f;
constexpr float kMinDelayedCountdown = 0.5f;
constexpr float kControlAfter = 0.5f;
constexpr float kFinishWait = 3.3f;
constexpr float kResultsWait = 3.1f;
// Every finish the race state reaches ends a race that was run to its end (leaving a race early
// goes through the pause menu instead), so the race audio hears that the race is over.
constexpr int kRaceEnded = 0;
// Longest time the ability screen waits for the announcer to stop talking.
constexpr float kAbilitySplashLength = 5.0f;
constexpr float kUnknownResultWait = 5.0f;
constexpr int   kRaceTypeAdventureHookman = 1;
constexpr int   kRaceTypeCareerStep = 3;
constexpr int   kRaceTypeLoseTheCops = 12;
constexpr int   kRaceTypeDestroy = 13;

// Indexed by state number, so the order has to match the state enum.
const char* const kStateNames[vlRaceStateDerived::kStateCount] = {
    "Invalid", "Flythrough", "BeforeCountdown", "Countdown", "Racing", "FirstFinished", "AllFinished",
    "ShowSplashScreen", "ShowAbilitySplashScreen", "SaveToMemCard", "Results", "RaceOver"};

vlRaceBase* Race()
{
    vlRaceManager* manager = vlRaceManager::GetInstance();
    return manager ? manager->GetRace() : nullptr;
}

// Falls back to the configured type while no race exists.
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

// Null when the manager, the player or its HUD is absent; callers test the result before using it.
hudHud* HudOf(int i)
{
    vlPlayerManager* players = vlPlayerManager::GetInstance();
    vlPlayer*        player = players ? players->GetPlayer(i) : nullptr;
    return player ? player->GetHud() : nullptr;
}

// Zero without a player manager, which is why loops bounded by this may use GetInstance() without
// testing it again.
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

vlAudioManager* Audio() { return vlAudioManager::GetInstance(); }

vlNetManagerDerived* Net() { return vlNetManagerDerived::GetInstance(); }

// Offline: no network connection (the local peer index is below 0).
bool Offline()
{
    const vlNetManagerDerived* net = Net();
    return !net || !net->InNetworkGame();
}

// The Offline test comes first because Net() may be null.
bool IsHost() { return !Offline() && Net()->GetPlayerIndex() == 0; }

// A mark the clock reached this frame: tested against the clock before and after the step,
// so that a long frame still passes each mark once.
bool Passed(float before, float after, float mark) { return before <= mark && after > mark; }

} // namespace

// Calling it again returns the existing instance; GetInstance gives null until the first call and
// after Destroy.
vlRaceStateDerived* vlRaceStateDerived::Create()
{
    if (!g_instance)
        g_instance = new vlRaceStateDerived;
    return g_instance;
}

void vlRaceStateDerived::Destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

vlRaceStateDerived* vlRaceStateDerived::GetInstance() { return g_instance; }

vlRaceStateDerived::vlRaceStateDerived() { EnterState(kInvalid); }

vlRaceStateDerived::~vlRaceStateDerived() { vlRaceStateNow().state = kInvalid; }

const char* vlRaceStateDerived::StateName(int state)
{
    return state >= 0 && state < kStateCount ? kStateNames[state] : "Unknown";
}

// EnterState may lengthen the stored copies to fit cameras and sound, so they have to be taken
// afresh for each race or the longer values carry over.
void vlRaceStateDerived::TakeTimings(const vlRaceBase& race)
{
    m_beforeCountdownLength = race.mBeforeCountdownLength;
    m_countdownLength = race.mCountdownLength;
    m_finishedLength = race.mFinishedLength;
    m_showCountdown = race.mShowCountdown ? 1 : 0;
    m_audioDelayedCountdown = race.mAudioDelayedCountdown ? 1 : 0;
}

// The change happens at once, not on the next step, so the entry work has already run when this
// returns.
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

// Looks at player slot 0 only. Without a HUD nothing counts as showing, so states that wait for a
// line to disappear move on.
bool vlRaceStateDerived::LocalLineShowing(int line) const
{
    const hudHud* hud = HudOf(0);
    return hud && hud->IsMessageShowing(line);
}

// m_state is written after the switch, so code called during entry still sees the old state, and a
// state requested from inside the switch would be overwritten at the end.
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
        // While the pause popup is open, control is left alone; UpdateBeforeCountdown sets it on a
        // later step once the popup has closed.
        if (!m_pausePopupOpen)
            SetControlAll(false, true, kCarStartHeld);
        // The wait grows to the longer of the configured time, the camera flight and the intro
        // sound. This must come before the clock is set below.
        if (race)
            m_beforeCountdownLength = std::max(m_beforeCountdownLength, race->GetPreRaceCameraLength());
        // The pre-race line plays over the cameras, which wait for it to end.
        if (vlAudioManager* audio = Audio())
            m_beforeCountdownLength = std::max(m_beforeCountdownLength, audio->RaceIntro());
        m_timeInState = 0.0f;
        if (m_audioDelayedCountdown && m_countdownLength < kMinDelayedCountdown)
            m_countdownLength = kMinDelayedCountdown;
        m_countdownRequested = 0;
        m_countdownAudioStarted = 0;
        // With a countdown of 3 and a wait stretched to 6, the clock starts at -9.
        m_raceClock = -(m_countdownLength + m_beforeCountdownLength);
        if (race)
            race->StartPreRaceCameras();
        // The HUD stays hidden during the cameras; entering kCountdown draws it again.
        for (int i = 0; i < PlayerSlots(); ++i)
            if (vlPlayer* player = vlPlayerManager::GetInstance()->GetPlayer(i); player && player->GetHud())
                player->SetHudDrawn(false);
        break;
    case kCountdown: {
        if (vlAudioManager* audio = Audio())
            audio->RaceIntroduced();
        // A length already set here wins; otherwise the audio manager is asked, and without one
        // the stored value stands.
        const float a = m_countdownAudioLength > 0.0f || !Audio() ? m_countdownAudioLength : Audio()->GetCountdownAudioLength();
        if (!m_pausePopupOpen)
            SetControlAll(false, true, kCarStartHeld);
        coreDisplayf("countdown length: %.2f", static_cast<double>(m_countdownLength));
        m_timeInState = 0.0f;
        // Stretches the countdown when the sound needs longer. A sound of 5.2 seconds with a
        // countdown of 3 starts the clock at -(5.2 - 1.2) = -4; a sound of 4 needs only 2.8, so
        // the clock starts at -3.
        m_raceClock = m_audioDelayedCountdown && a - kAudioLead > m_countdownLength ? -(a - kAudioLead) : -m_countdownLength;
        // A clock that starts past the mark would never cross it in UpdateCountdown, so the sound
        // starts now. At exactly -3 both places call, and the started flag lets only the first
        // through.
        if (m_raceClock >= kCountdownAudioMark)
            StartCountdownAudio();
        for (int i = 0; i < PlayerSlots(); ++i)
            if (vlPlayer* player = vlPlayerManager::GetInstance()->GetPlayer(i); player && player->GetHud())
                player->SetHudDrawn(true);
        if (RaceType() == kRaceTypeDestroy && !LocalLineShowing(kLineDestroy))
            ShowLineToAll(kLineDestroy, "CM_Destroy_Opponents");
        break;
    }
    case kRacing: {
        m_exitAfterSave = 0;
        if (!PausedLocally())
            SetControlAll(true, true, kCarDrivable);
        if (vlAudioManager* audio = Audio())
            audio->RaceStart();
        // Racing can be requested while the local clock is still short of the mark. This has to be
        // tested before the clock is reset to 0 below.
        if (m_raceClock < kCountdownAudioMark)
            StartCountdownAudio();
        m_timeInState = 0.0f;
        m_raceClock = 0.0f;
        const int type = RaceType();
        const bool hookman = VLCONFIG.mGameMode == kModeAdventure && type == kRaceTypeAdventureHookman;
        if (type == kRaceTypeLoseTheCops)
            ShowLineToAll(kLineCops, "hud_lose_the_cops");
        else if (hookman)
            ShowLineToAll(kLineHookman, "HM_FIND_HOOKMAN");
        else
            ShowLineToAll(kLineStart, "hud_go");
        // NetworkRacePoints counts only rivals with a name, so the names are filled in at the
        // start of a network race.
        if (race && config.mNetworkRace)
            NamePlayers(*race);
        break;
    }
    case kFirstFinished:
        m_timeInState = 0.0f;
        break;
    case kAllFinished:
        m_timeInState = 0.0f;
        // A replay reaches this state too, but must not report a result or show the win and lose
        // lines.
        if (race && !InReplay()) {
            // Building the order sets the winner flags, so it has to come before IsPlayerWinner.
            race->BuildFinishOrder(config.mNetworkRace != 0);
            const bool won = race->IsPlayerWinner(0);
            race->ReportResultOnce(won ? 0 : 1);
            if (vlAudioManager* audio = Audio())
                won ? audio->PlayerWon() : audio->OpponentWon();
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
        m_saving = 0;
        m_saveCompleted = 0;
        // A negative value means the wait for an unknown save result is not running; PollSave
        // starts it at 0.
        m_unknownResultWait = -1.0f;
        m_timeInState = 0.0f;
        // Split-screen races and replays do not save. m_saving then stays 0.
        if (config.mNumViews < 2 && !InReplay())
            StartSave(race);
        break;
    case kResults:
        SetControlAll(false, true, kCarStopped);
        m_timeInState = 0.0f;
        if (race && !InReplay())
            race->FinishRace(kRaceEnded);
        break;
    case kRaceOver:
        SetControlAll(false, true, kCarStopped);
        m_timeInState = 0.0f;
        if (vlPauseMenu* menu = vlPauseMenu::GetInstance()) {
            menu->SetRaceOverWinner(race && race->IsPlayerWinner(0));
            const int type = RaceType();
            // Adventure hookman and career step races get no page because Step continues the
            // career for them. A replay always shows its page.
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

// Both clocks advance by the same amount; they differ only in where the states reset them.
void vlRaceStateDerived::Advance(float dt)
{
    m_timeInState += dt;
    m_raceClock += dt;
}

// Holds the cars and waits for the cameras and the wait time, then asks for the countdown once.
void vlRaceStateDerived::UpdateBeforeCountdown(float dt)
{
    vlRaceBase* race = Race();
    if (!m_pausePopupOpen)
        SetControlAll(false, true, kCarStartHeld);
    // Two local players share the screen and skip the flight; the skip control comes with the
    // control map's pre-race actions.
    if (!m_preRaceCamerasSkipped && VLCONFIG.mRaceConfig.mNumPlayers >= 2) {
        // Filling up the timer means the wait no longer delays the countdown, leaving only the
        // camera check below.
        m_timeInState = m_beforeCountdownLength;
        m_preRaceCamerasSkipped = 1;
        if (race)
            race->ResetPreRaceCameras();
    }
    Advance(dt);
    // The clock is held at the start of the countdown, however long the cameras take.
    m_raceClock = std::min(m_raceClock, -m_countdownLength);
    if (race && race->UpdatePreRaceCameras(dt))
        return;
    // The flag keeps the host from sending the announcement again on every step until the state
    // changes.
    if (!m_countdownRequested && m_timeInState >= m_beforeCountdownLength) {
        // A network client waits for the host's announcement.
        if (Offline()) {
            m_countdownRequested = 1;
            Request(kCountdown);
        } else if (IsHost()) {
            m_countdownRequested = 1;
            Net()->SendRaceState(kCountdown);
        }
    }
}

void vlRaceStateDerived::UpdateCountdown(float dt)
{
    const float before = m_raceClock;
    Advance(dt);
    // True only on the step where the timer crosses half a second. This gives the drivers control
    // but leaves the car state as it is, so the cars stay held until kRacing makes them drivable.
    if (m_timeInState >= kControlAfter && m_timeInState - dt < kControlAfter && !PausedLocally())
        if (vlPlayerManager* players = vlPlayerManager::GetInstance())
            players->SetControlAll(true, true);
    if (Passed(before, m_raceClock, kCountdownAudioMark))
        StartCountdownAudio();
    if (m_showCountdown) {
        static const char* const kNumbers[3] = {"1", "2", "3"};
        // Goes from 3 down to 1, so a long frame that crosses several marks still shows them in
        // order. Index 2 is the text 3 at clock -3; a countdown starting exactly there shows it on
        // the first step.
        for (int line = 2; line >= 0; --line)
            if (Passed(before, m_raceClock, -static_cast<float>(line + 1)))
                ShowLineToAll(line, kNumbers[line]);
    }
    if (Passed(before, m_raceClock, 0.0f)) {
        if (Offline())
            Request(kRacing);
        else if (IsHost())
            Net()->SendRaceState(kRacing);
    }
}

void vlRaceStateDerived::Update()
{
    // Network games step by wall time, so that peers advance alike.
    const std::uint32_t now = m_ticks.GetTicks();
    const float         elapsed = static_cast<float>(now - m_lastTick) * Timer::SecondsPerTick();
    // Stored even while paused, so time spent paused does not arrive as one large step afterwards.
    m_lastTick = now;
    const float dt = VLCONFIG.mRaceConfig.mNetworkRace ? elapsed : datFrameTimer::Seconds();
    // Step still runs when paused, with a step of 0, so work that does not depend on time, such as
    // polling a save, goes on.
    Step(vlIsSimPaused() ? 0.0f : dt);
}

// Several places may reach the mark, but the sound plays once per countdown. The flag is cleared
// on entry to kBeforeCountdown.
void vlRaceStateDerived::StartCountdownAudio()
{
    if (m_countdownAudioStarted)
        return;
    m_countdownAudioStarted = 1;
    if (vlAudioManager* audio = Audio())
        audio->RaceCountdown();
}

// The peer index and the player slot are the same number. Absent slots keep whatever name they
// had.
void vlRaceStateDerived::NamePlayers(vlRaceBase& race)
{
    vlNetManagerDerived* net = Net();
    for (int i = 0; i < vlRaceBase::kMaxPlayers; ++i) {
        if (!race.mPlayerPresent[i])
            continue;
        const char* peer = net && net->InNetworkGame() ? net->GetPeerNameText(i) : "";
        if (i == VLCONFIG.mRaceConfig.LocalPlayer() && !peer[0])   // without a connection: the profile's name
            peer = VLCONFIG.mPlayerSettings.GetProfileName();
        coreStrCopy(race.mPlayerProgress[i].displayName, peer, sizeof race.mPlayerProgress[i].displayName);
    }
}

// Does nothing without a card, a save name, auto save or an accepted request. m_saving then stays
// 0, and kSaveToMemCard goes on to the next step instead of waiting. RequestSave is tested last
// because it starts the write.
void vlRaceStateDerived::StartSave(vlRaceBase* race)
{
    vlMemCard* card = vlMemCard::GetInstance();
    if (!card || !card->GetCurrentSaveName()[0] || !card->IsAutoSaveOn() || !card->RequestSave())
        return;
    m_saving = 1;
    if (race)
        race->mSaveStatus = vlRaceBase::kSaveWriting;
}

void vlRaceStateDerived::PollSave(float dt)
{
    vlMemCard*  card = vlMemCard::GetInstance();
    vlRaceBase* race = Race();
    int         result = 0;
    if (!card || !card->GetResult(&result)) {
        // A code outside the known groups leaves nothing more to wait for: after a bounded
        // wait it is a save error.
        if (m_unknownResultWait >= 0.0f && (m_unknownResultWait += dt) >= kUnknownResultWait) {
            m_unknownResultWait = -1.0f;
            if (race)
                race->mSaveStatus = vlRaceBase::kSaveError;
        }
        return;
    }
    switch (SaveResultKind(result)) {
    case kSaveDone:
        m_saving = 0;
        m_saveCompleted = 1;
        break;
    case kSaveAgain:
        coreDisplayf("*********** Mem card CHANGED!!! trying again...");
        // Cleared before the retry, so that if StartSave declines, the state is not left waiting
        // for a result that will not come.
        m_saving = 0;
        StartSave(race);
        break;
    case kSaveWrongCard:
    case kSaveFailed:
        // Unlike a finished save, a failure only records its status for the race and leaves
        // m_saving set.
        if (race)
            race->mSaveStatus = SaveResultKind(result) == kSaveWrongCard ? vlRaceBase::kSaveWrongCard : vlRaceBase::kSaveError;
        break;
    default:
        m_unknownResultWait = 0.0f;
        break;
    }
}

// Sorts result codes into the groups PollSave acts on; a code not listed starts the bounded wait
// there.
int vlRaceStateDerived::SaveResultKind(int code)
{
    switch (code) {
    case 0: return kSaveDone;
    case -19: return kSaveAgain;
    case -20: case -18: case -14: case -13: case -10: return kSaveWrongCard;
    case -17: case -16: case -15: case -12: case -11: case -9: return kSaveFailed;
    default: return kSaveUnknown;
    }
}

// Does one step of the current state. A case that calls Request has changed m_state by the time it
// breaks, and the new state gets its first step on the next call.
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
        if (!Offline()) {
            // Online, the local player's race ends once it has finished and its win or lose line
            // is gone, without waiting for the others.
            if (race && race->GetProgress(VLCONFIG.mRaceConfig.LocalPlayer()).finished && !LocalLineShowing(kLineWin) && !LocalLineShowing(kLineLose))
                race->FinishRace(kRaceEnded);
        } else if (m_timeInState >= kFinishWait) {
            // Offline, the test repeats every 3.3 seconds because the timer restarts whether or
            // not everyone has finished.
            if (race && (network || race->GetFinishedCount() == race->GetRacingCount()))
                race->FinishRace(kRaceEnded);
            m_timeInState = 0.0f;
        }
        break;
    case kAllFinished:
        Advance(dt);
        if (!Offline()) {
            if (race && race->GetProgress(VLCONFIG.mRaceConfig.LocalPlayer()).finished) {
                // Online the results follow at once, so a win or lose line still on screen is
                // stopped first.
                for (const int line : {kLineWin, kLineLose})
                    if (hudHud* hud = HudOf(VLCONFIG.mRaceConfig.LocalPlayer()); hud && hud->IsMessageShowing(line)) {
                        coreDisplayf(line == kLineWin ? "win was playing" : "Lose was playing");
                        hud->StopMessage(line);
                    }
                Request(kResults);
            }
        } else if (m_timeInState >= kResultsWait) {
            // A network race goes straight to the results, passing by the car and ability awards
            // and the save.
            Request(network ? kResults : kShowSplashScreen);
        }
        break;
    case kShowSplashScreen:
        Advance(dt);
        if (!LocalLineShowing(kLineUnlock2) && !LocalLineShowing(kLineUnlock1))
            Request(kShowAbilitySplashScreen);
        break;
    case kShowAbilitySplashScreen:
        Advance(dt);
        m_abilitySplashTimer -= dt;
        // The unlock lines must be gone in any case; the timer only cuts short the wait for the
        // announcer.
        if (!LocalLineShowing(kLineUnlock2) && !LocalLineShowing(kLineUnlock1) &&
            (!Audio() || !Audio()->IsAnnouncerPlaying() || m_abilitySplashTimer <= 0.0f))
            Request(kSaveToMemCard);
        break;
    case kSaveToMemCard:
        Advance(dt);
        if (IsSaving())
            PollSave(dt);
        // Asked again because PollSave may just have completed the save.
        if (IsSaving())
            break;
        if (!m_exitAfterSave) {
            if (m_saveCompleted)
                coreDisplayf("Exit after save is set to false");
            Request(kResults);
        } else {
            if (vlNetManagerDerived* net = Net(); net && network)
                net->Quit(IsHost() ? 1 : 2);
            if (vlGameState* game = vlGameState::GetInstance())
                game->PostRequest(kRequestFrontEnd);
            coreDisplayf("Exit after save is set to true");
        }
        break;
    case kResults:
        Advance(dt);
        // Repeats every 3.1 seconds while the state lasts, except in a connected game whose phase
        // is 3.
        if (m_timeInState >= kResultsWait && !(Net() && Net()->InNetworkGame() && Net()->GetPhase() == 3)) {
            if (race)
                race->FinishRace(kRaceEnded);
            m_timeInState = 0.0f;
        }
        // These types leave the results on their first step; entering kResults has already called
        // FinishRace.
        if (const int type = RaceType(); type == kRaceTypeAdventureHookman || type == kRaceTypeCareerStep || type == kRaceTypeLoseTheCops)
            Request(kRaceOver);
        break;
    case kRaceOver:
        // The timer is still 0 only before the first Advance, so this test has to come ahead of it
        // for the career to continue on entry.
        if (const int type = RaceType(); m_timeInState == 0.0f && (type == kRaceTypeAdventureHookman || type == kRaceTypeCareerStep))
            if (vlProgressManager* career = vlProgressManager::GetInstance())
                career->ContinueCareer();
        Advance(dt);
        break;
    default:
        // kInvalid ends up here as well, so a real state must be requested before the first
        // Update.
        coreFatalf("vlRaceStateDerived::EnterState - invalid State");
        break;
    }
}
