/*
 * Checks how CFont makes glyph frames on demand, keeps them in a table indexed by character code
 * and drops them when a setting makes them stale, and how fonts load from text files through the
 * font list. Equal frame pointers show that a glyph was kept or shared. Expected sizes scale with
 * the point size: 'A' is 10 wide in a font from MakeFont() and 20 wide at 20 points.
 */
#include "rpg/graphics2d/fonts/Font.h"

#include "rpg/core/properties/Property.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/blits/BlitTypeList.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/fonts/FontFace.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"

#include <fstream>

namespace {

using FontGlyphs = FontTest;

TEST_F(FontGlyphs, GlyphsAreRenderedOnceInTheScreenFormatAndKept)
{
    auto font = MakeFont();
    CFrame* a = font->GetGlyphFrame('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(font->GetGlyphFrame('A'), a);
    // The face renders 32-bit frames; the font converts them to the 16 bits of the screen, and the
    // Y offset of -1 survives the conversion.
    EXPECT_EQ(a->GetBitsPerPixel(), 16u);
    EXPECT_NE(a->GetFormatFlags() & 0x4, 0u);  // alpha run-length
    EXPECT_EQ(a->GetWidth(), 10u);
    EXPECT_EQ(a->GetYOffset(), -1);
    EXPECT_EQ(font->GetCharWidth('i'), 4);
    EXPECT_EQ(font->GetCharWidth('W'), 12);
}

TEST_F(FontGlyphs, AllCapsFontsServeTheCapitalForTheSmallLetter)
{
    auto font = MakeFont();
    // Measured before the switch on purpose: a kept width of 4 would make the comparison after
    // SetGenerateAllCaps fail.
    EXPECT_EQ(font->GetCharWidth('i'), 4);
    font->SetGenerateAllCaps(true);
    EXPECT_NE(font->GetCharWidth('I'), 4);
    EXPECT_EQ(font->GetCharWidth('i'), font->GetCharWidth('I')) << "a width measured before the switch is forgotten";
    CFrame* small = font->GetGlyphFrame('a');
    EXPECT_EQ(font->GetGlyphFrame('A'), small);
    EXPECT_EQ(small->GetHeight(), 10u);
    auto plain = MakeFont();
    EXPECT_NE(plain->GetGlyphFrame('a'), plain->GetGlyphFrame('A'));
}

TEST_F(FontGlyphs, TheTableGrowsToTheLargestCodeAskedFor)
{
    auto font = MakeFont();
    // 255 entries cover codes 0 to 254, so code 255 is the first to force growth. The table then
    // ends right after the code asked for: 0x263A gives 0x263B entries.
    EXPECT_EQ(font->GetGlyphTableSize(), 255u);
    EXPECT_NE(font->GetGlyphFrame(255), nullptr);
    EXPECT_EQ(font->GetGlyphTableSize(), 256u);
    EXPECT_NE(font->GetGlyphWide(0x263A), nullptr);
    EXPECT_EQ(font->GetGlyphTableSize(), 0x263Bu);
    // 0x141 & 0xFF is 0x41, the code of 'A'.
    EXPECT_EQ(font->GetGlyph(0x141), font->GetGlyphFrame('A'));  // 8-bit look-up keeps the low byte
}

TEST_F(FontGlyphs, ChangingTheSizeDropsTheGlyphsAndTheFace)
{
    auto font = MakeFont();
    EXPECT_EQ(font->GetCharWidth('A'), 10);
    EXPECT_TRUE(font->HasOpenFace());
    font->SetPointSize(20.0f);
    // The old face is closed at once, but the new one is opened only when the next glyph is
    // needed, here by GetCharWidth.
    EXPECT_FALSE(font->HasOpenFace());
    EXPECT_EQ(CFontFace::GetOpenFaceCount(), 0u);
    EXPECT_EQ(font->GetCharWidth('A'), 20);
    EXPECT_EQ(font->GetBaseHeight(), 16);
}

TEST_F(FontGlyphs, ChangingTheColourKeepsTheGlyphsMade)
{
    auto font = MakeFont();
    CFrame* before = font->GetGlyphFrame('A');
    font->SetGeneratedColor(CColor(10, 20, 30, 255));
    // Unlike a new size, a new colour does not empty the table, so 'A' is still the same frame.
    EXPECT_EQ(font->GetGlyphFrame('A'), before);
}

TEST_F(FontGlyphs, MetricsComeFromTheFaceAndTheGlyphOffsets)
{
    auto font = MakeFont();
    EXPECT_EQ(font->GetCharWidth(13), 0);  // a control code renders nothing
    // Has to be checked before any visible glyph is asked for, since that would open the face.
    EXPECT_FALSE(font->HasOpenFace());
    // Fresh: the base height alone (which renders 'A'); then ascent + 1 - descent.
    EXPECT_EQ(font->GetLineHeight(), 8);
    // 8 + 1 - 2 = 7. The same call gives another result than before because the first one rendered
    // 'A' on the way.
    EXPECT_EQ(font->GetLineHeight(), 7);
    EXPECT_EQ(font->GetPrintableGlyph(19), nullptr);
    font->SetPointSize(12.2f);
    // Fractions are reported rounded up; rounding to nearest would give 12.
    EXPECT_EQ(font->GetPointSize(), 13);
}

TEST_F(FontGlyphs, FontFilesLoadThroughTheFontList)
{
    std::filesystem::create_directories("Data/Resources/Fonts");
    std::ofstream("Data/Resources/Fonts/Big.FONT.TXT")
        << "CFont\r\n{\r\n\tPoint Size=20\r\n\tGenerated Color=255,0,0,255\r\n\tBlit Type=Normal\r\n"
           "\tGenerate All Caps=1\r\n\tOriginalPointSize=14\r\n}\r\n";
    CFontList* list = GetFontList();
    list->SetFolder("Fonts", "Resources|Fonts", 0);
    ASSERT_EQ(list->GetCount(), 1u);
    // The item name joins the folder name given to SetFolder with the file name, less its
    // .FONT.TXT ending.
    EXPECT_STREQ(list->GetItemName(0), "Fonts/Big");
    CFont* font = list->GetAt(0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetPointSize(), 20);
    EXPECT_TRUE(font->GeneratesAllCaps());
    EXPECT_EQ(font->GetDrawBlitType(), GetNormalBlitType());
    EXPECT_EQ(font->GetGeneratedColor().GetRed(), 255);
    EXPECT_EQ(font->GetGeneratedColor().GetGreen(), 0);
    // Depends on two properties of the file at once: the capital is served for 'a', and at 20
    // points it is 20 wide.
    EXPECT_EQ(font->GetCharWidth('a'), 20);
    CStr path;
    ASSERT_TRUE(list->GetSourceFileOf(font, path));
    EXPECT_STREQ(path.GetCString(), "Resources/Fonts/Big.FONT.TXT");
    // The list is shared by the process, so it is emptied for the tests that follow; font is not
    // used past this point.
    list->UnloadAll();
}

TEST_F(FontGlyphs, ANewFontDrawsWithTransparentMask)
{
    auto font = MakeFont();
    EXPECT_EQ(font->GetDrawBlitType(), GetTransparentMaskBlitType());
    // SetBlitType takes a position in the blit type list, not a pointer, so the index is looked up
    // first.
    font->SetBlitType(GetBlitTypeList()->FindIndexOfBlitType(GetNormalBlitType()));
    EXPECT_EQ(font->GetDrawBlitType(), GetNormalBlitType());
}

}  // namespace
