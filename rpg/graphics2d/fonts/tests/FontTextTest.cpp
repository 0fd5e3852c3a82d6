#include "rpg/graphics2d/blits/ColorMaskBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"

namespace {

using FontText = FontTest;

// Glyph widths of the test font at 10 points: most 10, 'i' 4, 'W' 12, 'j' 5; ink of 'A' and 'W'
// fills rows y .. y + 6 of a glyph drawn at y, 'A' from column 1 to 8.

TEST_F(FontText, WidthsSumTheGlyphsAndSkipControlCodes)
{
    auto font = MakeFont();
    EXPECT_EQ(font->GetTextWidth("AiW\r\n", -1), 26);
    EXPECT_EQ(font->GetTextWidth("AiW", 2), 14);
    EXPECT_EQ(font->GetStringWidth(CStr("AiW"), -1), 26);
    CStr wide("A");
    wide.AppendWideChar(0x263A);
    EXPECT_EQ(font->GetStringWidth(wide, -1), 20);
    EXPECT_EQ(font->GetMultiLineTextWidth(CStr("ii\nWWW\nA")), 36);
    EXPECT_EQ(font->GetMultiLineTextWidth(CStr("")), 0);
}

TEST_F(FontText, HeightCountsLinesAndTheSpacingBetweenThem)
{
    auto font = MakeFont();
    struct Case {
        const char*  text;
        std::int32_t height;
    } cases[] = {{"", 7}, {"A", 7}, {"A\nB", 17}, {"A\n", 17}, {"A\n\nB", 27}};
    font->GetLineHeight();  // a fresh font answers its base height alone once
    for (const Case& c : cases) EXPECT_EQ(font->GetTextHeight(CStr(c.text), 3), c.height) << c.text;
}

TEST_F(FontText, AlignmentShiftsTheLineByItsWidth)
{
    struct Case {
        std::int32_t alignment;
        std::int32_t firstInk;
    } cases[] = {
        {0, 100},       // "WWWj" is 41 pixels wide; 'W' inks from its first column
        {1, 100 - 20},  // half of 41, rounded down
        {2, 100 - 41},
        {7, 100},
    };
    auto font = MakeFont();
    for (const Case& c : cases) {
        auto frame = MakeTarget();
        font->DrawText(frame.get(), 100, 10, CStr("WWWj"), c.alignment, 0);
        EXPECT_EQ(InkOf(*frame).left, c.firstInk) << c.alignment;
    }
}

TEST_F(FontText, CellsCentreEachGlyph)
{
    auto font  = MakeFont();
    auto frame = MakeTarget();
    // Cells of 'W' (12): 'i' (4 wide, ink in its columns 1..2) sits at x + 4 and advances 12.
    font->DrawText(frame.get(), 20, 10, CStr("ii"), 0, 'W');
    EXPECT_EQ(InkOf(*frame), (Ink{25, 10, 39, 17}));
    EXPECT_EQ(frame->GetPixel(28, 12), 0u);  // between the two cells' ink
    // Right-aligned: the width counts codes from 32 only, yet code 21 still takes a cell.
    auto aligned = MakeTarget();
    CStr text("\x15i");
    font->DrawText(aligned.get(), 100, 10, text, 2, 'W');
    EXPECT_EQ(InkOf(*aligned).left, 100 - 12 + 12 + 4 + 1);
}

TEST_F(FontText, UnderlineRunsUnderTheWholeTextFromX)
{
    auto font  = MakeFont();
    auto frame = MakeTarget();
    font->EnableUnderline();
    font->DrawText(frame.get(), 30, 10, CStr("AA"), 0, 0);
    // The line lies at y + the point size, from x to x + the width (both ends drawn).
    EXPECT_EQ(InkOfRows(*frame, 20, 21), (Ink{30, 20, 51, 21}));
    EXPECT_EQ(frame->GetPixel(40, 20), 0xFFFFu);
    font->DisableUnderline();
    auto plain = MakeTarget();
    font->DrawText(plain.get(), 30, 10, CStr("AA"), 0, 0);
    EXPECT_EQ(InkOfRows(*plain, 20, 21), Ink{});
}

TEST_F(FontText, ColouredTextGoesThroughTheColourMask)
{
    auto font  = MakeFont();
    auto frame = MakeTarget();
    CBlitType* saved = font->GetDrawBlitType();
    GetColorMaskBlitType()->SetColor(CColor(255, 0, 0, 255));
    font->SetDrawBlitType(GetColorMaskBlitType());
    font->DrawNumber(frame.get(), 10, 10, -42, 0);
    font->SetDrawBlitType(saved);
    EXPECT_EQ(frame->GetPixel(12, 12), 0xF800u);  // '-' drawn in pure red
    EXPECT_EQ(InkOf(*frame), (Ink{11, 10, 39, 17}));
}

TEST_F(FontText, MultiLineTextStepsByLineHeightAndSpacing)
{
    struct Case {
        const char*  text;
        std::int32_t lines;
    } cases[] = {{"", 0}, {"A", 1}, {"A\nB", 2}, {"A\n", 1}, {"A\n\nB", 3}};
    auto font = MakeFont();
    for (const Case& c : cases) {
        auto         frame = MakeTarget();
        std::int32_t y     = -1;
        EXPECT_EQ(font->DrawMultiLineText(frame.get(), 10, 5, CStr(c.text), 2, 0, &y), c.lines) << c.text;
        EXPECT_EQ(y, 5 + c.lines * 9) << c.text;
    }
    auto frame = MakeTarget();
    font->DrawMultiLineText(frame.get(), 10, 5, CStr("A\n\nB"), 2, 0, nullptr);
    EXPECT_EQ(InkOfRows(*frame, 23, 30), (Ink{11, 23, 19, 30}));  // third line at 5 + 2 x 9
    EXPECT_EQ(InkOfRows(*frame, 13, 23), Ink{});
}

TEST_F(FontText, InkBottomIsTheLowestGlyphRow)
{
    // On a 16-bit screen glyphs are run-length packed, on a 32-bit one they stay unpacked.
    for (const std::uint32_t bits : {16u, 32u}) {
        SCOPED_TRACE(bits);
        SetScreenBitsPerPixel(bits);
        auto font = MakeFont();
        EXPECT_EQ(font->GetTextInkBottom(CStr("")), 0);
        EXPECT_EQ(font->GetTextInkBottom(CStr("AA")), 8);   // rows 1..7 of the glyph
        EXPECT_EQ(font->GetTextInkBottom(CStr("AgA")), 10);  // 'g' reaches the glyph's last row
    }
}

}  // namespace
