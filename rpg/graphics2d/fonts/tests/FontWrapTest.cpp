#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"

namespace {

using FontWrap = FontTest;

// Letters and blanks are 10 pixels wide at 10 points; lines are 7 pixels high.

TEST_F(FontWrap, FitTextKeepsWordsTogetherUnlessAskedToBreakThem)
{
    struct Case {
        const char*   text;
        std::uint32_t width;
        bool          breakWords;
        std::uint32_t count;
        const char*   fitted;
    } cases[] = {
        {"aaa bbb", 40, false, 0, ""},   // "aaa " is 40: not less than 40
        {"aaa bbb", 40, true, 3, "aaa"}, // 30 < 40 by characters
        {"aaa bbb", 41, false, 4, "aaa"},
        {"aaa bbb", 100, false, 7, "aaa bbb"},
        {"  aa", 100, false, 4, "  aa"},
        {"aa\nbb", 100, true, 3, "aa"},  // a line feed ends the fit, and is counted
        {"\nbb", 100, true, 1, ""},
        {"aaaaaa\nb", 30, true, 0, ""},  // the first word did not fit and ends a line
        {"", 30, true, 0, ""},
    };
    auto font = MakeFont();
    for (const Case& c : cases) {
        CStr fitted;
        EXPECT_EQ(font->FitText(CStr(c.text), c.width, &fitted, c.breakWords), c.count) << c.text << " " << c.width;
        EXPECT_STREQ(fitted.GetCString(), c.fitted) << c.text << " " << c.width;
    }
}

TEST_F(FontWrap, WideTextIsFittedCharacterByCharacter)
{
    auto font = MakeFont();
    CStr wide("aa bb");
    wide.Widen();
    EXPECT_EQ(font->FitText(wide, 45, nullptr, false), 4u);
    EXPECT_EQ(font->FitText(CStr("aa bb"), 45, nullptr, true), 3u);
}

TEST_F(FontWrap, ParagraphsWrapWithFirstAndLaterLayouts)
{
    auto font = MakeFont();
    SWrapLayout layout;
    layout.width   = 61;
    layout.spacing = 3;

    auto         frame = MakeTarget();
    std::int32_t y     = 5;
    EXPECT_EQ(font->DrawWrappedParagraph(frame.get(), 10, &y, CStr("aa bb cc dd"), layout), 2);
    EXPECT_EQ(y, 5 + 2 * 10);
    EXPECT_EQ(InkOfRows(*frame, 5, 15), (Ink{11, 7, 59, 12}));   // "aa bb"
    EXPECT_EQ(InkOfRows(*frame, 15, 25), (Ink{11, 17, 59, 22}));  // "cc dd", its blank skipped

    // Blank-only and empty paragraphs take no line while the first line is not narrower.
    y = 0;
    EXPECT_EQ(font->DrawWrappedParagraph(nullptr, 0, &y, CStr("   "), layout), 0);
    EXPECT_EQ(y, 0);
    layout.firstLeft = 30;
    EXPECT_EQ(font->DrawWrappedParagraph(nullptr, 0, &y, CStr(""), layout), 1);
    EXPECT_EQ(y, 10);
}

TEST_F(FontWrap, AWordTooWideForANarrowFirstLineMovesToTheNext)
{
    auto        font = MakeFont();
    SWrapLayout layout;
    layout.width     = 100;
    layout.firstLeft = 60;  // first line 40 wide, later lines 100
    auto         frame = MakeTarget();
    std::int32_t y     = 0;
    EXPECT_EQ(font->DrawWrappedParagraph(frame.get(), 0, &y, CStr("AAAAA"), layout), 2);
    EXPECT_EQ(InkOfRows(*frame, 0, 7), Ink{});
    EXPECT_EQ(InkOfRows(*frame, 7, 20), (Ink{1, 7, 49, 14}));
}

TEST_F(FontWrap, LaterLinesTakeTheirOwnAlignment)
{
    auto        font = MakeFont();
    SWrapLayout layout;
    layout.width      = 100;
    layout.firstAlign = 1;
    auto frame = MakeTarget();
    // Three lines of "AAAAAA BBB": only the first is centred on x + width / 2.
    EXPECT_EQ(font->DrawWrappedText(frame.get(), 0, 0, CStr("AAAAAAAA AAAAAAAA AAAAAAAA"), layout), 3);
    EXPECT_EQ(InkOfRows(*frame, 0, 7).left, 50 - 40 + 1);
    EXPECT_EQ(InkOfRows(*frame, 7, 14).left, 1);
    EXPECT_EQ(InkOfRows(*frame, 14, 21).left, 1);
}

TEST_F(FontWrap, WrappedTextSplitsParagraphsAtLineFeeds)
{
    struct Case {
        const char*  text;
        std::int32_t lines;
    } cases[] = {{"", 0}, {"one", 1}, {"one\n", 1}, {"one\n\ntwo", 2}, {"one two three", 2}};
    auto        font = MakeFont();
    SWrapLayout layout;
    layout.width = 100;
    for (const Case& c : cases) EXPECT_EQ(font->DrawWrappedText(nullptr, 0, 0, CStr(c.text), layout), c.lines) << c.text;
}

TEST_F(FontWrap, MeasuringReportsRightEdgesByAlignment)
{
    struct Case {
        std::int32_t  alignment;
        std::uint32_t widest, last;
    } cases[] = {
        {0, 5 + 60, 5 + 30},         // "aaaaaa" then "bbb"
        {1, 5 + (90 + 60) / 2, 5 + (90 + 30) / 2},
        {2, 5 + 90, 5 + 90},
    };
    auto font = MakeFont();
    for (const Case& c : cases) {
        SWrapLayout layout;
        layout.width      = 100;
        layout.firstAlign = layout.laterAlign = c.alignment;
        layout.firstLeft = layout.laterLeft = 5;
        layout.firstRight = layout.laterRight = 5;
        std::uint32_t widest = 0, last = 0;
        EXPECT_EQ(font->MeasureWrappedParagraph(CStr("aaaaaa bbb"), layout, &widest, &last), 2);
        EXPECT_EQ(widest, c.widest) << c.alignment;
        EXPECT_EQ(last, c.last) << c.alignment;
    }
}

TEST_F(FontWrap, WrappedSizesAreCachedForTheSameTextAndLayout)
{
    auto        font = MakeFont();
    SWrapLayout layout;
    layout.width   = 61;
    layout.spacing = 3;
    const CStr text("aa bb cc dd\nee");
    EXPECT_EQ(font->GetWrappedTextHeight(text, layout), 3 * 7 + 2 * 3);
    EXPECT_EQ(font->GetWrappedTextWidth(text, layout), 50u);
    EXPECT_EQ(font->GetWrapCacheUpdates(), 1u);
    // Another string object, or another layout, replaces the one cached entry.
    const CStr copy("aa bb cc dd\nee");
    font->GetWrappedTextHeight(copy, layout);
    EXPECT_EQ(font->GetWrapCacheUpdates(), 2u);
    layout.spacing = 4;
    EXPECT_EQ(font->GetWrappedTextHeight(copy, layout), 3 * 7 + 2 * 4);
    EXPECT_EQ(font->GetWrapCacheUpdates(), 3u);
}

TEST_F(FontWrap, WrapTextPutsLineFeedsWhereLinesEnd)
{
    struct Case {
        const char*   text;
        std::uint32_t width;
        const char*   wrapped;
    } cases[] = {
        {"alpha beta", 61, "alpha\nbeta"},
        {"alpha beta", 200, "alpha beta"},
        {"alpha\nbeta\n", 200, "alpha\nbeta"},    // a final line feed is dropped
        {"ab  cd", 35, "ab\n cd"},               // leading blanks of a line remain
        {"abcdef", 35, "abc\ndef"},              // words are broken when nothing else fits
        {"abc", 5, ""},                          // not even one character fits
    };
    auto font = MakeFont();
    for (const Case& c : cases) EXPECT_STREQ(font->WrapText(CStr(c.text), c.width).GetCString(), c.wrapped) << c.text;
}

TEST_F(FontWrap, IndentsWiderThanTheWidthWrapAroundWithoutDrawingFarAway)
{
    // Data may give indents larger than the width: the first line's width then wraps to a huge
    // unsigned value, and a centred line lands about 2^31 pixels away, which draws nothing.
    auto        font = MakeFont();
    SWrapLayout layout;
    layout.width      = 10;
    layout.firstLeft  = 100;
    layout.firstAlign = 1;
    auto         frame = MakeTarget();
    std::int32_t y     = 0;
    EXPECT_EQ(font->DrawWrappedParagraph(frame.get(), 0, &y, CStr("AA AA"), layout), 1);
    EXPECT_EQ(InkOf(*frame), Ink{});
}

}  // namespace
