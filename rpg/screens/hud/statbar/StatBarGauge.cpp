/*
 * Draws a gauge as horizontal bands of pictures that share one screen origin. The constructor
 * sizes the window to cover both sequences' bounds, SetFraction stores a value from 0 to 2, and
 * Draw turns it into rows through FilledRows and paints the fill, the glow and then the empty
 * picture over them. If either sequence has no frame to give, only the children are drawn.
 */
#include "rpg/screens/hud/statbar/StatBarGauge.h"

#include "rpg/core/shell/system/HostServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/brightness/BrightenBlitType.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/models/sequences/SequenceList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Beyond twice the maximum the gauge glows all over; more changes nothing.
constexpr float kMostFraction = 2.0f;

CSequence* SequenceOrFirst(const char* name)
{
    CSequenceList& list = GetSequenceList();
    return list.GetAt(list.FindIndexByName(name, 0));
}

bool IsEmptyRect(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

}  // namespace

CStatBarGauge::CStatBarGauge(CJWindow* parent, const char* effectSequence, const char* emptySequence,
                             std::int32_t offsetY)
    : CJWindow(parent, ""), m_pEffect(SequenceOrFirst(effectSequence)), m_pEmpty(SequenceOrFirst(emptySequence))
{
    RECT effect{}, empty{};
    if (m_pEffect) m_pEffect->GetBounds(&effect);
    if (m_pEmpty) m_pEmpty->GetBounds(&empty);
    RECT area = empty;
    // An all-zero effect rectangle stays out of the union, since it would pull the gauge's corner
    // to the screen's (0, 0).
    if (!IsEmptyRect(effect))
        area = {std::min(effect.left, empty.left), std::min(effect.top, empty.top), std::max(effect.right, empty.right),
                std::max(effect.bottom, empty.bottom)};
    SetRectXYWH(area.left, area.top + offsetY, area.right - area.left, area.bottom - area.top);
    // Kept without `offsetY`, because the pictures are in screen coordinates: a top of 430 with
    // -402 puts the window at 28 but leaves the origin at 430.
    m_Origin = {area.left, area.top};
}

void CStatBarGauge::SetFraction(float fraction)
{
    // Clamping would let NaN through, as its comparisons are all false.
    if (std::isnan(fraction)) fraction = 0.0f;
    m_fFraction = std::clamp(fraction, 0.0f, kMostFraction);
}

void CStatBarGauge::SetHoverText(const char* text) { m_HoverText = text ? text : ""; }

std::int32_t CStatBarGauge::FilledRows(std::int32_t height, float fraction)
{
    if (!(fraction > 0.0f)) return 0;
    const float rows = static_cast<float>(height) * std::min(fraction, kMostFraction);
    // Halves round away from zero: 101 rows at 0.5 give 50.5, so 51.
    return static_cast<std::int32_t>(std::lround(rows));
}

std::int32_t CStatBarGauge::GlowLevel(std::uint32_t tickCount24)
{
    // 220 steps make one second. At 0 ms the level is 20 + 220 = 240, at 500 ms step 110 gives 20,
    // and at 1000 ms it is 240 again.
    const auto t = static_cast<std::int64_t>(std::llround(std::fabs(static_cast<double>(tickCount24) * 220.0 * 0.001)));
    return 20 + static_cast<std::int32_t>(std::llabs(2 * (t % 220) - 220));
}

void CStatBarGauge::Draw(COffsetClippedProxyFrame& frame)
{
    CFrame* effect = m_pEffect ? m_pEffect->GetAutoFrame() : nullptr;
    CFrame* empty = m_pEmpty ? m_pEmpty->GetAutoFrame() : nullptr;
    if (effect && empty) {
        const std::int32_t w = GetWidth(), h = GetHeight();
        const std::int32_t filled = FilledRows(h, m_fFraction);
        CBlitType* blit = m_pEffect->GetBlitType();
        if (filled > 0) {
            // With 100 rows, 60 filled covers rows 40 to 99. At 150 the plain fill ends above row
            // 50 and the glow below takes rows 50 to 99, so the two bands do not overlap; at 200
            // the glow has them all.
            const RECT fill{0, h - filled, w, std::min(h, 2 * h - filled)};
            frame.BlitAtClipped(effect, -m_Origin.x, -m_Origin.y, &fill, blit);
        }
        if (filled > h) {
            CBrightenBlitType* glow = GetBrightenBlitType();
            glow->SetIntensity(GlowLevel(GetTickCount24()));
            const RECT overflow{0, 2 * h - filled, w, h};
            frame.BlitAtClipped(effect, -m_Origin.x, -m_Origin.y, &overflow, glow);
        }
        const RECT whole{0, 0, w, h};
        frame.BlitAtClipped(empty, -m_Origin.x, -m_Origin.y, &whole, blit);
    }
    CJWindow::Draw(frame);
}

bool CStatBarGauge::OnHover(POINT point)
{
    // Without a text of its own, the gauge leaves the hover to the base window.
    if (m_HoverText.IsEmpty()) return CJWindow::OnHover(point);
    ShowHoverText(true, m_HoverText.GetCString(), -1, -1);
    return true;
}
