/*
 * Turns mouse, hot-key and repeat input into clicks and keeps the state the painter reads.
 * MouseDown records the press, MouseMove tracks whether the pointer is still on the button or
 * starts a drag, and MouseUp ends the press; MouseUp, MouseRepeat and OnHotKey meet in Click,
 * which the two-state buttons override to switch the checked state before Activate runs the
 * handler. Grouped buttons form a ring of links, which Construct and the destructor maintain and
 * SetChecked walks to clear the other members.
 */
#include "rpg/windows/controls/Button.h"

#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/themes/SkinTheme.h"

namespace {

constexpr std::int32_t kLeft = 0, kRight = 1;
constexpr std::int32_t kDragDistanceSquared = 17;

} // namespace

void PlayInterfaceSound(const char* name)
{
    CPlaySoundMessage sound{CStr(name)};
    GetGlobalKeyHandlers().Dispatch(sound);
}

CJButton::CJButton(CJWindow* parent, const char* name, CJButton* partner) : CJWindow(parent, name) { Construct(partner); }

CJButton::CJButton(CJWindow* parent, const CStr& name, CJButton* partner) : CJWindow(parent, name) { Construct(partner); }

void CJButton::Construct(CJButton* partner)
{
    SetHoverWithChildren(true);
    SetHotKeyActs(true);
    SetOutlined(true);
    m_pPainter.reset(GetTheme()->CreateButtonPainter(*this));
    FitToCaption();
    if (!partner) {
        SetTabStop(true);
        return;
    }
    // The tab stop of a group follows the checked member: joining takes it from the partner, and
    // SetChecked gives it to the member that becomes checked.
    partner->SetTabStop(false);
    CJButton* next = partner->GetNextInGroup();
    // Inserts this button right after the partner. A lone partner becomes a ring of two; in the
    // ring A, B, adding C with partner A gives A, C, B and back to A.
    m_nextInGroup.Set(next ? next : partner);
    partner->m_nextInGroup.Set(this);
}

CJButton::~CJButton()
{
    // Leave the group ring; every member leaves it as it ends, so the rest of the ring resolves.
    if (CJButton* next = GetNextInGroup()) {
        CJButton* before = next;
        while (before->GetNextInGroup() != this) before = before->GetNextInGroup();
        // With two members the one found is also the next one, so its link is cleared and it
        // counts as ungrouped, not linked to itself.
        before->m_nextInGroup.Set(next == before ? nullptr : next);
    }
}

void CJButton::Draw(COffsetClippedProxyFrame& frame)
{
    DrawFace(frame);
    CJWindow::Draw(frame);
}

void CJButton::DrawFace(COffsetClippedProxyFrame& frame)
{
    if (m_pPainter) m_pPainter->Draw(frame);
    m_bFlash = false;
}

bool CJButton::HandlePainterMessage(CMessage& message) { return m_pPainter && m_pPainter->HandleMessage(message); }

void CJButton::FitToCaption()
{
    if (m_pPainter) m_pPainter->FitToCaption();
}

bool CJButton::IsOnButton(POINT point) const
{
    const RECT& screen = GetScreenRect();
    const std::int32_t x = point.x - screen.left, y = point.y - screen.top;
    // The far edges are outside: on a button 20 wide, x runs from 0 to 19. With both a pressed and
    // a background picture, the pixel test below narrows this to the set pixels of the pressed
    // picture.
    if (x < 0 || x >= GetWidth() || y < 0 || y >= GetHeight()) return false;
    if (m_pPressedPicture && m_pBackgroundPicture && m_bPixelHitTest)
        return HitTestPicture(POINT{x, y}, m_pPressedPicture);
    return true;
}

bool CJButton::HitTestPicture(POINT point, CFrame* picture) const
{
    return picture && picture->IsPixelSet(point.x + GetScrollX(), point.y + GetScrollY());
}

bool CJButton::MouseDown(std::int32_t button, POINT point)
{
    if (button == kLeft && m_bPressed) return true;
    if (RouteMouseDownToChildren(button, point)) return true;
    if (button == kRight) {
        if (!m_pRightClickHandler) return false;
        m_pRightClickHandler->Invoke();
        return true;
    }
    if (button != kLeft || !IsOnButton(point)) return false;
    const RECT& screen = GetScreenRect();
    // Kept in content coordinates, scroll included, so MouseMove can measure the drag distance the
    // same way.
    m_pressPoint     = POINT{point.x - screen.left + GetScrollX(), point.y - screen.top + GetScrollY()};
    m_bPressed       = true;
    m_bPointerInside = true;
    if (m_bAutoRepeat) StartAutoRepeat(0, 0);
    return true;
}

bool CJButton::MouseUp(std::int32_t button, POINT point)
{
    const bool taken = CJWindow::MouseUp(button, point);
    if (button != kLeft || !m_bPressed) return taken;
    m_bPressed = false;
    // An auto-repeating hold has clicked through MouseRepeat already, so its release adds no
    // click.
    if (m_bPointerInside && !IsAutoRepeating()) Click();
    return true;
}

bool CJButton::MouseRepeat(std::int32_t, POINT)
{
    Click();
    return true;
}

bool CJButton::MouseDoubleClick(std::int32_t button, POINT point, bool* passOn)
{
    if (CJWindow::MouseDoubleClick(button, point, passOn)) return true;
    if (button != kLeft || !m_pDoubleClickHandler) return false;
    m_pDoubleClickHandler->Invoke();
    return true;
}

bool CJButton::MouseMove(POINT point, POINT movement, CSequence** cursor)
{
    if (CJWindow::MouseMove(point, movement, cursor)) return true;
    const bool wasInside = m_bPointerInside;
    m_bPointerInside = IsOnButton(point);
    if (m_bPointerInside && !wasInside && IsEnabledWithParent()) OnPointerEnter();
    if (!m_bDragEnabled || GetCapturedButtons() || !m_bPressed) return false;
    const RECT& screen = GetScreenRect();
    const std::int32_t dx = point.x - screen.left + GetScrollX() - m_pressPoint.x;
    const std::int32_t dy = point.y - screen.top + GetScrollY() - m_pressPoint.y;
    // A move of 4 across and 0 down gives 16 and is not yet a drag; 4 and 1 give 17 and are.
    if (dx * dx + dy * dy < kDragDistanceSquared) return false;
    SetPressPosition(point);
    if (OnMouseDrag(point, POINT{0, 0}, 1u << kLeft, cursor)) {
        // A drag that was taken ends the press, so the later release does not click. If it is
        // refused the press stays, and a further move asks again.
        m_bPressed = false;
        AddCapturedButtons(1u << kLeft);
    }
    return true;
}

bool CJButton::OnHotKey()
{
    if (!IsEnabled()) return false;
    Click();
    return true;
}

void CJButton::RefreshState()
{
    // Without a condition the handler has no say, and a state set through SetEnabled stays.
    if (m_pClickHandler && m_pClickHandler->HasCondition()) SetEnabled(m_pClickHandler->IsEnabled());
    CJWindow::RefreshState();
}

bool CJButton::OnHover(POINT point)
{
    if (!IsOnButton(point)) return GetParent() ? GetParent()->OnHover(point) : false;
    if (m_hoverText.IsEmpty()) return CJWindow::OnHover(point);
    ShowHoverTextEx(m_bHoverFloating, m_nHoverUnderlineStart, m_hoverText.GetCString(), -1, -1, m_nHoverUnderlineLength);
    return true;
}

void CJButton::SetChecked(std::int32_t value)
{
    m_nChecked = value;
    if (!IsGrouped()) return;
    // Clearing returns before the walk, so the SetChecked(0) calls below do not circle the ring
    // again in their turn.
    if (value == 0) {
        SetTabStop(false);
        return;
    }
    SetTabStop(true);
    for (CJButton* member = GetNextInGroup(); member != this; member = member->GetNextInGroup())
        if (member->m_nChecked != 0) member->SetChecked(0);
}

std::int32_t CJButton::WasClicked()
{
    const bool clicked = m_bClicked;
    m_bClicked = false;
    return clicked ? 1 : 0;
}

void CJButton::Click()
{
    PlayClickSound();
    Activate();
}

void CJButton::Activate()
{
    // Set before the handler runs, so WasClicked already answers 1 inside it.
    m_bClicked = true;
    if (IsVisible()) m_bFlash = true;
    if (m_pClickHandler)
        m_pClickHandler->Invoke();
    else
        Notify(kNotifyClicked);
}

void CJButton::PlayClickSound() { PlayInterfaceSound("UI/Button Action.wav"); }

void CJButton::SetClickHandler(CJClickHandler* handler) { m_pClickHandler.reset(handler); }
void CJButton::SetDoubleClickHandler(CJClickHandler* handler) { m_pDoubleClickHandler.reset(handler); }
void CJButton::SetRightClickHandler(CJClickHandler* handler) { m_pRightClickHandler.reset(handler); }

void CJButton::SetHoverText(const char* text, bool floating)
{
    m_hoverText            = text ? text : "";
    m_bHoverFloating       = floating;
    m_nHoverUnderlineStart = -1;
}

void CJButton::SetPicture(CFrame* picture, bool centre, bool pressed)
{
    m_bCentrePicture = centre;
    (pressed ? m_pPressedPicture : m_pPicture) = picture;
    if (picture) {
        // The spacing goes to 0 before the margin is read, so a pressed picture gives the button
        // its own size; a normal 32 by 20 picture with spacing 3 gives 38 by 26.
        if (pressed) {
            SetOutlined(false);
            SetSmallSpacing(0);
        }
        const std::int32_t margin = GetSmallSpacing();
        SetSize(static_cast<std::int32_t>(picture->GetWidth()) + 2 * margin,
                static_cast<std::int32_t>(picture->GetHeight()) + 2 * margin);
        if (GetParent()) GetParent()->GrowToFit(this, kDefaultDistance);
    }
    // With no hover text set, the caption serves as one, its hot-key letter underlined; position
    // 255 means no hot key.
    if (m_hoverText.IsEmpty() && GetCaption().IsNotEmpty()) {
        m_hoverText      = GetCaption();
        m_bHoverFloating = true;
        const bool hasHotKey   = GetHotKeyPosition() != 255;
        m_nHoverUnderlineStart  = hasHotKey ? GetHotKeyPosition() : -1;
        m_nHoverUnderlineLength = hasHotKey ? 1 : 0;
    }
}

// ---- radio and check buttons -------------------------------------------------------------------

bool CJRadioButton::OnHotKey()
{
    if (!IsEnabled()) return false;
    if (GetChecked() == 0) Click();
    return true;
}

void CJRadioButton::Click()
{
    // A click cannot clear a checked member of a group; an ungrouped button toggles.
    if (GetChecked() != 0 && IsGrouped()) return;
    PlayClickSound();
    SetChecked(GetChecked() == 0 ? 1 : 0);
    Activate();
}

void CJRadioButton::PlayClickSound() { PlayInterfaceSound("UI/Button Switch.wav"); }

void CJCheckButton::Click()
{
    PlayClickSound();
    // Changed before Activate, so the handler reads the new state.
    SetChecked(GetChecked() == 0 ? 1 : 0);
    Activate();
}

void CJCheckButton::PlayClickSound() { PlayInterfaceSound("UI/Button Switch.wav"); }
