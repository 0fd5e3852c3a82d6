#pragma once
// The colour quantizer: chooses up to N representative colours for the pixels counted in a colour
// histogram (64 x 64 x 64 cells of 32-bit pixel counts, cell (x, y, z) at (x x 64 + y) x 64 + z;
// for a frame histogram x is blue >> 2, y green >> 2, z red >> 2). It cuts the colour cube into
// boxes greedily, always splitting the box with the largest squared error at the plane that
// makes the halves' summed squared error smallest (ties: the lower cut, then x before y before
// z); each final box gives the mean colour of its pixels. Sums are 32-bit and wrap, as the
// palette files made with them expect. Each run keeps its own working state.

#include <cstdint>

inline constexpr std::uint32_t ColorHistogramSide  = 64;
inline constexpr std::uint32_t ColorHistogramCells = 64 * 64 * 64;

// Writes up to maxColors colours of three bytes (x, y, z channel; 4 x the mean cell, rounded, so
// 0..252) to colors and their number to *count. Answers 0, or 1 (count untouched) when the
// working arrays cannot be allocated. A histogram without pixels, or maxColors 0, gives 0 colours.
int QuantizeColorHistogram(const std::uint32_t* histogram, std::uint32_t maxColors, std::uint8_t* colors,
                           std::uint32_t* count);

// The tight bounds of the non-empty cells inside a box (inclusive corners); outputs are left
// unwritten when the box holds no counted cell.
void QuantizerShrinkBox(const std::uint32_t* histogram, const std::uint32_t low[3], const std::uint32_t high[3],
                        std::uint32_t outLow[3], std::uint32_t outHigh[3]);

// Pixel count and moments of a box: n, the sum of x^2 + y^2 + z^2, and the sums of x, y and z;
// all zero for an empty range.
struct QuantizerStats {
    std::uint32_t m_n  = 0;
    std::uint32_t m_s2 = 0;
    std::uint32_t m_sx = 0;
    std::uint32_t m_sy = 0;
    std::uint32_t m_sz = 0;
};
QuantizerStats QuantizerBoxStats(const std::uint32_t* histogram, const std::uint32_t low[3],
                                 const std::uint32_t high[3]);
