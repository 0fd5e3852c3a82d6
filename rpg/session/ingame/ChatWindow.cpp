/*
 * Builds the chat line, sends it on Enter and keeps the player's controls off meanwhile.
 * Constructor and destructor form a pair over the open flag and the controls, so both are restored
 * however the window goes. Enter only posts the close to the game, because the window is still
 * handling the key.
 */
#include "rpg/session/ingame/ChatWindow.h"

#include "rpg/core/objects/links/Callback.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/screens/options/ControlConfiguration.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/windows/controls/TextEdit.h"

#include <cstring>

namespace {

constexpr std::uint32_t kEnterKey = 13;
constexpr std::int32_t  kPlaceTopLeftOfClient = 1;
constexpr std::int32_t  kScreenMargin = 10;

// A flag and not a count, so at most one chat window may exist at a time.
bool g_ChatWindowOpen = false;

// The local player's controls, looked up anew each time: joining or hosting makes them again.
CControlConfiguration* LocalControls()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    // Null without a session or with controls of another class; callers must test it.
    return session ? dynamic_cast<CControlConfiguration*>(session->GetLocalPlayerControls()) : nullptr;
}

}  // namespace

CChatWindow::CChatWindow() : CJWindow(nullptr, "~ChatWindow")
{
    g_ChatWindowOpen = true;
    m_pEdit = new CJTextEdit(this, "");
    m_pEdit->SetMaximumLength(kMaxLineLength);
    m_pEdit->SetWidth(kEditWidth);
    AddChildAtBack(m_pEdit, kPlaceTopLeftOfClient, nullptr, kDefaultDistance, kDefaultDistance, 0);
    MoveTo(kScreenMargin, kScreenMargin);
    CKeyboardState::GetInstance().FlushTypedChars(true);
    // What is typed into the line fires no action.
    if (CControlConfiguration* controls = LocalControls()) controls->Disable();
}

CChatWindow::~CChatWindow()
{
    g_ChatWindowOpen = false;
    if (CControlConfiguration* controls = LocalControls()) controls->Enable();
}

bool CChatWindow::IsOpen() { return g_ChatWindowOpen; }

bool CChatWindow::Key(std::uint32_t code)
{
    if (code != kEnterKey) return CJWindow::Key(code);
    const char* line = m_pEdit->GetCaptionText();
    CKivLayerHolder* session = CKivLayerHolder::GetKivSession();
    if (session && line && std::strlen(line) != 0) session->SendChatToServer(line);
    if (CGameBase* game = GetGame())
        game->PostDeferredCall(new CMemberCallback<CChatWindow>(*this, &CChatWindow::CloseNow));
    // Enter is used up even when the line is empty: nothing is sent, and the window still closes.
    return true;
}
