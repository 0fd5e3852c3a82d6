/*
 * Tallies the pixels of frames by colour; the counts add up over several AddFrame calls until
 * Clear sets them to 0.
 */
#include "rpg/ai/support/ColorHistogram.h"

#include "rpg/graphics2d/Frame.h"

#include <algorithm>

ColorHistogram::ColorHistogram() : m_pCounts(std::make_unique<std::uint32_t[]>(kCells)) {}

void ColorHistogram::Clear() { std::fill_n(m_pCounts.get(), kCells, 0u); }

void ColorHistogram::AddFrame(const CFrame& frame)
{
    if (frame.GetPixels() == nullptr || frame.GetRowOffsets() == nullptr ||
        (frame.GetFormatFlags() & FrameRunLengthBits) != 0 || frame.GetBitsPerPixel() != 24)
        return;
    constexpr std::size_t step = 3;
    std::uint32_t*    counts = m_pCounts.get();
    for (std::uint32_t y = 0; y < frame.GetHeight(); ++y) {
        // Row offsets count pixels, hence the factor of 3.
        const std::uint8_t* p = frame.GetPixels() + std::size_t{frame.GetRowOffsets()[y]} * step;
        const std::uint8_t* end = p + std::size_t{frame.GetWidth()} * step;
        // Bytes 255, 128, 0 give 63 x 4096 + 32 x 64 + 0 = 260096; three bytes of 255 give 262143,
        // the last cell.
        for (; p != end; p += step) ++counts[(p[0] >> 2) * 4096u + (p[1] >> 2) * 64u + (p[2] >> 2)];
    }
}
