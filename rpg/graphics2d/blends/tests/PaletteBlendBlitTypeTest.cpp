/*
 * Checks the two palette tables by looking up single entries, then the registered routines and the
 * drawing of deeper pairs. The table tests build their tables straight from a known palette,
 * without a blit type or a frame. The last test draws the same picture through this class and
 * through "Normal" and expects identical bytes.
 */
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"

#include "rpg/graphics2d/blends/PaletteTableBlits.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/runlength/RunLengthBlits.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A grey ramp (entry i = (i, i, i)) with a few coloured entries.
constexpr std::uint32_t BlackEntry = 5, Orange = 7, Red = 200, LightRed = 201, Blue = 202, LightBlue = 203;

void MakeRampPalette(CPalette* palette)
{
    // The ramp must be written first, as the coloured entries then overwrite some of its greys.
    palette->SetFormat(1);
    for (std::uint32_t i = 0; i < 256; ++i)
        palette->SetEntry(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i));
    palette->SetEntry(BlackEntry, 0, 0, 0);
    palette->SetEntry(Orange, 255, 40, 0);
    palette->SetEntry(Red, 255, 0, 0);
    palette->SetEntry(LightRed, 255, 50, 50);
    palette->SetEntry(Blue, 0, 0, 255);
    palette->SetEntry(LightBlue, 85, 85, 255);
}

std::uint8_t Entry(const CPalette& table, std::uint32_t source, std::uint32_t dest)
{
    // The source picks the row and the destination the column: source 7 over destination 200 is
    // byte 1992.
    return table.GetData()[source * 256 + dest];
}

void ExpectNeither0Nor255(const CPalette& table, const char* name)
{
    // ASSERT leaves this helper at the first bad entry, so a broken table does not print up to
    // 65536 failures.
    for (std::uint32_t k = 0; k < 256 * 256; ++k)
        ASSERT_TRUE(table.GetData()[k] != 0 && table.GetData()[k] != 255) << name << " entry " << k;
}

}  // namespace

TEST(PaletteBlendBlitType, BlackBiasTakesBrightnessAsOpacity)
{
    CPalette palette, table;
    MakeRampPalette(&palette);
    table.BuildBlendTable(palette, 0.0f);
    // A black source leaves every destination colour; 0 and 255 become their nearest of 1 to 254.
    for (std::uint32_t d = 1; d < 255; ++d)
        ASSERT_EQ(Entry(table, BlackEntry, d), d) << d;
    // Entry 5 is also exact black, so it stands in for entry 0; white has no twin and falls to the
    // grey just below it.
    EXPECT_EQ(Entry(table, BlackEntry, 0), BlackEntry);
    EXPECT_EQ(Entry(table, BlackEntry, 255), 254);
    // A brightest channel of 255 covers whatever lies below.
    for (std::uint32_t d : {0u, 17u, Red, 255u})
        EXPECT_EQ(Entry(table, Orange, d), Orange) << d;
    // Mid-grey is raised to white at (128 / 255)^1.5 = 0.356: 0 -> 90, 100 -> 155.
    EXPECT_EQ(Entry(table, 128, 0), 90);
    // 100 x 0.644 + 255 x 0.356 = 155.1. Over 0 the sum is 90.7 and the entry is 90, so the
    // fraction is dropped, not rounded.
    EXPECT_EQ(Entry(table, 128, 100), 155);
    ExpectNeither0Nor255(table, "black bias");
}

TEST(PaletteBlendBlitType, TestLightTintsWithTheSourceHueAndLightens)
{
    CPalette palette, table;
    MakeRampPalette(&palette);
    table.BuildTestLightTable(palette);
    // Grey (75, 75, 75) keeps red's hue and saturation and adds a third of its lightness.
    EXPECT_EQ(Entry(table, 75, Red), LightRed);
    // Fully saturated blue gives its own hue over red: (85, 85, 255).
    EXPECT_EQ(Entry(table, Blue, Red), LightBlue);
    ExpectNeither0Nor255(table, "test light");
}

TEST(PaletteBlendBlitType, RegistersItsRoutinesAndChoosesTheFourPixelFormsOnce)
{
    for (const bool mmx : {false, true}) {
        ScopedMMX             cpu(mmx);
        CPaletteBlendBlitType type;
        // Unlike the amplify type, this one serves 32 to 16 bits; the nullptr rows are pairs it
        // does not register.
        ExpectRegisteredRoutines(type, {
            {8, 0, 8, BlitPaletteTable8To8},
            {16, 0, 16, mmx ? BlitCopyFade16To16Mmx : BlitCopyFade16To16},
            {32, 0, 16, BlitAlpha32To16},
            {24, 0, 24, BlitCopy24To24},
            {32, 0, 24, BlitAlpha32To24},
            {32, 0, 32, BlitCopy32To32},
            {8, FrameBandedRunLength, 8, BlitRle8PaletteTable},
            {16, FrameAlphaRunLength, 16, mmx ? BlitRle16To16Mmx : BlitRle16To16},
            {24, FrameAlphaRunLength, 24, BlitRle24To24},
            {8, 0, 16, nullptr},
            {24, 0, 32, nullptr},
            {8, FrameBandedRunLength, 16, nullptr},
        }, mmx);
    }
}

TEST(PaletteBlendBlitType, DeepSourcesDrawAsNormalDrawsThem)
{
    ScopedMMX cpu(false);  // with MMX a faded 16-bit source takes the four-pixel rounding instead
    CPaletteBlendBlitType type;
    // This is the shared start-up object, not a local one, so the opacity set on it below outlives
    // the test unless it is put back.
    CBlitType*            normal = GetNormalBlitType();
    struct Case {
        std::uint32_t sourceBits, destBits;
    };
    for (const float opacity : {1.0f, 0.5f}) {
        type.SetOpacity(opacity);
        normal->SetOpacity(opacity);
        for (const Case& c : {Case{16, 16}, Case{32, 16}, Case{24, 24}, Case{32, 24}, Case{32, 32}}) {
            CFrame source, ours, theirs;
            source.Create(6, 2, c.sourceBits);
            ours.Create(6, 2, c.destBits);
            theirs.Create(6, 2, c.destBits);
            FillPattern(&source, 3);
            FillPattern(&ours, 11);
            // Both destinations start from the same pattern, and one unlike the source's, so a
            // difference can come only from the routines and a blit that drew nothing on one side
            // would show.
            FillPattern(&theirs, 11);
            BlitWhole(&ours, source, &type);
            BlitWhole(&theirs, source, normal);
            EXPECT_EQ(FrameBytes(ours), FrameBytes(theirs))
                << c.sourceBits << " to " << c.destBits << " at opacity " << opacity;
        }
    }
    // EXPECT does not leave the test on a failure, so this line is still reached after a mismatch.
    normal->SetOpacity(1.0f);
}
