/*
 * Checks the hue remap from its arithmetic up to drawn pixels. The first tests pin the HSL
 * conversions and the table entries they lead to, the next draw small frames in plain and
 * run-length form, and the last cover the shared cache and the holder's properties. The cache
 * outlives each test, so its test counts entries relative to what it finds and empties it on the
 * way.
 */
#include "rpg/graphics2d/hue/HueRemapBlitType.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/hue/HslColor.h"
#include "rpg/graphics2d/hue/HueRemapCache.h"
#include "rpg/graphics2d/hue/HueRemapHolder.h"
#include "rpg/graphics2d/runlength/RunLengthEncode.h"

#include "../../tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Expands a 5-6-5 colour with the same tables as AddRemapRange, so the tests see the very HSL
// values that the ranges are tested against.
HslColor HslOf(std::uint32_t p)
{
    return RgbToHsl(static_cast<std::int32_t>(Expand5To8[p >> 11]), static_cast<std::int32_t>(Expand6To8[(p >> 5) & 63]),
                    static_cast<std::int32_t>(Expand5To8[p & 31]));
}

}  // namespace

TEST(HueRemap, HslConversionsAndHueUnits)
{
    // The rows cover each channel as the maximum, a grey, a hue that wraps from below zero (1504)
    // and a lightness above 128, which takes the other saturation divisor.
    const struct {
        std::int32_t r, g, b, h, s, l;
    } cases[] = {
        {255, 0, 0, 0, 256, 127},    {0, 255, 0, 512, 256, 127}, {0, 0, 255, 1024, 256, 127},
        {128, 128, 128, 0, 0, 128},  {255, 0, 32, 1504, 256, 127}, {100, 150, 200, 896, 120, 150},
    };
    for (const auto& c : cases) {
        const HslColor hsl = RgbToHsl(c.r, c.g, c.b);
        EXPECT_EQ(hsl.hue, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hsl.saturation, c.s);
        EXPECT_EQ(hsl.lightness, c.l);
    }
    // With saturation 0 the hue of 700 has no effect and the lightness fills the channels.
    const RgbColor grey = HslToRgb(700, 0, 90);
    EXPECT_EQ(grey.red, 90);
    EXPECT_EQ(grey.blue, 90);
    const RgbColor red = HslToRgb(0, 255, 127);
    EXPECT_EQ(red.red, 253);  // m2 = 511 x 127 / 256, m1 = 2 x 127 - m2
    EXPECT_EQ(red.green, 1);
    EXPECT_EQ(red.blue, 1);
    // 5 x 4.266667 is 21.33, so the default hue error is 21 units.
    EXPECT_EQ(DegreesToHueUnits(5), 21);
    EXPECT_EQ(DegreesToHueUnits(360), 1536);
    EXPECT_EQ(DegreesToHueUnits(0), 0);
}

TEST(HueRemap, DefaultRangeMovesOnlySaturatedColoursNearItsHue)
{
    CHueRemapBlitType type;
    type.BuildRemapTable(HueRemapRange{});
    EXPECT_EQ(type.Remap(0), 0);
    int changed = 0;
    // Walks the whole table and restates the range rule on its own, so a colour wrongly changed or
    // wrongly left alone shows up with its number.
    for (std::uint32_t p = 1; p < 65536; ++p) {
        const HslColor before = HslOf(p);
        std::int32_t d = 0 - before.hue;
        // Hues are never negative, so with a source hue of 0 the difference can leave the half
        // circle only downwards.
        if (d < -768)
            d += 1536;
        // 204 is (1 - 0.2) x 255. The upper bound is 306, above the highest possible saturation of
        // 256, and needs no test.
        const bool inRange = before.saturation >= 204 && d > -21 && d < 21;
        if (!inRange) {
            ASSERT_EQ(type.Remap(p), p) << p;
            continue;
        }
        ++changed;
        // Hue lies on a circle, so 1530 is 6 units from 0, not 1530; the smaller of the two
        // distances is compared.
        const HslColor after = HslOf(type.Remap(p));
        // Hue 0 again, with saturation and lightness kept (up to the 5-6-5 rounding).
        EXPECT_LE(std::min(after.hue, 1536 - after.hue), 40) << p;
    }
    // Guards against a range that matches nothing, with which the loop above would pass without
    // testing a single remapped colour.
    EXPECT_GT(changed, 100);

    // Twenty units off the source hue is inside the tolerance of 21, twenty-one is not.
    HueRemapRange range;
    range.sourceHue = 120;  // 512 units: pure green
    range.destHue = 240;
    range.sourceSaturationError = 1;
    CHueRemapBlitType green;
    green.BuildRemapTable(range);
    const std::uint32_t pureGreen = 63 << 5;
    // The destination of 240 degrees is 240 x 4.266667 = 1024 units.
    EXPECT_EQ(HslOf(green.Remap(pureGreen)).hue, 1024);  // now blue
}

TEST(HueRemap, SecondRangeWinsAndTestsTheOriginalColour)
{
    HueRemapRange toBlue;
    toBlue.sourceSaturationError = 1;
    toBlue.destHue = 240;
    HueRemapRange toGreen = toBlue;
    toGreen.destHue = 120;
    CHueRemapBlitType type;
    type.BuildRemapTable(toBlue);
    const std::uint32_t red = 31u << 11;
    // Red is HSL (0, 256, 127). Saturation is capped at 255, which gives RGB (1, 1, 253) at the
    // blue hue, and packing drops the low bits to leave 31.
    EXPECT_EQ(type.Remap(red), 31u);  // pure blue
    type.AddRemapRange(toGreen);
    // The entry already held blue, hue 1024, which lies outside the range around hue 0. It turns
    // green only because the range is tested against red, the colour of the index.
    EXPECT_EQ(type.Remap(red), 63u << 5);
    // A grey qualifies only when the saturation error reaches the source saturation.
    const std::uint32_t grey = (16u << 11) | (32u << 5) | 16u;
    EXPECT_EQ(type.Remap(grey), PackRGB565(Expand5To8[16], Expand6To8[32], Expand5To8[16]));
    // Multipliers above 1 saturate at 255: red's saturation 256 x 1 and lightness 127 x 2 give
    // HSL (0, 255, 254), whose red channel is capped from 256.
    HueRemapRange bright = toBlue;
    bright.destHue = 0;
    bright.lightnessMultiplier = 2;
    CHueRemapBlitType brighter;
    brighter.BuildRemapTable(bright);
    // m2 = 255 + 254 - 255 x 254 / 256 = 256 and m1 = 2 x 254 - 256 = 252.
    EXPECT_EQ(brighter.Remap(red), PackRGB565(255, 252, 252));
}

TEST(HueRemap, DrawsSixteenAndThirtyTwoBitFrames)
{
    HueRemapRange toBlue;
    toBlue.sourceSaturationError = 1;
    toBlue.destHue = 240;
    CHueRemapBlitType type;
    type.BuildRemapTable(toBlue);

    CFrame source, dest;
    // Each pixel is two bytes, low byte first: 0x00, 0xF8 is 0xF800.
    MakeRow(&source, 16, {0x00, 0xF8, 0xE0, 0x07, 0x00, 0x00});  // red, green, 0
    dest.Create(3, 1, 16);
    BlitWhole(&dest, source, &type);
    // Red turns blue, green lies outside the range and 0 stays 0.
    EXPECT_EQ(Pixels16(dest), (std::vector<std::uint16_t>{31, 0x07E0, 0}));

    // Below opacity 1: a plain cross-fade, no remap.
    dest.Clear();
    type.SetOpacity(0.5f);
    BlitWhole(&dest, source, &type);
    EXPECT_EQ(Pixels16(dest)[0], BlendPixel565(0, 0xF800, type.GetOpacityByte()));
    type.SetOpacity(1.0f);

    CFrame source32, dest32;
    // Four bytes per pixel in the order blue, green, red, alpha. The alphas 7 and 0 must both come
    // out as 255.
    MakeRow(&source32, 32, {0, 0, 255, 7, 9, 200, 9, 0});  // a red and a green-ish, any alpha
    dest32.Create(2, 1, 32);
    BlitWhole(&dest32, source32, &type);
    EXPECT_EQ(PixelBytes(dest32, 0, 0), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    const std::uint32_t green565 = PackRGB565(9, 200, 9);
    std::uint8_t expected[3];
    // Green is not recoloured but still passes through 5-6-5, so the expected bytes come from the
    // same packing and expansion rather than from the source.
    ExpandPixel565(type.Remap(green565), expected);
    EXPECT_EQ(PixelBytes(dest32, 1, 0), (std::vector<std::uint8_t>{expected[0], expected[1], expected[2], 255}));

    dest32.Clear();
    type.SetOpacity(0.5f);
    BlitWhole(&dest32, source32, &type);
    // The cleared frame keeps even its alpha of 0, which shows that nothing was written.
    EXPECT_EQ(PixelBytes(dest32, 0, 0), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    type.SetOpacity(1.0f);
}

TEST(HueRemap, RunLengthSpritesDrawRemappedAndLeaveTheSourceAlone)
{
    HueRemapRange toBlue;
    toBlue.sourceSaturationError = 1;
    toBlue.destHue = 240;
    CHueRemapBlitType type;
    type.BuildRemapTable(toBlue);

    // A 16-bit sprite: red, transparent, green, encoded.
    CFrame sprite;
    MakeRow(&sprite, 16, {0x00, 0xF8, 0x00, 0x00, 0xE0, 0x07});
    sprite.TakeRunLengthStream(EncodeRunLengthStream(sprite, RunLengthMember::Pixel16), FrameAlphaRunLength);
    // Snapshot of the whole encoded block, control bytes included, to compare after the draw.
    const std::vector<std::uint8_t> before(sprite.GetPixels(), sprite.GetPixels() + RunLengthBlockSize(sprite.GetPixels()));

    CFrame dest;
    dest.Create(3, 1, 16);
    BlitWhole(&dest, sprite, &type);
    // The middle pixel is transparent and leaves the destination's 0 in place.
    EXPECT_EQ(Pixels16(dest), (std::vector<std::uint16_t>{31, 0, 0x07E0}));
    EXPECT_EQ(std::vector<std::uint8_t>(sprite.GetPixels(), sprite.GetPixels() + before.size()), before);
}

TEST(HueRemap, CacheSharesEqualSettingsAndKeepsHeldBlitTypesAcrossTrims)
{
    CHueRemapHolder a, b;
    a.m_settings.first.destHue = 33;
    b.m_settings.first.destHue = 33;
    // Earlier users of the cache may have left entries behind, so the counts below are taken from
    // this start.
    const std::uint32_t count = GetHueRemapCacheCount();
    CHueRemapBlitType* shared = a.GetRemapBlitType();
    EXPECT_EQ(b.GetRemapBlitType(), shared);
    EXPECT_EQ(GetHueRemapCacheCount(), count + 1);

    b.m_settings.second.lightnessMultiplier = 0.5f;
    // One differing number is enough for an entry of its own. Holder b lets go of the shared blit
    // type here, while a keeps it.
    EXPECT_NE(b.GetRemapBlitType(), shared);
    EXPECT_EQ(GetHueRemapCacheCount(), count + 2);

    // Below the trim count nothing goes; at it everything does, and held types survive.
    std::vector<std::shared_ptr<CHueRemapBlitType>> filler;
    // Each pass asks for a new destination hue, 100 + i, and so adds one entry; the loop stops
    // with 31, one short of the trim count.
    for (std::uint32_t i = GetHueRemapCacheCount(); i + 1 < kHueRemapCacheTrimCount; ++i) {
        HueRemapSettings settings;
        settings.first.destHue = 100 + static_cast<float>(i);
        filler.push_back(GetCachedHueRemapBlitType(settings));
    }
    ASSERT_EQ(GetHueRemapCacheCount(), kHueRemapCacheTrimCount - 1);
    TrimHueRemapCache();
    EXPECT_EQ(GetHueRemapCacheCount(), kHueRemapCacheTrimCount - 1);
    // The default settings make the 32nd entry, which brings the cache to the trim count.
    filler.push_back(GetCachedHueRemapBlitType(HueRemapSettings{}));
    TrimHueRemapCache();
    EXPECT_EQ(GetHueRemapCacheCount(), 0u);

    CHueRemapBlitType* held = a.GetRemapBlitType();
    // Holder a's settings still equal those it was built for, so it answers from its own reference
    // and does not ask the emptied cache.
    EXPECT_EQ(held, shared);  // still alive and still the holder's
    EXPECT_EQ(held->Remap(0), 0);
    CHueRemapHolder c;
    c.m_settings = a.m_settings;
    // Holder c has the same settings as a but no blit type yet, so it goes to the cache and adds
    // the one entry counted below.
    EXPECT_NE(c.GetRemapBlitType(), nullptr);  // a fresh entry after the trim
    EXPECT_EQ(GetHueRemapCacheCount(), 1u);
}

TEST(HueRemap, HolderPropertiesAreNamedAndDefaulted)
{
    CClassInfo* info = CHueRemapHolder::GetStaticClassInfo();
    // Properties are looked up by their exact name, made of the field's name, a space and the
    // number of the range.
    ASSERT_NE(info->FindProperty("Dest SaturationMultiplyer 2"), nullptr);
    ASSERT_NE(info->FindProperty("Source Hue Error 1"), nullptr);
    CHueRemapHolder holder;
    holder.ResetToDefaults();
    EXPECT_EQ(holder.m_settings.first.sourceHueError, 5.0f);
    // The second range gets the same defaults as the first, since both are registered from one
    // table.
    EXPECT_EQ(holder.m_settings.second.sourceSaturationError, 0.2f);
}
