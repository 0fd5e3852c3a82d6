/*
 * Draws lines, fills and remaps on small frames and compares the pixels with pictures, exact
 * values or a formula written out here. Colours are turned into the form of the frame's depth, and
 * coordinates include the frame's offset and are clipped to it. Translucent 16-bit fills have two
 * forms with different rounding, one plain and one that mixes four pixels at a time. ScopedMMX
 * chooses between them for a scope, and the expected values have to follow that choice.
 */
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Works without a screen palette: the channels are then black, but the index is kept, and that is
// what an 8-bit frame stores.
CColor IndexColor(std::uint32_t index)
{
    CColor color;
    color.SetPaletteIndex(index);
    return color;
}

// Takes positions counted from the frame's top left corner and adds the offset, because GetPixel
// expects coordinates that include it.
std::uint16_t Pixel16(const CFrame& frame, std::uint32_t x, std::uint32_t y)
{
    return static_cast<std::uint16_t>(frame.GetPixel(static_cast<std::int32_t>(x) + frame.GetXOffset(),
                                                      static_cast<std::int32_t>(y) + frame.GetYOffset()));
}

// The four-pixel mix of the translucent fill, written out from its definition.
std::uint16_t QuadMix(std::uint32_t d, std::uint32_t c, std::uint32_t alpha)
{
    // Both c and d must be 16-bit values, since the red field is taken by a shift alone, without a
    // mask.
    const std::uint32_t a5 = alpha >> 3, a6 = alpha >> 2;
    auto five = [&](std::uint32_t cf, std::uint32_t df) {
        // Division by 31 with rounding. At alpha 0 and df = 31, y = 977 and the result is (977 +
        // 30) >> 5 = 31, so the old pixel survives unchanged.
        const std::uint32_t y = cf * a5 + df * (31 - a5) + 16;
        return (y + (y >> 5)) >> 5;
    };
    const std::uint32_t x = 16 * (((c >> 5) & 63) * a6 + ((d >> 5) & 63) * (63 - a6)) + 512;
    // Green is shifted by 5 rather than 10 and masked, which leaves it in its place in the pixel:
    // 65016 >> 5 = 0x7EF, masked to 0x7E0, is green 63.
    return static_cast<std::uint16_t>((five(c >> 11, d >> 11) << 11) | (((x + (x >> 6)) >> 5) & 0x07E0) |
                                      five(c & 31, d & 31));
}

}  // namespace

TEST(DrawLine, BresenhamStepsIncludeBothEnds)
{
    // Pictures show one text row per pixel row. From 0,0 to 5,2 the line falls 0.4 rows per
    // column, and 0, 0.4, 0.8, 1.2, 1.6, 2 round to rows 0, 0, 1, 1, 2, 2. No value is an exact
    // half, so the way back meets the same pixels.
    const struct {
        std::int32_t x1, y1, x2, y2;
        const char*  picture;
    } cases[] = {
        {2, 2, 2, 2, ".......\n.......\n..#....\n.......\n.......\n.......\n"},
        {0, 0, 5, 2, "##.....\n..##...\n....##.\n.......\n.......\n.......\n"},
        {5, 2, 0, 0, "##.....\n..##...\n....##.\n.......\n.......\n.......\n"},  // the same pixels backwards
        {0, 0, 2, 5, "#......\n#......\n.#.....\n.#.....\n..#....\n..#....\n"},
        {0, 0, 4, 4, "#......\n.#.....\n..#....\n...#...\n....#..\n.......\n"},  // a tie is x-major
        {-3, 1, 9, 1, ".......\n#######\n.......\n.......\n.......\n.......\n"},
    };
    for (const auto& c : cases) {
        CFrame frame;
        frame.Create(7, 6, 8);
        const CColor one = IndexColor(1);
        frame.DrawLine(c.x1, c.y1, c.x2, c.y2, &one);
        EXPECT_EQ(Picture(frame), c.picture) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(DrawLine, DrawsEachDepthsFormOnOffsetFrames)
{
    const CColor color(200, 100, 50, 255);
    for (std::uint32_t bits : {8u, 16u, 24u, 32u}) {
        ScopedScreenPalette screen;
        CFrame              frame;
        frame.Create(10, 10, bits);
        frame.SetOffset(100, 200);
        // The frame covers columns 100 to 109, so columns 95 to 99 are cut off and the five from
        // 100 to 104 remain.
        frame.DrawLine(95, 203, 104, 203, &color);  // half outside on the left
        const std::uint32_t expected = bits == 8    ? color.GetPixel8()
                                       : bits == 16 ? color.GetPacked()
                                       : bits == 24 ? 0xC86432u
                                                    : 0xFFC86432u;  // blue, green, red and alpha
        for (std::int32_t x = 100; x < 110; ++x)
            EXPECT_EQ(frame.GetPixel(x, 203), x <= 104 ? expected : 0u) << bits << " " << x;
        // The row above stays empty, which shows that the vertical offset is applied too.
        EXPECT_EQ(frame.GetPixel(100, 202), 0u);
    }
}

TEST(Fill, FillsEveryPixelOfUnpackedFrames)
{
    ScopedScreenPalette screen;
    const CColor        color(10, 20, 30, 255);
    for (std::uint32_t bits : {8u, 16u, 24u}) {
        CFrame frame;
        // Five 24-bit pixels take 15 bytes, not a whole number of 4-byte words, so the end of the
        // row is put to the test as well.
        frame.Create(5, 3, bits);
        frame.Fill(&color);
        const std::uint32_t expected = bits == 8 ? color.GetPixel8() : bits == 16 ? color.GetPacked() : 0x0A141Eu;
        for (std::int32_t y = 0; y < 3; ++y)
            for (std::int32_t x = 0; x < 5; ++x)
                ASSERT_EQ(frame.GetPixel(x, y), expected) << bits;
    }
    CFrame bytes;
    bytes.Create(3, 3, 24);
    // Writes the raw byte everywhere, so all three channels of a pixel become 0x7E.
    bytes.FillBytes(0x7E);
    EXPECT_EQ(bytes.GetPixel(2, 2), 0x7E7E7Eu);
}

TEST(FillRect, OpaqueFillsAreExactAndClipped)
{
    ScopedScreenPalette screen;
    const CColor        half(255, 255, 255, 128);
    for (std::uint32_t bits : {8u, 24u}) {  // these depths ignore alpha
        CFrame frame;
        frame.Create(6, 6, bits);
        // Right and bottom are exclusive. Clipped to the frame, the rectangle covers columns 4 and
        // 5 of rows 0 and 1, so pixel 5,1 is its last and 5,2 lies just below.
        RECT rect = {4, -2, 9, 2};
        frame.FillRect(&rect, &half);
        EXPECT_EQ(frame.GetPixel(5, 1), bits == 8 ? half.GetPixel8() : 0xFFFFFFu);
        EXPECT_EQ(frame.GetPixel(3, 1), 0u);
        EXPECT_EQ(frame.GetPixel(5, 2), 0u);
    }
    CFrame frame;
    frame.Create(7, 2, 16);
    // Alpha 255 must store the colour itself. The rule of BlendPixel565 would stop one step short,
    // at 30 of 31, so an opaque fill cannot go through it.
    const CColor opaque(255, 0, 255, 255);
    RECT         rect = {0, 0, 7, 1};
    frame.FillRect(&rect, &opaque);
    for (std::int32_t x = 0; x < 7; ++x)
        EXPECT_EQ(frame.GetPixel(x, 0), opaque.GetPacked());
    EXPECT_EQ(frame.GetPixel(0, 1), 0u);
}

TEST(FillRect, TranslucentFillsMixInBothForms)
{
    for (bool mmx : {false, true}) {
        ScopedMMX forced(mmx);
        // Alpha 254 over black towards white.
        CFrame frame;
        frame.Create(8, 1, 16);
        const CColor white(255, 255, 255, 254);
        RECT         rect = {0, 0, 8, 1};
        frame.FillRect(&rect, &white);
        // Alpha 254 gives the weights 31 and 63. The plain form reaches floor(31 * 31 / 32) = 30
        // and floor(63 * 63 / 64) = 62, packed as 0xF7DE; the quad form rounds to full white.
        EXPECT_EQ(Pixel16(frame, 0, 0), mmx ? 0xFFFF : 0xF7DE);

        // Rows of 1 to 3 pixels use only the plain form; longer rows the quads first.
        for (std::uint32_t width : {1u, 2u, 3u, 4u, 7u}) {
            CFrame row;
            row.Create(width, 1, 16);
            RECT r = {0, 0, static_cast<LONG>(width), 1};
            row.FillRect(&r, &white);
            // Pixels covered by whole groups of four: width 7 gives 4 quad pixels and 3 plain
            // ones, width 3 gives none.
            const std::uint32_t quads = mmx && width >= 4 ? width / 4 * 4 : 0;
            for (std::uint32_t x = 0; x < width; ++x)
                EXPECT_EQ(Pixel16(row, x, 0), x < quads ? 0xFFFF : 0xF7DE) << mmx << " " << width << " " << x;
        }
    }
}

TEST(FillRect, TranslucentFillsFollowTheirFormulasOverAllPixels)
{
    // Every 16-bit value once, under a few colours and alphas, in both forms.
    CFrame source;
    source.Create(256, 256, 16);
    for (std::uint32_t i = 0; i < 65536; ++i) {
        const auto v = static_cast<std::uint16_t>(i);
        // Pixel i holds the value i. The address 2 * i needs the 512-byte rows to follow each
        // other without a gap.
        std::memcpy(source.GetPixels() + 2 * i, &v, 2);
    }
    // The alphas cover no change, a middle value, small weights (31 gives 31 >> 3 = 3 and 31 >> 2
    // = 7) and the opaque copy.
    const CColor colors[] = {CColor(255, 255, 255, 0), CColor(12, 200, 77, 100), CColor(0, 0, 0, 31),
                             CColor(255, 0, 128, 255)};
    for (bool mmx : {false, true}) {
        ScopedMMX forced(mmx);
        for (const CColor& color : colors) {
            CFrame frame;
            // A fresh copy for each colour, so that the old pixel is i again when the expected
            // value is worked out.
            frame.CopyFrom(&source);
            RECT rect = {0, 0, 256, 256};
            frame.FillRect(&rect, &color);
            for (std::uint32_t i = 0; i < 65536; ++i) {
                // The opaque case comes first because it bypasses both mixing rules. The width of
                // 256 is a multiple of 4, so with MMX no pixel falls to the plain form.
                const std::uint32_t expected = color.GetAlpha() == 255 ? color.GetPacked()
                                               : mmx ? QuadMix(i, color.GetPacked(), color.GetAlpha())
                                                     : BlendPixel565(i, color.GetPacked(), color.GetAlpha());
                ASSERT_EQ(Pixel16(frame, i % 256, i / 256), expected) << mmx << " " << i;
                if (color.GetAlpha() == 0) {
                    ASSERT_EQ(expected, i);  // alpha 0 leaves every pixel as it was
                }
            }
        }
    }
}

TEST(RemapRect, EightBitPixelsGoThroughTheTable)
{
    CFrame frame;
    frame.Create(4, 4, 8);
    for (std::uint32_t i = 0; i < 16; ++i)
        frame.GetPixels()[i] = static_cast<std::uint8_t>(i);
    CPalette remap;
    remap.SetFormat(2);
    for (std::uint32_t i = 0; i < 256; ++i)
        remap.GetData()[i] = static_cast<std::uint8_t>(255 - i);
    // Clipping leaves columns 1 and 2 of rows 1 to 3. Pixel 1,1 holds 5 and becomes 250, pixel 2,3
    // holds 14 and becomes 241, and pixel 0,1 keeps its 4.
    RECT rect = {1, 1, 3, 9};
    frame.RemapRect(&rect, &remap);
    EXPECT_EQ(frame.GetPixel(1, 1), 250u);
    EXPECT_EQ(frame.GetPixel(2, 3), 241u);
    EXPECT_EQ(frame.GetPixel(0, 1), 4u);
}

TEST(RemapRect, DeeperFramesChangeBrightnessByTheGreyRatio)
{
    // Entry 1 is the palette's middle grey (blue 100); the remap sends it to entries of blue 200
    // (ratio 2), 50 (ratio 0.5) or itself.
    CPalette palette;
    palette.SetFormat(1);
    std::memset(palette.GetData(), 0, 768);
    palette.SetEntry(1, 128, 128, 100);
    palette.SetEntry(2, 0, 0, 200);
    palette.SetEntry(3, 0, 0, 50);
    ScopedScreenPalette screen(palette);
    // Entry 1 is the one that matters here, as it decides the ratio. The returned owner is a
    // temporary at each call, so the table exists only until that RemapRect statement ends.
    auto remapTo = [](std::uint8_t target) {
        auto* table = new CPalette;
        table->SetFormat(2);
        table->GetData()[1] = target;
        return std::unique_ptr<CPalette>(table);
    };

    CFrame deep;
    deep.Create(2, 1, 24);
    deep.GetPixels()[0] = 100;
    deep.GetPixels()[1] = 200;
    deep.GetPixels()[2] = 3;
    RECT rect = {0, 0, 1, 1};
    // With ratio 2 each byte doubles and stops at 255: 100 gives 200, 200 would give 400 and is
    // held at 255, 3 gives 6.
    deep.RemapRect(&rect, remapTo(2).get());
    EXPECT_EQ(deep.GetPixels()[0], 200);
    EXPECT_EQ(deep.GetPixels()[1], 255);
    EXPECT_EQ(deep.GetPixels()[2], 6);

    // The expected values below use BlendPixel565, the rule of the plain form, so the quad form is
    // switched off.
    ScopedMMX plain(false);
    CFrame    frame;
    frame.Create(3, 1, 16);
    const std::uint16_t value = PackRGB565(200, 150, 100);
    for (std::uint32_t x = 0; x < 3; ++x)
        std::memcpy(frame.GetPixels() + 2 * x, &value, 2);
    RECT all = {0, 0, 3, 1};
    frame.RemapRect(&all, remapTo(1).get());  // identity: unchanged
    EXPECT_EQ(Pixel16(frame, 0, 0), value);
    // Each rectangle covers one pixel, so both blends start from the original value, and the third
    // pixel shows that nothing spills over.
    RECT first = {0, 0, 1, 1};
    frame.RemapRect(&first, remapTo(3).get());  // half as bright: black at alpha 127
    EXPECT_EQ(Pixel16(frame, 0, 0), BlendPixel565(value, 0, 127));
    RECT second = {1, 0, 2, 1};
    frame.RemapRect(&second, remapTo(2).get());  // twice as bright: white at alpha 51
    EXPECT_EQ(Pixel16(frame, 1, 0), BlendPixel565(value, 0xFFFF, 51));
    EXPECT_EQ(Pixel16(frame, 2, 0), value);
}
