/*
 * Builds a modal box from a text and a row of buttons, and ends its answers in RequestClose. The
 * first button gets its handler directly, while the handlers of further buttons are kept in
 * m_buttonHandlers and reached by index through RunButtonHandler. Each added button lays out the
 * whole row again.
 */
#include "rpg/windows/frames/MessageBox.h"

#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"

#include <algorithm>

namespace {

constexpr std::int32_t  kWrapWidth = 500;
constexpr std::uint32_t kEnter = 13, kEscape = 27;

} // namespace

const char* GetOkCaption() { return "OK"; }

CJMessageBox::CJMessageBox(CJWindow* parent, const CStr& name, const char* text, CJWindow* owner,
                           const char* caption, CJClickHandler* handler)
    : CJFramedWindow(parent, name)
{
    SetModal(true);
    // Null text becomes an empty string. Only text wider than the limit is wrapped: 500 pixels
    // stays as it is, 501 does not.
    CStr body(text ? text : "");
    if (GetFont() && GetFont()->GetMultiLineTextWidth(body) > kWrapWidth) body = GetFont()->WrapText(body, kWrapWidth);
    auto* label = new CJStaticText(this, body);
    AddChildAtBack(label, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pButton = new CJButton(this, caption ? caption : GetOkCaption());
    if (handler) m_pButton->SetClickHandler(handler);
    AddChildAtBack(m_pButton, 12, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pButton->SetHotKey(kEnter);
    m_buttons.push_back(m_pButton);
    // Without an owner the box is not placed here, and the caller has to add it to a window, as
    // ShowMessageBox does.
    if (owner) {
        owner->AddChildAtBack(this, 6, nullptr, kDefaultDistance, kDefaultDistance, 0);
        owner->BringChildToFront(this);
    }
}

bool CJMessageBox::Key(std::uint32_t code)
{
    if (CJWindow::Key(code) || HotKey(code)) return true;
    if (code != kEnter && code != kEscape) return false;
    NotifyParent(m_pButton, kNotifyClicked);  // closes without the button's handler
    return true;
}

void CJMessageBox::NotifyParent(CJWindow* sender, std::int32_t code)
{
    // A click from any sender closes the box, not just one from the first button.
    if (code == kNotifyClicked && sender) {
        RequestClose();  // the sender is still on the stack
        return;
    }
    CJWindow::NotifyParent(sender, code);
}

CJButton* CJMessageBox::AddButton(const char* caption, CJClickHandler* handler)
{
    auto* button = new CJButton(this, caption);
    if (handler) {
        // The index counts handlers, not buttons: after one further button without a handler, the
        // next one with a handler gets index 0, though it is third in m_buttons.
        m_buttonHandlers.emplace_back(handler);
        button->SetClickHandler(
            new CJMemberClickHandlerWithArg<CJMessageBox, std::size_t>(*this, m_buttonHandlers.size() - 1, &CJMessageBox::RunButtonHandler));
    }
    AddChildAtBack(button, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_buttons.push_back(button);
    ArrangeButtons();
    return button;
}

void CJMessageBox::RunButtonHandler(std::size_t index)
{
    m_buttonHandlers[index]->Invoke();
    RequestClose();
}

void CJMessageBox::ArrangeButtons()
{
    // The focus reorders the children, so the row is laid out from the buttons themselves: one
    // centred row of the widest one's width, at the first button's height above the margin.
    std::int32_t widest = 0;
    for (CJButton* b : m_buttons) widest = std::max(widest, b->GetWidth());
    const auto count = static_cast<std::int32_t>(m_buttons.size());
    // Three buttons with a widest of 80 and a spacing of 10 take 240 + 20 = 260. In a box 400 wide
    // they start at 70, 160 and 250, which leaves 70 on the right.
    const std::int32_t total = widest * count + GetSpacing() * (count - 1);
    const std::int32_t top = GetHeight() - GetMargin() - m_pButton->GetHeight();
    std::int32_t x = (GetWidth() - total) / 2;
    for (CJButton* b : m_buttons) {
        b->SetRectXYWH(x, top, widest, b->GetHeight());
        x += widest + GetSpacing();
    }
}

void CJWindow::ShowMessageBox(CJWindow* parent, const CStr& name, const char* text)
{
    auto* box = new CJMessageBox(parent, name, text, nullptr, nullptr, nullptr);
    box->SetModal(true);
    (parent->GetParent() ? parent->GetParent() : parent)
        ->AddChildAtTop(box, 6, nullptr, kDefaultDistance, kDefaultDistance, 0);
}

void CJWindow::ShowMessageBox(const char* name, const char* text) { ShowMessageBox(this, CStr(name), text); }
