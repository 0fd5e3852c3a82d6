/*
 * Builds the session's in-game windows on a common base that pauses the game while one of them
 * exists. A button that closes or replaces its window does not do so within the click: it posts a
 * member call to the game, which runs it once the click has been handled. Loading, saving, kicking
 * and reverting are passed on to the role-playing session, which is looked up anew each time and
 * may be null.
 */
#include "rpg/session/ingame/InGameMenu.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/objects/links/Callback.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/screens/frontend/GameOverWindow.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/frames/MessageBox.h"
#include "rpg/windows/views/SequenceWindow.h"

namespace {

constexpr std::int32_t kPlaceTopLeftOfClient = 1;
constexpr std::int32_t kPlaceBelowPrevious = 8;
constexpr std::int32_t kPlaceCentred = 6;
constexpr std::int32_t kPlaceBottomCentre = 12;
// The view the menu is centred over: the screen above the HUD's bar.
constexpr std::int32_t kViewWidth = 800;
constexpr std::int32_t kViewHeight = 436;
constexpr std::int32_t kExtraMenuWidth = 40;

// Stands for the main menu alone; the boot and death windows do not set it.
bool g_InGameMenuOpen = false;

// Null when there is no game or when it is not a role-playing session.
CQURNLayerHolder* Session() { return dynamic_cast<CQURNLayerHolder*>(GetGame()); }

// The windows' names; captions stay registered for the whole run, so they are made once.
const char* MenuName()
{
    static const CLocalizedCaption s_Menu("Menu");
    return s_Menu.GetCString();
}

const char* BootName()
{
    static const CLocalizedCaption s_Boot("Boot");
    return s_Boot.GetCString();
}

// The window takes the button as its child; the pointer is returned only for further setting up. A
// button placed below the previous one depends on the order in which the children are added.
CJButton* AddButton(CJWindow& window, const char* caption, std::int32_t mode, std::int32_t dy)
{
    auto* button = new CJButton(&window, caption);
    window.AddChildAtBack(button, mode, nullptr, 0, dy, 0);
    return button;
}

// Window is deduced from both arguments, so both must name the same class. A method inherited from
// the base, such as CloseLater, has the base's type and would not compile with a derived window.
template <typename Window>
void OnClick(CJButton& button, Window& window, void (Window::*action)())
{
    button.SetClickHandler(new CJMemberClickHandler<Window>(window, action));
}

}  // namespace

bool IsInGameMenuOpen() { return g_InGameMenuOpen; }

// ---- the base ----------------------------------------------------------------------------------------

CInGameMenuBase::CInGameMenuBase(CJWindow* parent, const char* name) : CJReplacingWindow(parent, name)
{
    // Comes before the early return, so that a window without a picture pauses too and the
    // destructor's Resume has its match.
    if (CGameBase* game = GetGame()) game->Pause(true);
    // The window's name is also the name of its picture's sequence.
    if (GetSequenceList().FindIndexByName(name, 0) == kNoIndex) return;
    m_bPicture = true;
    AddChildAtBack(new CJSequenceWindow(this, name, nullptr), kPlaceTopLeftOfClient, nullptr, 0, kDefaultDistance, 0);
}

CInGameMenuBase::~CInGameMenuBase()
{
    // Done in the destructor, so the game resumes whichever way the window goes.
    if (CGameBase* game = GetGame()) game->Resume(true);
}

void CInGameMenuBase::Draw(COffsetClippedProxyFrame& frame)
{
    // With a picture the replacing window's own drawing is passed over; the picture is a child and
    // takes its place.
    if (m_bPicture)
        CJWindow::Draw(frame);
    else
        CJReplacingWindow::Draw(frame);
}

std::int32_t CInGameMenuBase::GetTopInset() const { return m_bPicture ? 0 : CJReplacingWindow::GetTopInset(); }

void CInGameMenuBase::CloseLater()
{
    if (CGameBase* game = GetGame())
        game->PostDeferredCall(new CMemberCallback<CInGameMenuBase>(*this, &CInGameMenuBase::CloseNow));
}

// ---- the main in-game menu ---------------------------------------------------------------------------

CInGameMainMenu::CInGameMainMenu(CJWindow* parent) : CInGameMenuBase(parent, MenuName())
{
    g_InGameMenuOpen = true;
    static const CLocalizedCaption s_Load("Load Game"), s_Save("Save Game"), s_Boot("Boot Player"),
        s_End("End Game"), s_Resume("Resume");

    CJButton* load = AddButton(*this, s_Load.GetCString(), kPlaceTopLeftOfClient, kDefaultDistance);
    if (HasPicture()) load->CentreHorizontally();
    OnClick(*load, *this, &CInGameMainMenu::OnLoadGame);
    CJButton* save = AddButton(*this, s_Save.GetCString(), kPlaceBelowPrevious, kDefaultDistance);
    OnClick(*save, *this, &CInGameMainMenu::OnSaveGame);
    // Only the host of an active network session can boot players, so the button is missing
    // otherwise.
    const CNetSession* network = Session() ? Session()->GetNetSession() : nullptr;
    if (network && network->IsActive() && network->IsHost()) {
        m_pBoot = AddButton(*this, s_Boot.GetCString(), kPlaceBelowPrevious, kDefaultDistance);
        OnClick(*m_pBoot, *this, &CInGameMainMenu::OnBootPlayer);
    }
    m_pEndGame = AddButton(*this, s_End.GetCString(), kPlaceBelowPrevious, 6);
    OnClick(*m_pEndGame, *this, &CInGameMainMenu::OnEndGame);
    // Widened before Resume is centred at the bottom and before MoveTo reads the width. A menu 200
    // wide and 300 high after this goes to ((800 - 200) / 2, (436 - 300) / 2) = (300, 68).
    SetWidth(GetWidth() + kExtraMenuWidth);
    CJButton* resume = AddButton(*this, s_Resume.GetCString(), kPlaceBottomCentre, 8);
    OnClick(*resume, *this, &CInGameMainMenu::OnResume);
    // Resume is both the default and the cancel button, so confirming and cancelling alike lead
    // back to the game.
    SetDefaultButton(resume);
    SetCancelButton(resume);
    BringChildToFront(resume);
    MoveTo((kViewWidth - GetWidth()) / 2, (kViewHeight - GetHeight()) / 2);
    // Last, when all the buttons exist.
    AssignHotKeys();
}

CInGameMainMenu::~CInGameMainMenu() { g_InGameMenuOpen = false; }

void CInGameMainMenu::Later(void (CInGameMainMenu::*operation)())
{
    if (CGameBase* game = GetGame()) game->PostDeferredCall(new CMemberCallback<CInGameMainMenu>(*this, operation));
}

void CInGameMainMenu::OnLoadGame() { Later(&CInGameMainMenu::LoadGameNow); }
void CInGameMainMenu::OnSaveGame() { Later(&CInGameMainMenu::SaveGameNow); }
void CInGameMainMenu::OnBootPlayer() { Later(&CInGameMainMenu::BootPlayerNow); }

void CInGameMainMenu::LoadGameNow()
{
    // The menu closes before the next window opens. Nothing after this uses the menu's members, as
    // Session is a free function.
    Close();
    if (CQURNLayerHolder* session = Session()) session->OpenLoadWindow();
}

void CInGameMainMenu::SaveGameNow()
{
    Close();
    if (CQURNLayerHolder* session = Session()) session->OpenSaveWindow();
}

// The new window is constructed, and pauses the game, before the menu is replaced and its
// destructor resumes it.
void CInGameMainMenu::BootPlayerNow() { ReplaceWith(new CBootPlayerWindow(this), true); }

void CInGameMainMenu::OnEndGame()
{
    const CQURNLayerHolder* session = Session();
    // The playing time that would be lost: at 500 seconds with the last save at 440 it is 60.
    // Without a session it counts as 0.
    const double unsaved = session ? session->GetSimulationRunningTime() - session->GetTimeAtLastSave() : 0.0;
    if (!NeedsConfirmation(unsaved)) {
        Later(&CInGameMainMenu::EndGameNow);
        return;
    }
    static const CLocalizedCaption s_Title("Confirmation"), s_Resume("Resume"), s_End("End Game"),
        s_Question("Are you sure you want to end the game in progress without saving?");
    auto* box =
        new CJMessageBox(GetParent(), s_Title, s_Question.GetCString(), nullptr, s_Resume.GetCString(), nullptr);
    // The handler is bound to this menu and not to the box, so the menu has to stay alive while
    // the box is open.
    box->AddButton(s_End.GetCString(),
                   new CJMemberClickHandler<CInGameMainMenu>(*this, &CInGameMainMenu::OnEndGameConfirmed));
    GetParent()->OpenModalWindowOnTop(box, kPlaceCentred);
}

void CInGameMainMenu::EndGameNow() { CGameOverWindow::ExitToMainMenu(*this); }

// ---- the "Boot Player" window ------------------------------------------------------------------------

CBootPlayerWindow::CBootPlayerWindow(CJWindow* parent) : CInGameMenuBase(parent, BootName())
{
    static const CLocalizedCaption s_Choose("Click the name of any player to boot the player out of the game."),
        s_Nobody("There are no players to boot."), s_Cancel("Cancel");
    auto* label = new CJStaticText(this, s_Choose.GetCString());
    AddChildAtBack(label, kPlaceTopLeftOfClient, nullptr, 0, kDefaultDistance, 0);
    bool anyone = false;
    // Starts at 1: player 0 is never offered, and Kick refuses it as well.
    for (std::uint32_t player = 1; player < CLayerHolder::GetNumPlayers(); ++player) {
        const CAICharacterProfile* profile =
            CAICharacterProfile::GetFromLayerPart(CLayerHolder::GetPlayerCharacter(player));
        if (!profile) continue;
        const char* name = profile->GetUserAssignedName().GetCString();
        CJButton*   button = AddButton(*this, name, kPlaceBelowPrevious, kDefaultDistance);
        // The button carries the player's index, not its place in the list. If players 1 and 3
        // have profiles and 2 has none, the second button kicks 3.
        button->SetClickHandler(new CJMemberClickHandlerWithArg<CBootPlayerWindow>(
            *this, static_cast<std::int32_t>(player), &CBootPlayerWindow::Kick));
        anyone = true;
    }
    // The label is made before it is known whether there are players, because the buttons are
    // placed below it; its text is changed afterwards.
    if (!anyone) label->SetCaption(s_Nobody.GetCString());
    CJButton* cancel = AddButton(*this, s_Cancel.GetCString(), kPlaceBottomCentre, 10);
    OnClick(*cancel, *this, &CBootPlayerWindow::OnCancel);
    SetCancelButton(cancel);
}

void CBootPlayerWindow::Kick(std::int32_t player)
{
    static const CLocalizedCaption s_Reason("the player hosting the game booted you.");
    CQURNLayerHolder* session = Session();
    CNetSession*      network = session ? session->GetNetSession() : nullptr;
    // Checked again at the click, since connections may have changed after the list was built. The
    // test for above 0 comes before the cast, which would turn a negative number into a huge one.
    // With 3 connections, 1 and 2 pass.
    if (network && player > 0 && static_cast<std::uint32_t>(player) < network->GetConnectionCount())
        network->KickPlayer(static_cast<std::uint32_t>(player), "Host User", s_Reason.GetCString());
    // Closes whether or not a player was kicked.
    CloseLater();
}

// ---- the "You Have Died" window ----------------------------------------------------------------------

CYouHaveDiedWindow::CYouHaveDiedWindow(CJWindow* parent) : CInGameMenuBase(parent, "You Have Died")
{
    m_pRestart = AddButton(*this, "Restart Map", kPlaceTopLeftOfClient, kDefaultDistance);
    OnClick(*m_pRestart, *this, &CYouHaveDiedWindow::OnRestartMap);
    const CQURNLayerHolder* session = Session();
    const char*             snapshot = session ? session->GetLayerSwapTable().GetMissionMarkerFile() : nullptr;
    // Restarting needs the file kept from the mission's start; a null or empty name leaves the
    // button disabled.
    m_pRestart->SetEnabled(snapshot && *snapshot);
    SetDefaultButton(m_pRestart);
}

void CYouHaveDiedWindow::OnRestartMap()
{
    // The request is made at once and only the closing waits, so it is already in place when the
    // window's destructor resumes the game.
    if (CQURNLayerHolder* session = Session()) session->RequestRevertToMissionStart();
    CloseLater();
}
