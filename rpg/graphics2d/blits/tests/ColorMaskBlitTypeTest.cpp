/*
 * Draws small run-length glyphs through the colour mask blit type and compares the 16-bit result
 * with reference pixels worked out here. MakeGlyph supplies a row with a main and a translucent
 * stream, Fade gives the blend the routine must match, and the first test varies opacity and the
 * left edge. A colour is set on a local blit type, so the one from GetColorMaskBlitType can still
 * be checked for its white default. The last test only looks routines up and draws nothing.
 */
#include "rpg/graphics2d/blits/ColorMaskBlitType.h"

#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The 5-6-5 fade of d towards c by weight w, written out channel by channel with floor division.
std::uint16_t Fade(std::uint16_t d, std::uint16_t c, std::uint32_t w)
{
    // C++ division cuts towards zero, so a negative product is rounded down by hand. Green going
    // from 17 to 0 at weight 32 has the product -544, and -((544 + 63) / 64) is -9, where plain
    // division would give -8.
    const auto channel = [](std::int32_t dv, std::int32_t cv, std::int32_t weight, std::int32_t bits) {
        const std::int32_t product = (cv - dv) * weight;
        const std::int32_t scale   = 1 << bits;
        return dv + (product >= 0 ? product / scale : -((-product + scale - 1) / scale));
    };
    // Weight 255 becomes 31 of 32 and 63 of 64, so the strongest fade still stops short of the
    // colour: red 2 moving towards 31 ends at 2 + 899 / 32 = 30.
    const std::int32_t w5 = static_cast<std::int32_t>(w >> 3), w6 = static_cast<std::int32_t>(w >> 2);
    const std::int32_t r = channel(d >> 11, c >> 11, w5, 5);
    const std::int32_t g = channel((d >> 5) & 63, (c >> 5) & 63, w6, 6);
    const std::int32_t b = channel(d & 31, c & 31, w5, 5);
    return static_cast<std::uint16_t>(r << 11 | g << 5 | b);
}

// A glyph row 6 wide: main stream literal 2 (x 0-1), skip 4; translucent stream skip 2, literal 2
// (x 2-3, alpha 128 and 0), repeat 2 (x 4-5, alpha 255). Its own colours are never drawn.
void MakeGlyph(CFrame* glyph)
{
    glyph->Create(6, 1, 16);
    glyph->TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x42, 0x34, 0x12, 0x78, 0x56, 0x84}, {4}),
                               FrameAlphaRunLength);
    glyph->TakeExtraPlane(4, TakeStream({0, 0, 0, 0, 0x82, 0x42, 1, 1, 2, 2, 0x02, 3, 3}, {4}));
    // The alpha plane holds one byte for each literal pixel but a single byte for the whole repeat
    // run, so three bytes serve four pixels.
    glyph->TakeExtraPlane(3, TakeStream({0, 0, 0, 0, 128, 0, 255}, {4}));
}

constexpr std::uint16_t kBackground = 0x1234;

TEST(ColorMaskBlitType, DrawsTheGlyphShapeInTheColourByOpacityAndAlpha)
{
    struct Case {
        float        opacity;
        std::int32_t left;  // a left edge past 0 takes the clipped decoder
    };
    const CColor        red(255, 0, 0, 255);
    const std::uint16_t m = red.GetPacked();
    for (const Case& c : {Case{1.0f, 0}, Case{1.0f, 1}, Case{0.5f, 0}, Case{0.5f, 3}}) {
        CColorMaskBlitType type;
        type.SetColor(red);
        type.SetOpacity(c.opacity);
        CFrame glyph, dest;
        MakeGlyph(&glyph);
        dest.Create(6, 1, 16);
        for (std::uint32_t x = 0; x < 6; ++x)
            StorePixel16(dest.GetPixels() + 2 * x, kBackground);
        // The same rectangle serves as source and destination, so moving the left edge drops glyph
        // columns without shifting the others. Left 3 starts inside the translucent literal, on
        // its pixel of alpha 0.
        RECT rect{c.left, 0, 6, 1};
        dest.BlitPixels(&glyph, &rect, &rect, &type);

        // At opacity 0.5 (byte 128) the main stream fades halfway and alpha a weighs
        // floor(a x 128 / 255): 128 gives 64, 255 gives 128.
        const bool          half = c.opacity != 1.0f;
        const std::uint16_t main = half ? Fade(kBackground, m, 128) : m;
        const std::uint16_t opaqueEnd = Fade(kBackground, m, half ? 128 : 255);
        std::vector<std::uint16_t> expected{main, main, Fade(kBackground, m, half ? 64 : 128), kBackground, opaqueEnd,
                                            opaqueEnd};
        for (std::int32_t x = 0; x < c.left; ++x)
            expected[x] = kBackground;
        EXPECT_EQ(Pixels16(dest), expected) << "opacity " << c.opacity << ", left " << c.left;
    }
}

TEST(ColorMaskBlitType, HalfAlphaMovesEachChannelHalfwayTowardsTheColour)
{
    // Red and blue move by floor((C - D) x 16 / 32), green by floor((C - D) x 32 / 64).
    EXPECT_EQ(Fade(kBackground, 0xF800, 128), (2 + 14) << 11 | (17 - 9) << 5 | (20 - 10));
}

TEST(ColorMaskBlitType, DrawsWhiteUntilAColourIsSet)
{
    CColorMaskBlitType type;
    CFrame             glyph, dest;
    MakeGlyph(&glyph);
    MakeRow(&dest, 16, std::vector<std::uint8_t>(12, 0));
    RECT rect{0, 0, 6, 1};
    dest.BlitPixels(&glyph, &rect, &rect, &type);
    EXPECT_EQ(Pixels16(dest)[0], 0xFFFF);
    EXPECT_EQ(GetColorMaskBlitType()->GetColor().GetPacked(), 0xFFFF);
}

TEST(ColorMaskBlitType, OnlySixteenBitRunLengthSourcesIntoSixteenBitsAreDrawn)
{
    struct Case {
        std::uint32_t sourceBits, sourceFlags, destBits;
    };
    for (const Case& c : {Case{8, FrameBandedRunLength, 8}, Case{8, FrameBandedRunLength, 16}, Case{16, 0, 16},
                          Case{16, FrameAlphaRunLength, 24}}) {
        CFrame source, dest;
        source.Create(2, 1, c.sourceBits);
        // A lone skip of 2 covers the row. The stream is there to give the frame its encoding
        // flags; no pixel is drawn from it.
        if (c.sourceFlags != 0)
            source.TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x82}, {4}), c.sourceFlags);
        dest.Create(2, 1, c.destBits);
        EXPECT_EQ(GetColorMaskBlitType()->FindSpanFunction(&source, &dest), nullptr)
            << c.sourceBits << "/" << c.sourceFlags << " to " << c.destBits;
    }
}

}  // namespace
