/*
 * Draws and drives a thumb that picks one of m_nCount integer positions, and a bar that fills in
 * proportion to a float value. For the slider, ThumbLeft turns a position into pixels and
 * OnMouseDrag does the reverse; dragging, keys and wheel all end in SetPosition, which stores and
 * notifies. For the bar, SetValue computes the fraction and, when a format is set, the caption,
 * and Draw only reads them.
 */
#include "rpg/windows/controls/Slider.h"

#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/FadedDrawing.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/themes/Bevel.h"
#include "rpg/windows/themes/ClassicTheme.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::uint32_t kHome = 5, kLeft = 11, kRight = 12, kEnd = 14;

// The shade colours weakened for a disabled or dimmed slider, put back when the object ends.
class CWeakShades {
public:
    explicit CWeakShades(bool weaken) : m_bWeaken(weaken)
    {
        if (!weaken) return;
        // The shades are shared toolkit state, so everything drawn with them while the object
        // lives is weakened; it must be a named local that outlasts the last bevel. Entries below
        // kShadeShadow turn white and the rest black, each at a low alpha.
        CColor* shades = GetToolkitState().shades;
        for (std::uint32_t i = 0; i < kShadeCount; ++i) m_saved[i] = shades[i];
        static constexpr std::uint8_t alphas[kShadeCount] = {12, 24, 64, 80};
        for (std::uint32_t i = 0; i < kShadeCount; ++i) {
            const std::uint8_t level = i < kShadeShadow ? 255 : 0;
            shades[i].SetRGBA(level, level, level, alphas[i]);
        }
    }
    ~CWeakShades()
    {
        if (!m_bWeaken) return;
        for (std::uint32_t i = 0; i < kShadeCount; ++i) GetToolkitState().shades[i] = m_saved[i];
    }
    CWeakShades(const CWeakShades&) = delete;
    CWeakShades& operator=(const CWeakShades&) = delete;

private:
    bool   m_bWeaken;
    CColor m_saved[kShadeCount];
};

// The sunken field both controls draw in.
RECT FieldRect(const CJWindow& w)
{
    // With a font unit of 2 and a height of 30 the field runs from 5 to 25.
    const std::int32_t q = w.GetFontUnit();
    return RECT{0, 2 * q + 1, w.GetWidth(), w.GetHeight() - 1 - 2 * q};
}

std::int32_t LineHeight(const CJWindow& w) { return w.GetFont() ? w.GetFont()->GetLineHeight() : 0; }

// Replaces the first "%<kind>" by first and the next by second; the format is never given to
// printf.
CStr FillPlaceholders(const CStr& format, const char* kind, const CStr& first, const CStr& second)
{
    CStr text(format);
    const CStr values[2] = {first, second};
    int from = 0;
    for (const CStr& value : values) {
        const int at = text.Find(kind, from);
        if (at < 0) break;
        text.Delete(at, 2);
        text.Insert(at, value);
        // The search goes on behind the inserted text, so the second one cannot hit the first
        // value. "%d of %d" with 3 and 10 gives "3 of 10"; a format with one placeholder takes
        // just the first value.
        from = at + value.GetLength();
    }
    return text;
}

CStr Shortest(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return CStr(text);
}

CStr Rounded(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", RoundHalfAwayToInt32(value));
    return CStr(text);
}

} // namespace

// ---- slider -----------------------------------------------------------------------------------

CJSlider::CJSlider(CJWindow* parent, std::int32_t count, std::int32_t pageStep)
    : CJWindow(parent, "~CJSlider"),
      m_nCount(count),
      m_nPageStep(pageStep ? pageStep : static_cast<std::int32_t>(std::max<std::int64_t>((std::int64_t{count} + 10) / 20, 1)))
{
    SetTabStop(true);
    SetOutlined(true);
    if (CFont* font = GetFont()) {
        const std::int32_t q = GetFontUnit();
        const CStr caption = GetCaption().IsEmpty() ? CStr("XXXXXXXXXXXX") : GetCaption();
        SetSize(font->GetStringWidth(caption, -1) + 4 * q + 2, font->GetLineHeight() + 4 * q + 2);
    }
}

std::int32_t CJSlider::ThumbWidth() const { return LineHeight(*this) + 1; }

std::int32_t CJSlider::ThumbLeft(std::int32_t position) const
{
    if (m_nCount <= 1) return 0;
    // In 64 bits: counts and positions are any 32-bit value.
    const std::int64_t count = m_nCount;
    // Adding half the divisor rounds to the nearest pixel: with 100 pixels of travel and 4
    // positions, position 2 gives (200 + 1) / 3 = 67. The early return keeps the divisor from
    // being 0.
    return static_cast<std::int32_t>((std::int64_t{GetWidth() - ThumbWidth()} * position + (count - 1) / 2) / (count - 1));
}

void CJSlider::SetPosition(std::int32_t position, bool silent)
{
    const bool changed = position != m_nPosition;
    m_nPosition = position;
    if (changed && !silent) Notify(kNotifyChanged);
}

bool CJSlider::OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor)
{
    if (!(buttons & 1)) return CJWindow::OnMouseDrag(point, movement, buttons, cursor);
    const std::int32_t half = ThumbWidth() / 2;
    const std::int32_t x = point.x - half - GetScreenRect().left;
    const std::int32_t track = GetWidth() - ThumbWidth();
    // The inverse of ThumbLeft, with the thumb's middle held under the pointer: 100 pixels of
    // travel, 4 positions and x = 60 give (50 + 180) / 100 = 2. A pointer off either end gives a
    // result out of range, so it is clamped while still 64 bits wide.
    const std::int64_t position = track > 0 ? (track / 2 + std::int64_t{m_nCount - 1} * x) / track : 0;
    SetPosition(static_cast<std::int32_t>(std::clamp<std::int64_t>(position, 0, std::max(m_nCount - 1, 0))), false);
    if (cursor) *cursor = GetCursorSequence(8);
    return true;
}

bool CJSlider::Key(std::uint32_t code)
{
    if (CJWindow::Key(code)) return true;
    switch (code) {
    case kHome: SetPosition(0, false); return true;
    case kLeft: SetPosition(std::max(m_nPosition - m_nPageStep, 0), false); return true;
    case kRight:
        // Testing against the count less the step means the sum is formed only when it stays below
        // the count: of 100 positions with a step of 5, 94 goes to 99 and so does 95.
        SetPosition(m_nPosition >= m_nCount - m_nPageStep ? m_nCount - 1 : m_nPosition + m_nPageStep, false);
        return true;
    case kEnd: SetPosition(m_nCount - 1, false); return true;
    default: return false;
    }
}

// One call moves by one page step however many steps it reports, and the base class sees the key
// first.
bool CJSlider::MouseWheel(std::int32_t steps, POINT) { return Key(steps > 0 ? kRight : kLeft); }

CSequence* CJSlider::GetCursorAt(POINT relative) const
{
    if (relative.x < 0 || relative.y < 0 || relative.x >= GetWidth() || relative.y >= GetHeight())
        return CJWindow::GetCursorAt(relative);
    const std::int32_t left = ThumbLeft(m_nPosition);
    return GetCursorSequence(relative.x >= left && relative.x < left + ThumbWidth() ? 7 : 2);
}

void CJSlider::DrawOutline(CFrameInterface& frame, const CColor& colour)
{
    // Outlines the thumb, not the whole slider, and adds the slider's own origin, which Draw does
    // not.
    const RECT r = GetRect();
    const std::int32_t left = r.left + ThumbLeft(m_nPosition);
    frame.DrawRectXY(left - 1, r.top - 1, left + ThumbWidth() + 1, r.bottom + 1, &colour);
}

void CJSlider::Draw(COffsetClippedProxyFrame& frame)
{
    const bool faded = !IsEnabledWithParent() || m_bDimmed;
    CFadedDrawing fade(faded);
    CWeakShades weak(faded);
    const std::int32_t q = GetFontUnit(), w = GetWidth(), h = GetHeight();
    DrawBevel(GetFont(), frame, FieldRect(*this), false, kBevelAllEdges, false);
    frame.DrawLine(q, h / 2, w - q + 1, h / 2, &GetShadeColour(kShadeShadow));
    frame.DrawLine(q, h / 2 + 1, w - q + 1, h / 2 + 1, &GetShadeColour(kShadeLight));
    const std::int32_t left = ThumbLeft(m_nPosition);
    const RECT thumb{left, 0, left + ThumbWidth(), h};
    if (!IsTransparent()) BlitTexture(frame, GetBackgroundTexture(), thumb.left, thumb.top, thumb);
    DrawBevel(GetFont(), frame, thumb, true, kBevelAllEdges, false);
}

// ---- progress bar -----------------------------------------------------------------------------

CJProgressBar::CJProgressBar(CJWindow* parent, float minimum, float maximum)
    : CJWindow(parent, "~CJProgressBar"), m_minimum(minimum), m_maximum(maximum)
{
    SetAmpersandHotKeys(false);  // labels are plain text
    if (CFont* font = GetFont()) {
        const std::int32_t q = GetFontUnit();
        SetSize(font->GetTextWidth("XXXXXXXXXXXX", 12) + 4 * q + 2, font->GetLineHeight() + 4 * q + 2);
    }
    SetValue(minimum);
}

float CJProgressBar::FractionOf(float value) const
{
    // Not limited: in a range of 0 to 200, 50 gives 0.25 and 300 gives 1.5, which Draw cuts to 1.
    // A reversed range works too and fills as the value falls.
    return m_maximum == m_minimum ? 0.0f : (value - m_minimum) / (m_maximum - m_minimum);
}

void CJProgressBar::SetValue(float value)
{
    if (!std::isfinite(value)) return;
    m_value = value;
    m_fraction = FractionOf(value);
    // SetLabelFormat only stores the format, so a new one shows at the next SetValue. Each kind is
    // filled on its own: "%g (%d)" shows the value twice, and the maximum needs a second
    // placeholder of the same kind.
    if (m_labelFormat.IsEmpty()) return;
    CStr label = FillPlaceholders(m_labelFormat, "%g", Shortest(value), Shortest(m_maximum));
    label = FillPlaceholders(label, "%d", Rounded(value), Rounded(m_maximum));
    label.Narrow();
    SetCaption(label.GetCString());
}

void CJProgressBar::Draw(COffsetClippedProxyFrame& frame)
{
    const RECT field = FieldRect(*this);
    const std::int32_t w = GetWidth();
    // The fraction is held to [0, 1] before it becomes a pixel count: values lie anywhere.
    const float fraction = m_fraction > 0.0f ? std::min(m_fraction, 1.0f) : 0.0f;
    // At a width of 102 and a fraction of 0.25, 25 of the 100 inner pixels are filled; the lower
    // limit covers widths under 2.
    const auto  filled = std::max(static_cast<std::int32_t>(static_cast<float>(w - 2) * fraction), 0);
    frame.FillRectXY(1, field.top + 1, 1 + filled, field.bottom - 1, &GetColour(kColourSelection));
    DrawBevel(GetFont(), frame, field, false, kBevelAllEdges, false);
    if (!GetCaption().IsEmpty()) DrawCaption(frame, w / 2, (GetHeight() - LineHeight(*this)) / 2, 1);
}
