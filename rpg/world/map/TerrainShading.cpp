/*
 * Multiplies, grades and greys rectangles of a frame's pixels in place. A CTerrainShadingTarget
 * captures the pixel address, pitch, depth and bounds when it is built; its shading methods first
 * go through Clip, which yields the visible part and its first pixel, and then walk that part row
 * by row. Modulate and Grey do the work per pixel and choose between packed 16-bit and
 * byte-channel arithmetic. Gradients are stepped in 16.16 fixed point between Split and Join.
 */
#include "rpg/world/map/TerrainShading.h"

#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/blits/BlitTables.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Pulls the channel towards the lightness, keeping 50/256 of its distance, then darkens by
// 200/256. Channel 200 at lightness 150 gives 150 + 9 = 159, then 124. The result stays within 0
// to 199, so it fits a byte.
std::uint32_t GreyChannel(std::int32_t channel, std::int32_t lightness)
{
    return static_cast<std::uint32_t>(((lightness + ((channel - lightness) * 50) / 256) * 200) / 256);
}

// Blue, green, red in, greyed blue, green, red out.
void GreyChannels(const std::uint8_t* in, std::uint8_t* out)
{
    const std::int32_t high = std::max({in[0], in[1], in[2]}), low = std::min({in[0], in[1], in[2]});
    const std::int32_t lightness = (high + low) / 2;
    for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(GreyChannel(in[c], lightness));
}

const std::uint16_t* GreyedTable()
{
    // The static keeps the returned pointer valid for later calls. Going through 8-bit channels
    // gives 16-bit pixels the same grey formula as deeper frames.
    static const std::unique_ptr<std::uint16_t[]> table = [] {
        auto built = std::make_unique<std::uint16_t[]>(65536);
        for (std::uint32_t p = 0; p < 65536; ++p) {
            std::uint8_t bgr[3], grey[3];
            ExpandPixel565(p, bgr);
            GreyChannels(bgr, grey);
            built[p] = PackRGB565(grey[2], grey[1], grey[0]);
        }
        return built;
    }();
    return table.get();
}

// Level 128 is the neutral factor, and the added 64 is half the divisor, so the result rounds to
// nearest. Channel 200 at level 128 stays 200; at level 255 it reaches 398 and is capped at 255.
std::uint8_t ModulateChannel8(std::uint32_t channel, std::uint32_t level)
{
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (channel * level + 64) >> 7));
}

void Modulate(std::uint32_t bytes, std::uint8_t* at, std::uint32_t rgb)
{
    if (bytes == 2) {
        StorePixel16(at, ModulatePixel565(LoadPixel16(at), rgb));
        return;
    }
    // Bytes lie blue, green, red, while rgb has blue lowest. The fourth byte of a 32-bit pixel is
    // not touched.
    at[0] = ModulateChannel8(at[0], rgb & 255);
    at[1] = ModulateChannel8(at[1], (rgb >> 8) & 255);
    at[2] = ModulateChannel8(at[2], (rgb >> 16) & 255);
}

// Moves the pixel towards its grey by weight/256 (255: all the way).
void Grey(std::uint32_t bytes, std::uint8_t* at, std::uint32_t weight)
{
    if (bytes == 2) {
        const std::uint32_t pixel = LoadPixel16(at);
        StorePixel16(at, weight >= 256 ? GreyedPixel565(pixel) : BlendPixel565(pixel, GreyedPixel565(pixel), weight));
        return;
    }
    std::uint8_t grey[3];
    GreyChannels(at, grey);
    // The weight is cast to signed because the difference is often negative; unsigned arithmetic
    // would wrap. From 200 towards grey 124 at weight 128 the change is -38, giving 162.
    for (int c = 0; c < 3; ++c)
        at[c] = weight >= 256 ? grey[c] : static_cast<std::uint8_t>(at[c] + ((grey[c] - at[c]) * static_cast<std::int32_t>(weight)) / 256);
}

using Channels = std::array<std::int32_t, 3>;  // red, green, blue in 16.16

// A channel of at most 255 shifted by 16 leaves room for the sign, so differences between two
// corners fit in 32 bits.
Channels Split(std::uint32_t rgb)
{
    return {static_cast<std::int32_t>((rgb >> 16) & 255) << 16, static_cast<std::int32_t>((rgb >> 8) & 255) << 16,
            static_cast<std::int32_t>(rgb & 255) << 16};
}

std::uint32_t Join(const Channels& c)
{
    return static_cast<std::uint32_t>(((c[0] >> 16) & 255) << 16 | ((c[1] >> 16) & 255) << 8 | ((c[2] >> 16) & 255));
}

}  // namespace

std::uint32_t ModulatePixel565(std::uint32_t pixel, std::uint32_t rgb)
{
    const std::uint32_t red = std::min<std::uint32_t>(31, (((pixel >> 11) & 31) * ((rgb >> 16) & 255) + 64) >> 7);
    // The lowest green bit is cleared first, so green moves in steps of two like the 5-bit
    // channels. Even the neutral colour 0x808080 therefore turns 0xFFFF into 0xFFDF.
    const std::uint32_t green = std::min<std::uint32_t>(63, ((((pixel >> 5) & 63) & ~1u) * ((rgb >> 8) & 255) + 64) >> 7);
    const std::uint32_t blue = std::min<std::uint32_t>(31, ((pixel & 31) * (rgb & 255) + 64) >> 7);
    return red << 11 | green << 5 | blue;
}

std::uint32_t GreyedPixel565(std::uint32_t pixel) { return GreyedTable()[pixel & 0xFFFF]; }

// One shading pass over a clipped rectangle.
struct CTerrainShadingTarget::SClipped {
    LONG          left, top, right, bottom;  // clipped, drawing coordinates
    std::uint8_t* first;                     // the pixel at (left, top)
    std::uint32_t pitchBytes, bytes;

    std::uint8_t* Row(LONG y) const { return first + static_cast<std::size_t>(y - top) * pitchBytes; }
};

CTerrainShadingTarget::CTerrainShadingTarget(CFrameInterface* frame)
{
    const std::uint32_t bits = frame ? frame->GetBitsPerPixel() : 0;
    // Returning here leaves m_pPixels null, which makes Clip refuse every rectangle. A null frame
    // has 0 bits and stops the test before it is dereferenced. Run-length frames are refused
    // because their pixels cannot be reached by row and column arithmetic.
    if ((bits != 16 && bits != 24 && bits != 32) || !frame->GetPixels() || (frame->GetFormatFlags() & FrameRunLengthBits))
        return;
    frame->GetRect(&m_Bounds);
    m_pPixels = frame->GetPixels();
    m_nBytes = bits / 8;
    m_nPitchBytes = frame->GetPitch() * m_nBytes;
}

bool CTerrainShadingTarget::Clip(const RECT& rect, SClipped& out) const
{
    if (!m_pPixels) return false;
    out.left = std::max(rect.left, m_Bounds.left);
    out.top = std::max(rect.top, m_Bounds.top);
    out.right = std::min(rect.right, m_Bounds.right);
    out.bottom = std::min(rect.bottom, m_Bounds.bottom);
    // An empty overlap returns before first, pitchBytes and bytes are set, so callers must not use
    // the output after false.
    if (out.left >= out.right || out.top >= out.bottom) return false;
    // The bounds' origin is subtracted because the frame's first pixel sits at its top-left
    // drawing coordinate, which need not be (0, 0).
    out.first = m_pPixels + static_cast<std::size_t>(out.top - m_Bounds.top) * m_nPitchBytes +
                static_cast<std::size_t>(out.left - m_Bounds.left) * m_nBytes;
    out.pitchBytes = m_nPitchBytes;
    out.bytes = m_nBytes;
    return true;
}

void CTerrainShadingTarget::ShadeRect(const RECT& rect, std::uint32_t rgb) const
{
    SClipped area;
    if (!Clip(rect, area)) return;
    for (LONG y = area.top; y < area.bottom; ++y) {
        std::uint8_t* at = area.Row(y);
        for (LONG x = area.left; x < area.right; ++x, at += area.bytes) Modulate(area.bytes, at, rgb);
    }
}

void CTerrainShadingTarget::ShadeRectGradient(const RECT& rect, const std::uint32_t corners[4]) const
{
    SClipped area;
    if (!Clip(rect, area)) return;
    // Clip has succeeded, so the rectangle is not empty and neither divisor below can be zero.
    const std::int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    const Channels tl = Split(corners[0]), tr = Split(corners[1]), bl = Split(corners[2]), br = Split(corners[3]);
    // A one-pixel rectangle takes its top-left colour, as the steps below give it.
    if (width == 1 && height == 1) {
        Modulate(area.bytes, area.first, Join(tl));
        return;
    }
    for (LONG y = area.top; y < area.bottom; ++y) {
        const std::int32_t down = y - rect.top;
        Channels left{}, right{}, step{};
        for (int c = 0; c < 3; ++c) {
            // Dividing before multiplying keeps the product within 32 bits. Red going from 0 to
            // 128 over 64 rows rises by 2 a row, so row 10 has 20 and the last row 126; the far
            // corner's value itself is not reached, and an adjoining rectangle starts with it.
            left[c] = tl[c] + (bl[c] - tl[c]) / height * down;
            right[c] = tr[c] + (br[c] - tr[c]) / height * down;
            step[c] = (right[c] - left[c]) / width;
        }
        std::uint8_t* at = area.Row(y);
        // When both ends agree in whole channel values, everything between them does too, so one
        // colour serves the row.
        if (Join(left) == Join(right)) {
            const std::uint32_t rgb = Join(left);
            for (LONG x = area.left; x < area.right; ++x, at += area.bytes) Modulate(area.bytes, at, rgb);
            continue;
        }
        Channels colour{};
        // Skips the columns clipped off on the left, so the first visible pixel gets the colour it
        // would have had unclipped.
        for (int c = 0; c < 3; ++c) colour[c] = left[c] + step[c] * (area.left - rect.left);
        for (LONG x = area.left; x < area.right; ++x, at += area.bytes) {
            Modulate(area.bytes, at, Join(colour));
            for (int c = 0; c < 3; ++c) colour[c] += step[c];
        }
    }
}

void CTerrainShadingTarget::HazeRect(const RECT& rect, const std::uint32_t visibility[4]) const
{
    SClipped area;
    if (!Clip(rect, area)) return;
    // Capping at 255 before the shift keeps large visibilities from overflowing the fixed-point
    // value.
    auto fixed = [&](int i) { return static_cast<std::int32_t>(std::min<std::uint32_t>(visibility[i], 255)) << 16; };
    const std::int32_t tl = fixed(0), tr = fixed(1), bl = fixed(2), br = fixed(3);
    for (LONG y = area.top; y < area.bottom; ++y) {
        const std::int32_t down = y - rect.top;
        // Each step is a 64th of the corner difference, the span of one terrain tile, whatever the
        // size of the rectangle.
        const std::int32_t left = tl + (bl - tl) / 64 * down, right = tr + (br - tr) / 64 * down;
        std::uint8_t* at = area.Row(y);
        // Values between the ends cannot leave their range, so a row with both ends below 48 is
        // greyed whole, and one with both at 64 or more is skipped further down.
        if ((left >> 16) < 48 && (right >> 16) < 48) {
            for (LONG x = area.left; x < area.right; ++x, at += area.bytes) Grey(area.bytes, at, 256);
            continue;
        }
        if ((left >> 16) >= 64 && (right >> 16) >= 64) continue;
        const std::int32_t step = (right - left) / 64;
        std::int32_t value = left + step * (area.left - rect.left);
        for (LONG x = area.left; x < area.right; ++x, at += area.bytes, value += step) {
            if (value >= (64 << 16)) continue;
            // The weight falls by 16 for each whole visibility step: 48 and a fraction gives 255,
            // 56 gives 127 and 63 gives 15, which joins the untouched pixels from 64 on without a
            // visible edge.
            Grey(area.bytes, at, value <= (48 << 16) ? 256u : static_cast<std::uint32_t>(1023 - 16 * (value >> 16)));
        }
    }
}

void ShadeRect(CFrameInterface* frame, const RECT& rect, std::uint32_t rgb) { CTerrainShadingTarget(frame).ShadeRect(rect, rgb); }

void ShadeRectGradient(CFrameInterface* frame, const RECT& rect, const std::uint32_t corners[4])
{
    CTerrainShadingTarget(frame).ShadeRectGradient(rect, corners);
}

void HazeRect(CFrameInterface* frame, const RECT& rect, const std::uint32_t visibility[4])
{
    CTerrainShadingTarget(frame).HazeRect(rect, visibility);
}
