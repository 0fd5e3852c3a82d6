#include "rpg/session/ingame/ChatWindow.h"

#include "rpg/core/objects/Callback.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/KeyboardState.h"
#include "rpg/session/KivLayerHolder.h"
#include "rpg/windows/controls/TextEdit.h"

#include <cstring>

namespace {

constexpr std::uint32_t kEnterKey = 13;
constexpr std::int32_t  kPlaceTopLeftOfClient = 1;
constexpr std::int32_t  kScreenMargin = 10;

bool g_ChatWindowOpen = false;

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
}

CChatWindow::~CChatWindow() { g_ChatWindowOpen = false; }

bool CChatWindow::IsOpen() { return g_ChatWindowOpen; }

bool CChatWindow::Key(std::uint32_t code)
{
    if (code != kEnterKey) return CJWindow::Key(code);
    const char* line = m_pEdit->GetCaptionText();
    CKivLayerHolder* session = CKivLayerHolder::GetKivSession();
    if (session && line && std::strlen(line) != 0) session->SendChatToServer(line);
    if (CGameBase* game = GetGame())
        game->PostDeferredCall(new CMemberCallback<CChatWindow>(*this, &CChatWindow::CloseNow));
    return true;
}
