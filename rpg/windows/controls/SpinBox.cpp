/*
 * Joins a numeric edit field and two repeating buttons into one control for a number. Step reads
 * the edit's text, adds to it, limits the sum and writes it back. The wheel and the arrow keys act
 * through the buttons, whose click notices NotifyParent turns into steps, while a right-button
 * drag calls Step directly. Steps and typing both end in Changed.
 */
#include "rpg/windows/controls/SpinBox.h"

#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/TextEdit.h"

namespace {

constexpr std::uint32_t kUp = 6, kDown = 10;
constexpr std::uint32_t kRightButton = 2;

// The caption of a one-character triangle button (captions are 8-bit text with escapes).
CStr Triangle(char16_t code) { return CStr(code, 1).ToEscapedNarrow(); }

} // namespace

CJSpinBox::CJSpinBox(CJWindow* parent, const char* name, const char* sample) : CJWindow(parent, name)
{
    SetTabStop(true);
    SetOutlined(true);
    SetMargin(0);
    m_pEdit = new CJTextEdit(this, "");
    m_pEdit->SetTabStop(false);
    m_pEdit->SetOutlined(false);
    m_pEdit->SetNumericOnly(true);
    if (GetFont()) m_pEdit->SetWidth(GetFont()->GetTextWidth(sample, -1) + 4);
    AddChildAtBack(m_pEdit, 0, nullptr, 0, 0, 0);
    const std::int32_t h = GetHeight();
    // Each button is slightly more than half as tall as the box: a height of 20 gives 15 by 11.
    for (CJButton** button : {&m_pUp, &m_pDown}) {
        *button = new CJButton(this, Triangle(button == &m_pUp ? u'\u25B2' : u'\u25BC'));
        (*button)->SetSize(3 * h / 4, (h + 2) / 2);
        (*button)->SetTabStop(false);
        (*button)->SetOutlined(false);
        (*button)->SetAutoRepeat(true);
    }
    AddChildAtBack(m_pUp, 14, m_pEdit, 0, 0, kPlacePixels);
    AddChildAtBack(m_pDown, 8, m_pUp, 0, 0, kPlacePixels);
    BringChildToFront(m_pEdit);
}

CJSpinBox::~CJSpinBox() = default;

// Takes ownership; the handler held before is destroyed.
void CJSpinBox::SetChangeHandler(CJClickHandler* handler) { m_pChangeHandler.reset(handler); }

void CJSpinBox::SetHoverText(const char* text, bool floating)
{
    m_hoverText = CStr(text ? text : "");
    m_bHoverFloating = floating;
}

void CJSpinBox::Changed()
{
    // The handler runs before the parent hears of the change.
    if (m_pChangeHandler) m_pChangeHandler->Invoke();
    Notify(kNotifyChanged);
}

void CJSpinBox::Step(float delta)
{
    float value = static_cast<float>(m_pEdit->GetCaptionAsFloat()) + delta;
    // Both limits at 0 mean no limits. With 0 to 10, a step of 1 from 9.5 gives 10.5, which plays
    // the sound and becomes 10; Changed still runs. Typed text is not limited here.
    if (m_minimum != 0.0f || m_maximum != 0.0f) {
        if (value < m_minimum) {
            PlayInterfaceSound("Player Error.wav");
            value = m_minimum;
        } else if (value > m_maximum) {
            PlayInterfaceSound("Player Error.wav");
            value = m_maximum;
        }
    }
    m_pEdit->SetCaptionFloat(value);
    Changed();
}

void CJSpinBox::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (sender == m_pUp && code == kNotifyClicked) {
        Step(m_step);
    } else if (sender == m_pDown && code == kNotifyClicked) {
        Step(-m_step);
    } else if (sender == m_pEdit && code == kNotifyChanged) {
        Changed();
    } else {
        CJWindow::NotifyParent(sender, code);
    }
}

bool CJSpinBox::MouseWheel(std::int32_t steps, POINT)
{
    (steps > 0 ? m_pUp : m_pDown)->OnHotKey();
    return true;
}

bool CJSpinBox::Key(std::uint32_t code)
{
    if (code == kUp || code == kDown) {
        (code == kUp ? m_pUp : m_pDown)->OnHotKey();
        return true;
    }
    return CJWindow::Key(code);
}

bool CJSpinBox::OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor)
{
    if (CJWindow::OnMouseDrag(point, movement, buttons, cursor)) return true;
    if (!(buttons & kRightButton)) return false;
    if (cursor) *cursor = GetCursorSequence(10);
    // Screen y grows downwards, so moving up raises the value: 3 pixels up at a step of 0.5 add
    // 1.5.
    if (movement.y != 0) Step(-static_cast<float>(movement.y) * m_step);
    return true;
}

// Whichever child is asked for, the edit is the one brought to the front; naming the base class
// keeps the function from calling itself.
void CJSpinBox::BringChildToFront(CJWindow*) { CJWindow::BringChildToFront(m_pEdit); }

bool CJSpinBox::OnHover(POINT point)
{
    if (m_hoverText.IsEmpty()) return CJWindow::OnHover(point);
    ShowHoverTextEx(m_bHoverFloating, -1, m_hoverText.GetCString(), -1, -1, 0);  // at the pointer, below its cursor
    return true;
}
