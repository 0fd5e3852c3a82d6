/*
 * Implements the clean-up steps as in-place edits of a decoded frame, and the factory that turns a
 * step kind into an object. The pixel steps first check the frame's format, then hand a small
 * function to ForEachPixel, which walks the rows. Trimming and widening instead build a second
 * frame and copy it back over the first. The steps share no state; what one leaves in the frame,
 * such as an alpha made from brightness, is the input of the next.
 */
#include "rpg/graphics2d/loading/FrameFilterSteps.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/loading/ConvertDepthFrameFilter.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/runlength/RunLengthFrameFilter.h"

#include <algorithm>
#include <cstddef>

namespace {

bool IsUnpacked32(const CFrameInterface* frame)
{
    return frame->GetBitsPerPixel() == 32 && !IsRunLengthFrame(frame);
}

// Calls pixel(p) for every pixel of an unpacked frame, p its first byte.
template <class PixelFunction>
void ForEachPixel(CFrameInterface* frame, PixelFunction pixel)
{
    // Row offsets count pixels, not bytes: an offset of 10 in a 32-bit frame is byte 40. A frame
    // without pixels or rows is passed over silently, so the calling step still succeeds.
    std::uint8_t*        pixels = frame->GetPixels();
    const std::uint32_t* rows   = frame->GetRowOffsets();
    if (pixels == nullptr || rows == nullptr)
        return;
    const std::size_t   bytes = frame->GetBytesPerPixel();
    const std::uint32_t width = frame->GetWidth();
    for (std::uint32_t y = 0; y < frame->GetHeight(); ++y) {
        std::uint8_t* p = pixels + std::size_t{rows[y]} * bytes;
        for (std::uint32_t x = 0; x < width; ++x, p += bytes)
            pixel(p);
    }
}

std::uint8_t Brightest(const std::uint8_t* p)
{
    return std::max({p[0], p[1], p[2]});
}

// Below this in every channel a pixel counts as dark on the palette screen.
constexpr std::uint8_t PaletteDarkLimit = 40;
// Pixels at or below this alpha keep their (cleared) alpha when luminance becomes alpha.
constexpr std::uint8_t LuminanceAlphaFloor = 5;

}  // namespace

// The blit converts the pixels into a separate 32-bit frame, because source and result differ in
// size per pixel. The offsets are set on that frame before CopyFrom, so that they survive the
// replacement.
void WidenFrameTo32(CFrame* frame)
{
    CFrame wide;
    wide.Create(frame->GetWidth(), frame->GetHeight(), 32);
    const RECT whole = {0, 0, static_cast<LONG>(frame->GetWidth()), static_cast<LONG>(frame->GetHeight())};
    wide.BlitPixels(frame, &whole, &whole, GetNormalBlitType());
    wide.SetOffset(static_cast<std::int16_t>(frame->GetXOffset()), static_cast<std::int16_t>(frame->GetYOffset()));
    frame->CopyFrom(&wide);
}

// Uses the context rather than the frame's present size. Halves are cut towards zero: a 70 by 41
// context moves the offsets by -35 and -20.
bool CCenterFrameFilter::Apply(CFrameInterface* frame, const RECT* context) const
{
    if (CFrame* target = frame->AsFrame())
        target->MoveOffset(static_cast<std::int16_t>(-((context->right - context->left) / 2)),
                           static_cast<std::int16_t>(-((context->bottom - context->top) / 2)));
    return true;
}

bool CAlphaThresholdFrameFilter::Apply(CFrameInterface* frame, const RECT*) const
{
    if (!IsUnpacked32(frame))
        return false;
    ForEachPixel(frame, [this](std::uint8_t* p) {
        if (p[3] < m_threshold)
            p[3] = 0;
    });
    return true;
}

// The target depth chooses between two treatments. For a deep target a widened or 32-bit pixel
// (10, 200, 40) with alpha 255 gets alpha 200, and a later un-premultiply step turns its colours
// into (13, 255, 51). For an 8-bit target there is no partial alpha, so dark pixels are cleared
// outright: (39, 39, 39) goes, (40, 0, 0) stays.
bool CLuminanceToAlphaFrameFilter::Apply(CFrameInterface* frame, const RECT*) const
{
    if (IsRunLengthFrame(frame))
        return true;
    const std::uint32_t bits = frame->GetBitsPerPixel();
    if (GetTargetBitsPerPixel() != 8) {
        if (bits == 24)
            if (CFrame* target = frame->AsFrame())
                WidenFrameTo32(target);
        // The depth is read again because widening may just have changed it; bits still holds the
        // old value.
        if (frame->GetBitsPerPixel() == 32)
            ForEachPixel(frame, [](std::uint8_t* p) {
                if (p[3] > LuminanceAlphaFloor)
                    p[3] = Brightest(p);
            });
        return true;
    }
    switch (bits) {
    case 8: {
        const CPalette* palette = GetScreenPalette();
        // Without palette data the indices have no colours to judge, so the frame stays as it is
        // and the step succeeds.
        if (palette->GetData() == nullptr)
            break;
        ForEachPixel(frame, [palette](std::uint8_t* p) {
            std::uint8_t red, green, blue;
            palette->GetEntry(*p, &red, &green, &blue);
            if (*p != 0 && std::max({red, green, blue}) < PaletteDarkLimit)
                *p = 0;
        });
        break;
    }
    case 24:
        ForEachPixel(frame, [](std::uint8_t* p) {
            if (Brightest(p) < PaletteDarkLimit)
                p[0] = p[1] = p[2] = 0;
        });
        break;
    case 32:
        ForEachPixel(frame, [](std::uint8_t* p) {
            if (Brightest(p) < PaletteDarkLimit)
                p[0] = p[1] = p[2] = p[3] = 0;
        });
        break;
    default:
        break;
    }
    return true;
}

// Compares the brightest channel, so one bright channel saves a pixel: at threshold 15, (14, 14,
// 14) is cleared and (15, 0, 0) stays.
bool CDarkThresholdFrameFilter::Apply(CFrameInterface* frame, const RECT*) const
{
    if (!IsUnpacked32(frame))
        return false;
    ForEachPixel(frame, [this](std::uint8_t* p) {
        if (Brightest(p) < m_threshold)
            p[0] = p[1] = p[2] = p[3] = 0;
    });
    return true;
}

bool CTrimFrameFilter::Apply(CFrameInterface* frame, const RECT*) const
{
    CFrame* target = frame->AsFrame();
    // Run-length data has no pixel rows to measure; trimming it would throw the image away.
    if (target == nullptr || IsRunLengthFrame(target))
        return true;
    const std::int16_t oldX = static_cast<std::int16_t>(target->GetXOffset());
    const std::int16_t oldY = static_cast<std::int16_t>(target->GetYOffset());
    // With the offsets at 0 the bounds count from the frame's own corner, so the old offsets can
    // be added at the end. Offsets (-20, -15) with content starting at (3, 2) become (-17, -13).
    target->SetOffset(0, 0);
    RECT content;
    target->GetContentBounds(&content);
    if (content.right == content.left) {
        target->FreePixels();
        return true;
    }
    CFrame trimmed;
    trimmed.CopyRectFrom(target, &content);
    target->CopyFrom(&trimmed);
    target->SetOffset(static_cast<std::int16_t>(oldX + content.left), static_cast<std::int16_t>(oldY + content.top));
    return true;
}

bool CUnpremultiplyFrameFilter::Apply(CFrameInterface* frame, const RECT*) const
{
    if (!IsUnpacked32(frame))
        return false;
    constexpr float ByteToUnit = 1.0f / 255.0f;
    ForEachPixel(frame, [](std::uint8_t* p) {
        const std::uint8_t alpha = p[3];
        // Alpha 0 would divide by zero, and alpha 255 would change nothing.
        if (alpha == 0 || alpha == 255)
            return;
        float factor = alpha * ByteToUnit;
        // A channel brighter than its alpha allows lowers the factor so it ends at 255.
        for (int channel : {2, 1, 0})
            if (p[channel] / factor > 255.0f)
                factor = p[channel] * ByteToUnit;
        // One factor serves all three channels, which keeps their proportions. Alpha 51 gives
        // factor 0.2, so 30 becomes 150; if another channel is 102, the factor rises to 0.4, and
        // the two end at 75 and 255.
        const float scale = 1.0f / factor;
        for (int channel : {2, 1, 0})
            p[channel] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(p[channel] * scale + 0.5f)));
    });
    return true;
}

CFrameFilter* MakeFrameFilterStep(std::int32_t kind, std::uint32_t chainTargetBits)
{
    switch (kind) {
    case FrameFilterCenter: return new CCenterFrameFilter;
    case FrameFilterAlphaThreshold: return new CAlphaThresholdFrameFilter(5);
    case FrameFilterLuminanceToAlpha: return new CLuminanceToAlphaFrameFilter;
    case FrameFilterDarkThreshold: return new CDarkThresholdFrameFilter(15);
    case FrameFilterTrim: return new CTrimFrameFilter;
    case FrameFilterUnpremultiply: return new CUnpremultiplyFrameFilter;
    case FrameFilterRunLength:
        // The encoding is settled when the step is made. AddStep does not revisit it, so a
        // conversion step or target depth set afterwards leaves the mode as it was.
        return new CRunLengthFrameFilter(chainTargetBits == 8 ? CRunLengthFrameFilter::Banded
                                                              : CRunLengthFrameFilter::Alpha);
    case FrameFilterRunLengthAlpha: return new CRunLengthFrameFilter(CRunLengthFrameFilter::Alpha);
    // Takes the screen's depth at this moment, not chainTargetBits; the step keeps it if the
    // screen's depth changes later.
    case FrameFilterConvertDepth: return new CConvertDepthFrameFilter(GetScreenBitsPerPixel(), false);
    case FrameFilterConvertDepthDither: return new CConvertDepthFrameFilter(GetScreenBitsPerPixel(), true);
    default: return nullptr;
    }
}
