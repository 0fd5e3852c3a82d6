#pragma once
// CDemoCanvas: the demo generator's drawing surface, a picture of 32-bit pixels (0xAARRGGBB)
// that the generator paints from simple shapes (rectangles, ellipses, polygons) in flat shades,
// and hands to the game's writers as a 32-bit frame. Shapes are clipped to the picture; a pixel
// with alpha 0 and colour black is transparent in the compiled sprites (the colour key), so
// figures are never painted in pure black.
//
// CDemoRandom: the generator's own random numbers (xorshift32), the same on every machine and
// library, so that a generation is repeated byte for byte.
//
// Contract: value types, main thread only; nothing here touches files.

#include <cstdint>
#include <memory>
#include <vector>

class CFrame;

struct SDemoPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class CDemoRandom {
public:
    explicit CDemoRandom(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
    std::uint32_t Next();
    // A whole number in [low, high].
    std::int32_t  Between(std::int32_t low, std::int32_t high);
    // A number in [0, 1).
    float         Unit();

private:
    std::uint32_t m_state;
};

// Colour helpers on 0xAARRGGBB values.
constexpr std::uint32_t DemoRgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return 0xFF000000u | (r & 255) << 16 | (g & 255) << 8 | (b & 255);
}
// Each channel scaled by `factor` (1 keeps it), saturated, alpha kept.
std::uint32_t DemoShade(std::uint32_t colour, float factor);
// The mix of a and b, t = 0 giving a.
std::uint32_t DemoMix(std::uint32_t a, std::uint32_t b, float t);

class CDemoCanvas {
public:
    CDemoCanvas(std::int32_t width, std::int32_t height, std::uint32_t fill = 0);

    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }
    std::uint32_t At(std::int32_t x, std::int32_t y) const;
    void          Set(std::int32_t x, std::int32_t y, std::uint32_t colour);

    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::uint32_t colour);
    void FillEllipse(float cx, float cy, float rx, float ry, std::uint32_t colour);
    // Even-odd fill of the closed outline, sampled at pixel centres.
    void FillPolygon(const std::vector<SDemoPoint>& outline, std::uint32_t colour);
    // A band from a to b, `width` pixels wide.
    void FillLine(SDemoPoint a, SDemoPoint b, float width, std::uint32_t colour);
    // Top to bottom from `top` to `bottom` colour, in `steps` flat bands.
    void FillBands(std::uint32_t top, std::uint32_t bottom, std::int32_t steps);

    // A 32-bit frame of the picture (offsets 0).
    std::unique_ptr<CFrame> ToFrame() const;

private:
    std::int32_t               m_width;
    std::int32_t               m_height;
    std::vector<std::uint32_t> m_pixels;
};
