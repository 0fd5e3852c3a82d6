/*
 * Checks the RGBA, packed 16-bit and palette-index forms that one colour object holds. The index
 * is the lazy part: flags tell whether it is valid and whether the inverse table is used, and
 * GetPaletteIndex finds it on demand. Tests that need a screen palette install one for their own
 * scope, and the last test relies on none being left over.
 */
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include "GraphicsTestSupport.h"

#include <gtest/gtest.h>

TEST(Color, CarriesEveryPixelForm)
{
    const CColor color(10, 20, 30, 40);
    EXPECT_EQ(color.GetFlags(), CColor::UseInverse);  // the index is not valid yet
    // Memory order is blue, green, red, alpha, while the constructor takes red first.
    const std::uint8_t pixel32[] = {30, 20, 10, 40};
    const std::uint8_t pixel24[] = {30, 20, 10};
    EXPECT_TRUE(std::equal(pixel32, pixel32 + 4, color.GetPixel32()));
    EXPECT_TRUE(std::equal(pixel24, pixel24 + 3, color.GetPixel24()));
    EXPECT_EQ(color.GetPacked(), PackRGB565(10, 20, 30));
}

TEST(Color, SetRgbaKeepsAValidIndex)
{
    CColor color;
    color.SetZeroIndex1();
    EXPECT_EQ(color.GetIndex(), 1);
    EXPECT_EQ(color.GetFlags(), CColor::IndexValid);
    EXPECT_EQ(color.GetPixel8(), 1);  // 8-bit frames store 1, not the transparent 0
    // The index stays 1 although the colour is no longer black, so a valid index is not recomputed
    // when the channels change.
    color.SetRGBA(200, 100, 50, 255);
    EXPECT_EQ(color.GetFlags(), CColor::IndexValid | CColor::UseInverse);
    EXPECT_EQ(color.GetIndex(), 1);

    color.SetZeroOpaque();
    EXPECT_EQ(color.GetPacked(), 0);
    EXPECT_EQ(color.GetIndex(), 0);
    EXPECT_EQ(color.GetAlpha(), 255);
}

TEST(Color, PaletteIndexComesFromTheInverseTableOrTheScreenPalette)
{
    ScopedScreenPalette screen;

    CColor viaInverse(90, 165, 118, 255);
    // The table is indexed by the 15-bit form, so colours that pack to the same 555 value share an
    // index.
    EXPECT_EQ(viaInverse.GetPaletteIndex(), ScreenInverseColorTable.GetData()[PackRGB555(90, 165, 118)]);
    EXPECT_TRUE(viaInverse.GetFlags() & CColor::IndexValid);

    // Searched in the screen palette, entry 0 is never chosen, even for black.
    CColor searched;
    searched.SetRGBAKeepIndex(0, 0, 0, 255);
    EXPECT_NE(searched.GetPaletteIndex(), 0);
    // The lookup above has already found an index. This colour has to be searched afresh, or the
    // old answer would come back.
    searched.SetRGBAKeepIndex(90, 165, 118, 255);  // entry 90 exactly
    EXPECT_EQ(searched.GetPaletteIndex(), 90);
    EXPECT_EQ(searched.GetPixel8(), 90);
}

TEST(Color, SetPaletteIndexTakesEachChannelFromItsOwnByte)
{
    ScopedScreenPalette screen;
    CColor              color;
    // Three different channel values make a swap of any two visible.
    color.SetPaletteIndex(40);  // entry 40 = red 40, green 215, blue 24
    EXPECT_EQ(color.GetRed(), 40);
    EXPECT_EQ(color.GetGreen(), 215);
    EXPECT_EQ(color.GetBlue(), 24);
    EXPECT_EQ(color.GetAlpha(), 255);
    EXPECT_EQ(color.GetPacked(), PackRGB565(40, 215, 24));
    EXPECT_EQ(color.GetIndex(), 40);
    EXPECT_EQ(color.GetFlags(), CColor::IndexValid | CColor::UseInverse);
}

TEST(Color, WithoutAScreenPaletteIndicesAreBlackAndLookupsAnswerZero)
{
    CColor color;
    color.SetPaletteIndex(40);
    EXPECT_EQ(color.GetRed() + color.GetGreen() + color.GetBlue(), 0);
    CColor other(1, 2, 3, 255);
    EXPECT_EQ(other.GetPaletteIndex(), 0);
}
