/*
 * Runs the pause and confirmation popups and turns chosen rows into game-state requests. Choose
 * asks the open popup for the row's action and passes it to Run. Leaving actions go through
 * Confirm, which keeps them in m_pendingAction until Yes hands them to RunConfirmed. Opening takes
 * control from the players and Continue gives it back; opening and closing the pause popup also
 * keep the race state informed.
 */
#include "racing/vlrace/PauseMenu.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/PlayerManager.h"
#include "racing/vlrace/RaceManager.h"
#include "racing/vlrace/RaceState.h"
#include "racing/zel/src/core/Output.h"

namespace {

vlPauseMenu* g_instance = nullptr;

constexpr int kCruise = 0;

// Without a game state the request is dropped silently.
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

bool RaceOver()
{
    const vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
    return state && state->GetState() == vlRaceStateDerived::kRaceOver;
}

// The car states are set only when control returns during kRacing; in other race states only the
// control flags change.
void SetControlAll(bool on)
{
    if (vlPlayerManager* players = vlPlayerManager::GetInstance()) {
        players->SetControlAll(on, on);
        const vlRaceStateDerived* state = vlRaceStateDerived::GetInstance();
        if (on && state && state->GetState() == vlRaceStateDerived::kRacing)
            players->SetCarStateAll(0);
    }
}

} // namespace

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
    // Without a popup manager both pointers stay null, which is why the methods below test them
    // before use.
    if (vlPopupMgr* popups = vlPopupMgr::GetInstance()) {
        m_pause = popups->Take();
        m_confirm = popups->Take();
    }
}

vlPauseMenu::~vlPauseMenu()
{
    if (vlPopupMgr* popups = vlPopupMgr::GetInstance()) {
        popups->Release(m_pause);
        popups->Release(m_confirm);
    }
}

void vlPauseMenu::Reset()
{
    m_visible = false;
    m_raceOver = false;
    m_pendingAction = kNone;
    m_pausePopupUp = true;
    for (vlPopup* popup : {m_pause, m_confirm})
        if (popup) {
            Close(popup);
            popup->Reset();
        }
}

void vlPauseMenu::Open(int player)
{
    if (!m_pause)
        return;
    // Both popups are closed first, so a leftover confirmation cannot stay above the new pause
    // page. This also clears m_visible, which is set again further down.
    CloseOthers(nullptr);
    m_pause->Reset();
    m_pause->SetOwner(player);
    m_pause->SetKind(1);
    const vlRaceConfig& config = VLCONFIG.mRaceConfig;
    // Read once here, since the title, the Continue row and m_pausePopupUp all depend on it.
    m_raceOver = RaceOver();
    static const char* const kPlayerTitles[] = {"Player1Pause", "Player2Pause", "Player3Pause", "Player4Pause",
                                                "Player5Pause", "Player6Pause", "Player7Pause", "Player8Pause"};
    // Numbered titles need at least two players and an index inside the table: in a three-player
    // race player 2 gets "Player3Pause".
    const bool playerTitle = config.mNumPlayers >= 2 && player >= 0 && player < 8;
    m_pause->SetTitle(m_raceOver ? "Race Over" : playerTitle ? kPlayerTitles[player] : "PauseMenu");
    const bool cruise = config.mRaceType == kCruise;
    if (!m_raceOver)
        m_pause->AddRow(cruise ? "ContinueCruise" : "ContinueRace", kContinue);
    m_pause->AddRow(cruise ? "RestartCruise" : "RestartRace", kRestart);
    if (config.mCustomRace)
        m_pause->AddRow("GE_EXIT_TO_RE", kExitToRaceEditor);
    m_pause->AddRow("GE_EXIT_TO_FE", kExitToFrontEnd);
    m_pause->AddRow("PM_Quit", kQuit);
    if (vlPopupMgr* popups = vlPopupMgr::GetInstance())
        popups->Show(m_pause);
    m_visible = true;
    if (vlPlayerManager* players = vlPlayerManager::GetInstance())
        players->SetControlAll(false, false);
    // The race-over page uses the same popup but does not count as a pause popup, so the race
    // state is told false for it.
    m_pausePopupUp = !m_raceOver;
    if (vlRaceStateDerived* state = vlRaceStateDerived::GetInstance())
        state->SetPausePopupOpen(m_pausePopupUp);
    coreDisplayf("vlPauseMenu - '%s' opened by %d", m_pause->GetTitle(), player);
}

int vlPauseMenu::GetOpener() const
{
    // The confirmation is asked first, as it can be open while the pause popup is still open
    // beneath it.
    for (const vlPopup* popup : {m_confirm, m_pause})
        if (popup && popup->IsOpen())
            return popup->GetOwner();
    return -1;
}

void vlPauseMenu::Choose(int controller, int row)
{
    // While the confirmation is open it takes every choice, so rows of the pause popup cannot act
    // behind it.
    vlPopup* open = m_confirm && m_confirm->IsOpen() ? m_confirm : m_pause;
    if (!open)
        return;
    const int action = open->Choose(controller, row);
    // A negative answer from the popup means there is no action to run.
    if (action >= 0)
        Run(action);
}

void vlPauseMenu::Run(int action)
{
    switch (action) {
    case kContinue:
        Continue();
        break;
    case kRestart:
        // Offline a restart needs no confirmation.
        DoResetRace();
        break;
    case kNextRace:
    case kExitToFrontEnd:
    case kExitToRaceEditor:
    case kQuit:
        Confirm(action);
        break;
    case kYes:
        RunConfirmed(m_pendingAction);
        break;
    case kNo:
        // Only the confirmation closes, so a pause popup beneath it stays open. The pending action
        // may remain set, since only Yes reads it and each Confirm overwrites it.
        Close(m_confirm);
        break;
    default:
        break;
    }
}

void vlPauseMenu::RunConfirmed(int action)
{
    Close(m_confirm);
    switch (action) {
    case kExitToFrontEnd:
        // The result is reported while the race object is still at hand, before the front end is
        // requested: 0 when player 0 has won, otherwise 1.
        if (vlRaceManager* manager = vlRaceManager::GetInstance(); manager && manager->GetRace())
            manager->GetRace()->ReportResultOnce(manager->GetRace()->IsPlayerWinner(0) ? 0 : 1);
        VLCONFIG.mRaceConfig.SetRaceName("");
        PostRequest(kRequestFrontEnd);
        break;
    case kExitToRaceEditor:
        VLCONFIG.mRaceConfig.SetRaceName("");
        PostRequest(kRequestRaceEditor);
        break;
    case kQuit:
        PostRequest(kRequestQuit);
        break;
    case kRestart:
        DoResetRace();
        break;
    default:
        break;
    }
}

void vlPauseMenu::Continue()
{
    // Does nothing unless the simulation is paused; the popups then stay as they are and no
    // control is handed back.
    if (SimPaused()) {
        CloseOthers(nullptr);
        PostRequest(kRequestResume);
        SetControlAll(true);
    }
}

void vlPauseMenu::DoResetRace()
{
    m_visible = false;
    m_pendingAction = kNone;
    ClosePause();
    Close(m_confirm);
    PostRequest(kRequestGame);
}

void vlPauseMenu::Confirm(int action)
{
    if (!m_confirm)
        return;
    m_confirm->Reset();
    // The confirmation takes over the opener of the pause popup, so the same controller has to
    // answer it. With no popup open, controller 0 owns it.
    m_confirm->SetOwner(GetOpener() >= 0 ? GetOpener() : 0);
    m_pendingAction = action;
    m_confirm->SetTitle("PM_AreYouSure");
    m_confirm->AddRow("Yes", kYes);
    m_confirm->AddRow("No", kNo);
    if (vlPopupMgr* popups = vlPopupMgr::GetInstance())
        popups->Show(m_confirm);
}

void vlPauseMenu::Close(vlPopup* popup)
{
    // A popup that is already closed returns here, so m_pausePopupUp and the race state change
    // only when an open pause popup is really hidden.
    if (!popup || !popup->IsOpen())
        return;
    if (vlPopupMgr* popups = vlPopupMgr::GetInstance())
        popups->Hide(popup);
    if (popup == m_pause) {
        m_pausePopupUp = false;
        if (vlRaceStateDerived* state = vlRaceStateDerived::GetInstance())
            state->SetPausePopupOpen(false);
    }
}

void vlPauseMenu::CloseOthers(const vlPopup* keep)
{
    m_visible = false;
    // Passing null closes both popups; passing one of them spares that one.
    if (m_pause != keep)
        ClosePause();
    if (m_confirm != keep)
        Close(m_confirm);
}

void vlPauseMenu::ClosePause()
{
    // Close comes before Reset because it relies on IsOpen to decide whether to hide the popup and
    // tell the race state. The reset below runs even if the popup was already closed.
    Close(m_pause);
    if (m_pause) {
        m_pause->SetFlag(2, false);
        m_pause->Reset();
    }
}
