/*
 * Checks the conversion and opacity tables, the 565 cross-fade and the byte fill against
 * hand-worked values, rounding formulas and a plain reference blend. BlendPairs feeds the pixel
 * and span fades, which are compared with ReferenceBlend565 at each weight from 0 to 255. Two
 * packed values are taken during static initialisation, because the packers can give other results
 * once their tables are built.
 */
#include "rpg/graphics2d/blits/BlitTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// The cross-fade as first written, in 32-bit arithmetic: the faster forms must match it bit for bit.
std::uint16_t ReferenceBlend565(std::uint32_t dest, std::uint32_t source, std::uint32_t alpha)
{
    const std::int32_t w5 = static_cast<std::int32_t>(alpha >> 3);
    const std::int32_t w6 = static_cast<std::int32_t>(alpha >> 2);
    const std::int32_t dr = (dest >> 11) & 31, dg = (dest >> 5) & 63, db = dest & 31;
    const std::int32_t sr = (source >> 11) & 31, sg = (source >> 5) & 63, sb = source & 31;
    // The difference can be negative, so it has to be signed for the shift to round down. From 31
    // to 0 at alpha 128, -31 * 16 >> 5 is -16, giving 15.
    const std::int32_t r = dr + (((sr - dr) * w5) >> 5);
    const std::int32_t g = dg + (((sg - dg) * w6) >> 6);
    const std::int32_t b = db + (((sb - db) * w5) >> 5);
    return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}

// Pixel pairs that give every channel every (dest, source) pair of its range, then random pairs
// with bits above the pixel set.
std::vector<std::pair<std::uint32_t, std::uint32_t>> BlendPairs()
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    // Red takes the low five bits of i, green all six, blue the low five reversed: i = 40 gives 8,
    // 40 and 23. The two loops thus cover each green pair once and each red or blue pair four
    // times.
    auto spread = [](std::uint32_t i) { return ((i & 31) << 11) | (i << 5) | (31 - (i & 31)); };
    for (std::uint32_t i = 0; i < 64; ++i)
        for (std::uint32_t j = 0; j < 64; ++j)
            pairs.emplace_back(spread(i), spread(j));
    // The fixed seed repeats the same pairs on each run. With the 4096 pairs above, 1001 more make
    // 5097, an odd count.
    std::uint32_t seed = 7;
    for (int i = 0; i < 1001; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pairs.emplace_back(seed, seed * 2654435761u);
    }
    return pairs;
}

// Taken during static initialisation, before the start-up step builds the scale tables.
const std::uint16_t packedBeforeTables = PackRGB565(4, 0, 0);
// Blue 255 must stay at 31 when rounded by formula, not carry into green.
const std::uint16_t packed555BeforeTables = PackRGB555(4, 0, 255);

}  // namespace

TEST(BlitTables, ExpansionTablesWidenChannelsToTheNearestByte)
{
    EXPECT_EQ(Expand5To8[0], 0u);
    EXPECT_EQ(Expand5To8[11], 91u);  // the one entry that is not the nearest (90)
    EXPECT_EQ(Expand5To8[31], 255u);
    // Adding 0.5 before the cast rounds to nearest: 16 gives 131.6, so 132.
    for (int i = 0; i < 32; ++i) {
        if (i != 11) {
            EXPECT_EQ(Expand5To8[i], static_cast<std::uint32_t>(i * 255.0 / 31 + 0.5)) << i;
        }
    }
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(Expand6To8[i], static_cast<std::uint32_t>(i * 255.0 / 63 + 0.5)) << i;
}

TEST(BlitTables, PackersRoundByFormulaUntilTheTablesExistThenSumTheTables)
{
    EXPECT_EQ(packedBeforeTables, 0x0800);
    EXPECT_EQ(packed555BeforeTables, (1 << 10) | 31);
    // Asserted because the next check needs the tables: red 4 packs to 1 before they exist and to
    // 0 after.
    ASSERT_TRUE(AreBlitScaleTablesBuilt());
    EXPECT_EQ(PackRGB565(4, 0, 0), 0);
    EXPECT_EQ(PackRGB565(255, 255, 255), 0xFFFF);
    EXPECT_EQ(PackRGB555(255, 255, 255), 0x7FFF);
    EXPECT_EQ(PackRGB565(255, 0, 0), 0xF800);
    EXPECT_EQ(PackRGB565(0, 255, 0), 0x07E0);
    EXPECT_EQ(PackRGB565(0, 0, 255), 0x001F);
}

TEST(BlitTables, OpacityTables)
{
    // These entries equal the product of the two indices over 255: 100 * 51 / 255 = 20.
    EXPECT_EQ(BlendScaleTable[128][255], 128u);
    EXPECT_EQ(BlendScaleTable[255][200], 200u);
    EXPECT_EQ(BlendScaleTable[100][51], 20u);
    // Both edges of each of the six bands; a higher opacity byte gives a lower level.
    const struct {
        std::uint32_t byte, level;
    } levels[] = {{0, 5}, {42, 5}, {43, 4}, {85, 4}, {86, 3}, {127, 3}, {128, 2}, {170, 2}, {171, 1}, {213, 1},
                  {214, 0}, {255, 0}};
    for (const auto& c : levels)
        EXPECT_EQ(OpacityLevelTable[c.byte], c.level) << c.byte;
}

TEST(BlitTables, BlendPixel565FadesEachFieldRoundingDown)
{
    // 31 * 31 >> 5 is 30 and 63 * 63 >> 6 is 62.
    EXPECT_EQ(BlendPixel565(0, 0xFFFF, 255), (30 << 11) | (62 << 5) | 30);  // 255 is not a copy
    EXPECT_EQ(BlendPixel565(0x1234, 0xFFFF, 0), 0x1234);
    EXPECT_EQ(BlendPixel565(0xFFFF, 0, 128), (15 << 11) | (31 << 5) | 15);
    // Moving down rounds towards minus infinity: 31 towards 0 by 1/32 gives 30, not 31.
    EXPECT_EQ(BlendPixel565(31, 0, 8) & 31, 30);
}

TEST(BlitTables, BlendPixelAndSpanMatchThe32BitFormulaOverEveryWeight)
{
    const auto pairs = BlendPairs();
    // The span reads and writes unaligned pixels; its length leaves a tail after the vector loop.
    std::vector<std::uint8_t> dest(2 * pairs.size() + 1), source(2 * pairs.size() + 1);
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
        // The span fades in place, so the buffers are refilled for each weight.
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const auto [d, s] = pairs[i];
            ASSERT_EQ(BlendPixel565(d, s, alpha), ReferenceBlend565(d, s, alpha)) << d << ", " << s << " at " << alpha;
            const auto d16 = static_cast<std::uint16_t>(d), s16 = static_cast<std::uint16_t>(s);
            std::memcpy(&dest[1 + 2 * i], &d16, 2);
            std::memcpy(&source[1 + 2 * i], &s16, 2);
        }
        BlendSpan565(&dest[1], &source[1], static_cast<std::uint32_t>(pairs.size()), alpha);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            std::uint16_t blended;
            std::memcpy(&blended, &dest[1 + 2 * i], 2);
            ASSERT_EQ(blended, ReferenceBlend565(pairs[i].first, pairs[i].second, alpha)) << i << " at " << alpha;
        }
    }
}

TEST(BlitTables, BlendSpanOverItselfBlendsPixelByPixelInOrder)
{
    // The source one pixel behind the destination reads each pixel just written.
    std::vector<std::uint16_t> pixels(300), expected(300);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = expected[i] = static_cast<std::uint16_t>(i * 40503u);
    // expected[i - 1] is already faded here, so each result depends on the one before it.
    for (std::size_t i = 1; i < expected.size(); ++i)
        expected[i] = ReferenceBlend565(expected[i], expected[i - 1], 200);
    // Loading several source pixels before storing the first result would use old values and fail
    // the comparison. 299 pixels from index 1 end at the last element.
    BlendSpan565(reinterpret_cast<std::uint8_t*>(&pixels[1]), reinterpret_cast<const std::uint8_t*>(&pixels[0]), 299,
                 200);
    EXPECT_EQ(pixels, expected);
}

TEST(BlitTables, FillBytesPatternCoversExactlyTheCountAtAnyAlignment)
{
    for (std::uint32_t start = 0; start < 4; ++start)
        for (std::uint32_t count = 0; count < 12; ++count) {
            // The furthest fill ends at 3 + 11 = 14, leaving at least six bytes of 0xEE behind it
            // to show an overrun.
            std::uint8_t buffer[20];
            std::memset(buffer, 0xEE, sizeof buffer);
            FillBytesPattern(buffer + start, BytePattern(0x5A), count);
            for (std::uint32_t i = 0; i < sizeof buffer; ++i)
                EXPECT_EQ(buffer[i], i >= start && i < start + count ? 0x5A : 0xEE) << start << "/" << count;
        }
}
