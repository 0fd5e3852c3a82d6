#include "rpg/graphics2d/spans/CopyByteRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct RowShape {
    std::uint32_t rows;
    std::size_t   destGap, sourceGap;  // bytes between one row's end and the next row's start
};

}  // namespace

// Lengths around each move size and its multiples, a 16-bit view's row, the longest row moved
// inline and one past it; destinations at every kind of alignment to the 32-byte stores; one row,
// rows apart and rows back to back; in both builds. Each row lands whole and nothing else changes,
// the gaps between rows included.
TEST(CopyByteRows, CopiesExactlyTheRowsAtEveryLengthAndAlignmentInBothBuilds)
{
    constexpr std::size_t   kLengths[] = {1, 2, 15, 16, 31, 32, 33, 63, 64, 65, 95, 127, 128, 129, 1664, 8192, 8193};
    constexpr std::size_t   kDestOffsets[] = {0, 1, 2, 16, 30, 31};
    constexpr std::size_t   kSourceOffsets[] = {0, 3, 16};
    constexpr RowShape      kShapes[] = {{1, 0, 0}, {3, 37, 5}, {3, 0, 5}, {3, 0, 0}};
    constexpr std::size_t   kGuard = 40;
    constexpr std::uint8_t  kUntouched = 0xAA;
    for (const bool wide : {false, true}) {
        if (UseWideRowCopy(wide) != wide)
            continue;  // no AVX2 here: the narrow build ran above
        for (const std::size_t bytes : kLengths)
            for (const RowShape& shape : kShapes)
                for (const std::size_t destOffset : kDestOffsets)
                    for (const std::size_t sourceOffset : kSourceOffsets) {
                        SCOPED_TRACE(testing::Message() << "wide " << wide << ", " << shape.rows << " rows of " << bytes
                                                        << " bytes, gaps " << shape.destGap << "/" << shape.sourceGap
                                                        << ", dest +" << destOffset << ", source +" << sourceOffset);
                        const std::size_t destPitch = bytes + shape.destGap, sourcePitch = bytes + shape.sourceGap;
                        std::vector<std::uint8_t> source(sourceOffset + sourcePitch * shape.rows);
                        for (std::size_t i = 0; i < source.size(); ++i)
                            source[i] = static_cast<std::uint8_t>(i * 7 + 1);
                        std::vector<std::uint8_t> dest(destOffset + destPitch * shape.rows + 2 * kGuard, kUntouched);
                        std::vector<std::uint8_t> expected = dest;
                        for (std::uint32_t k = 0; k < shape.rows; ++k)
                            std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(sourceOffset + k * sourcePitch), bytes,
                                        expected.begin() + static_cast<std::ptrdiff_t>(kGuard + destOffset + k * destPitch));
                        CopyByteRows(dest.data() + kGuard + destOffset, destPitch, source.data() + sourceOffset, sourcePitch,
                                     bytes, shape.rows);
                        EXPECT_TRUE(dest == expected);
                    }
    }
    UseWideRowCopy(true);  // the start-up choice
}
