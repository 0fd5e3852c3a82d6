#include "rpg/graphics2d/spans/BlendLanes565.h"

#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/spans/MmxBlendSpans.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Every alpha with random and extreme pixels in the lanes: each lane is the scalar rule's pixel,
// and the mixed blend gives each lane the pixel of the rule its mask picks.
TEST(BlendLanes565, EveryLaneIsTheScalarRulesPixel)
{
    const std::uint16_t extremes[] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410, 0x7BEF, 0x0821};
    std::mt19937 random(9);
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
        for (int trial = 0; trial < 48; ++trial) {
            spans::U16x8 d, s, a;
            for (int lane = 0; lane < 8; ++lane) {
                d[lane] = trial < 8 ? extremes[(lane + trial) % 8] : static_cast<std::uint16_t>(random());
                s[lane] = trial < 8 ? extremes[(lane * 3 + trial) % 8] : static_cast<std::uint16_t>(random());
                a[lane] = static_cast<std::uint16_t>(lane == 0 ? alpha : random() % 256);
            }
            // Lanes below `trial % 9` take the group rule in the mixed blend.
            const spans::I16x8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
            const spans::U16x8 isGroup = (spans::U16x8)(lanes < static_cast<std::int16_t>(trial % 9));
            const spans::U16x8 single = spans::BlendLanes565(d, s, a), grouped = spans::MmxBlendLanes565(d, s, a);
            const spans::U16x8 either = spans::BlendEitherLanes565(d, s, a, isGroup);
            for (int lane = 0; lane < 8; ++lane) {
                ASSERT_EQ(single[lane], BlendPixel565(d[lane], s[lane], a[lane])) << d[lane] << " " << s[lane] << " " << a[lane];
                ASSERT_EQ(grouped[lane], spans::MmxBlendPixel565(d[lane], s[lane], a[lane]))
                    << d[lane] << " " << s[lane] << " " << a[lane];
                ASSERT_EQ(either[lane], isGroup[lane] != 0 ? grouped[lane] : single[lane])
                    << d[lane] << " " << s[lane] << " " << a[lane] << " lane " << lane;
            }
        }
}

// The half-alpha blend against both scalar rules at every alpha it is meant for, over every pair
// of destination and source values of each field (a lane's red, green and blue pairs differ).
TEST(BlendLanes565, HalfAlphaLanesAreTheScalarRulesPixels)
{
    const spans::U16x8 isGroup = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0, 0};
    for (std::uint32_t alpha = 120; alpha < 140; ++alpha) {
        ASSERT_EQ(spans::IsHalfAlpha(alpha), alpha >= 128 && alpha < 132) << alpha;
        if (!spans::IsHalfAlpha(alpha))
            continue;
        for (std::uint32_t x = 0; x < 64; ++x)
            for (std::uint32_t y = 0; y < 64; y += 4) {
                spans::U16x8 d, s;
                for (std::uint32_t lane = 0; lane < 8; ++lane) {
                    const std::uint32_t z = y + lane % 4;  // each source value with both rules
                    d[lane] = static_cast<std::uint16_t>((x % 32) << 11 | x << 5 | (x * 7) % 32);
                    s[lane] = static_cast<std::uint16_t>((z % 32) << 11 | z << 5 | (z * 5 + 3) % 32);
                }
                const spans::U16x8 half = spans::BlendEitherHalfLanes565(d, s, isGroup);
                for (int lane = 0; lane < 8; ++lane) {
                    const std::uint16_t expected = isGroup[lane] != 0 ? spans::MmxBlendPixel565(d[lane], s[lane], alpha)
                                                                      : BlendPixel565(d[lane], s[lane], alpha);
                    ASSERT_EQ(half[lane], expected) << d[lane] << " " << s[lane] << " " << alpha << " lane " << lane;
                }
            }
    }
}

}  // namespace
