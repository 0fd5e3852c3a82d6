// Placing windows by mode, growing parents to hold them, arranging rows of siblings, and
// keeping window layouts in the settings file.
#include "rpg/windows/base/Window.h"

#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/base/ToolkitState.h"

#include <algorithm>

namespace {

// The modes whose reference is the placed window's previous sibling.
bool RefersToPreviousSibling(std::int32_t mode)
{
    // In Place's switch each of these modes shares a case with a partner, such as 7 with 8 or 20
    // with 21. The partner measures from the window the caller passes in, while the mode listed
    // here ignores that argument. A new pair of modes needs its sibling half added here.
    switch (mode) {
    case 8: case 10: case 12: case 14: case 16: case 18: case 21: case 25: case 27: return true;
    default: return false;
    }
}

// The result is already in pixels, so Place uses it unscaled. Modes 9 and 10 line up right edges,
// where a default distance other than 0 would break the alignment.
std::int32_t DefaultDx(std::int32_t mode, const CJWindow& parent)
{
    switch (mode) {
    case 1: case 2: case 3: case 4: case 23: return parent.GetMargin();
    case 9: case 10: case 19: case 22: return 0;
    default: return parent.GetSpacing();
    }
}

} // namespace

// Explicit distances count in font units unless kPlacePixels is set; with a font unit of 8, a dx
// of 2 becomes 16 pixels. Nothing happens for mode 0 or without a parent.
void CJWindow::Place(std::int32_t mode, CJWindow* other, std::int32_t dx, std::int32_t dy, std::uint32_t flags)
{
    const std::uint32_t f = flags | m_nChildPlacementFlags;
    if (mode == 0) return;
    // The first window of a column has no sibling to stand under, so it goes to the parent's inset
    // corner. The switch has to come before DefaultDx, which then picks the margin instead of the
    // spacing.
    if (mode == 8 && !m_pPreviousSibling) mode = 1;
    CJWindow* parent = m_pParent;
    if (!parent) return;

    const std::int32_t unit = (f & kPlacePixels) ? 1 : GetFontUnit();
    const bool dxDefault = dx == kDefaultDistance;
    dx = dxDefault ? DefaultDx(mode, *parent) : dx * unit;
    // A default dy follows the dx already resolved above, so an explicit dx sets both distances.
    // Modes 9 and 10 can't do that: their dx is a sideways shift that defaults to 0, and the rows
    // would touch.
    if (dy == kDefaultDistance) {
        if (mode == 9 || mode == 10) dy = parent->GetSpacing();
        else if (mode == 22) dy = 1;
        else dy = dx;
    } else {
        dy *= unit;
    }

    const std::int32_t w = GetWidth(), h = GetHeight();
    const std::int32_t pw = parent->GetWidth(), ph = parent->GetHeight();
    const RECT& visible = parent->m_clipRect;
    const std::int32_t vw = visible.right - visible.left, vh = visible.bottom - visible.top;
    CJWindow* reference = RefersToPreviousSibling(mode) ? m_pPreviousSibling : other;
    // Without a reference the sibling modes measure from an empty rectangle at the parent's
    // origin; mode 13 then gives x = dx and y = 0.
    const RECT r = reference ? reference->m_rect : RECT{0, 0, 0, 0};
    const std::int32_t rw = r.right - r.left, rh = r.bottom - r.top;

    bool placed = true;
    std::int32_t x = 0, y = 0;
    switch (mode) {
    case 1: case 5: x = parent->GetLeftInset() + dx; y = parent->GetTopInset() + dy; break;
    case 2: x = pw - w - dx; y = parent->GetTopInset() + dy; break;
    case 3: x = pw - w - dx; y = dy; break;
    case 4: x = pw - w - dx; y = ph - h - dy; break;
    case 6:
        x = (vw - w) / 2;
        y = (vh - h) / 2;
        // This only takes effect when the window is taller than the visible area. With vh 100 and
        // h 140, y is first -20 and then -40, so the bottom edges meet.
        if (y + h > vh) y = vh - h;
        break;
    case 7: case 8: x = r.left; y = r.bottom + dy; break;
    case 9: case 10: x = r.right - w + dx; y = r.bottom + dy; break;
    case 11: case 12: x = (vw - w) / 2; y = r.bottom + dy; break;
    case 13: case 14: x = r.right + dx; y = r.top; break;
    case 15: case 16: x = r.right + dx; y = r.top - (h - rh) / 2; break;
    case 17: case 18: x = r.right + dx; y = r.bottom - h; break;
    case 19:
        // The window takes the parent's full height and starts just past its right edge, so the
        // GrowToFit call below widens the parent to take it in. Because the height changes here,
        // the final SetRectXYWH reads the size again instead of using w and h.
        SetSize(w, ph);
        x = pw;
        y = 0;
        break;
    case 20: case 21: x = r.left - w - dx; y = r.top; break;
    // PlaceAtPointer sets the rectangle itself; clearing placed keeps the x and y of 0 from
    // overwriting it.
    case 22: PlaceAtPointer(dx, dy); placed = false; break;
    case 23: x = dx; y = ph - h - dy; break;
    case 24: case 25: x = r.left + (rw - w) / 2; y = r.top - h - dy; break;
    case 26: case 27: x = r.left + (rw - w) / 2; y = r.top + (rh - h) / 2; break;
    default: placed = false; break;
    }
    if (placed) SetRectXYWH(x, y, GetWidth(), GetHeight());
    if (!(f & kPlaceNoGrow)) parent->GrowToFit(this, (f & kPlaceGrowNoMargin) ? 0 : kDefaultDistance);
}

// Uses m_pParent without a test, so the caller must have made sure there is one, as Place does.
void CJWindow::PlaceAtPointer(std::int32_t dx, std::int32_t dy)
{
    CScreenWindow* screen = GetScreenWindow();
    if (!screen) return;  // without a screen window there is no pointer to open at
    const std::int32_t w = GetWidth(), h = GetHeight();
    std::int32_t px = 0, py = 0;
    CMousePointer::GetInstance().GetPosition(&px, &py);
    // The window flips to the other side of the pointer only if it is short of room here and fits
    // there. On a screen 800 wide with the pointer at 780, a window 100 wide moves to 680.
    if (screen->GetWidth() - px < w && px - w >= 0) px -= w;
    if (screen->GetHeight() - py < h && py - h >= 0) py -= h;
    const std::int32_t wantedX = px + dx, wantedY = py + dy;
    std::int32_t x = wantedX, y = wantedY;
    if (w + x > m_pParent->GetWidth()) x = m_pParent->GetWidth() - w;
    if (h + y > m_pParent->GetHeight()) y = m_pParent->GetHeight() - h;
    // Clamping to 0 comes last, so a window larger than its parent keeps its top-left corner in
    // view and runs over the right or bottom edge.
    x = std::max(x, 0);
    y = std::max(y, 0);
    SetRectXYWH(x, y, w, h);
    // When clamping has moved the window, the pointer follows, so that the corner again lies dx,
    // dy from it.
    if (x != wantedX || y != wantedY) CMousePointer::GetInstance().SetPosition(x - dx, y - dy);
}

// Moves only the right and bottom edges and never shrinks. A child at a negative position does not
// cause growth on that side.
void CJWindow::GrowToFit(CJWindow* child, std::int32_t margin)
{
    // The default margin is in pixels already; any other value counts in font units.
    const std::int32_t m = margin == kDefaultDistance ? m_nMargin : GetFontUnit() * margin;
    std::int32_t width = GetWidth(), height = GetHeight();
    bool grew = false;
    if (child->m_rect.right + m > width) {
        width = child->m_rect.right + m;
        grew  = true;
    }
    if (child->m_rect.bottom + m > height) {
        height = child->m_rect.bottom + m;
        grew   = true;
    }
    if (!grew) return;
    SetSize(width, height);
    // Growth climbs until an ancestor is large enough or its parent has kPlaceNoGrow. Each further
    // level uses its own margin, even if this call came with 0.
    if (m_pParent && !(m_pParent->m_nChildPlacementFlags & kPlaceNoGrow)) m_pParent->GrowToFit(this, kDefaultDistance);
}

// Searches the whole subtree for a window with exactly this screen rectangle; mere overlap does
// not count. The excepted window is skipped together with its descendants.
bool CJWindow::IsRectTaken(const RECT& rect, const CJWindow* excepted) const
{
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) {
        if (child == excepted) continue;
        const RECT& s = child->m_screenRect;
        if (child->IsRectTaken(rect, excepted) ||
            (s.left == rect.left && s.top == rect.top && s.right == rect.right && s.bottom == rect.bottom))
            return true;
    }
    return false;
}

// Expects first and last to be siblings with last at or after first; otherwise the walk runs to
// the end of the chain. first must not be null, nor last when equalWidths is set.
void CJWindow::ArrangeChildren(CJWindow* first, CJWindow* last, std::int32_t leftOffset, bool alignToBottom,
                               bool equalWidths, std::int32_t spacing)
{
    if (spacing == kDefaultSpacing) spacing = m_nSpacing;
    // Widths have to be made equal before they are summed, or the row would be centred by its old
    // width.
    if (equalWidths) first->MeasureRun(last, 0);
    std::int32_t total = 0, count = 0;
    for (CJWindow* w = first; w; w = w == last ? nullptr : w->m_pNextSibling) {
        total += w->GetWidth();
        ++count;
    }
    total += spacing * (count - 1);
    // Centres the row in the space right of leftOffset. With a width of 400, an offset of 40 and a
    // total of 260, x is 90, leaving 50 free on both sides.
    std::int32_t x = (GetWidth() - total - leftOffset) / 2 + leftOffset;
    const std::int32_t bottomTop = GetHeight() - first->GetHeight() - m_nMargin;
    for (CJWindow* w = first; w; w = w == last ? nullptr : w->m_pNextSibling) {
        const std::int32_t top = alignToBottom ? bottomTop : w->m_rect.top;
        const std::int32_t width = w->GetWidth();
        w->SetRect({x, top, x + width, top + w->GetHeight()});
        x += width + spacing;
    }
}

void CJWindow::MeasureRun(CJWindow* last, std::int32_t anchor)
{
    std::int32_t widest = 0;
    for (CJWindow* w = this; w; w = w == last ? nullptr : w->m_pNextSibling) widest = std::max(widest, w->GetWidth());
    last->SetSize(widest, last->GetHeight());
    for (CJWindow* w = this; w && w != last; w = w->m_pNextSibling) {
        const std::int32_t growth = widest - w->GetWidth();
        // Anchor 0 keeps the left edge, 1 the centre and 2 the right edge. A window growing from
        // 60 to 100 moves left by 0, 20 or 40.
        const std::int32_t shift = anchor == 1 ? growth / 2 : anchor == 2 ? growth : 0;
        w->SetRectXYWH(w->m_rect.left - shift, w->m_rect.top, widest, w->GetHeight());
    }
}

void CJWindow::MoveTo(std::int32_t x, std::int32_t y) { SetRectXYWH(x, y, GetWidth(), GetHeight()); }

void CJWindow::SetRectXYWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    SetRect({x, y, x + width, y + height});
}

void CJWindow::CentreHorizontally()
{
    if (m_pParent) MoveTo((m_pParent->GetWidth() - GetWidth()) / 2, m_rect.top);
}

// ---- layouts -----------------------------------------------------------------------------------

void CJWindow::KeepReachable(std::int32_t* x, std::int32_t* y) const
{
    // x and y are relative to the parent, so the parent's screen position is added before
    // comparing with its clip rectangle. A window that is still partly inside is left where it is.
    const std::int32_t w = GetWidth(), h = GetHeight();
    if (m_pParent) {
        const RECT& screen = m_pParent->m_screenRect;
        const RECT& clip   = m_pParent->m_clipRect;
        // With the parent at 100, a clip edge at 600, x at 550 and a width of 200, x becomes 300,
        // and the window ends exactly at the clip edge.
        if (screen.left + *x > clip.right) *x = clip.right - w - screen.left;
        if (screen.top + *y > clip.bottom) *y = clip.bottom - h - screen.top;
        if (w + screen.left + *x < clip.left) *x = clip.left;
        if (h + screen.top + *y < clip.top) *y = clip.top;
        return;
    }
    const CScreenWindow* screen = CScreenWindow::GetInstance();
    const std::int32_t sw = screen ? screen->GetWidth() : w, sh = screen ? screen->GetHeight() : h;
    if (w + *x < 0) *x = 0;
    if (*x > sw - 1) *x = sw - w;
    if (h + *y < 0) *y = 0;
    if (*y > sh - 1) *y = sh - h;
}

void CJWindow::LoadLayout(const char* key, bool withSize)
{
    // A null key falls back to the caption. Key and size choice are kept in the window along with
    // the mark that it has a layout.
    m_layoutKey        = key ? key : m_caption.GetCString();
    m_bHasLayoutKey    = true;
    m_bLayoutWithSize  = withSize;
    const char* file    = GetLayoutFileName();
    const char* section = m_layoutKey.GetCString();
    if (withSize) {
        std::int32_t width  = IniGetInt(file, section, "Width", GetWidth());
        std::int32_t height = IniGetInt(file, section, "Height", GetHeight());
        // The file may hold anything: a size larger than the screen is cut to the screen.
        if (const CScreenWindow* screen = CScreenWindow::GetInstance()) {
            width  = std::min(width, screen->GetWidth());
            height = std::min(height, screen->GetHeight());
        }
        // Both sizes must be at least 1, or neither is applied.
        if (width >= 1 && height >= 1) SetSize(width, height);
    }
    std::int32_t x = IniGetInt(file, section, "Position X", m_rect.left);
    std::int32_t y = IniGetInt(file, section, "Position Y", m_rect.top);
    const bool show = IniGetInt(file, section, "Show Window", m_bShown ? 1 : 0) != 0;
    const bool transparent = IniGetInt(file, section, "Transparent Window", m_bTransparent ? 1 : 0) != 0;
    SetTransparentRecursive(transparent);

    // KeepReachable works with the current size, so it has to run after SetSize.
    KeepReachable(&x, &y);
    if (x != m_rect.left || y != m_rect.top) MoveTo(x, y);
    if (show != m_bShown) Show(show, 1);
    // Windows that would cover each other exactly are stepped 10 pixels right and down until the
    // spot is free. The loop depends on MoveTo bringing m_screenRect up to date.
    if (m_pParent)
        while (m_pParent->IsRectTaken(m_screenRect, this)) MoveTo(m_rect.left + 10, m_rect.top + 10);
}

// The entry names must match those in LoadLayout. A null key means the caption here too, not the
// key LoadLayout stored.
void CJWindow::SaveLayout(const char* key, bool withSize)
{
    const CStr  name(key ? key : m_caption.GetCString());
    const char* file    = GetLayoutFileName();
    const char* section = name.GetCString();
    if (withSize) {
        IniWriteInt(file, section, "Width", GetWidth());
        IniWriteInt(file, section, "Height", GetHeight());
    }
    IniWriteInt(file, section, "Position X", m_rect.left);
    IniWriteInt(file, section, "Position Y", m_rect.top);
    IniWriteInt(file, section, "Show Window", m_bShown ? 1 : 0);
    IniWriteInt(file, section, "Transparent Window", m_bTransparent ? 1 : 0);
}
