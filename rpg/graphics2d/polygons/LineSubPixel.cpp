/*
 * Draws a line with fractional end points by blending its colour into two neighbouring pixels at
 * each step. The end points become 16.16 fixed-point numbers, are clipped to the frame and ordered
 * along the longer axis; the loop then moves one pixel at a time on that axis and adds a fixed
 * slope on the other. The fraction of the second coordinate shares the weight between the two
 * pixels. One blender object, set up once per line, handles each pixel in the frame's own depth.
 */
#include "rpg/graphics2d/polygons/LineSubPixel.h"

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include "platform/win32/system/MulDiv.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// A float to 16.16 fixed point, truncated toward zero; values beyond the 32-bit range are held
// at its ends (they lie outside every frame and are clipped away).
std::int32_t ToFixed(float v)
{
    // The product is formed in double, which holds it exactly; 1.5 becomes 98304. The negated
    // comparisons below also catch a NaN, which ends at the lower limit instead of reaching an
    // undefined conversion.
    const double fixed = std::trunc(static_cast<double>(v) * 65536.0);
    if (!(fixed > std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (!(fixed < std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(fixed);
}

std::int32_t ToFixedEdge(std::int64_t pixels)
{
    // The shift is done in 64 bits because an edge of 32768 pixels would already be 2^31, one more
    // than the result can hold; it is then held at 2147483647.
    return static_cast<std::int32_t>(std::min<std::int64_t>(pixels << 16, std::numeric_limits<std::int32_t>::max()));
}

// Blends the line colour into one pixel with a weight 0..255; the pixel must exist.
class CLineBlender {
public:
    CLineBlender(std::uint32_t bitsPerPixel, const CColor& color) : m_bitsPerPixel(bitsPerPixel)
    {
        switch (bitsPerPixel) {
        case 8: m_index = color.GetPixel8(); break;
        case 16: m_packed = color.GetPacked(); break;
        default: std::memcpy(m_bgr, color.GetPixel24(), 3); break;
        }
    }

    void Blend(std::uint8_t* p, std::int32_t w) const
    {
        switch (m_bitsPerPixel) {
        case 8: {
            const std::uint8_t  d = *p;
            const std::uint32_t r = Mix(PaletteRedTable[d], PaletteRedTable[m_index], w);
            const std::uint32_t g = Mix(PaletteGreenTable[d], PaletteGreenTable[m_index], w);
            const std::uint32_t b = Mix(PaletteBlueTable[d], PaletteBlueTable[m_index], w);
            *p = ScreenInverseColorTable.GetData()[BlueScaleTable[b] + Green555ScaleTable[g] + Red555ScaleTable[r]];
            break;
        }
        case 16: {
            std::uint16_t d;
            std::memcpy(&d, p, 2);
            d = BlendPixel565(d, m_packed, static_cast<std::uint32_t>(w));
            std::memcpy(p, &d, 2);
            break;
        }
        default:
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(Mix(p[c], m_bgr[c], w));
            break;
        }
    }

private:
    // d + (s - d) x w / 256, the division truncating toward zero.
    static std::uint32_t Mix(std::uint32_t d, std::uint32_t s, std::int32_t w)
    {
        // Signed arithmetic is needed because the difference may be negative: from 200 towards 100
        // with weight 128 gives 200 - 50 = 150. The divisor is 256, so weight 255 does not quite
        // reach the line colour: from 0 towards 255 it gives 254.
        const std::int32_t di = static_cast<std::int32_t>(d);
        return static_cast<std::uint32_t>(di + (static_cast<std::int32_t>(s) - di) * w / 256);
    }

    std::uint32_t m_bitsPerPixel;
    std::uint8_t  m_index  = 0;
    std::uint16_t m_packed = 0;
    std::uint8_t  m_bgr[3] = {};
};

}  // namespace

void DrawLineSubPixel(CFrameInterface* frame, float x1, float y1, float x2, float y2, const CColor* color)
{
    const std::uint32_t bpp = frame->GetBitsPerPixel();
    if (frame->GetPixels() == nullptr || IsRunLengthFrame(frame) || bpp == 0 || bpp == 32)
        return;
    // 8-bit blending goes through the screen's inverse colour table; without an 8-bit palette
    // set up there is nothing to blend with.
    if (bpp == 8 && ScreenInverseColorTable.GetData() == nullptr)
        return;

    const float  offsetX = static_cast<float>(frame->GetXOffset()), offsetY = static_cast<float>(frame->GetYOffset());
    std::int32_t X1 = ToFixed(x1 - offsetX), Y1 = ToFixed(y1 - offsetY);
    std::int32_t X2 = ToFixed(x2 - offsetX), Y2 = ToFixed(y2 - offsetY);
    // The end points are pixel coordinates now, so they are clipped to the pixels that exist.
    const std::uint32_t width = frame->GetWidth(), height = frame->GetHeight();
    const RECT          clip  = {0, 0, ToFixedEdge(width), ToFixedEdge(height)};
    if (!ClipLine(&clip, &X1, &Y1, &X2, &Y2))
        return;
    if (bpp == 8) {
        // In 8-bit frames the end points lose their fractions, so 12.75 becomes 12. Pixels between
        // them can still be shared, since the slope keeps its fraction.
        constexpr std::uint32_t wholePixels = 0xFFFF0000u;
        X1 = static_cast<std::int32_t>(static_cast<std::uint32_t>(X1) & wholePixels);
        Y1 = static_cast<std::int32_t>(static_cast<std::uint32_t>(Y1) & wholePixels);
        X2 = static_cast<std::int32_t>(static_cast<std::uint32_t>(X2) & wholePixels);
        Y2 = static_cast<std::int32_t>(static_cast<std::uint32_t>(Y2) & wholePixels);
    }

    // The longer axis is the one stepped along, so the line has no gaps and the slope stays within
    // one pixel per step. The differences are taken in 64 bits so that they cannot overflow.
    const bool   xMajor = std::abs(static_cast<std::int64_t>(X2) - X1) >= std::abs(static_cast<std::int64_t>(Y2) - Y1);
    std::int32_t major1 = xMajor ? X1 : Y1, minor1 = xMajor ? Y1 : X1;
    std::int32_t major2 = xMajor ? X2 : Y2, minor2 = xMajor ? Y2 : X2;
    // The loop only counts upwards. Both coordinates of the end points are swapped together, which
    // keeps the same line.
    if (major2 < major1) {
        std::swap(major1, major2);
        std::swap(minor1, minor2);
    }
    const std::int32_t dMajor = major2 - major1;
    const std::int32_t dMinor = minor2 - minor1;
    // The slope in 16.16, rounded half away from zero; a point has none.
    std::int32_t slope = dMajor == 0 ? 0 : MulDiv(dMinor, 65536, dMajor);
    // A slope that was rounded up can add up to more than the real distance. For 2 pixels over 3
    // it is 43691, and three steps give 131073 instead of 131072, so it is brought one unit nearer
    // to zero.
    if (std::abs(static_cast<std::int64_t>(dMajor >> 16) * slope) > std::abs(dMinor))
        slope += slope > 0 ? -1 : 1;

    const CLineBlender  blender(bpp, *color);
    std::uint8_t* const        pixels     = frame->GetPixels();
    const std::uint32_t* const rowOffsets = frame->GetRowOffsets();
    const std::uint32_t        bytes      = frame->GetBytesPerPixel();
    auto blendAt = [&](std::int32_t x, std::int32_t y, std::int32_t weight) {
        // The second pixel of a pair can lie just outside the frame, so each one is tested by
        // itself. As unsigned numbers negative coordinates become huge, and one comparison covers
        // both sides.
        if (static_cast<std::uint32_t>(x) < width && static_cast<std::uint32_t>(y) < height)
            blender.Blend(pixels + (rowOffsets[y] + static_cast<std::uint32_t>(x)) * std::size_t{bytes}, weight);
    };
    std::int32_t minor = minor1;
    for (std::int32_t step = major1 >> 16; step <= major2 >> 16; ++step, minor += slope) {
        // The upper 8 bits of the fraction are the second pixel's weight. At 2.25, or 147456, f is
        // 64, so pixel 2 gets 191 and pixel 3 gets 64.
        const std::int32_t f    = (minor >> 8) & 0xFF;
        const std::int32_t side = minor >> 16;
        if (xMajor) {
            const std::int32_t y = std::max(side, 0);
            blendAt(step, y, 255 - f);
            blendAt(step, y + 1, f);
        } else {
            blendAt(side, step, 255 - f);
            blendAt(side + 1, step, f);
        }
    }
}
