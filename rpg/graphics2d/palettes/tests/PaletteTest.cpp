/*
 * Checks the palette class table by table: sizes and identity bytes, copying, entry order,
 * nearest-colour search, inverse tables, lightness remaps and the blend and light tables, together
 * with the RGB and HSL conversions. The expected answers of the inverse and blend tables come from
 * a plain search over all candidate entries, so a faster method in the class must still agree with
 * it, ties included.
 */
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ColorSpace.h"
#include "rpg/graphics2d/palettes/Palette.h"

#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The reference search takes the smallest weighted squared distance (red 30, green 59, blue 11)
// over the entries from first up to, but not including, last. An empty range gives first.
std::uint8_t BruteForceNearest(const CPalette& palette, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                               std::uint32_t first, std::uint32_t last)
{
    std::uint64_t best      = ~0ull;
    std::uint32_t bestIndex = first;
    for (std::uint32_t i = first; i < last; ++i) {
        std::uint8_t pr, pg, pb;
        palette.GetEntry(i, &pr, &pg, &pb);
        const std::int64_t  dr = std::int64_t(r) - pr, dg = std::int64_t(g) - pg, db = std::int64_t(b) - pb;
        const std::uint64_t d  = std::uint64_t(30 * dr * dr + 59 * dg * dg + 11 * db * db);
        // The strict comparison keeps the lowest index when two entries are equally far away.
        if (d < best) {
            best      = d;
            bestIndex = i;
        }
    }
    return static_cast<std::uint8_t>(bestIndex);
}

}  // namespace

TEST(Palette, FormatsHaveTheirSizesAndNewTablesHoldIdentityBytes)
{
    // Indexed by format number. Formats 0 and 8, at the two ends, have no table and so the size 0.
    const std::uint32_t sizes[] = {0, 768, 256, 1024, 65536, 32768, 32768, 65536, 0};
    for (std::int32_t format = 0; format <= 8; ++format)
        EXPECT_EQ(CPalette::GetFormatSize(format), sizes[format]) << format;

    CPalette palette;
    palette.SetFormat(1);
    EXPECT_EQ(palette.GetData()[0], 0);
    EXPECT_EQ(palette.GetData()[5], 5);
    // The identity runs over bytes, not entries: byte 300 holds 44, and entry 1 holds 3, 4, 5.
    EXPECT_EQ(palette.GetData()[300], 300 % 256);  // not a grey ramp
}

TEST(Palette, SettingTheSameFormatKeepsTheTableAnotherFormatStartsAfresh)
{
    CPalette palette;
    palette.SetFormat(2);
    // A changed byte tells a kept table from a fresh one, whose byte 7 would be 7.
    palette.GetData()[7] = 99;
    palette.SetFormat(2);
    EXPECT_EQ(palette.GetData()[7], 99);
    palette.SetFormat(3);
    EXPECT_EQ(palette.GetData()[7], 7);
    palette.SetFormat(0);
    EXPECT_EQ(palette.GetData(), nullptr);
}

TEST(Palette, CopyAndCompare)
{
    CPalette a, b, empty;
    MakeTestPalette(&a);
    b.CopyFrom(a);
    EXPECT_FALSE(a.Differs(b));
    // Changing the copy must not change the original, so this also shows that the two do not share
    // one table.
    b.GetData()[100] ^= 1;
    EXPECT_TRUE(a.Differs(b));
    b.CopyFrom(empty);  // a palette without a table changes nothing
    EXPECT_EQ(b.GetFormat(), 1);

    CPalette remap, table3;
    remap.SetFormat(2);
    table3.SetFormat(3);
    EXPECT_TRUE(remap.Differs(table3));  // equal bytes, other formats
    EXPECT_FALSE(empty.Differs(CPalette{}));
}

TEST(Palette, EntriesAreStoredBlueGreenRed)
{
    CPalette palette;
    palette.SetFormat(1);
    palette.SetEntry(3, 10, 20, 30);
    // Entry 3 starts at byte 3 x 3 = 9.
    EXPECT_EQ(palette.GetData()[9], 30);
    EXPECT_EQ(palette.GetData()[10], 20);
    EXPECT_EQ(palette.GetData()[11], 10);
}

TEST(Palette, NearestIndexPrefersTheLowestIndexAndStopsOnAnExactMatch)
{
    CPalette palette;
    palette.SetFormat(1);
    // A new table holds identity bytes, which would be stray colours in the searches below, so
    // every entry is made black first.
    std::memset(palette.GetData(), 0, 768);
    palette.SetEntry(3, 100, 0, 0);
    palette.SetEntry(7, 120, 0, 0);
    palette.SetEntry(9, 50, 50, 50);
    palette.SetEntry(12, 50, 50, 50);
    EXPECT_EQ(palette.FindNearestIndex(110, 0, 0, 1, 256), 3);   // equally far from 3 and 7
    EXPECT_EQ(palette.FindNearestIndex(50, 50, 50, 0, 256), 9);  // twice exactly: the lower
    EXPECT_EQ(palette.FindNearestIndex(0, 0, 0, 0, 256), 0);
    // Entries 1 and 2 are both black; the lower one wins, and entry 0 lies outside the range.
    EXPECT_EQ(palette.FindNearestIndex(0, 0, 0, 1, 3), 1);
    EXPECT_EQ(palette.FindNearestIndex(200, 0, 0, 5, 5), 5);  // an empty range answers first

    CPalette remap;
    remap.SetFormat(2);
    // A remap table holds no colours to search, so the answer is 0.
    EXPECT_EQ(remap.FindNearestIndex(10, 20, 30, 0, 256), 0);
}

TEST(Palette, InverseTablesMatchABruteForceSearch)
{
    CPalette palette;
    MakeTestPalette(&palette);
    CPalette inverse15, inverse16;
    inverse15.BuildInverseTable(palette, 5, 1, 256);
    inverse16.BuildInverseTable(palette, 7, 1, 256);
    EXPECT_EQ(inverse15.GetSource(), &palette);
    for (std::uint32_t r = 0; r < 32; ++r)
        for (std::uint32_t g = 0; g < 32; ++g)
            for (std::uint32_t b = 0; b < 32; ++b)
                ASSERT_EQ(inverse15.GetData()[(r * 32 + g) * 32 + b],
                          BruteForceNearest(palette, 8 * r, 8 * g, 8 * b, 1, 256));
    // Steps of 3 and 5 keep the run short, with 11 x 64 x 7 = 4928 cells, while every green value
    // is still covered. Green has six bits, hence the factor 4.
    for (std::uint32_t r = 0; r < 32; r += 3)
        for (std::uint32_t g = 0; g < 64; ++g)
            for (std::uint32_t b = 0; b < 32; b += 5)
                ASSERT_EQ(inverse16.GetData()[(r * 64 + g) * 32 + b],
                          BruteForceNearest(palette, 8 * r, 4 * g, 8 * b, 1, 256));
    // A look-up is one table read at the packed colour.
    EXPECT_EQ(inverse15.FindNearestIndex(80, 16, 248, 0, 256), inverse15.GetData()[PackRGB555(80, 16, 248)]);
    EXPECT_EQ(inverse16.FindNearestIndex(80, 16, 248, 0, 256), inverse16.GetData()[PackRGB565(80, 16, 248)]);
}

TEST(Palette, LazyInverseTableFillsOnDemandAndNeverAnswersZeroOr255)
{
    CPalette palette;
    MakeTestPalette(&palette);
    CPalette lazy;
    lazy.BuildInverseTable(palette, 6, 0, 256);
    // A cell that has not been asked for yet holds 0. The search therefore must not answer 0, or a
    // filled cell would look unfilled.
    EXPECT_EQ(lazy.GetData()[PackRGB555(0, 0, 0)], 0);
    const std::uint8_t black = lazy.FindNearestIndex(0, 0, 0, 0, 256);  // entry 0 is black, yet not chosen
    EXPECT_NE(black, 0);
    EXPECT_EQ(black, BruteForceNearest(palette, 0, 0, 0, 1, 255));
    // The first look-up has stored its answer in the table.
    EXPECT_EQ(lazy.GetData()[PackRGB555(0, 0, 0)], black);
    EXPECT_NE(lazy.FindNearestIndex(255, 0, 0, 0, 256), 255);
}

TEST(Palette, RgbToHslOfPrimariesAndGreys)
{
    // Hue is in degrees, saturation and lightness run from 0 to 1. Magenta is the case whose hue
    // lies beyond blue, at 300, and grey has no hue, which is given as 0.
    const struct {
        float r, g, b, hue, saturation, lightness;
    } cases[] = {
        {1, 0, 0, 0, 1, 0.5f},   {0, 1, 0, 120, 1, 0.5f}, {0, 0, 1, 240, 1, 0.5f},
        {1, 0, 1, 300, 1, 0.5f}, {0.25f, 0.25f, 0.25f, 0, 0, 0.25f},
    };
    for (const auto& c : cases) {
        float h, s, l;
        RGBToHSL(c.r, c.g, c.b, &h, &s, &l);
        EXPECT_FLOAT_EQ(h, c.hue);
        EXPECT_FLOAT_EQ(s, c.saturation);
        EXPECT_FLOAT_EQ(l, c.lightness);
        float r, g, b;
        HSLToRGB(h, s, l, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-5f);
        EXPECT_NEAR(g, c.g, 1e-5f);
        EXPECT_NEAR(b, c.b, 1e-5f);
    }
    // Hues of 360 and more wrap round: 360 acts as 0 and gives the first value, 420 acts as 60.
    EXPECT_EQ(HueToChannel(0.2f, 0.8f, 360.0f), 0.2f);
    EXPECT_EQ(HueToChannel(0.2f, 0.8f, 420.0f), HueToChannel(0.2f, 0.8f, 60.0f));
}

TEST(Palette, LightnessRemapKeepsTheIdentityOutsideItsRangeAndAtFactor128)
{
    CPalette palette;
    MakeTestPalette(&palette);
    CPalette remap;
    remap.BuildLightnessRemap(palette, 128, 128, 128, 1, 255, 1, 255, nullptr);
    for (std::uint32_t i = 0; i < 256; ++i)
        EXPECT_EQ(remap.GetData()[i], i);

    remap.BuildLightnessRemap(palette, 40, 40, 40, 10, 20, 1, 255, nullptr);
    EXPECT_EQ(remap.GetFormat(), 2);
    // Index 9 lies just before the range and 20 is its excluded end, so both keep their own index.
    for (std::uint32_t i : {0u, 9u, 20u, 255u})
        EXPECT_EQ(remap.GetData()[i], i);
    for (std::uint32_t i = 10; i < 20; ++i) {
        // Darker: the chosen entry is not lighter than the original.
        std::uint8_t r0, g0, b0, r1, g1, b1;
        palette.GetEntry(i, &r0, &g0, &b0);
        palette.GetEntry(remap.GetData()[i], &r1, &g1, &b1);
        EXPECT_LE(r1 + g1 + b1, r0 + g0 + b0) << i;
    }
}

TEST(Palette, BlendTableRowZeroBlendsTowardsWhite)
{
    CPalette palette;
    MakeTestPalette(&palette);
    // White at entry 200 gives the brightest mixes a close match within 1 to 254, since entry 255
    // is never chosen.
    palette.SetEntry(200, 255, 255, 255);
    CPalette blend;
    blend.BuildBlendTable(palette, 0.4f);
    EXPECT_EQ(blend.GetFormat(), 4);
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint8_t r, g, bl;
        palette.GetEntry(b, &r, &g, &bl);
        const auto mix = [](std::uint32_t c) {
            // The share of white is added and the sum cut to a whole number: a channel of 0
            // becomes 255 x 0.4 = 102.
            return static_cast<std::uint32_t>(static_cast<float>(c) * (1.0f - 0.4f) + 255.0f * 0.4f);
        };
        EXPECT_EQ(blend.GetData()[b], BruteForceNearest(palette, mix(r), mix(g), mix(bl), 1, 255)) << b;
    }
    // Index 0 and 255 are never chosen.
    for (std::uint32_t i = 0; i < 65536; ++i)
        ASSERT_TRUE(blend.GetData()[i] != 0 && blend.GetData()[i] != 255) << i;
}

TEST(Palette, AmplifyLightBrightensByUpToTwice)
{
    CPalette palette;
    palette.SetFormat(1);
    // In a grey ramp an entry's index is its brightness, so the expected values below can be read
    // as colours.
    for (std::uint32_t i = 0; i < 256; ++i)
        palette.SetEntry(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i));
    CPalette table;
    table.BuildAmplifyLightTable(palette);
    // The row is the light's index and the column the index being lit.
    EXPECT_EQ(table.GetData()[0 * 256 + 100], 100);    // no light
    EXPECT_EQ(table.GetData()[255 * 256 + 100], 200);  // full light doubles
    EXPECT_EQ(table.GetData()[255 * 256 + 200], 254);  // capped at 255, searched over 1..254
}
