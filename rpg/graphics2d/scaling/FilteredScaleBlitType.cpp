/*
 * The source rectangle is first copied into a temporary 16-bit frame, then resampled into a second
 * frame of the destination's size, and that frame is drawn unscaled with the normal blit type. The
 * 16-bit function draws the resampled frame as it is, while the 8-bit one converts it to palette
 * indices first. A frame left without pixels is how the scaling step tells its callers that there
 * is nothing to draw.
 */
#include "rpg/graphics2d/scaling/FilteredScaleBlitType.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/loading/ConvertDepthFrameFilter.h"
#include "rpg/graphics2d/scaling/FilteredScaler.h"

namespace {

// The source rectangle scaled to the destination rectangle's size, as a 16-bit frame (empty
// when the destination has no area).
void ScaleTo16(const CFrameInterface* source, const RECT* sourceRect, const RECT* destRect, CFrame* scaled)
{
    const std::int32_t sourceWidth = sourceRect->right - sourceRect->left;
    const std::int32_t sourceHeight = sourceRect->bottom - sourceRect->top;
    const std::int32_t destWidth = destRect->right - destRect->left;
    const std::int32_t destHeight = destRect->bottom - destRect->top;
    if (sourceWidth <= 0 || sourceHeight <= 0 || destWidth <= 0 || destHeight <= 0)
        return;
    // Copying isolates the rectangle: the resampler reads whole frames, so its mirrored edge taps
    // stay inside the rectangle and do not pick up the pixels around it. The same step brings
    // 8-bit sources to 16 bits.
    CFrame copy;
    copy.Create(static_cast<std::uint32_t>(sourceWidth), static_cast<std::uint32_t>(sourceHeight), 16);
    RECT from = {sourceRect->left + source->GetXOffset(), sourceRect->top + source->GetYOffset(),
                 sourceRect->right + source->GetXOffset(), sourceRect->bottom + source->GetYOffset()};
    RECT to = {0, 0, sourceWidth, sourceHeight};
    copy.Blit(source, &from, &to, GetNormalBlitType());
    scaled->Create(static_cast<std::uint32_t>(destWidth), static_cast<std::uint32_t>(destHeight), 16);
    // Resample takes its scale from the output frame's own size, so it runs only when Create gave
    // exactly the size asked for.
    if (scaled->GetWidth() == static_cast<std::uint32_t>(destWidth) &&
        scaled->GetHeight() == static_cast<std::uint32_t>(destHeight))
        CFilteredScaler::GetInstance().Resample(scaled, copy);
}

void DrawAt(CFrameInterface* dest, const RECT* destRect, const CFrame& image)
{
    if (image.GetPixels() != nullptr)
        dest->BlitAt(&image, destRect->left + dest->GetXOffset(), destRect->top + dest->GetYOffset(),
                     GetNormalBlitType());
}

}  // namespace

CFilteredScaleBlitType::CFilteredScaleBlitType()
{
    RegisterSpanFunction(8, 0, 8, 0, BlitFilteredScale8To8);
    RegisterSpanFunction(16, 0, 16, 0, BlitFilteredScale16To16);
}

CFilteredScaleBlitType* GetFilteredScaleBlitType() { return BlitTypeObject<CFilteredScaleBlitType>(); }

void BlitFilteredScale16To16(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                             const RECT* destRect, CBlitType*)
{
    CFrame scaled;
    ScaleTo16(source, sourceRect, destRect, &scaled);
    DrawAt(dest, destRect, scaled);
}

void BlitFilteredScale8To8(const CFrameInterface* source, const RECT* sourceRect, CFrameInterface* dest,
                           const RECT* destRect, CBlitType*)
{
    CFrame scaled;
    ScaleTo16(source, sourceRect, destRect, &scaled);
    // The pixel check comes first, so an empty rectangle never reaches the conversion, and a
    // failed conversion leaves the destination as it was.
    if (scaled.GetPixels() != nullptr && ConvertFrameTo8(&scaled, true))
        DrawAt(dest, destRect, scaled);
}
