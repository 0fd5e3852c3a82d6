/*
 * Builds a message with two buttons and turns their clicks into a close, telling the owner first
 * when the click was on the confirm button.
 */
#include "rpg/windows/frames/ConfirmWindow.h"

#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"

CJConfirmWindow::CJConfirmWindow(CJWindow* parent, CJWindow* owner, const char* name, const char* message,
                                 const char* confirmCaption, const char* cancelCaption)
    : CJReplacingWindow(parent, name), m_owner(owner)
{
    AddChildAtBack(new CJStaticText(this, message), 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pConfirm = new CJButton(this, confirmCaption);
    AddChildAtBack(m_pConfirm, 12, nullptr, kDefaultDistance, kDefaultDistance, 0);
    // Shifts the button by two units less half its own width: from left 40, with a unit of 4 and a
    // width of 60, it goes to 40 + 8 - 30 = 18.
    m_pConfirm->SetX(m_pConfirm->GetRect().left + 2 * GetFontUnit() - m_pConfirm->GetWidth() / 2);
    m_pCancel = new CJButton(this, cancelCaption);
    AddChildAtBack(m_pCancel, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    BringChildToFront(m_pCancel);
    SetDefaultButton(m_pCancel);
    SetCancelButton(m_pCancel);
}

void CJConfirmWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    // Other codes end here; they are not passed to the base class.
    if (code != kNotifyClicked) return;
    if (sender == m_pConfirm) {
        if (CJWindow* owner = m_owner.Get()) owner->NotifyParent(this, kNotifyClicked);
        RequestClose();  // the button is still on the stack
    } else if (sender == m_pCancel) {
        RequestClose();
    }
}
