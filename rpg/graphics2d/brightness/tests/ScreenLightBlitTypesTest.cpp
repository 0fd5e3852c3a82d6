/*
 * Checks the light types from three sides: the pixels they draw, the routines they register, and
 * the type the screen picks for a fade and brightness. Drawing tests blit one-row frames over a
 * known background and compare the 16-bit result. Light levels are static data per type, so a
 * level outlives the test that set it, and a test has to set or select the level it depends on
 * before reading it.
 */
#include "rpg/graphics2d/brightness/ScreenLightBlitTypes.h"

#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Fill16(CFrame* frame, std::uint32_t width, std::uint16_t pixel)
{
    frame->Create(width, 1, 16);
    for (std::uint32_t x = 0; x < width; ++x)
        std::memcpy(frame->GetPixels() + 2 * x, &pixel, 2);
}

std::uint16_t DrawOne(CBlitType* type, std::uint16_t pixel)
{
    CFrame source, dest;
    Fill16(&source, 1, pixel);
    // The background 0x5555 is a value that no case using this helper expects, so a pixel left
    // undrawn fails the comparison instead of passing by accident.
    Fill16(&dest, 1, 0x5555);
    BlitWhole(&dest, source, type);
    return Pixels16(dest)[0];
}

}  // namespace

TEST(ScreenLight, LightLevelIsClampedAndSetsBothFieldAmounts)
{
    struct Case {
        std::int32_t  level, stored;
        std::uint32_t light5, light6;
    };
    CSubtractLight555BlitType type;
    // Level 12 tells the two shifts apart: 12 >> 3 = 1 and 12 >> 2 = 3. The case with 255 has to
    // stay last, because the check after the loop expects that value to remain in the shared
    // amounts.
    for (const Case& c : {Case{300, 255, 31, 63}, Case{-5, 0, 0, 0}, Case{12, 12, 1, 3}, Case{255, 255, 31, 63}}) {
        type.SetLightLevel(c.level);
        EXPECT_EQ(type.GetLightLevel(), c.stored) << c.level;
        EXPECT_EQ(CSubtractLight555BlitType::Light().m_light5, c.light5) << c.level;
        EXPECT_EQ(CSubtractLight555BlitType::Light().m_light6, c.light6) << c.level;
    }
    // The amounts belong to the type: the start-up object sees them too.
    EXPECT_EQ(GetSubtractLight555BlitType()->GetLightLevel(), 255);
}

TEST(ScreenLight, SixteenBitPixelsAreLitAndConvertedWithSaturation)
{
    struct Case {
        const char*   name;
        CBlitType*    type;
        std::int32_t  level;
        std::uint16_t source, expected;
    };
    // Level 8 is 1 for 5-bit fields and 2 for 6-bit green, so subtracting it from 0xFFFF gives
    // (30, 61, 30) = 0xF7BE on 5-6-5. On 5-5-5 it gives (30, 30, 30) = 0x7BDE.
    const Case cases[] = {
        {"white to 5-5-5", GetConvertTo555BlitType(), 0, 0xFFFF, 0x7FFF},
        {"lowest green bit is dropped", GetConvertTo555BlitType(), 0, 0x0020, 0x0000},
        {"red moves down one bit", GetConvertTo555BlitType(), 0, 0xF800, 0x7C00},
        {"565 add at full level is white", GetAddLight565BlitType(), 255, 0x1234, 0xFFFF},
        {"565 add 8 adds 1, 2, 1", GetAddLight565BlitType(), 8, 0x0000, 0x0841},
        {"565 add saturates each field", GetAddLight565BlitType(), 8, 0xF81F, 0xF85F},
        {"565 subtract at full level is black", GetSubtractLight565BlitType(), 255, 0xFFFF, 0x0000},
        {"565 subtract 8 removes 1, 2, 1", GetSubtractLight565BlitType(), 8, 0xFFFF, 0xF7BE},
        {"565 subtract stops at 0", GetSubtractLight565BlitType(), 8, 0x0841, 0x0000},
        {"555 add 8 adds 1 to each field", GetAddLight555BlitType(), 8, 0x0000, 0x0421},
        {"555 add saturates", GetAddLight555BlitType(), 8, 0xFFFF, 0x7FFF},
        {"555 subtract 8 removes 1 from each field", GetSubtractLight555BlitType(), 8, 0xFFFF, 0x7BDE},
        {"555 subtract at full level is black", GetSubtractLight555BlitType(), 255, 0xFFFF, 0x0000},
    };
    // The level is set inside the loop because cases of one type share it: 565 add runs at 255 and
    // then at 8, so setting both up front would leave just the last. CConvertTo555BlitType has no
    // level and matches none of the casts.
    for (const Case& c : cases) {
        if (auto* add = dynamic_cast<CAddLight565BlitType*>(c.type))
            add->SetLightLevel(c.level);
        if (auto* sub = dynamic_cast<CSubtractLight565BlitType*>(c.type))
            sub->SetLightLevel(c.level);
        if (auto* add = dynamic_cast<CAddLight555BlitType*>(c.type))
            add->SetLightLevel(c.level);
        if (auto* sub = dynamic_cast<CSubtractLight555BlitType*>(c.type))
            sub->SetLightLevel(c.level);
        // A single pixel is never part of a group of four, so both processor paths agree.
        EXPECT_EQ(DrawOne(c.type, c.source), c.expected) << c.name;
    }
}

TEST(ScreenLight, FiveFiveFiveGroupsStartAtTheFirstEightByteAlignedDestination)
{
    // Level 12 adds 1 to 5-bit fields and 3 to the 6-bit green. Lit singly after converting, green
    // 1 (5-6-5) becomes 0 + 1; lit in a group before converting it becomes (1 + 3) / 2 = 2.
    // Subtracting, green 62 becomes 31 - 1 singly and (62 - 3) / 2 = 29 in a group.
    struct Type {
        CBlitType*    type;
        std::uint16_t source, single, grouped;
    };
    CAddLight555BlitType      add;
    CSubtractLight555BlitType subtract;
    // The level set here also reaches the objects that draw. They are built later, inside the
    // loop, and get no level of their own, yet they light by 12 because they read the same class
    // data.
    add.SetLightLevel(12);
    subtract.SetLightLevel(12);
    const Type types[] = {{&add, 0x0020, 0x0421, 0x0441}, {&subtract, 0xFFDF, 0x7BDE, 0x7BBE}};

    // Nine pixels drawn after `lead` pixels that precede an 8-byte aligned destination address.
    struct Case {
        std::uint32_t lead;
        std::string   pattern;  // S single, G grouped
    };
    // A pattern is lead singles, then (9 - lead) / 4 whole groups, then the remaining singles.
    // Lead 2 leaves 7 pixels, which make one group and 3 singles: SSGGGGSSS.
    const Case cases[] = {{0, "GGGGGGGGS"}, {1, "SGGGGGGGG"}, {2, "SSGGGGSSS"}, {3, "SSSGGGGSS"}};
    for (const bool mmx : {true, false}) {
        // The setting has to be in force before the types below are constructed, since they choose
        // their routines at that moment and keep them.
        ScopedMMX                 cpu(mmx);
        CAddLight555BlitType      mmxAdd;
        CSubtractLight555BlitType mmxSubtract;
        CBlitType* const          built[] = {&mmxAdd, &mmxSubtract};
        for (std::size_t t = 0; t < 2; ++t) {
            for (const Case& c : cases) {
                CFrame source, dest;
                Fill16(&source, 9, types[t].source);
                Fill16(&dest, 16, 0x5555);
                const auto base = reinterpret_cast<std::uintptr_t>(dest.GetPixels());
                ASSERT_EQ(base % 2, 0u);
                // Distance in pixels to the next 8-byte boundary: with base % 8 = 6 it is (8 - 6)
                // % 8 / 2 = 1. The second % 8 turns the 8 of an already aligned base into 0. The
                // base was just asserted to be even, so the division is exact.
                const auto firstAligned = static_cast<LONG>((8 - base % 8) % 8 / 2);
                // Starting one group further on keeps the rectangle inside the frame. left runs
                // from 0 + 4 - 3 = 1, so the pixel before it exists and can be checked, to 3 + 4 -
                // 0 = 7, which ends at 16, the frame's width.
                const LONG left         = firstAligned + 4 - static_cast<LONG>(c.lead);
                const RECT from{0, 0, 9, 1}, to{left, 0, left + 9, 1};
                dest.BlitPixels(&source, &from, &to, built[t]);

                const std::vector<std::uint16_t> pixels = Pixels16(dest);
                for (std::uint32_t i = 0; i < 9; ++i) {
                    const bool grouped = mmx && c.pattern[i] == 'G';
                    EXPECT_EQ(pixels[left + i], grouped ? types[t].grouped : types[t].single)
                        << "type " << t << ", lead " << c.lead << ", pixel " << i << ", mmx " << mmx;
                }
                // The pixel before the rectangle must keep its background: reaching an aligned
                // address may not widen the drawing to the left.
                EXPECT_EQ(pixels[left - 1], 0x5555);
            }
        }
    }
}

TEST(ScreenLight, EightAndTwentyFourBitImagesAreDrawnWithoutLight)
{
    ScopedScreenPalette screen;
    CAddLight555BlitType add555;
    CAddLight565BlitType add565;
    // Full light would turn every lit pixel white, so the plain converted colours expected below
    // can appear only if the light amounts are ignored.
    add555.SetLightLevel(255);
    add565.SetLightLevel(255);

    CFrame indices;
    MakeRow(&indices, 8, {0, 200});
    CFrame deep;
    MakeRow(&deep, 24, {255, 255, 0, 0, 0, 255});  // cyan, red

    struct Case {
        const char*                name;
        CBlitType*                 type;
        const CFrame*              source;
        std::vector<std::uint16_t> expected;
    };
    const Case cases[] = {
        {"palette to 555", &add555, &indices,
         {0, static_cast<std::uint16_t>(Palette555Pixels[200])}},
        {"24-bit to 555", &add555, &deep, {0x03FF, 0x7C00}},
        {"palette as Normal", &add565, &indices,
         {0, static_cast<std::uint16_t>(Palette565Pixels[200])}},
        {"24-bit as Normal", &add565, &deep, {0x07FF, 0xF800}},
    };
    for (const Case& c : cases) {
        CFrame dest;
        Fill16(&dest, 2, 0x5555);
        BlitWhole(&dest, *c.source, c.type);
        EXPECT_EQ(Pixels16(dest), c.expected) << c.name;
    }
    // Guards the test itself: if both tables held the same value for index 200, a type reading the
    // wrong table would still pass the cases above.
    EXPECT_NE(Palette555Pixels[200] & 0xFFFF, Palette565Pixels[200] & 0xFFFF);
}

TEST(ScreenLight, RunLengthSpritesAreLitThenDrawnAsNormalDrawsThem)
{
    // A 4 x 1 sprite: main stream literal (0x8410, 0x07FF), repeat 0xFFFF, skip 1; translucent
    // plane skip 3, one pixel 0x001F under alpha 128.
    CFrame sprite;
    sprite.Create(4, 1, 16);
    sprite.TakeRunLengthStream(TakeStream({0, 0, 0, 0, 0x42, 0x10, 0x84, 0xFF, 0x07, 0x01, 0xFF, 0xFF, 0x81}, {4}),
                               FrameAlphaRunLength);
    sprite.TakeExtraPlane(4, TakeStream({0, 0, 0, 0, 0x83, 0x41, 0x1F, 0x00}, {4}));
    sprite.TakeExtraPlane(3, TakeStream({0, 0, 0, 0, 128}, {4}));

    // Level 8 adds 1 to red and blue and 2 to green.
    const std::uint16_t litA = 0x8C51, litB = 0x0FFF, litWhite = 0xFFFF, litBlue = 0x085F;
    // litA worked through: 0x8410 is (16, 32, 16), with the light (17, 34, 17) = 0x8C51. In 0x07FF
    // green and blue are already full, so only red rises and gives 0x0FFF.
    CAddLight565BlitType type;
    type.SetLightLevel(8);

    CFrame dest;
    Fill16(&dest, 4, 0x0000);
    BlitWhole(&dest, sprite, &type);
    EXPECT_EQ(Pixels16(dest), (std::vector<std::uint16_t>{litA, litB, litWhite, BlendPixel565(0, litBlue, 128)}));

    CFrame     clipped;
    // Source and destination use the same rectangle from column 1, so drawing has to begin in the
    // middle of the two-pixel literal run. Column 0 keeps its black background.
    const RECT right{1, 0, 4, 1};
    Fill16(&clipped, 4, 0x0000);
    clipped.BlitPixels(&sprite, &right, &right, &type);
    EXPECT_EQ(Pixels16(clipped), (std::vector<std::uint16_t>{0, litB, litWhite, BlendPixel565(0, litBlue, 128)}));

    // At opacity 0.5 the main stream fades with weight 128, the translucent pixel with 128 x 128 / 255.
    type.SetOpacity(0.5f);
    CFrame faded;
    // This background is non-zero in each field, so its share of the cross-fade shows in the
    // result. The translucent weight, 128 x 128 / 255, truncates to 64.
    Fill16(&faded, 4, 0x8410);
    BlitWhole(&faded, sprite, &type);
    EXPECT_EQ(Pixels16(faded),
              (std::vector<std::uint16_t>{BlendPixel565(0x8410, litA, 128), BlendPixel565(0x8410, litB, 128),
                                          BlendPixel565(0x8410, litWhite, 128), BlendPixel565(0x8410, litBlue, 64)}));
}

TEST(ScreenLight, RegistersItsRoutinesAndChoosesTheFourPixelFormsOnce)
{
    for (const bool mmx : {false, true}) {
        ScopedMMX                 cpu(mmx);
        CConvertTo555BlitType     convert;
        CAddLight555BlitType      add555;
        CSubtractLight555BlitType subtract555;
        CAddLight565BlitType      add565;
        CSubtractLight565BlitType subtract565;
        struct Case {
            CBlitType*    type;
            std::uint32_t sourceBits, sourceEncoding, destBits;
            SpanFunction  expected;
        };
        // Only the two 5-5-5 light types with 16-bit sources depend on mmx. A nullptr row states
        // that the combination has no routine, such as run-length sprites under
        // CSubtractLight565BlitType or a 24-bit destination for CAddLight555BlitType.
        const Case cases[] = {
            {&convert, 8, 0, 16, BlitPaletteTo555},
            {&convert, 16, 0, 16, BlitConvert555},
            {&convert, 24, 0, 16, Blit24To555},
            {&add555, 16, 0, 16, mmx ? BlitAddLight555Mmx : BlitAddLight555},
            {&subtract555, 8, 0, 16, BlitPaletteTo555},
            {&subtract555, 16, 0, 16, mmx ? BlitSubtractLight555Mmx : BlitSubtractLight555},
            {&add565, 8, 0, 16, BlitNormal8To16},
            {&add565, 16, 0, 16, BlitAddLight565},
            {&add565, 24, 0, 16, BlitNormal24To16},
            {&add565, 16, FrameAlphaRunLength, 16, BlitRleAddLight565},
            {&subtract565, 16, 0, 16, BlitSubtractLight565},
            {&subtract565, 24, 0, 16, BlitNormal24To16},
            {&subtract565, 16, FrameAlphaRunLength, 16, nullptr},
            {&convert, 16, FrameAlphaRunLength, 16, nullptr},
            {&add565, 32, 0, 16, nullptr},
            {&add555, 16, 0, 24, nullptr},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(RegisteredRoutine(*c.type, c.sourceBits, c.sourceEncoding, c.destBits), c.expected)
                << &c - cases << ": " << c.sourceBits << "/" << c.sourceEncoding << " to " << c.destBits
                << ", mmx " << mmx;
        }
    }
}

TEST(ScreenLight, TheScreenChoosesItsTypeFromFadeAndBrightness)
{
    struct Case {
        const char*  name;
        float        fade, brightness;
        bool         is565;
        CBlitType*   expected;
        std::int32_t level;  // of the chosen light type
    };
    // The offsets end in .5 so that float rounding cannot push a product across a whole number
    // before it is truncated: 8.5 / 128 gives level 8 and 7.5 / 128 gives 7. Rows that expect no
    // light type have 0 as level, and it is not compared.
    const Case cases[] = {
        {"product 1 on 565 keeps Normal", 0.5f, 2.0f, true, GetNormalBlitType(), 0},
        {"product 1 on 555 converts", 1.0f, 1.0f, false, GetConvertTo555BlitType(), 0},
        {"fade 0 on 565 clamps -256 to 255", 0.0f, 1.0f, true, GetSubtractLight565BlitType(), 255},
        {"fade 0 on 555 clamps -256 to 255", 0.0f, 1.0f, false, GetSubtractLight555BlitType(), 255},
        {"555 level 7 only converts", 1.0f, 1.0f + 7.5f / 128, false, GetConvertTo555BlitType(), 0},
        {"555 level 8 adds", 1.0f, 1.0f + 8.5f / 128, false, GetAddLight555BlitType(), 8},
        {"555 level -7 only converts", 1.0f, 1.0f - 7.5f / 256, false, GetConvertTo555BlitType(), 0},
        {"555 level -8 subtracts", 1.0f, 1.0f - 8.5f / 256, false, GetSubtractLight555BlitType(), 8},
        {"565 level 3 keeps Normal", 1.0f, 1.0f + 3.5f / 128, true, GetNormalBlitType(), 0},
        {"565 level 4 adds", 1.0f, 1.0f + 4.5f / 128, true, GetAddLight565BlitType(), 4},
        // 128 x x = -2.25 is negative, so 256 x x = -4.5 gives the level.
        {"565 negative levels use 256", 1.0f, 1.0f - 4.5f / 256, true, GetSubtractLight565BlitType(), 4},
        {"565 bright level clamps", 3.0f, 1.0f, true, GetAddLight565BlitType(), 255},
    };
    for (const Case& c : cases) {
        CBlitType* chosen = SelectScreenBlitType(GetNormalBlitType(), c.fade, c.brightness, c.is565);
        ASSERT_EQ(chosen, c.expected) << c.name;
        // The level is compared right after the selection, since a later row that picks the same
        // type overwrites it, as 565 add does with 4 and then 255.
        if (auto* add = dynamic_cast<CAddLight565BlitType*>(chosen)) {
            EXPECT_EQ(add->GetLightLevel(), c.level) << c.name;
        }
        if (auto* sub = dynamic_cast<CSubtractLight565BlitType*>(chosen)) {
            EXPECT_EQ(sub->GetLightLevel(), c.level) << c.name;
        }
        if (auto* add = dynamic_cast<CAddLight555BlitType*>(chosen)) {
            EXPECT_EQ(add->GetLightLevel(), c.level) << c.name;
        }
        if (auto* sub = dynamic_cast<CSubtractLight555BlitType*>(chosen)) {
            EXPECT_EQ(sub->GetLightLevel(), c.level) << c.name;
        }
    }
    // Other blit types are drawn as they are, whatever the fade.
    EXPECT_EQ(SelectScreenBlitType(GetTransparentMaskBlitType(), 0.0f, 1.0f, true), GetTransparentMaskBlitType());
}
