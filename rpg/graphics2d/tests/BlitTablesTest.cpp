/*
 * Pins down the lookup tables and small pixel helpers by exact values at the ends of ranges and at
 * rounding edges. Two colours are packed during static initialisation, and a later test compares
 * them with results from after the scale tables were built. That order matters, because the tables
 * change what the packers return.
 */
#include "rpg/graphics2d/BlitTables.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Taken during static initialisation, before the start-up step builds the scale tables.
const std::uint16_t packedBeforeTables = PackRGB565(4, 0, 0);
const std::uint16_t packed555BeforeTables = PackRGB555(4, 0, 255);

}  // namespace

TEST(BlitTables, ExpansionTablesWidenChannelsToTheNearestByte)
{
    EXPECT_EQ(Expand5To8[0], 0u);
    EXPECT_EQ(Expand5To8[11], 91u);  // the one entry that is not the nearest (90)
    EXPECT_EQ(Expand5To8[31], 255u);
    for (int i = 0; i < 32; ++i) {
        if (i != 11) {
            // For i = 16 this is 131.6, so 132. An exact half cannot occur, as 510 * i is even and
            // an odd multiple of 31 is not.
            EXPECT_EQ(Expand5To8[i], static_cast<std::uint32_t>(i * 255.0 / 31 + 0.5)) << i;
        }
    }
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(Expand6To8[i], static_cast<std::uint32_t>(i * 255.0 / 63 + 0.5)) << i;
}

TEST(BlitTables, PackersRoundByFormulaUntilTheTablesExistThenSumTheTables)
{
    // Red 4 is 4 * 31 / 255 = 0.49 of a step: the early formula takes it up to 1, the tables down
    // to 0.
    EXPECT_EQ(packedBeforeTables, 0x0800);
    EXPECT_EQ(packed555BeforeTables, (1 << 10) | 31);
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
    EXPECT_EQ(BlendScaleTable[128][255], 128u);
    EXPECT_EQ(BlendScaleTable[255][200], 200u);
    EXPECT_EQ(BlendScaleTable[100][51], 20u);
    // Both ends of each band. They fit 5 - byte * 6 / 256 in whole numbers: 42 gives 5 - 0 and 43
    // gives 5 - 1.
    const struct {
        std::uint32_t byte, level;
    } levels[] = {{0, 5}, {42, 5}, {43, 4}, {85, 4}, {86, 3}, {127, 3}, {128, 2}, {170, 2}, {171, 1}, {213, 1},
                  {214, 0}, {255, 0}};
    for (const auto& c : levels)
        EXPECT_EQ(OpacityLevelTable[c.byte], c.level) << c.byte;
}

TEST(BlitTables, BlendPixel565FadesEachFieldRoundingDown)
{
    EXPECT_EQ(BlendPixel565(0, 0xFFFF, 255), (30 << 11) | (62 << 5) | 30);  // 255 is not a copy
    EXPECT_EQ(BlendPixel565(0x1234, 0xFFFF, 0), 0x1234);
    // Red 31 moves by -15.5, rounded down to -16, which leaves 15; green 63 moves by -31.5 and
    // ends at 31.
    EXPECT_EQ(BlendPixel565(0xFFFF, 0, 128), (15 << 11) | (31 << 5) | 15);
    // Moving down rounds towards minus infinity: 31 towards 0 by 1/32 gives 30, not 31.
    EXPECT_EQ(BlendPixel565(31, 0, 8) & 31, 30);
}

TEST(BlitTables, FillBytesPatternCoversExactlyTheCountAtAnyAlignment)
{
    // Four neighbouring starts meet every remainder by 4 wherever the buffer lies. The last byte
    // written is at most 13, so untouched bytes remain behind it.
    for (std::uint32_t start = 0; start < 4; ++start)
        for (std::uint32_t count = 0; count < 12; ++count) {
            std::uint8_t buffer[20];
            std::memset(buffer, 0xEE, sizeof buffer);
            FillBytesPattern(buffer + start, BytePattern(0x5A), count);
            for (std::uint32_t i = 0; i < sizeof buffer; ++i)
                EXPECT_EQ(buffer[i], i >= start && i < start + count ? 0x5A : 0xEE) << start << "/" << count;
        }
}
