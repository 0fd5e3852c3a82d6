/*
 * Scales pictures into cached frames and draws icons as gauges, both through shared blit types.
 * DrawStatusIcon splits the icon into up to three bands of rows and leaves each to DrawRows, which
 * sets its opacity on the normal blit type and puts the old value back, so one band's opacity
 * doesn't carry over to the next or to later users.
 */
#include "rpg/screens/common/PictureScaling.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/scaling/NormalScaleBlitType.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEmptyOpacity = 0.35f;

// Draws rows [first, first + count) of the icon at its rectangle moved by (x, y) at the opacity.
void DrawRows(const CFrameInterface& icon, std::int32_t first, std::int32_t count, float opacity,
              CFrameInterface& destination, std::int32_t x, std::int32_t y)
{
    if (count <= 0) return;
    CNormalBlitType* normal = GetNormalBlitType();
    const float saved = normal->GetOpacity();
    normal->SetOpacity(opacity);
    RECT area{};
    icon.GetRect(&area);
    RECT source{area.left, area.top + first, area.right, area.top + first + count};
    RECT target{source.left + x, source.top + y, source.right + x, source.bottom + y};
    destination.Blit(&icon, &source, &target, normal);
    normal->SetOpacity(saved);
}

}  // namespace

void ScaleFrameToFit(const CFrame& source, std::int32_t width, std::int32_t height, std::unique_ptr<CFrame>& cached)
{
    const CFrame* picture = &source;
    // Declared outside the branch because `picture` may point at it until the final blit.
    CFrame plain;
    if (IsRunLengthFrame(&source)) {
        plain.Create(source.GetWidth(), source.GetHeight(), GetScreenBitsPerPixel());
        RECT area{0, 0, static_cast<LONG>(source.GetWidth()), static_cast<LONG>(source.GetHeight())};
        RECT from{};
        source.GetRect(&from);
        plain.Blit(&source, &from, &area, GetNormalBlitType());
        picture = &plain;
    }
    // An existing frame keeps its size, so a caller that wants another width or height has to
    // reset `cached` first.
    if (!cached) {
        cached = std::make_unique<CFrame>();
        cached->Create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), GetScreenBitsPerPixel());
    }
    cached->Clear();
    const std::uint32_t sourceWidth = picture->GetWidth(), sourceHeight = picture->GetHeight();
    // An empty source leaves the frame cleared and keeps the divisions below from a zero divisor.
    if (sourceWidth == 0 || sourceHeight == 0) return;
    // The smaller ratio wins: 64 x 32 into 35 x 28 takes 0.547 over 0.875, which gives 35 x 18 at
    // left 0, top 5.
    const float scale = std::min(static_cast<float>(width) / static_cast<float>(sourceWidth),
                                 static_cast<float>(height) / static_cast<float>(sourceHeight));
    const auto w = static_cast<std::int32_t>(std::lround(static_cast<float>(sourceWidth) * scale));
    const auto h = static_cast<std::int32_t>(std::lround(static_cast<float>(sourceHeight) * scale));
    RECT from{};
    picture->GetRect(&from);
    RECT to{(width - w) / 2, (height - h) / 2, 0, 0};
    to.right = to.left + w;
    to.bottom = to.top + h;
    cached->Blit(picture, &from, &to, GetNormalScaleBlitType());
}

void DrawStatusIcon(const CFrameInterface& icon, float fraction, CFrameInterface& destination, std::int32_t x,
                    std::int32_t y)
{
    const auto height = static_cast<std::int32_t>(icon.GetHeight());
    const float filled = static_cast<float>(height) * fraction;
    const auto full = std::clamp(static_cast<std::int32_t>(filled), 0, height);
    const float part = filled - static_cast<float>(full);
    std::int32_t empty = height - full;
    // Height 30 at fraction 0.25 gives filled 7.5: row 22 is drawn at 0.35 + 0.65 x 0.5 = 0.675,
    // rows 0 to 21 at 0.35 and rows 23 to 29 at the blit type's own opacity. A part below 0.1 gets
    // no blended row.
    if (part >= 0.1f && empty > 0) {
        DrawRows(icon, empty - 1, 1, kEmptyOpacity + 0.65f * part, destination, x, y);
        --empty;
    }
    DrawRows(icon, 0, empty, kEmptyOpacity, destination, x, y);
    DrawRows(icon, height - full, full, GetNormalBlitType()->GetOpacity(), destination, x, y);
}
