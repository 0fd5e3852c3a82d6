/*
 * Sorts the pixels of 24-bit frames into colour cells; counts add up from frame to frame, as
 * nothing here resets them.
 */
#include "rpg/ai/ColorHistogram.h"

#include "rpg/graphics2d/Frame.h"

// make_unique zeroes the array.
ColorHistogram::ColorHistogram() : m_pCounts(std::make_unique<std::uint32_t[]>(kCells)) {}

void ColorHistogram::AddFrame(const CFrame& frame)
{
    if (frame.GetPixels() == nullptr || (frame.GetFormatFlags() & FrameRunLengthBits) != 0 ||
        frame.GetBitsPerPixel() != 24)
        return;
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
        // Row offsets count pixels, hence the factor 3.
        const std::uint8_t* p = frame.GetPixels() + std::size_t{frame.GetRowOffsets()[y]} * 3;
        // Blue 255, green 0, red 8 fall in cell 63 x 4096 + 0 + 2 = 258050.
        for (std::uint32_t x = 0; x < frame.GetWidth(); ++x, p += 3)
            ++m_pCounts[(p[0] >> 2) * 4096u + (p[1] >> 2) * 64u + (p[2] >> 2)];
    }
}
