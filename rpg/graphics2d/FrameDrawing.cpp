// CFrame's drawing operations that do not go through a blit type: lines, fills,
// translucent rectangle fills and rectangle remaps. They draw into unpacked 8, 16 and 24-bit
// frames; 32-bit and run-length frames are load-time images and are left alone.

#include "rpg/core/shell/system/CpuInfo.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/polygons/LineSubPixel.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The bytes a colour stores in a pixel of the given depth (8, 16 or 24 bits); false for others.
bool PixelBytesOf(const CColor& color, std::uint32_t bitsPerPixel, std::uint8_t out[3])
{
    switch (bitsPerPixel) {
    case 8: out[0] = color.GetPixel8(); return true;
    case 16: {
        const std::uint16_t v = color.GetPacked();
        std::memcpy(out, &v, 2);
        return true;
    }
    case 24: std::memcpy(out, color.GetPixel24(), 3); return true;
    default: return false;
    }
}

// Writes count pixels of `bytes` bytes each.
void FillPixels(std::uint8_t* dest, const std::uint8_t* value, std::uint32_t bytes, std::uint32_t count)
{
    switch (bytes) {
    case 1: FillBytesPattern(dest, BytePattern(value[0]), count); break;
    case 2: {
        // Pairs of pixels as 32-bit words, then a last single pixel.
        std::uint32_t pair;
        std::memcpy(&pair, value, 2);
        std::memcpy(reinterpret_cast<std::uint8_t*>(&pair) + 2, value, 2);
        for (; count >= 2; count -= 2, dest += 4)
            std::memcpy(dest, &pair, 4);
        if (count != 0)
            std::memcpy(dest, value, 2);
        break;
    }
    default:
        for (; count > 0; --count, dest += 3)
            std::memcpy(dest, value, 3);
        break;
    }
}

// The translucent 5-6-5 mix in its four-pixel form: a weighted mean with a rounding term, which
// may differ from the plain cross-fade (BlendPixel565) by up to two steps per field.
std::uint16_t MixQuad565(std::uint32_t d, std::uint32_t c, std::uint32_t a5, std::uint32_t a6)
{
    auto five = [&](std::uint32_t cf, std::uint32_t df) {
        const std::uint32_t y = cf * a5 + df * (31 - a5) + 16;
        return (y + (y >> 5)) >> 5;
    };
    const std::uint32_t blue  = five(c & 31, d & 31);
    const std::uint32_t red   = five(c >> 11, d >> 11);
    const std::uint32_t g     = ((c >> 5) & 63) * a6 + ((d >> 5) & 63) * (63 - a6);
    const std::uint32_t x     = 16 * g + 512;
    const std::uint32_t green = ((x + (x >> 6)) >> 5) & 0x07E0;
    return static_cast<std::uint16_t>((red << 11) | green | blue);
}

}  // namespace

void CFrame::Fill(const CColor* color)
{
    std::uint8_t value[3];
    if (m_pPixels == nullptr || IsRunLengthFrame(this) || !PixelBytesOf(*color, GetBitsPerPixel(), value))
        return;
    if (GetBitsPerPixel() == 8) {
        FillBytesPattern(m_pPixels, BytePattern(value[0]), std::uint32_t{m_width} * m_height);
        return;
    }
    for (std::uint32_t y = 0; y < m_height; ++y)
        FillPixels(PixelAt(0, static_cast<std::int32_t>(y)), value, GetBytesPerPixel(), m_width);
}

void CFrame::FillBytes(std::uint8_t value)
{
    if (m_pPixels == nullptr || IsRunLengthFrame(this))
        return;
    FillBytesPattern(m_pPixels, BytePattern(value), std::uint32_t{m_width} * m_height * GetBytesPerPixel());
}

void CFrame::FillRect(RECT* rect, const CColor* color)
{
    RECT          area;
    std::uint8_t  value[3];
    if (m_pPixels == nullptr || IsRunLengthFrame(this) || !ClipToPixels(rect, &area) ||
        !PixelBytesOf(*color, GetBitsPerPixel(), value))
        return;
    if (GetBitsPerPixel() == 16 && color->GetAlpha() < 255) {
        FillTranslucent16(area, *color);
        return;
    }
    const std::uint32_t width = static_cast<std::uint32_t>(area.right - area.left);
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        FillPixels(PixelAt(area.left, y), value, GetBytesPerPixel(), width);
}

void CFrame::FillTranslucent16(const RECT& area, const CColor& color)
{
    const std::uint32_t alpha = color.GetAlpha();
    const std::uint32_t c     = color.GetPacked();
    const std::uint32_t a5 = alpha >> 3, a6 = alpha >> 2;
    const bool          quads = CCpuFeatures::HasMMX();
    const std::uint32_t width = static_cast<std::uint32_t>(area.right - area.left);
    // The four-pixel form covers the first (width >> 2) x 4 pixels of each row of at least four.
    const std::uint32_t quadPixels = quads && width >= 4 ? (width >> 2) * 4 : 0;
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        std::uint8_t* row = PixelAt(area.left, y);
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint16_t d;
            std::memcpy(&d, row + 2 * x, 2);
            d = x < quadPixels ? MixQuad565(d, c, a5, a6) : BlendPixel565(d, c, alpha);
            std::memcpy(row + 2 * x, &d, 2);
        }
    }
}

void CFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const CColor* color)
{
    std::uint8_t value[4];
    if (m_pPixels == nullptr || IsRunLengthFrame(this))
        return;
    RECT bounds;
    GetRect(&bounds);
    if (!ClipLine(&bounds, &x1, &y1, &x2, &y2))
        return;
    // Lines are drawn at every depth, 32-bit back buffers included (window outlines, debug shapes).
    if (GetBitsPerPixel() == 32)
        std::memcpy(value, color->GetPixel32(), 4);
    else if (!PixelBytesOf(*color, GetBitsPerPixel(), value))
        return;
    x1 -= m_offsetX, x2 -= m_offsetX, y1 -= m_offsetY, y2 -= m_offsetY;

    const std::uint32_t bytes = GetBytesPerPixel();
    const std::int32_t  sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    const std::int32_t  adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
    std::int32_t        x = x1, y = y1;
    std::uint8_t*       p = PixelAt(x, y);
    std::memcpy(p, value, bytes);
    if (adx >= ady) {
        // x-major: step a row pointer by the pitch.
        const std::ptrdiff_t rowStep = static_cast<std::ptrdiff_t>(GetPitch()) * bytes * sy;
        std::int32_t         err     = adx >> 1;
        while (x != x2) {
            err += ady;
            if (err >= adx) {
                err -= adx;
                p += rowStep;
            }
            x += sx;
            p += static_cast<std::ptrdiff_t>(bytes) * sx;
            std::memcpy(p, value, bytes);
        }
    } else {
        std::int32_t err = ady >> 1;
        while (y != y2) {
            err += adx;
            if (err >= ady) {
                err -= ady;
                x += sx;
            }
            y += sy;
            std::memcpy(PixelAt(x, y), value, bytes);
        }
    }
}

void CFrame::DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color)
{
    if (m_pPixels != nullptr)
        DrawLineSubPixel(this, x1, y1, x2, y2, color);
}

void CFrame::RemapRect(RECT* rect, const CPalette* remap)
{
    RECT area;
    if (m_pPixels == nullptr || IsRunLengthFrame(this) || remap->GetData() == nullptr || !ClipToPixels(rect, &area))
        return;
    const std::uint8_t* table = remap->GetData();
    const std::uint32_t bpp   = GetBitsPerPixel();
    if (bpp == 8) {
        for (std::int32_t y = area.top; y < area.bottom; ++y) {
            std::uint8_t* p = PixelAt(area.left, y);
            for (std::int32_t x = area.left; x < area.right; ++x, ++p)
                *p = table[*p];
        }
        return;
    }
    if (bpp != 16 && bpp != 24)
        return;

    // Deeper frames apply the remap as a brightness change: the ratio by which it moves the
    // palette's middle grey.
    const CPalette* palette = GetScreenPalette();
    if (palette->GetData() == nullptr)
        return;
    const std::uint8_t  grey      = palette->FindNearestIndex(128, 128, 128, 0, 256);
    const std::uint8_t  greyBlue  = palette->GetData()[3 * grey];
    const std::uint8_t  remapBlue = palette->GetData()[3 * table[grey]];
    if (greyBlue == 0)
        return;
    const float ratio = static_cast<float>(remapBlue) / static_cast<float>(greyBlue);

    if (bpp == 16) {
        RECT pixelsInDrawing = {area.left + m_offsetX, area.top + m_offsetY, area.right + m_offsetX,
                                area.bottom + m_offsetY};
        if (ratio < 1.0f) {
            const CColor black(0, 0, 0, static_cast<std::uint8_t>((1.0f - ratio) * 255.0f));
            FillRect(&pixelsInDrawing, &black);
        } else if (ratio > 1.0f) {
            const float  v = std::min((ratio - 1.0f) * 0.2f, 1.0f);
            const CColor white(255, 255, 255, static_cast<std::uint8_t>(v * 255.0f));
            FillRect(&pixelsInDrawing, &white);
        }
        return;
    }

    // One scale table for all 24-bit frames, rebuilt when the ratio changes.
    static float        s_ratio = 0.0f;
    static std::uint8_t s_scale[256];
    if (ratio != s_ratio) {
        for (std::uint32_t i = 0; i < 256; ++i)
            s_scale[i] = static_cast<std::uint8_t>(std::min(255.0f, std::nearbyint(static_cast<float>(i) * ratio)));
        s_ratio = ratio;
    }
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        std::uint8_t* p = PixelAt(area.left, y);
        for (std::int32_t i = 0; i < (area.right - area.left) * 3; ++i)
            p[i] = s_scale[p[i]];
    }
}
