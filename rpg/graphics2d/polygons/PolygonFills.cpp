/*
 * Turns triangles into horizontal spans and writes those spans into frame memory. FindSpanFill
 * picks one fill function for a mode and depth, and FillTriangle then calls it through the pointer
 * once per non-empty row. The fills do no bounds checks of their own: they rely on FillTriangle
 * having cut every span to the frame. Apart from Black they also assume a fixed pixel size, so a
 * fill must only be used with the depth it was chosen for.
 */
#include "rpg/graphics2d/polygons/PolygonFills.h"

#include "rpg/graphics2d/blits/BlitTables.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

std::uint8_t* RowStart(const FillTarget& t, std::int32_t y, std::int32_t x)
{
    // The row table counts in pixels, not bytes, so the column is added before scaling by the
    // pixel size.
    return t.pixels + (std::size_t{t.rows[y]} + static_cast<std::size_t>(x)) * t.bytesPerPixel;
}

// Applies op to each 16-bit pixel of the span.
template <class Op>
void Each16(const FillTarget& t, std::int32_t y, std::int32_t x0, std::int32_t x1, Op op)
{
    std::uint8_t* p = RowStart(t, y, x0);
    for (std::int32_t x = x0; x < x1; ++x, p += 2)
        StorePixel16(p, op(LoadPixel16(p)));
}

void Black(const FillTarget& t, std::int32_t y, std::int32_t x0, std::int32_t x1)
{
    std::memset(RowStart(t, y, x0), 0, static_cast<std::size_t>(x1 - x0) * t.bytesPerPixel);
}

void Shadow16(const FillTarget& t, std::int32_t y, std::int32_t x0, std::int32_t x1)
{
    // The shift moves the lowest bit of red and green into the top of the field below; the mask
    // clears those bits. White 0xFFFF becomes 0x7FFF, then 0x7BEF, which is red 15, green 31, blue
    // 15.
    Each16(t, y, x0, x1, [](std::uint32_t p) { return (p >> 1) & 0x7BEFu; });
}

// Adds 10 units to the field at `shift` of `bits` bits, saturating at its maximum.
template <std::uint32_t Shift, std::uint32_t Bits>
void Tint16(const FillTarget& t, std::int32_t y, std::int32_t x0, std::int32_t x1)
{
    static constexpr std::uint32_t maximum = (1u << Bits) - 1;
    Each16(t, y, x0, x1, [](std::uint32_t p) {
        // The limit is applied before the field is shifted back, so a sum cannot carry into the
        // neighbouring field: a 5-bit 25 gives 35, stored as 31.
        const std::uint32_t field = std::min(maximum, ((p >> Shift) & maximum) + 10);
        return (p & ~(maximum << Shift)) | (field << Shift);
    });
}

std::uint32_t Texel16(const FillTarget& t, std::int32_t y, std::int32_t x)
{
    // The unsigned conversion and the mask wrap negative coordinates too, so tiling continues left
    // of and above the origin: with mask 7, -1 reads column 7.
    const std::uint32_t tx = static_cast<std::uint32_t>(x + t.offsetX) & t.textureMaskX;
    const std::uint32_t ty = static_cast<std::uint32_t>(y + t.offsetY) & t.textureMaskY;
    return LoadPixel16(t.texture + (std::size_t{t.textureRows[ty]} + tx) * 2);
}

void Texture16(const FillTarget& t, std::int32_t y, std::int32_t x0, std::int32_t x1)
{
    std::uint8_t* p = RowStart(t, y, x0);
    for (std::int32_t x = x0; x < x1; ++x, p += 2)
        StorePixel16(p, Texel16(t, y, x));
}

void HalfTexture16(const FillTarget& t, std::int32_t y, std::int32_t x0, std::int32_t x1)
{
    std::uint8_t* p = RowStart(t, y, x0);
    for (std::int32_t x = x0; x < x1; ++x, p += 2)
        StorePixel16(p, BlendPixel565(LoadPixel16(p), Texel16(t, y, x), 128));
}

void Shadow24(const FillTarget& t, std::int32_t y, std::int32_t x0, std::int32_t x1)
{
    std::uint8_t* p = RowStart(t, y, x0);
    for (std::int32_t i = 0; i < (x1 - x0) * 3; ++i)
        p[i] = static_cast<std::uint8_t>(p[i] >> 1);
}

// Adds 80 to one channel byte (0 blue, 1 green, 2 red), saturating at 255.
template <int Channel>
void Tint24(const FillTarget& t, std::int32_t y, std::int32_t x0, std::int32_t x1)
{
    std::uint8_t* p = RowStart(t, y, x0) + Channel;
    for (std::int32_t x = x0; x < x1; ++x, p += 3)
        *p = static_cast<std::uint8_t>(std::min(255, *p + 80));
}

void Texture24(const FillTarget& t, std::int32_t y, std::int32_t x0, std::int32_t x1)
{
    std::uint8_t* p = RowStart(t, y, x0);
    // The texture row is the same for the whole span, so it is looked up once; only the column
    // wraps per pixel.
    const std::uint32_t ty = static_cast<std::uint32_t>(y + t.offsetY) & t.textureMaskY;
    const std::uint8_t* row = t.texture + std::size_t{t.textureRows[ty]} * 3;
    for (std::int32_t x = x0; x < x1; ++x, p += 3)
        std::memcpy(p, row + (static_cast<std::uint32_t>(x + t.offsetX) & t.textureMaskX) * 3, 3);
}

}  // namespace

SpanFill FindSpanFill(std::int32_t mode, std::uint32_t bytesPerPixel, bool hasTexture)
{
    if (bytesPerPixel == 2) {
        switch (mode) {
        case 1: return Black;
        case 2: return Shadow16;
        case 3: return Tint16<0, 5>;
        case 4: return Tint16<5, 6>;
        case 5: return Tint16<11, 5>;
        // Without a usable texture the mode has no fill, which keeps the textured fills from
        // reading a null texture pointer.
        case 6: return hasTexture ? Texture16 : nullptr;
        case 7: return hasTexture ? HalfTexture16 : nullptr;
        default: return nullptr;
        }
    }
    if (bytesPerPixel == 3) {
        switch (mode) {
        case 1: return Black;
        case 2: return Shadow24;
        case 3: return Tint24<0>;
        case 4: return Tint24<1>;
        case 5: return Tint24<2>;
        case 6: return hasTexture ? Texture24 : nullptr;
        default: return nullptr;
        }
    }
    return nullptr;
}

void FillTriangle(const FillTarget& target, SpanFill fill, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c)
{
    const RasterVertex* top = &a;
    const RasterVertex* middle = &b;
    const RasterVertex* bottom = &c;
    // Three compare-and-swap steps order the vertices by y, as PolygonEdge::Setup needs its first
    // point to be the upper one. Only the pointers move.
    if (middle->y < top->y)
        std::swap(middle, top);
    if (bottom->y < top->y)
        std::swap(bottom, top);
    if (bottom->y < middle->y)
        std::swap(bottom, middle);

    PolygonEdge longEdge, shortEdge;
    longEdge.Setup(*top, *bottom);
    // The sign tells on which side of the long edge the middle vertex lies. Top (0, 0), middle
    // (10, 5), bottom (0, 10) gives 10 x 10 - 5 x 0 = 100, so the middle is to the right and the
    // long edge bounds the spans on the left.
    const std::int64_t cross = (std::int64_t{bottom->y} - top->y) * (std::int64_t{middle->x} - top->x) -
                               (std::int64_t{middle->y} - top->y) * (std::int64_t{bottom->x} - top->x);
    const bool longOnLeft = cross >= 0;

    const auto walk = [&](PolygonEdge& other) {
        PolygonEdge& left = longOnLeft ? longEdge : other;
        PolygonEdge& right = longOnLeft ? other : longEdge;
        // The short edge sets the row count. Both edges start on the same scanline and step
        // together, so left.y holds for both. An edge that covers no scanline has no height and
        // its unset x is never used.
        for (std::int32_t n = other.height; n > 0; --n) {
            const std::int32_t y = left.y - target.offsetY;
            if (y >= 0 && y < target.height) {
                // Both edge columns are rounded up, so the left one is the first pixel drawn and
                // the right one the first not drawn. Edges at 2.25 and 5.0 give the span [3, 5).
                const std::int64_t x0 = std::max<std::int64_t>(left.x - target.offsetX, 0);
                const std::int64_t x1 = std::min<std::int64_t>(right.x - target.offsetX, target.width);
                if (x0 < x1)
                    fill(target, y, static_cast<std::int32_t>(x0), static_cast<std::int32_t>(x1));
            }
            // Both edges step even when the row was outside the frame; otherwise later rows would
            // use stale columns.
            left.Step();
            right.Step();
        }
    };
    shortEdge.Setup(*top, *middle);
    walk(shortEdge);
    // The long edge is not set up again: the first walk left it on the scanline where this lower
    // edge begins.
    shortEdge.Setup(*middle, *bottom);
    walk(shortEdge);
}
