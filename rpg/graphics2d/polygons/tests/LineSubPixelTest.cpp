/*
 * Checks how lines with fractional endpoints spread their colour over pixels, on frames of 8, 16,
 * 24 and 32 bits. The blending tests fill a frame, keep a copy, draw over the frame and compare it
 * with values computed from the copy, because drawing blends in place. The weight of a step tops
 * out at 255 of 256, so even an opaque line leaves a trace of the old pixel. Other tests cover
 * clipping, offsets and frames on which nothing may be drawn.
 */
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

namespace {

// Moves a channel from d towards s by w/256 in signed int arithmetic, so the division truncates
// towards zero in both directions. From 0 to 255 at weight 255 it gives 65025 / 256 = 254, and
// from 200 to 0 it gives 200 - 199 = 1; neither quite reaches s.
std::uint8_t Mix256(std::uint8_t d, std::uint8_t s, int w)
{
    return static_cast<std::uint8_t>(d + (s - d) * w / 256);
}

}  // namespace

// Which pixels a line touches: pixel A of each step always, pixel B only for a non-zero fraction.
TEST(DrawLineFloat, PointsTouchTheExpectedPixels)
{
    using Pixels = std::set<std::pair<std::int32_t, std::int32_t>>;
    // The touched pixels form a set, so the order of drawing does not matter and a pixel written
    // twice counts once.
    struct Case {
        const char* name;
        FloatPoint  a, b;
        Pixels      touched;
    };
    const Case cases[] = {
        {"a point", {5, 5}, {5, 5}, {{5, 5}}},
        {"whole row", {1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"reversed", {4, 2}, {1, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"whole column", {3, 1}, {3, 3}, {{3, 1}, {3, 2}, {3, 3}}},
        {"diagonal", {1, 1}, {3, 3}, {{1, 1}, {2, 2}, {3, 3}}},
        {"half row", {1, 2.5f}, {2, 2.5f}, {{1, 2}, {2, 2}, {1, 3}, {2, 3}}},
        {"half column", {2.5f, 1}, {2.5f, 2}, {{2, 1}, {3, 1}, {2, 2}, {3, 2}}},
        {"partly outside", {-3, 4}, {1, 4}, {{0, 4}, {1, 4}}},
        {"wholly outside", {-9, -9}, {-2, -5}, {}},
    };
    const CColor white(255, 255, 255, 255);
    for (const Case& c : cases) {
        // A new frame for each case keeps the background at zero; with white as the line colour,
        // even a half-weight pixel then reads as non-zero.
        CFrame frame;
        frame.Create(8, 8, 24);
        frame.DrawLineFloatPts(&c.a, &c.b, &white);
        Pixels touched;
        for (std::int32_t y = 0; y < 8; ++y)
            for (std::int32_t x = 0; x < 8; ++x)
                if (frame.GetPixel(x, y) != 0)
                    touched.insert({x, y});
        EXPECT_EQ(touched, c.touched) << c.name;
    }
}

TEST(DrawLineFloat, FramesWithoutPixelsAreLeftAlone)
{
    const CColor white(255, 255, 255, 255);
    // Create is never called here, so the frame has no pixel memory and the draw must neither
    // allocate nor write.
    CFrame       empty;
    empty.DrawLineFloat(0.0f, 0.0f, 5.0f, 5.0f, &white);
    EXPECT_EQ(empty.GetPixels(), nullptr);
}

TEST(DrawLineFloat, WholeRowsBlendTheirOwnRowAtFullWeight)
{
    // Three different channel values, so that channels blended in the wrong order would show up in
    // the comparison.
    const CColor color(200, 40, 90, 255);
    CFrame       deep;
    deep.Create(20, 6, 24);
    FillPattern(&deep, 4);
    CFrame before;
    before.CopyFrom(&deep);
    deep.DrawLineFloat(2.0f, 3.0f, 12.0f, 3.0f, &color);
    for (std::uint32_t x = 0; x < 20; ++x)
        for (std::uint32_t y = 0; y < 6; ++y) {
            const auto old = PixelBytes(before, x, y);
            auto       expected = old;
            // Both end points are included: x = 2 and x = 12 are blended, their neighbours are
            // not. A channel of 100 going to 200 becomes 100 + 100 * 255 / 256 = 199.
            if (y == 3 && x >= 2 && x <= 12)
                for (int c = 0; c < 3; ++c)
                    expected[c] = Mix256(old[c], color.GetPixel24()[c], 255);
            ASSERT_EQ(PixelBytes(deep, x, y), expected) << x << "," << y;
        }

    CFrame shallow;
    shallow.Create(20, 6, 16);
    FillPattern(&shallow, 5);
    CFrame original;
    original.CopyFrom(&shallow);
    // The line runs over the full width, from the first to the last column. Its y has no fraction,
    // so row 3, where the second pixel of each step would fall, has to stay as it was.
    shallow.DrawLineFloat(0.0f, 2.0f, 19.0f, 2.0f, &color);
    for (std::int32_t x = 0; x < 20; ++x) {
        EXPECT_EQ(shallow.GetPixel(x, 2), BlendPixel565(original.GetPixel(x, 2), color.GetPacked(), 255));
        EXPECT_EQ(shallow.GetPixel(x, 3), original.GetPixel(x, 3));
    }
}

TEST(DrawLineFloat, HalfPixelRowsShareTheWeight)
{
    const CColor color(255, 255, 255, 255);
    CFrame       frame;
    frame.Create(10, 6, 16);
    FillPattern(&frame, 6);
    CFrame original;
    original.CopyFrom(&frame);
    // A fraction of one half splits the total weight of 255 into 127 for row 2 and 128 for row 3.
    frame.DrawLineFloat(1.0f, 2.5f, 8.0f, 2.5f, &color);
    for (std::int32_t x = 1; x <= 8; ++x) {
        EXPECT_EQ(frame.GetPixel(x, 2), BlendPixel565(original.GetPixel(x, 2), 0xFFFF, 127));
        EXPECT_EQ(frame.GetPixel(x, 3), BlendPixel565(original.GetPixel(x, 3), 0xFFFF, 128));
    }
    // The line starts at x = 1, so the column before it keeps its value.
    EXPECT_EQ(frame.GetPixel(0, 2), original.GetPixel(0, 2));

    CFrame deep;
    deep.Create(10, 6, 24);
    FillPattern(&deep, 7);
    CFrame before;
    before.CopyFrom(&deep);
    deep.DrawLineFloat(1.0f, 2.5f, 8.0f, 2.5f, &color);
    for (std::uint32_t x = 1; x <= 8; ++x)
        for (std::uint32_t row : {2u, 3u}) {
            auto expected = PixelBytes(before, x, row);
            // The same split per 8-bit channel: 100 blended towards 255 becomes 176 in row 2 (155
            // * 127 / 256 = 76) and 177 in row 3 (155 * 128 / 256 = 77).
            for (auto& channel : expected)
                channel = Mix256(channel, 255, row == 2 ? 127 : 128);
            EXPECT_EQ(PixelBytes(deep, x, row), expected) << x << "," << row;
        }
}

TEST(DrawLineFloat, DiagonalsWalkTheMajorAxis)
{
    const CColor color(0, 0, 0, 255);
    CFrame       frame;
    frame.Create(8, 8, 24);
    frame.FillBytes(200);
    frame.DrawLineFloat(1.0f, 1.0f, 6.0f, 6.0f, &color);
    // Black over 200 at weight 255 leaves 200 - 199 = 1 in each channel, so the expected pixel is
    // 0x010101 and not 0.
    for (std::int32_t i = 1; i <= 6; ++i)
        EXPECT_EQ(frame.GetPixel(i, i), 0x000000u + (200 - 200 * 255 / 256) * 0x010101u) << i;
    // A pixel beside the diagonal keeps 200 (0xC8) in each channel, as the steps land on whole
    // pixels and give no weight to a neighbour.
    EXPECT_EQ(frame.GetPixel(2, 1), 0xC8C8C8u);
}

TEST(DrawLineFloat, NeverWritesOutsideTheFrame)
{
    const CColor color(255, 0, 0, 255);
    for (std::uint32_t bits : {16u, 24u}) {
        CFrame frame;
        frame.Create(10, 10, bits);
        // The fraction would put the second pixel of each step in row 10, one past the end, while
        // row 9 must still be drawn. The same holds for column 10 in the next call.
        frame.DrawLineFloat(-5.0f, 9.5f, 30.0f, 9.5f, &color);  // along the last row
        frame.DrawLineFloat(9.7f, -3.0f, 9.7f, 30.0f, &color);  // along the last column
        frame.DrawLineFloat(-50.0f, -50.0f, -10.0f, -20.0f, &color);
        frame.DrawLineFloat(5.0f, 5.0f, 5.0f, 5.0f, &color);  // a point
        // These ends are far beyond the range of a 32-bit integer, so they cannot be converted
        // before being limited.
        frame.DrawLineFloat(1e30f, 0.0f, -1e30f, 3.0f, &color);
        EXPECT_NE(frame.GetPixel(3, 9), 0u);
    }
}

TEST(DrawLineFloat, OffsetFramesAreClippedToTheirPixels)
{
    const CColor color(255, 255, 255, 255);
    CFrame       frame;
    frame.Create(20, 20, 24);
    // The frame now covers 10 to 29 on both axes. Drawing and GetPixel both take these shifted
    // coordinates, so the line spans the frame's whole width, and white over zero gives 0xFE per
    // channel.
    frame.SetOffset(10, 10);
    frame.DrawLineFloat(10.0f, 15.0f, 29.0f, 15.0f, &color);
    for (std::int32_t x = 10; x < 30; ++x)
        EXPECT_EQ(frame.GetPixel(x, 15), 0xFEFEFEu) << x;
}

TEST(DrawLineFloat, DeepFramesOnlyAndEightBitThroughTheInverseTable)
{
    const CColor color(255, 255, 255, 255);
    CFrame       deep;
    deep.Create(4, 4, 32);
    deep.DrawLineFloat(0.0f, 1.0f, 3.0f, 1.0f, &color);
    EXPECT_FALSE(deep.HasContent());

    CFrame indexed;
    indexed.Create(6, 4, 8);
    indexed.FillBytes(10);
    // The index 10 must survive this call; the same frame is drawn on again once a palette exists.
    indexed.DrawLineFloat(0.0f, 1.0f, 5.0f, 1.0f, &color);  // no 8-bit set-up: nothing
    EXPECT_EQ(indexed.GetPixel(2, 1), 10u);

    // Has to exist before GetPixel8 and the second draw, because the expected indexes below are
    // looked up through the palette tables.
    ScopedScreenPalette screen;
    const std::uint8_t  line = color.GetPixel8();
    indexed.DrawLineFloat(0.0f, 1.7f, 5.0f, 1.7f, &color);  // fractions are dropped on 8-bit frames
    // Palette indexes cannot be mixed directly, so both are first turned into the channel values
    // they stand for.
    auto channel = [&](const std::uint32_t* table, std::uint8_t d, int w) {
        return Mix256(static_cast<std::uint8_t>(table[d]), static_cast<std::uint8_t>(table[line]), w);
    };
    // Mixes the three channels, packs them into 15 bits and takes the palette index stored for
    // that colour in the inverse table.
    auto blend = [&](std::uint8_t d, int w) {
        const std::uint32_t r = channel(PaletteRedTable, d, w);
        const std::uint32_t g = channel(PaletteGreenTable, d, w);
        const std::uint32_t b = channel(PaletteBlueTable, d, w);
        return ScreenInverseColorTable.GetData()[PackRGB555(r, g, b)];
    };
    // With 1.7 treated as 1, row 1 gets the full weight and row 2 gets weight 0. Row 2 still goes
    // through the inverse table, unlike the second row on 16-bit frames.
    for (std::int32_t x = 0; x < 6; ++x) {
        EXPECT_EQ(indexed.GetPixel(x, 1), blend(10, 255));
        EXPECT_EQ(indexed.GetPixel(x, 2), blend(10, 0));  // weight 0 may still pick another index
    }
}
