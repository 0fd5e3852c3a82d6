/*
 * Runs the pause menu on four popups borrowed from the popup manager: the pause page, the options
 * page, a third for messages and results, and the yes/no question. Update reads the input of the
 * open popup's owner, Choose and Back turn it into an action number, and Run carries that out,
 * sending exits and online restarts through Confirm and RunConfirmed first. Restarts, resumes and
 * exits are mostly posted as requests to the game state. A popup may be null, so most paths test
 * for it before use.
 */
#include "racing/vlrace/race/PauseMenu.h"

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlhud/PopupOpening.h"
#include "racing/vlrace/input/Control.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Replay.h"

namespace {

vlPauseMenu* g_instance = nullptr;

// Without a game state the request is dropped, so callers need no check of their own.
void PostRequest(int request)
{
    if (vlGameStateBase* game = vlGameState::GetBase())
        game->PostRequest(request);
}

bool SimPaused()
{
    const vlGameStateBase* game = vlGameState::GetBase();
    return game && game->IsSimPaused();
}

bool LocallyPaused()
{
    const vlGameStateBase* game = vlGameState::GetBase();
    return game && game->IsLocallyPaused();
}

bool InReplay()
{
    const vlGameState* state = vlGameState::GetInstance();
    return state && state->GetState() == kStateReplay;
}

bool Connected()
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    return net && net->InNetworkGame();
}

// The host is the player at index 0 of a network game; offline the answer is false.
bool IsHost()
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    return net && net->InNetworkGame() && net->GetPlayerIndex() == 0;
}

int RaceStateNumber()
{
    const vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
    return state ? state->GetState() : 0;
}

vlRaceBase* Race()
{
    vlRaceManager* manager = vlRaceManager::GetInstance();
    return manager ? manager->GetRace() : nullptr;
}

void SetControlAll(bool on)
{
    if (vlPlayerManager* players = vlPlayerManager::GetInstance()) {
        players->SetControlAll(on, on);
        // Racing goes on with every car driving; a replay's cars keep the states of the recorded
        // race, which a resume never touched.
        if (on && RaceStateNumber() == vlRaceStateDerived::kRacing && !datReplay::IsPlaying())
            players->SetCarStateAll(0);
    }
}

} // namespace

// A second call returns the existing menu, so the popups are not taken twice.
vlPauseMenu* vlPauseMenu::Create()
{
    if (!g_instance)
        g_instance = new vlPauseMenu;
    return g_instance;
}

void vlPauseMenu::Destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

vlPauseMenu* vlPauseMenu::GetInstance() { return g_instance; }

vlPauseMenu::vlPauseMenu()
{
    // The popups are held for the menu's lifetime and given back in the destructor, so the popup
    // manager has to exist before the menu is created.
    if (vlPopupMgr* popups = vlPopupMgr::GetInstance()) {
        m_pause = popups->Take();
        m_options = popups->Take();
        m_third = popups->Take();
        m_confirm = popups->Take();
    }
    LoadPalette();
}

vlPauseMenu::~vlPauseMenu()
{
    if (vlPopupMgr* popups = vlPopupMgr::GetInstance())
        for (vlPopup* popup : {m_pause, m_options, m_third, m_confirm})
            popups->Release(popup);
}

void vlPauseMenu::Reset()
{
    m_visible = false;
    m_messageShown = false;
    m_raceOver = false;
    m_pendingAction = kNone;
    m_pausePopupUp = true;
    // Until a player opens a page, the pages that the race or the session shows (the race-over
    // page, a lost peer's message) belong to this machine's player: in a network race its own
    // slot, whose keys are the only ones read here.
    m_player = VLCONFIG.mLoadedRaceConfig.LocalPlayer();
    for (vlPopup* popup : {m_pause, m_options, m_third, m_confirm})
        if (popup) {
            // Closed before the reset, so that the popup manager hides an open popup and the race
            // state hears that the pause page has gone.
            Close(popup);
            popup->Reset();
        }
}

void vlPauseMenu::CopyConfig(int player)
{
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    m_player = player;
    for (int k = 0; k < 2; ++k) {
        // Entry 0 is the opening player and entry 1 the other one: player 0 pairs with 1, and any
        // other player, say 3, pairs with 0.
        const int p = k == 0 ? player : (player == 0 ? 1 : 0);
        m_cars[k] = p >= 0 && p < 8 ? config.mPlayers[p].mCar : 0;
        // -1 stands for no colour choice, either because the car has none or because the player
        // index lies outside 0..7; kRestartNewCar turns it back into palette 0.
        m_colours[k] = p >= 0 && p < 8 && CarHasColours(m_cars[k]) ? config.mPlayers[p].mPalette : -1;
    }
    // The menu's order of volumes differs from the settings' order: entries 1 and 2 are swapped.
    static const int kSetting[kVolumes] = {0, 2, 1, 3};
    // Volumes become whole tenths, rounded to the nearest: 0.68 gives 6.8 + 0.5 = 7.3, hence 7.
    // Without the 0.5, a value just under a step would drop to the step below.
    for (int v = 0; v < kVolumes; ++v)
        m_volumes[v] = static_cast<int>(VLCONFIG.mPlayerSettings.GetVolume(kSetting[v]) * 10.0f + 0.5f);
    m_device = vlControl::SelectedDeviceIndex();
}

void vlPauseMenu::Open(int player)
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    if (!m_pause || (net && net->InNetworkGame() && net->GetPhase() == 3))
        return;
    // Also clears m_visible and m_messageShown, so m_visible is set again only once the new page
    // is up.
    CloseOthers(nullptr);
    m_pause->Reset();
    m_pause->SetOwner(player);
    m_pause->SetKind(vlPopup::kPause);
    // Sets m_player, which StartPage makes the owner of later pages; it has to come before the
    // replay branch calls ShowPage.
    CopyConfig(player);
    // Settled before the title and the rows, since both depend on it.
    m_raceOver = RaceStateNumber() == vlRaceStateDerived::kRaceOver;
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        audio->PauseSounds(InReplay() || !m_raceOver);
    // A replay gets its own page, which ShowPage builds and shows completely; the cars' controls
    // are left alone on this path.
    if (InReplay()) {
        ShowPage("Replay");
        return;
    }
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    static const char* const kPlayerTitles[] = {"Player1Pause", "Player2Pause", "Player3Pause", "Player4Pause",
                                                "Player5Pause", "Player6Pause", "Player7Pause", "Player8Pause"};
    // Numbered titles appear only with two or more players: index 2 of three players gets
    // "Player3Pause". A finished race takes precedence over both kinds of title.
    const bool playerTitle = config.mNumPlayers >= 2 && player >= 0 && player < 8;
    m_pause->SetTitle(m_raceOver ? "Race Over" : playerTitle ? kPlayerTitles[player] : "PauseMenu");
    AddPauseRows(Connected());
    Show(m_pause);
    m_visible = true;
    if (vlPlayerManager* players = vlPlayerManager::GetInstance())
        players->SetControlAll(false, false);
    // A race-over page uses the same popup but does not count as a pause, and the race state is
    // told so.
    m_pausePopupUp = !m_raceOver;
    if (vlRaceStateDerived* state = vlRaceStateDerived::GetInstance())
        state->SetPausePopupOpen(m_pausePopupUp);
    coreDisplayf("vlPauseMenu - '%s' opened by %d", m_pause->GetTitle(), player);
}

// Expects m_pause to be non-null and already reset, and m_raceOver to be up to date. Rows appear
// in the order they are added.
void vlPauseMenu::AddPauseRows(bool network)
{
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    const bool cruise = config.mRaceType == kRaceRoam;
    const bool arcade = VLCONFIG.mGameMode == kModeArcade;
    if (!m_raceOver)
        m_pause->AddRow(cruise ? "ContinueCruise" : "ContinueRace", kContinue);
    // A network game has a shorter list: only the host may restart or go on to the next race, and
    // replay, vehicle change and the race editor are not offered.
    if (network) {
        if (IsHost()) {
            m_pause->AddRow("RestartRace", kRestart);
            if (arcade)
                m_pause->AddRow("NextRace", kNextRace, IsLastRace());
        }
        m_pause->AddRow("CM_Options", kOptions);
        m_pause->AddRow("CM_AudioOptions", kAudio);
        m_pause->AddRow("GE_EXIT_TO_FE", kExitToFrontEnd);
        m_pause->AddRow("PM_Quit", kQuit);
        return;
    }
    // Reached only when not connected, yet the configuration may still describe a custom network
    // race; that one gets no restart row.
    if (!(config.mNetworkRace && config.mCustomRace))
        m_pause->AddRow(cruise ? "RestartCruise" : "RestartRace", kRestart);
    if (arcade)
        m_pause->AddRow("NextRace", kNextRace, IsLastRace());
    if (!InReplay())
        m_pause->AddRow("InstantReplay", kInstantReplay);
    m_pause->AddRow("CM_Options", kOptions);
    m_pause->AddRow("CM_AudioOptions", kAudio);
    if (MayChangeVehicle())
        m_pause->AddRow("CM_ChangeVehicle", kChangeVehicle);
    if (config.mCustomRace)
        m_pause->AddRow("GE_EXIT_TO_RE", kExitToRaceEditor);
    m_pause->AddRow("GE_EXIT_TO_FE", kExitToFrontEnd);
    m_pause->AddRow("PM_Quit", kQuit);
}

// Builds the replay page or a race-over page, whichever InReplay calls for. The owner is m_player,
// so whoever opens a page for a player has to set that first.
void vlPauseMenu::ShowPage(const char* title)
{
    if (!m_pause)
        return;
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    const bool replay = InReplay();
    const bool offline = !Connected();
    const bool adventure = VLCONFIG.mGameMode == kModeAdventure;
    const bool cruise = config.mRaceType == kRaceRoam;
    StartPage(*m_pause, vlPopup::kPause, title);
    if (replay) {
        // A replay that has played to its end cannot go on.
        if (vlReplayManager::HasEnded())
            m_pause->AddRow("EndReplay", kEndReplay);
        else
            m_pause->AddRow("ContinueReplay", kContinueReplay);
        m_pause->AddRow("RestartReplay", kRestartReplay);
    } else if (adventure) {
        // In a career, a player who has not won can only restart, while a winner can only go on.
        // The new-car row needs both a car to take and a named opponent.
        if (!m_raceOverWinner) {
            m_pause->AddRow("RestartRace", kRestart);
        } else {
            const vlRaceBase* race = Race();
            if (m_newCar && race && race->GetOpponentName(0))
                m_pause->AddRow("ContinueCareerNewCar", kContinueCareerNewCar);
            m_pause->AddRow("ContinueCareer", kContinueCareer);
        }
    } else {
        m_pause->AddRow(cruise ? "RestartCruise" : "RestartRace", kRestart);
        if (VLCONFIG.mGameMode == kModeArcade)
            m_pause->AddRow("NextRace", kNextRace, IsLastRace());
    }
    if (!replay && offline)
        m_pause->AddRow("InstantReplay", kInstantReplay);
    // Options are left out of replays and of career pages; in a career the vehicle can be changed
    // only after a race that was not won.
    if (!adventure && !replay) {
        m_pause->AddRow("CM_Options", kOptions);
        m_pause->AddRow("CM_AudioOptions", kAudio);
        if (offline && MayChangeVehicle())
            m_pause->AddRow("CM_ChangeVehicle", kChangeVehicle);
    } else if (adventure && !replay && !m_raceOverWinner && MayChangeVehicle()) {
        m_pause->AddRow("CM_ChangeVehicle", kChangeVehicle);
    }
    if (config.mCustomRace && offline)
        m_pause->AddRow("GE_EXIT_TO_RE", kExitToRaceEditor);
    // A career replay offers no way out of the game, only the replay's own rows.
    if (!(replay && adventure)) {
        m_pause->AddRow("GE_EXIT_TO_FE", kExitToFrontEnd);
        m_pause->AddRow("PM_Quit", kQuit);
    }
    Show(m_pause);
    m_visible = true;
    coreDisplayf("vlPauseMenu - '%s' shown", title);
}

void vlPauseMenu::ShowDisconnect(int reason)
{
    if (!m_third)
        return;
    // Whether a page of the menu was up stays known for the message's "ContinueRace".
    const bool visible = m_visible;
    CloseOthers(nullptr);
    m_visible = visible;
    // Reasons other than 1, 10 and 11 share the general title.
    StartPage(*m_third, vlPopup::kMessage, reason == 1 ? "PM_Host_Quit" : reason == 10 ? "PM_Ejected" : reason == 11 ? "PM_Connection_Lost" : "PM_Disconnected");
    // Not kContinue: after a message the race may have moved on, so ContinueAfterMessage looks at
    // the race state before resuming.
    m_third->AddRow("ContinueRace", kMessageContinue);
    m_third->AddRow("RestartRace", kRestart);
    m_third->AddRow("GE_EXIT_TO_FE", kExitToFrontEnd);
    m_third->AddRow("PM_Quit", kQuit);
    Show(m_third);
    // Set after CloseOthers, which clears it.
    m_messageShown = true;
    if (vlPlayerManager* players = vlPlayerManager::GetInstance())
        players->SetControlAll(false, false);
}

// Lends the third popup, reset, to the caller. It stays the menu's, which releases it at
// destruction, and it may be null.
vlPopup* vlPauseMenu::TakeResultPopup()
{
    CloseOthers(nullptr);
    if (m_third)
        m_third->Reset();
    return m_third;
}

vlPopup* vlPauseMenu::OpenPopup() const
{
    // Searched from front to back, so an open question gets the input before the page it covers.
    // Popups of kind kResults are passed over and take no input from this menu.
    for (vlPopup* popup : {m_confirm, m_third, m_options, m_pause})
        if (popup && popup->IsOpen() && popup->GetKind() != vlPopup::kResults)
            return popup;
    return nullptr;
}

bool vlPauseMenu::IsOptionPageUp() const
{
    const vlPopup* open = OpenPopup();
    return open && open->GetKind() == vlPopup::kOptions;
}

// -1 means that no page is open; Confirm then falls back to m_player.
int vlPauseMenu::GetOpener() const
{
    const vlPopup* open = OpenPopup();
    return open ? open->GetOwner() : -1;
}

void vlPauseMenu::Choose(int controller, int row)
{
    const vlPopup* open = OpenPopup();
    if (!open)
        return;
    // The popup decides whether this controller may choose the row; an answer of 0 or less runs
    // nothing.
    const int action = open->Choose(controller, row);
    if (action > 0)
        Run(action);
}

void vlPauseMenu::Step(int controller, int row, int direction)
{
    const vlPopup* open = OpenPopup();
    // Only a negative answer bars the row. A 0, which Choose ignores, still lets left and right
    // change the row's value.
    if (!open || open->Choose(controller, row) < 0)
        return;
    const vlPopup::Row& r = open->GetRow(row);
    // A row whose action for this direction is 0 does not step.
    if (const int action = direction < 0 ? r.left : r.right)
        StepValue(action, direction);
}

void vlPauseMenu::Update()
{
    vlPopup* open = OpenPopup();
    // Only the popup owner's input is read, so other players cannot steer a page they did not
    // open.
    vlPlayer* player = open ? vlGetPlayer(open->GetOwner()) : nullptr;
    vehInput* input = player ? player->GetInput() : nullptr;
    if (!input)
        return;
    const vlControl& control = input->Control();
    const int owner = open->GetOwner();
    if (control.IsNewlyPressed(vlControl::POPUP_UP))
        open->MoveSelection(-1);
    if (control.IsNewlyPressed(vlControl::POPUP_DOWN))
        open->MoveSelection(1);
    if (control.IsNewlyPressed(vlControl::POPUP_LEFT))
        Step(owner, open->GetSelection(), -1);
    if (control.IsNewlyPressed(vlControl::POPUP_RIGHT))
        Step(owner, open->GetSelection(), 1);
    // The selection is read after the moves above, so down and select in one frame choose the new
    // row. When select and back arrive together, select wins.
    if (control.IsNewlyPressed(vlControl::POPUP_SELECT))
        Choose(owner, open->GetSelection());
    else if (control.IsNewlyPressed(vlControl::POPUP_BACK))
        Back();
}

void vlPauseMenu::Back()
{
    const vlPopup* open = OpenPopup();
    // Back answers the question with no, and leaves any other page for the pause page. On the
    // pause page itself it runs kNone, which has no case of its own in Run.
    if (open)
        Run(open == m_confirm ? kNo : open == m_pause ? kNone : kBack);
}

void vlPauseMenu::Run(int action)
{
    switch (action) {
    case kContinue: Continue(); break;
    // Offline a restart needs no confirmation.
    case kRestart:
        if (Connected())
            Confirm(kRestart);
        else
            DoResetRace();
        break;
    case kNextRace:
    case kExitToFrontEnd:
    case kExitToRaceEditor:
    case kQuit: Confirm(action); break;
    // The action that Confirm stored when it put the question.
    case kYes: RunConfirmed(m_pendingAction); break;
    case kNo: Close(m_confirm); break;
    case kInstantReplay: PostRequest(kRequestReplay); break;
    case kOptions: ShowOptions(); break;
    case kAudio: ShowAudio(); break;
    case kChangeVehicle: ShowChangeVehicle(); break;
    case kBack:
        Close(m_options);
        Close(m_third);
        if (m_pause) {
            // Showing the page again also moves the highlight back to its first selectable row.
            Show(m_pause);
            m_pausePopupUp = !m_raceOver;
        }
        break;
    case kRestartNewCar: {
        vlRaceConfig& config = VLCONFIG.mRaceConfig;
        config.mPlayers[m_player].mCar = m_cars[0];
        // The palette is stored unsigned, so -1 has to become 0; a plain cast would store 255.
        config.mPlayers[m_player].mPalette = static_cast<std::uint8_t>(m_colours[0] < 0 ? 0 : m_colours[0]);
        if (config.mNumViews >= 2) {
            // The same pairing as in CopyConfig, so m_cars[1] goes back to the player it was read
            // from.
            const int other = m_player == 0 ? 1 : 0;
            config.mPlayers[other].mCar = m_cars[1];
            config.mPlayers[other].mPalette = static_cast<std::uint8_t>(m_colours[1] < 0 ? 0 : m_colours[1]);
        }
        if (VLCONFIG.mGameMode != kModeAdventure) {
            PostRequest(kRequestGame);
        } else {
            // In a career the race is not simply started again: its result is reported first, and
            // the career then decides how to go on.
            if (vlRaceBase* race = Race())
                race->ReportResultOnce(1);
            if (vlProgressManager* career = vlProgressManager::GetInstance())
                career->ContinueCareer();
        }
        break;
    }
    case kContinueCareerNewCar:
        // A new car of 0 means there is none, and the player's present car is kept.
        VLCONFIG.mRaceConfig.mPlayers[0].mCar = m_newCar ? m_newCar : VLCONFIG.mRaceConfig.mPlayers[0].mCar;
        VLCONFIG.mRaceConfig.mPlayers[0].mPalette = 0;
        [[fallthrough]];
    case kContinueCareer:
        StopAudio();
        ClosePause();
        if (vlProgressManager* career = vlProgressManager::GetInstance())
            career->ContinueCareer();
        break;
    case kContinueReplay: Continue(); break;
    case kRestartReplay: PostRequest(kRequestReplay); break;
    case kMessageContinue: ContinueAfterMessage(); break;
    default:
        // Selecting a value row steps it up by one, just as pressing right does.
        if (action >= kVolume && action < kActionCount)
            StepValue(action, 1);
        break;
    }
}

void vlPauseMenu::RunConfirmed(int action)
{
    // Closing the question also uncovers the page beneath it, before the action runs.
    Close(m_confirm);
    switch (action) {
    case kExitToFrontEnd:
        if (Connected()) {
            if (vlRaceStateDerived* state = vlRaceStateDerived::GetInstance()) {
                // The exit flag is set before the save is requested; in a network game the race
                // state handles leaving, so no front-end request is posted here.
                state->SetExitAfterSave(true);
                state->Request(vlRaceStateDerived::kSaveToMemCard);
            }
        } else {
            // Reports 0 when player 0 has won and 1 otherwise, ahead of the request to leave the
            // race.
            if (vlRaceBase* race = Race())
                race->ReportResultOnce(race->IsPlayerWinner(0) ? 0 : 1);
            PostRequest(kRequestFrontEnd);
        }
        VLCONFIG.mRaceConfig.SetRaceName("");
        break;
    case kExitToRaceEditor:
        VLCONFIG.mRaceConfig.SetRaceName("");
        // A connected player goes to the front end, not to the race editor.
        PostRequest(Connected() ? kRequestFrontEnd : kRequestRaceEditor);
        break;
    case kQuit: PostRequest(kRequestQuit); break;
    case kRestart: DoResetRace(); break;
    case kNextRace: NextRace(); break;
    default: break;
    }
}

void vlPauseMenu::Continue()
{
    vlPopupOpeningNow().Restart(true);
    // The two kinds of pause are tested separately, and each has its own resume request. If
    // neither holds, no request is posted and the controls stay as they are.
    if (SimPaused()) {
        CloseOthers(nullptr);
        PostRequest(kRequestResume);
        SetControlAll(true);
    }
    // A network player's own pause, or a lost peer, stopped only this machine's game.
    if (LocallyPaused()) {
        PostRequest(kRequestResumeLocal);
        CloseOthers(nullptr);
        SetControlAll(true);
    }
    // The branches above may have closed the race-over page, and a finished race has no driving to
    // return to, so the page is shown again.
    if (RaceStateNumber() == vlRaceStateDerived::kRaceOver)
        ShowPage("Race Over");
}

void vlPauseMenu::ContinueAfterMessage()
{
    const bool menuWasVisible = m_visible;
    Close(m_third);
    m_messageShown = false;
    vlRaceBase*      race = Race();
    vlPlayerManager* players = vlPlayerManager::GetInstance();
    const int        local = VLCONFIG.mRaceConfig.LocalPlayer();
    switch (RaceStateNumber()) {
    case vlRaceStateDerived::kFirstFinished:
        // The index is checked against the participant count before the progress is read. A local
        // player who has already finished does not resume driving; the race is finished for them
        // instead.
        if (race && local < race->GetParticipantCount() && race->GetProgress(local).finished) {
            if (LocallyPaused())
                PostRequest(kRequestResumeLocal);
            race->FinishRace(1);
            if (players)
                players->SetControlAll(false, true);
            return;
        }
        // The player paused before the message came: its pause page comes back.
        if (menuWasVisible) {
            Open(m_player);
            return;
        }
        break;
    // Everyone has finished, so a pause of this machine is lifted and the race is finished without
    // going back through Continue.
    case vlRaceStateDerived::kAllFinished:
    case vlRaceStateDerived::kResults:
        if (LocallyPaused())
            PostRequest(kRequestResumeLocal);
        SetControlAll(true);
        if (race)
            race->FinishRace(1);
        return;
    case vlRaceStateDerived::kRaceOver:
        ShowPage("Race Over");
        return;
    default:
        break;
    }
    // Reached when the race is in another state, or when the first car has finished but the local
    // player has not and no menu was open: an ordinary resume.
    Continue();
}

void vlPauseMenu::DoResetRace()
{
    StopAudio();
    vlPopupOpeningNow().Restart(true);
    m_visible = false;
    m_pendingAction = kNone;
    ClosePause();
    Close(m_options);
    Close(m_confirm);
    // NextRace posts the same request; a restart differs in leaving the configured race unchanged.
    PostRequest(kRequestGame);
}

void vlPauseMenu::StopAudio()
{
    if (vlAudioManager* audio = vlAudioManager::GetInstance())
        audio->StopSounds();
}

bool vlPauseMenu::IsLastRace()
{
    const vlCityData* cities = vlCityData::GetInstance();
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    int race = -1, position = -1;
    // The tests run in this order because LookupRace supplies the race index that FindArcadeRace
    // needs. A race that cannot be found in the arcade list counts as the last one.
    if (!cities || !vlCityData::IsCity(config.mCity) || !cities->LookupRace(config.mCity, config.mRaceName, &race) ||
        !cities->FindArcadeRace(config.mCity, race, &position))
        return true;
    // The list goes on after its last entry with its second one, so only a list of one ends.
    return cities->GetCity(config.mCity).hookmen[vlCityData::kArcadeGroup].raceCount < 2;
}

void vlPauseMenu::NextRace()
{
    StopAudio();
    ClosePause();
    vlPopupOpeningNow().Restart(true);
    vlRaceConfig&     config = VLCONFIG.mRaceConfig;
    const vlCityData* cities = vlCityData::GetInstance();
    int race = -1, position = -1;
    // A custom race or one the city data does not know has no successor, so the name is cleared
    // and the game is requested without one.
    if (config.mCustomRace || !cities || !vlCityData::IsCity(config.mCity) || !cities->LookupRace(config.mCity, config.mRaceName, &race)) {
        config.SetRaceName("");
        PostRequest(kRequestGame);
        return;
    }
    const vlCityData::City& city = cities->GetCity(config.mCity);
    int next = -1;
    if (cities->FindArcadeRace(config.mCity, race, &position)) {
        const vlHookman& list = city.hookmen[vlCityData::kArcadeGroup];
        // With five races, position 2 leads to 3, while position 4 wraps to 1, not to 0. A list of
        // one stays at 0.
        const int k = position + 1 < list.raceCount ? position + 1 : (list.raceCount > 1 ? 1 : 0);
        next = list.races[k];
    } else if (cities->FindBattleRace(config.mCity, race, &position)) {
        const vlHookman& list = city.hookmen[vlCityData::kBattleGroup];
        // Walks once round the list for the next race of the same type: with four entries and
        // position 2 it tries 3, 0, 1 and then 2, so the current race is the last candidate.
        for (int step = 1; step <= list.raceCount && next < 0; ++step) {
            const int candidate = list.races[(position + step) % list.raceCount];
            if (city.races[candidate].raceType == city.races[race].raceType)
                next = candidate;
        }
    }
    const vlProgressManager* career = vlProgressManager::GetInstance();
    // Without a career manager nothing is locked; with one, the race must be available in this
    // city.
    const bool allowed = next >= 0 && (!career || career->GetUnlocking().IsRaceAvailable(config.mCity, next));
    config.SetRaceName(allowed ? city.raceNames[next].c_str() : "");
    // The type has to follow the name, since the menu picks its row texts by mRaceType. A refused
    // race leaves the type unchanged.
    if (allowed)
        config.mRaceType = city.races[next].raceType;
    coreDisplayf("vlPauseMenu::NextRace - '%s'", config.mRaceName);
    PostRequest(kRequestGame);
}

void vlPauseMenu::Confirm(int action)
{
    if (!m_confirm)
        return;
    m_confirm->Reset();
    // The question belongs to whoever owns the page under it, because Update reads only the
    // owner's input.
    m_confirm->SetOwner(GetOpener() >= 0 ? GetOpener() : m_player);
    // Kept until yes is chosen; a second call replaces it.
    m_pendingAction = action;
    m_confirm->SetTitle("PM_AreYouSure");
    m_confirm->AddRow("Yes", kYes);
    m_confirm->AddRow("No", kNo);
    // The question stands alone on the screen: the page it asks about is covered until it closes.
    for (vlPopup* page : {m_pause, m_options, m_third})
        if (page && page->IsOpen() && page->GetKind() != vlPopup::kResults)
            page->SetCovered(true);
    Show(m_confirm);
}

// The first step of a page: callers add their rows after this and call Show last.
void vlPauseMenu::StartPage(vlPopup& popup, int kind, const char* title)
{
    popup.Reset();
    popup.SetOwner(m_player);
    popup.SetKind(kind);
    popup.SetTitle(title);
}

// The popup must not be null and must already have its rows, because the highlight is placed by
// their count.
void vlPauseMenu::Show(vlPopup* popup)
{
    if (vlPopupMgr* popups = vlPopupMgr::GetInstance())
        popups->Show(popup);
    // The highlight on the first row that can be chosen.
    popup->SetSelection(popup->RowCount() - 1);
    // From the last row, one step down wraps to the top: with six rows, from 5 to 0. Going through
    // MoveSelection rather than setting 0 lets it pass over rows that cannot be chosen.
    popup->MoveSelection(1);
}

void vlPauseMenu::Close(vlPopup* popup)
{
    // Runs before the open test, so the covers are lifted even if the question is no longer open.
    if (popup && popup == m_confirm)
        for (vlPopup* page : {m_pause, m_options, m_third})
            if (page)
                page->SetCovered(false);
    if (!popup || !popup->IsOpen())
        return;
    if (vlPopupMgr* popups = vlPopupMgr::GetInstance())
        popups->Hide(popup);
    // The one popup whose closing the race state has to hear about; this is skipped when it was
    // not open.
    if (popup == m_pause) {
        m_pausePopupUp = false;
        if (vlRaceStateDerived* state = vlRaceStateDerived::GetInstance())
            state->SetPausePopupOpen(false);
    }
}

// Closes all four popups when keep is null. The flags are cleared even when a popup is kept, so a
// caller that leaves a page up has to set them again.
void vlPauseMenu::CloseOthers(const vlPopup* keep)
{
    m_visible = false;
    m_messageShown = false;
    // The pause page goes through ClosePause because it is reset as well as closed.
    if (m_pause != keep)
        ClosePause();
    for (vlPopup* popup : {m_options, m_third, m_confirm})
        if (popup != keep)
            Close(popup);
}

void vlPauseMenu::ClosePause()
{
    // Close comes before Reset because it acts only on a popup that is still open.
    Close(m_pause);
    if (m_pause) {
        m_pause->SetFlag(2, false);
        m_pause->Reset();
    }
}
