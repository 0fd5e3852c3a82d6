/*
 * Gives a top-level window its border behaviour: a painter from the theme draws the frame, and
 * left drags become moves or resizes. GetResizeEdges maps a point to border bits, which serve both
 * the hover cursor and the start of a drag; OnMouseDrag keeps them in m_nResizeEdges while the
 * button stays captured. The drag applies its changes through SetRect, which enforces the minimum
 * size and places the attached controls again, and then reads the rectangle back to see what was
 * granted.
 */
#include "rpg/windows/frames/FramedWindow.h"

#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/themes/SkinTheme.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kLeftButton = 1;

// Cursor kinds of an edge mask, hovering (dragging is one more).
std::uint32_t ResizeCursorKind(std::uint32_t edges)
{
    const bool left = edges & CJFramedWindow::kEdgeLeft, top = edges & CJFramedWindow::kEdgeTop;
    const bool right = edges & CJFramedWindow::kEdgeRight, bottom = edges & CJFramedWindow::kEdgeBottom;
    // Opposite corners share a cursor: top and left (2 | 1 = 3) and bottom and right (8 | 4 = 12)
    // both give 11.
    if ((top && left) || (bottom && right)) return 11;
    if ((top && right) || (bottom && left)) return 13;
    if (left || right) return 7;
    // Both callers pass a mask that is not empty, so what remains here is top or bottom.
    return 9;
}

} // namespace

CJFramedWindow::CJFramedWindow(CJWindow* parent, const char* name) : CJWindow(parent, name) { Construct(); }

CJFramedWindow::CJFramedWindow(CJWindow* parent, const CStr& name) : CJWindow(parent, name) { Construct(); }

void CJFramedWindow::Construct()
{
    m_pPainter.reset(GetTheme()->CreateFramePainter(*this));
    if (!GetCaption().IsEmpty() && GetFont()) {
        const std::int32_t width  = std::max(GetWidth(), GetFont()->GetMultiLineTextWidth(GetCaption()) + 3);
        const std::int32_t height = std::max(GetHeight(), GetFont()->GetBaseHeight());
        CJWindow::SetSize(width, height);
    }
    SetSpacingStep(2);
    // Taken after the caption has widened the window: a caption 97 pixels wide makes both the
    // width and the minimum at least 100. Without a caption the minimum is still at least 10.
    m_nMinimumWidth  = std::max(GetWidth(), 10);
    m_nMinimumHeight = std::max(GetHeight(), 10);
}

CJFramedWindow::~CJFramedWindow()
{
    m_pPainter.reset();
    CJWindow* root = GetRoot();
    // The root can be another kind of window, so the cast depends on the IsScreenWindow test.
    if (root && root->IsScreenWindow()) static_cast<CScreenWindow*>(root)->HideHoverText();
}

std::int32_t CJFramedWindow::GetTitleHeight() const
{
    if (GetCaption().IsEmpty() || !GetFont()) return 0;
    // With a base height of 16 and a unit of 4, the title takes 16 + 2 + 16 = 34 pixels.
    return GetFont()->GetBaseHeight() + 2 + 4 * GetFontUnit();
}

void CJFramedWindow::DrawFrame(CFrameInterface& frame)
{
    if (m_pPainter) m_pPainter->DrawFrame(frame);
}

CFont* CJFramedWindow::GetHeadingFont() const { return m_pPainter ? m_pPainter->GetHeadingFont() : GetFont(); }

void CJFramedWindow::Draw(COffsetClippedProxyFrame& frame)
{
    DrawFrame(frame);
    CJWindow::Draw(frame);
}

bool CJFramedWindow::MouseDoubleClick(std::int32_t button, POINT point, bool* passOn)
{
    if (CJWindow::MouseDoubleClick(button, point, passOn)) return true;
    if (!HoldsPoint(point)) return false;
    // A double click that the base class leaves alone is offered to the children as a press, and
    // passOn reports whether one took it. Inside the window it counts as handled either way.
    if (RouteMouseDownToChildren(button, point) && passOn) *passOn = true;
    return true;
}

bool CJFramedWindow::MouseDown(std::int32_t button, POINT point)
{
    return CJWindow::MouseDown(button, point) || HoldsPoint(point);
}

bool CJFramedWindow::MouseUp(std::int32_t button, POINT point) { return CJWindow::MouseUp(button, point); }

std::uint32_t CJFramedWindow::GetResizeEdges(POINT p) const
{
    // The plain border is 2 units deep and a corner reaches 6 units along it. With a unit of 4 in
    // a 200 by 100 window, point (20, 5) first gets top and then, as 20 <= 24, also left: the mask
    // is 3. Point (20, 50) gets 0, because the wider reach counts only once a neighbouring edge is
    // set.
    const std::int32_t u = GetFontUnit(), w = GetWidth(), h = GetHeight();
    std::uint32_t edges = 0;
    if (p.x <= 2 * u) edges |= kEdgeLeft;
    if (p.y <= 2 * u) edges |= kEdgeTop;
    if (p.x >= w - 2 * u) edges |= kEdgeRight;
    if (p.y >= h - 2 * u) edges |= kEdgeBottom;
    if (p.x <= 6 * u && (edges & (kEdgeTop | kEdgeBottom))) edges |= kEdgeLeft;
    if (p.y <= 6 * u && (edges & (kEdgeLeft | kEdgeRight))) edges |= kEdgeTop;
    if (p.x >= w - 6 * u && (edges & (kEdgeTop | kEdgeBottom))) edges |= kEdgeRight;
    if (p.y >= h - 6 * u && (edges & (kEdgeLeft | kEdgeRight))) edges |= kEdgeBottom;
    return edges;
}

bool CJFramedWindow::OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor)
{
    if (!(buttons & kLeftButton)) return CJWindow::OnMouseDrag(point, movement, buttons, cursor);
    // The edges are picked only while the left button is not yet captured. After that they stay
    // fixed, so a pointer that strays from the border keeps dragging the same edges.
    if (!(GetCapturedButtons() & kLeftButton)) {
        if (!HoldsPoint(point)) return false;
        if (m_pResizeGrip)
            m_nResizeEdges = GetResizeEdges(POINT{point.x - GetScreenRect().left + GetScrollX(),
                                                  point.y - GetScreenRect().top + GetScrollY()});
    }
    if (m_pResizeGrip && m_nResizeEdges) {
        if (cursor) *cursor = GetCursorSequence(ResizeCursorKind(m_nResizeEdges) + 1);
        const RECT old = GetRect();
        RECT wanted = old;
        if (m_nResizeEdges & kEdgeLeft) wanted.left += movement.x;
        if (m_nResizeEdges & kEdgeTop) wanted.top += movement.y;
        if (m_nResizeEdges & kEdgeRight) wanted.right += movement.x;
        if (m_nResizeEdges & kEdgeBottom) wanted.bottom += movement.y;
        SetRect(wanted);
        RECT result = GetRect();
        // SetRect enforces the minimum by pushing right and bottom outwards, which would move the
        // far side when left or top is dragged. Example: minimum width 100, window from 0 to 120,
        // left dragged by 50. Wanted is 50 to 120, SetRect makes it 50 to 150, and the correction
        // gives 120 - 100 = 20 to 120.
        const bool clampedX = (m_nResizeEdges & kEdgeLeft) && result.right != wanted.right;
        const bool clampedY = (m_nResizeEdges & kEdgeTop) && result.bottom != wanted.bottom;
        if (clampedX || clampedY) {
            if (clampedX) result = {old.right - GetWidth(), result.top, old.right, result.bottom};
            if (clampedY) result = {result.left, old.bottom - GetHeight(), result.right, old.bottom};
            SetRect(result);
            // The drag works with relative movement, so the pointer is put back on the edge that
            // stopped; otherwise the two would stay apart when the drag turns back.
            POINT pointer = CMousePointer::GetInstance().GetPosition();
            if (clampedX) pointer.x = GetScreenRect().left;
            if (clampedY) pointer.y = GetScreenRect().top;
            if (CScreenWindow* screen = GetScreenWindow())
                screen->PlacePointer(pointer.x, pointer.y);
            else
                CMousePointer::GetInstance().SetPosition(pointer.x, pointer.y);
        }
        return true;
    }
    if (m_bMovable) {
        MoveTo(GetRect().left + movement.x, GetRect().top + movement.y);
        return true;
    }
    return CJWindow::OnMouseDrag(point, movement, buttons, cursor);
}

void CJFramedWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    // The test for a null sender matters: a window without a close button holds null there, which
    // a null sender would match.
    if (code == kNotifyClicked && sender && sender == m_pCloseButton) {
        RequestClose();  // the button is still on the stack
        return;
    }
    if (code == kNotifyClicked && sender && sender == m_pTransparencyToggle) {
        SetTransparentRecursive(!IsTransparent());
        return;
    }
    CJWindow::NotifyParent(sender, code);
}

// Edit commands go to the first child alone. The others are not tried, and a window without
// children answers false.
bool CJFramedWindow::Cut(bool doIt) { return GetFirstChild() && GetFirstChild()->Cut(doIt); }
bool CJFramedWindow::Copy(bool doIt) { return GetFirstChild() && GetFirstChild()->Copy(doIt); }
bool CJFramedWindow::Paste(bool doIt) { return GetFirstChild() && GetFirstChild()->Paste(doIt); }
bool CJFramedWindow::Delete(bool doIt) { return GetFirstChild() && GetFirstChild()->Delete(doIt); }

void CJFramedWindow::SetRect(const RECT& rect)
{
    RECT r = rect;
    // The minimum binds only windows with a resize grip. Left and top stay as asked; right and
    // bottom give way.
    if (m_pResizeGrip) {
        r.right  = std::max(r.right, r.left + m_nMinimumWidth);
        r.bottom = std::max(r.bottom, r.top + m_nMinimumHeight);
    }
    CJWindow::SetRect(r);
    if (m_pCloseButton) m_pCloseButton->Place(3, nullptr, 2, 2, kPlaceNoGrow);
    if (m_pTransparencyToggle) {
        // The close button has to be placed before this, because its new left edge is read below:
        // with that edge at 180 and a toggle 16 wide, the toggle goes to 180 - 5 - 16 = 159.
        m_pTransparencyToggle->Place(3, nullptr, 2, 2, kPlaceNoGrow);
        if (m_pCloseButton)
            m_pTransparencyToggle->SetX(m_pCloseButton->GetRect().left - 5 - m_pTransparencyToggle->GetWidth());
        m_pTransparencyToggle->SetChecked(IsTransparent() ? 1 : 0);
    }
    if (m_pResizeGrip) m_pResizeGrip->Place(4, nullptr, 1, 0, kPlaceNoGrow);
}

CSequence* CJFramedWindow::GetCursorAt(POINT relative) const
{
    if (m_pResizeGrip)
        if (const std::uint32_t edges = GetResizeEdges(relative)) return GetCursorSequence(ResizeCursorKind(edges));
    return CJWindow::GetCursorAt(relative);
}

bool CJFramedWindow::OnHover(POINT)
{
    CJWindow* root = GetRoot();
    if (root && root->IsScreenWindow()) static_cast<CScreenWindow*>(root)->HideHoverText();
    return true;
}
