/*
 * Draws simple pictures in memory: a canvas of 32-bit pixels with filled shapes, helpers for
 * shading and mixing colours, and a small repeatable random generator. The shapes all end in Set,
 * which drops points outside the canvas, so a shape may hang over an edge. A pixel belongs to a
 * curved or slanted shape by where its centre lies; edges are not smoothed, and a new colour
 * replaces the old one, alpha included. When the drawing is done, ToFrame copies it into a new
 * CFrame.
 */
#include "rpg/models/compiler/main/DemoCanvas.h"

#include "rpg/graphics2d/Frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

std::uint32_t CDemoRandom::Next()
{
    // A xorshift generator: the same start state gives the same numbers on every run, 1 being
    // followed by 270369. A state of 0 would stay 0 for good, so the seed must be something else.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

std::int32_t CDemoRandom::Between(std::int32_t low, std::int32_t high)
{
    // Both ends can come up: for 3 to 7 the span is 5, and the remainder 0 to 4 is added to 3. low
    // may equal high but must not be above it.
    const std::uint32_t span = static_cast<std::uint32_t>(high - low) + 1u;
    return low + static_cast<std::int32_t>(Next() % span);
}

// The top 24 bits divided by 2 to the 24th. A float holds 24 bits exactly, so the result can be 0
// but stays below 1.
float CDemoRandom::Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

namespace {

std::uint32_t Channel(std::uint32_t colour, int shift) { return (colour >> shift) & 255u; }

std::uint32_t Saturate(float value)
{
    // Written as a negated test so that NaN also gives 0 and never reaches the cast.
    if (!(value > 0.0f)) return 0;
    return value >= 255.0f ? 255u : static_cast<std::uint32_t>(value + 0.5f);
}

}  // namespace

std::uint32_t DemoShade(std::uint32_t colour, float factor)
{
    // Alpha is carried over unscaled: 0xFF804020 at a factor of 0.5 becomes 0xFF402010.
    std::uint32_t out = colour & 0xFF000000u;
    for (int shift : {16, 8, 0}) out |= Saturate(static_cast<float>(Channel(colour, shift)) * factor) << shift;
    return out;
}

std::uint32_t DemoMix(std::uint32_t a, std::uint32_t b, float t)
{
    std::uint32_t out = 0;
    for (int shift : {24, 16, 8, 0}) {
        // Alpha is mixed like the colours. 0 and 255 at t = 0.5 give 127.5, rounded to 128; a t
        // outside 0 to 1 runs past the two colours and is clamped by Saturate.
        const float ca = static_cast<float>(Channel(a, shift)), cb = static_cast<float>(Channel(b, shift));
        out |= Saturate(ca + (cb - ca) * t) << shift;
    }
    return out;
}

CDemoCanvas::CDemoCanvas(std::int32_t width, std::int32_t height, std::uint32_t fill)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
{
}

std::uint32_t CDemoCanvas::At(std::int32_t x, std::int32_t y) const
{
    // Points outside read as 0, so callers may look past the edges.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

void CDemoCanvas::Set(std::int32_t x, std::int32_t y, std::uint32_t colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)] = colour;
}

void CDemoCanvas::FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                           std::uint32_t colour)
{
    // right and bottom are not painted themselves. Clipping the loop bounds saves walking over a
    // rectangle's outside parts.
    for (std::int32_t y = std::max(top, 0); y < std::min(bottom, m_height); ++y)
        for (std::int32_t x = std::max(left, 0); x < std::min(right, m_width); ++x) Set(x, y, colour);
}

void CDemoCanvas::FillEllipse(float cx, float cy, float rx, float ry, std::uint32_t colour)
{
    // Zero, negative or NaN radii draw nothing, which also protects the divisions below.
    if (!(rx > 0.0f) || !(ry > 0.0f)) return;
    const auto top = static_cast<std::int32_t>(std::floor(cy - ry)), bottom = static_cast<std::int32_t>(std::ceil(cy + ry));
    const auto left = static_cast<std::int32_t>(std::floor(cx - rx)), right = static_cast<std::int32_t>(std::ceil(cx + rx));
    for (std::int32_t y = top; y <= bottom; ++y)
        for (std::int32_t x = left; x <= right; ++x) {
            // Measured from the pixel's centre in units of the radius. With centre 2, 2 and both
            // radii 1, pixels 1 and 2 lie 0.5 away on each axis and are filled, giving a 2 by 2
            // block.
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) Set(x, y, colour);
        }
}

void CDemoCanvas::FillPolygon(const std::vector<SDemoPoint>& outline, std::uint32_t colour)
{
    if (outline.size() < 3) return;
    float top = outline[0].y, bottom = outline[0].y;
    for (const SDemoPoint& p : outline) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    std::vector<float> crossings;
    for (auto y = static_cast<std::int32_t>(std::floor(top)); y <= static_cast<std::int32_t>(std::ceil(bottom)); ++y) {
        const float sy = static_cast<float>(y) + 0.5f;
        crossings.clear();
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const SDemoPoint a = outline[i], b = outline[(i + 1) % outline.size()];
            // An edge counts only when its ends lie on different sides of the sample line, with an
            // end on the line taken as above it. So a corner where the outline passes through the
            // line counts once, level edges drop out, and b.y - a.y below is never 0.
            if ((a.y <= sy) == (b.y <= sy)) continue;
            crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        // The sorted crossings are taken in pairs, inside from the first to the second, so an area
        // the outline covers twice stays empty.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels whose centres lie between the two crossings.
            const auto from = static_cast<std::int32_t>(std::ceil(crossings[i] - 0.5f));
            // Crossings 1.2 and 3.5 fill pixels 1 and 2. A centre exactly on the right crossing is
            // left out, so shapes sharing an edge do not both paint it.
            const auto to = static_cast<std::int32_t>(std::ceil(crossings[i + 1] - 0.5f));
            for (std::int32_t x = from; x < to; ++x) Set(x, y, colour);
        }
    }
}

void CDemoCanvas::FillLine(SDemoPoint a, SDemoPoint b, float width, std::uint32_t colour)
{
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    // A line without length has no direction to divide by, so it becomes a dot as wide as the
    // line.
    if (!(length > 0.0f)) {
        FillEllipse(a.x, a.y, width / 2, width / 2, colour);
        return;
    }
    // The normal at half the width: from 0, 0 to 10, 0 with width 4 it is 0, 2, and the corners
    // lie 2 above and 2 below the line. The ends are cut flat.
    const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    FillPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, colour);
}

void CDemoCanvas::FillBands(std::uint32_t top, std::uint32_t bottom, std::int32_t steps)
{
    if (steps < 1) steps = 1;
    for (std::int32_t y = 0; y < m_height; ++y) {
        // With 100 rows and 4 steps, rows 0 to 24 are band 0 and rows 75 to 99 band 3; t then runs
        // 0, 1/3, 2/3, 1, so the last band has the full bottom colour. A single step is all top
        // colour.
        const std::int32_t band = y * steps / std::max(m_height, 1);
        const float t = steps > 1 ? static_cast<float>(band) / static_cast<float>(steps - 1) : 0.0f;
        FillRect(0, y, m_width, y + 1, DemoMix(top, bottom, t));
    }
}

std::unique_ptr<CFrame> CDemoCanvas::ToFrame() const
{
    auto frame = std::make_unique<CFrame>();
    frame->Create(static_cast<std::uint32_t>(m_width), static_cast<std::uint32_t>(m_height), 32);
    for (std::int32_t y = 0; y < m_height; ++y) {
        // Rows are spaced by the frame's own pitch, counted in pixels here, and not by m_width.
        std::uint8_t* row = frame->GetPixels() + static_cast<std::size_t>(y) * frame->GetPitch() * 4;
        for (std::int32_t x = 0; x < m_width; ++x) {
            const std::uint32_t c = At(x, y);
            // Taken apart by shifts, lowest byte first, so the frame's bytes come out the same on
            // any host byte order.
            const std::uint8_t  bytes[4] = {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                                            static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 24)};
            std::memcpy(row + 4 * x, bytes, 4);
        }
    }
    return frame;
}
