// How a window shows content larger than itself: the scroll record, the scroll setters with
// their clamping, the scroll bars that a scrollable window keeps as the content requires, and
// the client area that the bars leave.
#include "rpg/windows/base/Window.h"

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/windows/controls/ScrollBar.h"
#include "rpg/windows/themes/ClassicTheme.h"

#include <algorithm>

namespace {

constexpr std::int32_t kBar = CJScrollBar::kThickness;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Gives the bar the range 0 .. maximum and the position, without telling anybody.
void FeedBar(CJScrollBar& bar, std::int32_t maximum, std::int32_t position)
{
    // Both ends are compared as whole numbers, and a bar that already has the range and the
    // position is not touched, so this can run at each layout.
    if (static_cast<std::int32_t>(bar.GetMaximum()) != maximum || static_cast<std::int32_t>(bar.GetMinimum()) != 0)
        bar.SetRange(0.0f, static_cast<float>(maximum));
    if (static_cast<std::int32_t>(bar.GetPosition()) != position) bar.SetPosition(static_cast<float>(position), true);
}

} // namespace

SScrollRecord& CJWindow::ScrollRecord()
{
    // The record is made at first need; a window that does not scroll carries only a null pointer.
    if (!m_pScroll) m_pScroll = new SScrollRecord;
    return *m_pScroll;
}

void CJWindow::ReleaseEmptyScrollRecord()
{
    // This ends any reference taken from ScrollRecord(), so callers use the record for the last
    // time before they call it.
    if (m_pScroll && m_pScroll->IsEmpty()) {
        delete m_pScroll;
        m_pScroll = nullptr;
    }
}

void CJWindow::SetVirtualSize(std::int32_t width, std::int32_t height)
{
    SScrollRecord& record = ScrollRecord();
    // Settled while the record is still there: ReleaseEmptyScrollRecord may delete it before the
    // test below.
    const bool changed = record.virtualWidth != width || record.virtualHeight != height;
    record.virtualWidth = width, record.virtualHeight = height;
    ReleaseEmptyScrollRecord();
    if (changed) SetRect(m_rect);
}

void CJWindow::SetScrollable(bool on)
{
    if (on) {
        ScrollRecord().scrollable = true;
        return;
    }
    if (!m_pScroll) return;
    m_pScroll->scrollable = false;
    // Both pointers are cleared as the bars go, so that neither the client size nor the test for
    // an empty record sees a bar that has ended.
    for (CJScrollBar** bar : {&m_pScroll->horizontal, &m_pScroll->vertical}) {
        if (*bar) (*bar)->Destroy();
        *bar = nullptr;
    }
    ReleaseEmptyScrollRecord();
}

void CJWindow::SetScrollPosition(std::int32_t x, std::int32_t y)
{
    SScrollRecord& record = ScrollRecord();
    // The upper limit comes first and zero last. With a virtual width of 500 and a client width of
    // 200, x = 400 becomes 300. With a virtual width of 150 the limit is -50, which the last step
    // raises to 0. A virtual size of zero sets no upper limit on that axis.
    record.x = x, record.y = y;
    // Compared without a sum, so that any position (a scroll bar's, saturated) is held in.
    if (record.virtualWidth && record.x > record.virtualWidth - ClientWidth())
        record.x = record.virtualWidth - ClientWidth();
    if (record.virtualHeight && record.y > record.virtualHeight - ClientHeight())
        record.y = record.virtualHeight - ClientHeight();
    record.x = std::max(record.x, 0), record.y = std::max(record.y, 0);
    ReleaseEmptyScrollRecord();
    SetRect(m_rect);
}

void CJWindow::SetScrollX(std::int32_t x)
{
    // An unchanged position stops here and spares the SetRect that SetScrollPosition always makes.
    if (x != GetScrollX()) SetScrollPosition(x, GetScrollY());
}

void CJWindow::SetScrollY(std::int32_t y)
{
    if (y != GetScrollY()) SetScrollPosition(GetScrollX(), y);
}

// Scrolls just far enough to bring y to the nearer edge; the first argument is not used. At
// position 100 with a height of 200, y = 50 scrolls to 50 and y = 350 scrolls to 150. With a
// virtual height of 1000, y = 250 changes nothing.
void CJWindow::ScrollToShowY(std::int32_t, std::int32_t y)
{
    if (y < GetScrollY()) {
        SetScrollPosition(GetScrollX(), y);
        return;
    }
    const std::int32_t top = GetScrollY(), height = GetHeight();
    const std::int32_t virtualHeight = m_pScroll ? m_pScroll->virtualHeight : 0;
    if (y <= top + height && top + height <= virtualHeight) return;
    if (top != y - height) SetScrollPosition(GetScrollX(), y - height);
}

// The vertical bar takes from the width and the horizontal one from the height; the insets come
// off the left and top only.
std::int32_t CJWindow::ClientWidth() const
{
    return GetWidth() - (GetVerticalScrollBar() ? kBar : 0) - GetLeftInset();
}

std::int32_t CJWindow::ClientHeight() const
{
    return GetHeight() - (GetHorizontalScrollBar() ? kBar : 0) - GetTopInset();
}

// Gives the client area, less the margins mx and my, in scrolled content coordinates that start
// after the insets. False means that clipping leaves nothing of it, and then *out is not written.
bool CJWindow::GetVisibleClientRect(std::int32_t mx, std::int32_t my, RECT* out) const
{
    const std::int32_t left = m_screenRect.left + GetLeftInset(), top = m_screenRect.top + GetTopInset();
    const RECT area{left + mx, top + my,
                    m_screenRect.left + GetWidth() - (GetVerticalScrollBar() ? kBar : 0) - mx,
                    m_screenRect.top + GetHeight() - (GetHorizontalScrollBar() ? kBar : 0) - my};
    const RECT visible{std::max(area.left, m_clipRect.left), std::max(area.top, m_clipRect.top),
                       std::min(area.right, m_clipRect.right), std::min(area.bottom, m_clipRect.bottom)};
    if (visible.left >= visible.right || visible.top >= visible.bottom) return false;
    // A partly hidden area keeps its full size from the first visible pixel on.
    const std::int32_t hiddenLeft = visible.left - area.left, hiddenTop = visible.top - area.top;
    // Only left and top follow the clipping; right and bottom stay those of the whole area. With
    // no margin, a scroll of 30 and 10 pixels hidden at the left, out->left is 40 and out->right
    // is the client width plus 30.
    const std::int32_t sx = GetScrollX(), sy = GetScrollY();
    *out = {mx + sx + hiddenLeft, my + sy + hiddenTop, ClientWidth() - mx + sx, ClientHeight() - my + sy};
    return true;
}

// Makes or ends one bar so that it matches `wanted`; if it already does, nothing happens. Losing
// the bar also sets its position to 0, or the content would stay shifted with no bar to bring it
// back.
void CJWindow::KeepScrollBar(CJScrollBar** bar, bool wanted, bool vertical, std::int32_t* position)
{
    if (wanted && !*bar) {
        *bar = new CJScrollBar(this, vertical);
        AddChildAtBack(*bar, 0, nullptr, 0, 0, kPlaceNoGrow | kPlaceGrowNoMargin);
        (*bar)->SetTarget(this);
    } else if (!wanted && *bar) {
        // The window's pointer is cleared before Destroy, so that whatever runs during it finds no
        // bar.
        CJScrollBar* gone = *bar;
        *bar = nullptr;
        gone->Destroy();
        *position = 0;
    }
}

void CJWindow::UpdateScrollBars()
{
    if (!m_pScroll) return;
    const std::int32_t w = GetWidth(), h = GetHeight();
    const std::int32_t vw = m_contentWidth, vh = m_contentHeight;
    // Each bar takes room that can make the other necessary. Content of 300 x 100 in a window of
    // 200 x 100 is only too wide, but the horizontal bar then covers the lowest rows, so the
    // vertical one is needed too.
    const bool needV = h < vh || (h < vh + kBar && w < vw);
    const bool needH = w < vw + (needV ? kBar : 0);
    // The flags count as 0 or 1: a bar needs more than three thicknesses along its length and one
    // across it, and one more each way if the other bar is needed. A window too small for that
    // goes without.
    const bool showV = needV && w > kBar * (1 + needH) && h > kBar * (3 + needH);
    const bool showH = needH && h > kBar * (1 + needV) && w > kBar * (3 + needV);
    KeepScrollBar(&m_pScroll->vertical, showV, true, &m_pScroll->y);
    KeepScrollBar(&m_pScroll->horizontal, showH, false, &m_pScroll->x);

    // Read after KeepScrollBar, which may have set either position to 0.
    const std::int32_t sx = m_pScroll->x, sy = m_pScroll->y;
    if (CJScrollBar* bar = m_pScroll->vertical) {
        // The bars are children and would move with the content; adding the scroll position keeps
        // them at the window's edges.
        const RECT rect{w - kBar + sx, GetTopInset() + sy, w + sx, h - (showH ? kBar : 0) + sy};
        if (!SameRect(rect, bar->GetRect())) bar->SetRect(rect);
    }
    if (CJScrollBar* bar = m_pScroll->horizontal) {
        const RECT rect{GetLeftInset() + sx, h - kBar + sy, w - (showV ? kBar : 0) + sx, h + sy};
        if (!SameRect(rect, bar->GetRect())) bar->SetRect(rect);
    }
    // The ranges wait until both bars are settled, as each bar shortens the other's view. Content
    // 500 high in a window of 200, with no horizontal bar and no inset, gives 0 .. 300.
    if (CJScrollBar* bar = m_pScroll->vertical)
        FeedBar(*bar, vh - (h - (m_pScroll->horizontal ? kBar : 0) - GetTopInset()), m_pScroll->y);
    if (CJScrollBar* bar = m_pScroll->horizontal)
        FeedBar(*bar, vw - (w - (m_pScroll->vertical ? kBar : 0) - GetLeftInset()), m_pScroll->x);
}

// With both bars shown, neither covers the square where they would meet, so it is filled from the
// background texture. It is shifted by the scroll position just as the bars are.
void CJWindow::DrawScrollCorner(CFrameInterface& frame)
{
    if (!m_pScroll || !m_pScroll->vertical || !m_pScroll->horizontal) return;
    const std::int32_t sx = m_pScroll->x, sy = m_pScroll->y;
    const RECT corner{GetWidth() - kBar + sx, GetHeight() - kBar + sy, GetWidth() + sx, GetHeight() + sy};
    BlitTexture(frame, GetBackgroundTexture(), corner.left, corner.top, corner);
}
