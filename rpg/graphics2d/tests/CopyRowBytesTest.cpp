#include "rpg/graphics2d/CopyRowBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Lengths around each move size and its multiples, a 16-bit view's row, the longest row moved
// inline and one past it; destinations at every kind of alignment to the 32-byte stores.
TEST(CopyRowBytes, CopiesExactlyTheRowAtEveryLengthAndAlignmentInBothBuilds)
{
    constexpr std::size_t kLengths[] = {1, 2, 15, 16, 31, 32, 33, 63, 64, 65, 95, 127, 128, 129, 1664, 8192, 8193};
    constexpr std::size_t kDestOffsets[] = {0, 1, 2, 16, 30, 31};
    constexpr std::size_t kSourceOffsets[] = {0, 3, 16};
    constexpr std::size_t kGuard = 40;
    constexpr std::uint8_t kUntouched = 0xAA;
    for (const bool wide : {false, true}) {
        const bool used = UseWideRowCopy(wide);
        if (wide && !used)
            continue;  // the processor has no AVX2: the narrow build ran above
        for (const std::size_t bytes : kLengths)
            for (const std::size_t destOffset : kDestOffsets)
                for (const std::size_t sourceOffset : kSourceOffsets) {
                    SCOPED_TRACE(testing::Message() << "wide " << wide << ", " << bytes << " bytes, dest +" << destOffset
                                                    << ", source +" << sourceOffset);
                    std::vector<std::uint8_t> source(bytes + sourceOffset);
                    for (std::size_t i = 0; i < source.size(); ++i)
                        source[i] = static_cast<std::uint8_t>(i * 7 + 1);
                    alignas(64) static std::uint8_t dest[8193 + 64 + 2 * kGuard];
                    std::fill(std::begin(dest), std::end(dest), kUntouched);
                    std::uint8_t* row = dest + kGuard + destOffset;
                    CopyRowBytes(row, source.data() + sourceOffset, bytes);
                    EXPECT_TRUE(std::equal(row, row + bytes, source.data() + sourceOffset));
                    EXPECT_TRUE(std::all_of(dest, row, [](std::uint8_t b) { return b == kUntouched; }));
                    EXPECT_TRUE(std::all_of(row + bytes, std::end(dest), [](std::uint8_t b) { return b == kUntouched; }));
                }
    }
    UseWideRowCopy(true);  // the start-up choice
}
