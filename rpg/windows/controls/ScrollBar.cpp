/*
 * Keeps a float position inside a range and turns presses, drags and wheel steps into changes of
 * it. Layout cuts the bar into arrows and track, then PlaceThumb derives the thumb and m_scale,
 * the pixels per unit that dragging divides by. User input goes through MoveTo, program calls
 * through SetPosition; both update the thumb, then tell the parent, then scroll the target window.
 * The part rectangles are cached, so a change of size must run Layout and a change of range or
 * position PlaceThumb.
 */
#include "rpg/windows/controls/ScrollBar.h"

#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/KeyRepeat.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/themes/Bevel.h"
#include "rpg/windows/themes/ClassicTheme.h"

#include <algorithm>
#include <cmath>

namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

std::uint32_t Milliseconds(double seconds) { return static_cast<std::uint32_t>(seconds * 1000.0); }

// The four arrow texts, made on first use.
const CStr& ArrowText(int index)
{
    static const CStr arrows[4] = {CStr(u'\u25B2', 1), CStr(u'\u25BC', 1), CStr(u'\u25C4', 1), CStr(u'\u25BA', 1)};
    return arrows[index];
}

} // namespace

CJScrollBar::CJScrollBar(CJWindow* parent, bool vertical) : CJWindow(parent, "~CJScrollBar"), m_bVertical(vertical)
{
    CJWindow::SetRect(vertical ? RECT{0, 0, kThickness, 415} : RECT{0, 0, 415, kThickness});
    // Virtual calls made in a constructor stop at this class, so an override of Layout or
    // PlaceThumb in a derived class does not run here.
    Layout();
}

// The arrows are squares as wide as the bar is thick: at 15 by 415 a vertical bar gets a track
// from 15 to 400.
void CJScrollBar::Layout()
{
    const std::int32_t w = GetWidth(), h = GetHeight();
    m_track = {0, 0, w, h};
    if (m_bVertical) {
        m_firstArrow  = {0, 0, w, w};
        m_secondArrow = {0, h - w, w, h};
        m_track.top = w, m_track.bottom = h - w;
    } else {
        m_firstArrow  = {0, 0, h, h};
        m_secondArrow = {w - h, 0, w, h};
        m_track.left = h, m_track.right = w - h;
    }
    PlaceThumb();
}

void CJScrollBar::PlaceThumb()
{
    m_thumb = m_track;
    const float range = m_maximum - m_minimum;
    if (m_bAutoHide) Show(range >= 1.0f, 0);
    const std::int32_t length = m_bVertical ? m_track.bottom - m_track.top : m_track.right - m_track.left;
    if (range <= 0.0f || length <= 0) {  // nothing to scroll: the thumb fills the track
        m_scale = 0.0f;
        return;
    }
    // With a track of 385 and a range of 1000 the thumb is 385 * 385 / 1385 = 107 pixels and
    // m_scale is 278 / 1000 = 0.278; 250 units above the minimum then give 69.5, cut to 69 pixels
    // down the track.
    const auto thumb = std::max<std::int32_t>(4, static_cast<std::int32_t>(float(length) * float(length) / (float(length) + range)));
    m_scale = float(length - thumb) / range;
    const std::int32_t start = TruncateToInt32((m_position - m_minimum) * m_scale);
    if (m_bVertical) {
        m_thumb.top += start;
        m_thumb.bottom = m_thumb.top + thumb;
    } else {
        m_thumb.left += start;
        m_thumb.right = m_thumb.left + thumb;
    }
}

void CJScrollBar::SetRange(float minimum, float maximum)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum)) return;
    m_minimum = minimum, m_maximum = maximum;
    PlaceThumb();
    // The upper bound is never below the lower one, as std::clamp requires; a reversed range holds
    // the position at the minimum. No notice is sent and the target is not scrolled, even when the
    // position moves.
    const float clamped = std::clamp(m_position, m_minimum, std::max(m_minimum, m_maximum));
    if (clamped != m_position) {
        m_position = clamped;
        PlaceThumb();
    }
}

void CJScrollBar::SetPosition(float value, bool silent)
{
    // Unlike in MoveTo, the comparison comes before the clamp: at 1000 in a range of 0 to 1000, a
    // call with 1200 stays at 1000 yet still notifies. The silent flag holds back only the notice;
    // the target is scrolled either way.
    if (value == m_position || !std::isfinite(value)) return;
    m_position = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    PlaceThumb();
    if (!silent) Notify(kNotifyChanged);
    ScrollTarget();
}

void CJScrollBar::MoveTo(float value)
{
    if (!std::isfinite(value)) return;
    value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    if (value == m_position) return;
    m_position = value;
    PlaceThumb();
    Notify(kNotifyChanged);
    ScrollTarget();
}

void CJScrollBar::ScrollTarget()
{
    CJWindow* target = m_target.Get();
    if (!target) return;
    // The position is cut to whole pixels, so 12.9 scrolls to 12.
    const std::int32_t value = TruncateToInt32(m_position);
    if (m_bVertical)
        target->SetScrollY(value);
    else
        target->SetScrollX(value);
}

CJScrollBar::EPart CJScrollBar::PartAt(POINT p) const
{
    // The thumb lies on the track and must be tested first; when it fills the track, no press
    // counts as beside it.
    if (Inside(m_firstArrow, p)) return kFirstArrow;
    if (Inside(m_secondArrow, p)) return kSecondArrow;
    if (Inside(m_thumb, p)) return kThumb;
    if (!Inside(m_track, p)) return kNone;
    return (m_bVertical ? p.y <= m_thumb.top : p.x <= m_thumb.left) ? kTrackBefore : kTrackAfter;
}

POINT CJScrollBar::ToBar(POINT p) const
{
    return POINT{p.x - GetScreenRect().left + GetScrollX(), p.y - GetScreenRect().top + GetScrollY()};
}

bool CJScrollBar::MouseDown(std::int32_t button, POINT point)
{
    if (button != 0) return true;
    const EPart part = PartAt(ToBar(point));
    float value = m_position;
    switch (part) {
    case kFirstArrow: value -= m_smallStep; break;
    case kSecondArrow: value += m_smallStep; break;
    case kTrackBefore: value -= m_pageStep; break;
    case kTrackAfter: value += m_pageStep; break;
    case kThumb: m_nPressed = kThumb; return true;
    case kNone: return true;
    }
    // Set before MoveTo, so code reached through the notice already sees the pressed part.
    m_nPressed = part;
    MoveTo(value);
    StartAutoRepeat(Milliseconds(GetKeyRepeatDelay()), Milliseconds(GetKeyRepeatInterval()));
    return true;
}

bool CJScrollBar::MouseUp(std::int32_t button, POINT point)
{
    if (button == 0 && m_nPressed != kNone) {
        m_nPressed = kNone;
        return true;
    }
    return CJWindow::MouseUp(button, point);
}

bool CJScrollBar::MouseMove(POINT point, POINT movement, CSequence** cursor)
{
    if (m_nPressed != kThumb) return CJWindow::MouseMove(point, movement, cursor);
    const std::int32_t d = m_bVertical ? movement.y : movement.x;
    // Pixels become units by dividing by m_scale: at 0.278, 10 pixels move about 36 units. The
    // scale is 0 when there is nothing to scroll, and the test keeps that out of the division.
    if (d != 0 && m_scale > 0.0f) MoveTo(m_position + float(d) / m_scale);
    if (cursor) *cursor = GetCursorSequence(m_bVertical ? 10 : 8);
    return true;
}

bool CJScrollBar::MouseWheel(std::int32_t steps, POINT)
{
    // Positive steps move towards the minimum: at a small step of 1, two of them take 100 to 76.
    MoveTo(m_position - float(steps) * m_smallStep * 12.0f);
    return true;
}

void CJScrollBar::SetRect(const RECT& rect)
{
    CJWindow::SetRect(rect);
    Layout();
}

void CJScrollBar::SetSize(std::int32_t width, std::int32_t height)
{
    CJWindow::SetSize(width, height);
    Layout();
}

CSequence* CJScrollBar::GetCursorAt(POINT relative) const
{
    // Vertical and horizontal cursor kinds of each part.
    static constexpr std::uint32_t kinds[6][2] = {{0, 0}, {9, 7}, {15, 19}, {17, 21}, {16, 20}, {18, 22}};
    // The rows above follow the order of EPart, so a change to that enum needs one there; row 0 is
    // not reached, because kNone goes to the base class.
    const EPart part = PartAt(POINT{relative.x + GetScrollX(), relative.y + GetScrollY()});
    if (part == kNone) return CJWindow::GetCursorAt(relative);
    return GetCursorSequence(kinds[part][m_bVertical ? 0 : 1]);
}

bool CJScrollBar::ExcludeFromRect(RECT* rect, POINT offset) const
{
    const RECT& s = GetScreenRect();
    const RECT bar{s.left - offset.x, s.top - offset.y, s.right - offset.x, s.bottom - offset.y};
    if (rect->right <= bar.left || rect->left >= bar.right || rect->bottom <= bar.top || rect->top >= bar.bottom)
        return false;
    const RECT before = *rect;
    // For a vertical bar from 100 to 115, a rectangle from 105 to 200 afterwards starts at 116,
    // and one from 50 to 110 ends at 99. One that spans the whole bar, such as 50 to 200, keeps
    // its sides. The limit against the opposite edge stops a rectangle from turning inside out.
    if (m_bVertical) {
        if (rect->left >= bar.left && rect->left <= bar.right)
            rect->left = std::min(bar.right + 1, rect->right);
        else if (rect->right >= bar.left && rect->right <= bar.right)
            rect->right = std::max(bar.left - 1, rect->left);
    } else {
        if (rect->top == bar.top)
            rect->top = std::min(bar.bottom + 1, rect->bottom);
        else if (rect->bottom == bar.top)
            rect->bottom = std::max(bar.top - 1, rect->top);
    }
    return rect->left != before.left || rect->right != before.right || rect->top != before.top ||
           rect->bottom != before.bottom;
}

// ---- drawing ----------------------------------------------------------------------------------

void CJScrollBar::DrawPart(CFrameInterface& frame, RECT rect, const CStr* text, bool raised)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    // The pressed look comes from moving the part one pixel right and down; rect is a copy, so the
    // hit areas stay put.
    if (!raised) rect = {rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    if (!IsTransparent()) BlitTexture(frame, GetBackgroundTexture(), rect.left, rect.top, rect);
    DrawBevel(GetFont(), frame, rect, raised, kBevelAllEdges, false);
    if (text && GetFont()) GetFont()->DrawText(&frame, (rect.left + rect.right) / 2, rect.top + 2, *text, 1, 0);
}

void CJScrollBar::DrawTrack(CFrameInterface& frame, const RECT& rect, bool raised)
{
    DrawPart(frame, rect, nullptr, raised);
    RECT shade = rect;
    frame.FillRect(&shade, &GetShadeColour(kShadeShadow));
    DrawBevel(GetFont(), frame, rect, false, kBevelAllEdges, false);
}

void CJScrollBar::DrawFirstArrow(CFrameInterface& frame, const RECT& rect, const CStr& arrow, bool raised)
{
    DrawPart(frame, rect, &arrow, raised);
}

void CJScrollBar::DrawSecondArrow(CFrameInterface& frame, const RECT& rect, const CStr& arrow, bool raised)
{
    DrawPart(frame, rect, &arrow, raised);
}

void CJScrollBar::DrawThumb(CFrameInterface& frame, const RECT& rect) { DrawPart(frame, rect, nullptr, true); }

void CJScrollBar::Draw(COffsetClippedProxyFrame& frame)
{
    DrawTrack(frame, m_track, false);
    DrawFirstArrow(frame, m_firstArrow, ArrowText(m_bVertical ? 0 : 2), m_nPressed != kFirstArrow);
    DrawSecondArrow(frame, m_secondArrow, ArrowText(m_bVertical ? 1 : 3), m_nPressed != kSecondArrow);
    DrawThumb(frame, m_thumb);
}
