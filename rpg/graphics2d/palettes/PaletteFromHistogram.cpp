// A palette of the colours that best represent the pixels of a histogram: the quantizer's colours
// (blue, green, red, as palette entries are stored) from the first index on, black elsewhere and
// white in entry 255.

#include "rpg/ai/support/ColorHistogram.h"
#include "rpg/graphics2d/palettes/ColorQuantizer.h"
#include "rpg/graphics2d/palettes/Palette.h"

#include <algorithm>
#include <cstring>
#include <vector>

int CPalette::BuildFromColorHistogram(const ColorHistogram& histogram, std::uint32_t first, std::uint32_t count)
{
    SetFormat(1);
    std::memset(m_pData, 0, 768);
    SetEntry(255, 255, 255, 255);
    // The colours must fit the 256 entries, whatever the caller asks for.
    const std::uint32_t start = std::min<std::uint32_t>(first, 256);
    const std::uint32_t room  = std::min<std::uint32_t>(count, 256 - start);
    std::vector<std::uint8_t> colors(std::size_t{room} * 3 + 3);
    std::uint32_t             found = 0;
    if (QuantizeColorHistogram(histogram.GetCounts(), room, colors.data(), &found) != 0)
        return 1;
    std::memcpy(m_pData + std::size_t{start} * 3, colors.data(), std::size_t{found} * 3);
    return 0;
}
