/*
 * Asks for a game's password and hands it to the join code through the static join password of
 * CClientOptionsToServerBlockReader, not through the continuation. The continuation therefore has
 * to run after the password is stored. Cancel is handled in NotifyParent, Join Game through its
 * click handler.
 */
#include "rpg/session/menus/ServerPasswordWindow.h"

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/session/net/readers/JoinReaders.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"

namespace {

const CLocalizedCaption s_Title("Password");
const CLocalizedCaption s_Enter("Enter Password:");
const CLocalizedCaption s_Cancel("Cancel");
const CLocalizedCaption s_Join("Join Game");
constexpr std::int32_t  kButtonGap = 16;

}  // namespace

CServerPasswordWindow::CServerPasswordWindow(CJWindow* parent, CCallback* continuation)
    : CJReplacingWindow(parent, s_Title), m_pContinuation(continuation)
{
    SetModal(true);
    auto* label = new CJStaticText(this, s_Enter);
    AddChildAtBack(label, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pPassword = new CJTextEdit(this, "");
    // The edit takes the label's width, so the label must exist first.
    m_pPassword->SetWidth(label->GetWidth());
    AddChildAtBack(m_pPassword, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pCancel = new CJButton(this, s_Cancel);
    AddChildAtBack(m_pCancel, 12, nullptr, kDefaultDistance, kButtonGap, 0);
    m_pJoin = new CJButton(this, s_Join);
    m_pJoin->SetClickHandler(new CJMemberClickHandler<CServerPasswordWindow>(*this, &CServerPasswordWindow::AcceptPassword));
    AddChildAtBack(m_pJoin, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    SetDefaultButton(m_pJoin);
    SetCancelButton(m_pCancel);
}

CServerPasswordWindow::~CServerPasswordWindow() = default;

void CServerPasswordWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (sender == m_pCancel && code == 0) {
        RequestClose();
        return;
    }
    CJReplacingWindow::NotifyParent(sender, code);
}

void CServerPasswordWindow::AcceptPassword()
{
    const char* password = m_pPassword->GetCaptionText();
    // Stored before the empty check, so an empty entry also replaces the password of an earlier
    // join.
    CClientOptionsToServerBlockReader::SetJoinPassword(password);
    if (!password || !*password) return;
    RequestClose();
    // Moving the callback into a local leaves the member null, so a second call cannot run it
    // again, and keeps it alive until Invoke returns even if the window goes away meanwhile.
    if (std::unique_ptr<CCallback> continuation = std::move(m_pContinuation)) continuation->Invoke();
}
