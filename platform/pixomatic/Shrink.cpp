// The 2:1 image shrink that builds mip chains and turns supersampled renders into sprites.
#include "platform/pixomatic/Pixomatic.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies the four bytes with memcpy, so the row may start at any address. x counts pixels, not
// bytes.
std::uint32_t ReadPixel(const std::uint8_t* row, std::int32_t x)
{
    std::uint32_t pixel;
    std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, 4);
    return pixel;
}

}  // namespace

// The offsets and pitches only move the two start pointers: offsets count pixels along x and rows
// along y. A null image or empty source returns before anything is written.
void PixoBilinear2xShrinkARGB8888(void* dst, std::int32_t dstX, std::int32_t dstY, std::int32_t dstPitch,
                                  const void* src, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
                                  std::int32_t srcHeight, std::int32_t srcPitch)
{
    if (!dst || !src || srcWidth <= 0 || srcHeight <= 0) return;
    const std::int32_t width = std::max(1, srcWidth / 2);
    const std::int32_t height = std::max(1, srcHeight / 2);
    const auto* source = static_cast<const std::uint8_t*>(src) + static_cast<std::ptrdiff_t>(srcY) * srcPitch +
                         static_cast<std::ptrdiff_t>(srcX) * 4;
    auto* target = static_cast<std::uint8_t*>(dst) + static_cast<std::ptrdiff_t>(dstY) * dstPitch +
                   static_cast<std::ptrdiff_t>(dstX) * 4;
    for (std::int32_t y = 0; y < height; ++y) {
        // The clamp acts only when a side is 1, where row1 becomes row0 and each pixel counts
        // twice. A height of 3 gives one output row made from rows 0 and 1; row 2 is not read.
        const std::uint8_t* row0 = source + static_cast<std::ptrdiff_t>(std::min(2 * y, srcHeight - 1)) * srcPitch;
        const std::uint8_t* row1 = source + static_cast<std::ptrdiff_t>(std::min(2 * y + 1, srcHeight - 1)) * srcPitch;
        std::uint8_t* out = target + static_cast<std::ptrdiff_t>(y) * dstPitch;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int32_t x0 = std::min(2 * x, srcWidth - 1);
            const std::int32_t x1 = std::min(2 * x + 1, srcWidth - 1);
            const std::uint32_t p[4] = {ReadPixel(row0, x0), ReadPixel(row0, x1), ReadPixel(row1, x0),
                                        ReadPixel(row1, x1)};
            std::uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Starting at 2 rounds the division by 4 to nearest: 0, 4, 8 and 255 give 269 >> 2
                // = 67. Four times 255 gives 1022 >> 2 = 255, so no channel spills into the next.
                std::uint32_t sum = 2;
                for (std::uint32_t pixel : p) sum += (pixel >> shift) & 0xFF;
                result |= (sum >> 2) << shift;
            }
            std::memcpy(out + static_cast<std::size_t>(x) * 4, &result, 4);
        }
    }
}
