/*
 * Runs the window shown after a player's death. The constructor builds the message and two
 * buttons, whose click handlers call back into the window. Loading replaces the window directly,
 * while exiting is posted to the game and carried out on a later update. A file-level pointer
 * tracks the latest window, and the static exit path also serves other windows that leave for the
 * main menu.
 */
#include "rpg/screens/frontend/GameOverWindow.h"

#include "rpg/core/objects/links/Callback.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/screens/frontend/LoadSaveWindow.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"

namespace {

constexpr std::int32_t kPlaceTopLeftOfClient = 1;
constexpr std::int32_t kPlaceBelowPrevious = 8;
constexpr std::int32_t kPlaceRightOfPrevious = 14;

CGameOverWindow* g_pGameOverWindow = nullptr;

} // namespace

// The window registers itself as the current one at once; a newer window simply takes over the
// pointer.
CGameOverWindow::CGameOverWindow(CJWindow* parent, const char* title, const char* message)
    : CJReplacingWindow(parent, title)
{
    SetModal(true);
    g_pGameOverWindow = this;
    SetWidth(400);

    auto* text = new CJStaticText(this, message);
    text->SetWrapWidth(600);
    AddChildAtBack(text, kPlaceTopLeftOfClient, nullptr, kDefaultDistance, kDefaultDistance, 0);

    m_pLoadButton = new CJButton(this, "Load Saved Game");
    m_pLoadButton->SetClickHandler(new CJMemberClickHandler<CGameOverWindow>(*this, &CGameOverWindow::OnLoad));
    AddChildAtBack(m_pLoadButton, kPlaceBelowPrevious, nullptr, 15, kDefaultDistance, 0);
    m_pExitButton = new CJButton(this, "Exit");
    m_pExitButton->SetClickHandler(new CJMemberClickHandler<CGameOverWindow>(*this, &CGameOverWindow::OnExit));
    AddChildAtBack(m_pExitButton, kPlaceRightOfPrevious, nullptr, kDefaultDistance, kDefaultDistance, 0);

    ArrangeChildren(m_pLoadButton, m_pExitButton, 0, true, true, 40);
    text->CentreHorizontally();
}

CGameOverWindow::~CGameOverWindow()
{
    // Cleared only if it still names this window. If window B was opened while A existed,
    // destroying A must leave B registered.
    if (g_pGameOverWindow == this) g_pGameOverWindow = nullptr;
}

CGameOverWindow* CGameOverWindow::GetCurrent() { return g_pGameOverWindow; }

void CGameOverWindow::OnLoad()
{
    // The load window is built with this window as its parent and then takes its place.
    ReplaceWith(new CLoadSaveWindow(this, CLoadSaveWindow::kLoadMode), true);
}

void CGameOverWindow::OnExit()
{
    // The window goes with the exit, so the exit waits for the next update, outside this click.
    if (CGameBase* game = GetGame())
        game->PostDeferredCall(new CMemberCallback<CGameOverWindow>(*this, &CGameOverWindow::Exit));
}

// The window that is handed over is the one this method runs on, so nothing may follow this call
// that touches a member.
void CGameOverWindow::Exit() { ExitToMainMenu(*this); }

// Static and free of members, so it can go on after the leaving window has been destroyed.
void CGameOverWindow::ExitToMainMenu(CJReplacingWindow& leaving)
{
    // The parent is read while `leaving` still exists, as an argument evaluated before HandOver
    // runs.
    leaving.HandOver(CreateMainMenu(leaving.GetParent()), true);  // `leaving` is gone from here on
    // The cast gives null both without a game and with a game of another kind; the menu is up by
    // then, and there is no session or HUD to clear away.
    auto* session = dynamic_cast<CQURNLayerHolder*>(GetGame());
    if (!session) return;
    // The session is closed before the HUD goes. A game without a network session skips the
    // closing and still loses its HUD.
    if (CNetSession* network = session->GetNetSession()) network->Close();
    session->RemoveHud(true);
}
