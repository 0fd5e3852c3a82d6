// The credits: lines split into quoted fields and grouped into pages by heading and row, cut
// where they run long, and the screen cycling its pages on the timer, on accept and after back.

#include "racing/vlgame/frontend/options/CreditsFile.h"
#include "racing/vlgame/frontend/options/FeGameCredits.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expects the parse to succeed, so it serves only texts that stay within the page limit; the test
// that exceeds the limit calls the member Read itself.
vlCreditsFile Read(const std::string& text)
{
    vlCreditsFile credits;
    EXPECT_TRUE(credits.Read(text.data(), text.size()));
    return credits;
}

// (page, row) of every entry.
std::vector<std::pair<int, int>> Places(const vlCreditsFile& credits)
{
    std::vector<std::pair<int, int>> places;
    for (const vlCreditEntry& e : credits.Entries())
        places.emplace_back(e.page, e.row);
    return places;
}

TEST(CreditsFile, FieldsAreSplitAtCommasOutsideQuotesAndCutToTheirSize)
{
    vlCreditEntry entry;
    vlCreditsFile::SplitLine("Art,\"Smith, John\",1,Lead,Tools\r\n", entry);
    EXPECT_STREQ(entry.heading, "Art");
    EXPECT_STREQ(entry.main, "Smith, John");
    EXPECT_EQ(entry.extraLines, 1);
    EXPECT_STREQ(entry.second, "Lead");
    EXPECT_STREQ(entry.third, "Tools");
    // The main field keeps 63 of the 70 characters. The entry is reused and still holds "Lead"
    // from the line before, so the empty second field also proves that SplitLine clears what a
    // shorter line leaves out.
    vlCreditsFile::SplitLine(("H," + std::string(70, 'x')).c_str(), entry);
    EXPECT_EQ(std::string(entry.main), std::string(63, 'x'));
    EXPECT_STREQ(entry.second, "");

    // The count is read leniently: a leading blank is skipped, a sign is honoured, reading stops
    // at the first character that is no digit ("+2x" gives 2), text gives 0, and a number too
    // large for 32 bits ends at the maximum instead of wrapping.
    const struct {
        const char*  count;
        std::int32_t lines;
    } counts[] = {{"1", 1}, {"2", 2}, {" 3", 3}, {"0", 0}, {"-1", -1}, {"text", 0}, {"+2x", 2}, {"99999999999", 2147483647}};
    for (const auto& c : counts) {
        vlCreditsFile::SplitLine((std::string("H,M,") + c.count).c_str(), entry);
        EXPECT_EQ(entry.extraLines, c.lines) << c.count;
    }
}

TEST(CreditsFile, PagesBreakAfterTenRowsAndWhereTheHeadingChanges)
{
    std::string eleven;
    for (int i = 0; i < 11; ++i)
        eleven += "Team,Name\n";
    // Each entry takes one row, so ten fill page 1 and the eleventh becomes page 2, row 1,
    // although its heading is unchanged.
    const vlCreditsFile rows = Read(eleven);
    EXPECT_EQ(rows.PageCount(), 2);
    EXPECT_EQ(Places(rows).back(), (std::pair{2, 1}));
    EXPECT_STREQ(rows.Entries().back().heading, "Team");

    // One extra line makes each entry two rows high. The entries start at rows 1, 3, 5, 7 and 9,
    // the fifth ends on row 10, and the sixth opens page 2.
    std::string twoRows;
    for (int i = 0; i < 6; ++i)
        twoRows += "Team,Name,1,Role\n";
    EXPECT_EQ(Places(Read(twoRows)), (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {1, 5}, {1, 7}, {1, 9}, {2, 1}}));

    // A heading the previous one begins with continues the page; a longer one does not.
    EXPECT_EQ(Read("Artists,A\nArt,B\n").PageCount(), 1);
    EXPECT_EQ(Read("Art,A\nArtists,B\n").PageCount(), 2);
    // An empty heading still opens a page, and the blank line after it adds none.
    EXPECT_EQ(Read(",A\n\n").PageCount(), 1);
}

TEST(CreditsFile, LongLinesContinueAsTheNextLineAndTooManyPagesStopWithAReport)
{
    // The line has 332 characters before its end. The first 319, "H," and 317 y's, make one entry;
    // the other 13 y's are read as a line of their own and, having no comma, land in the heading.
    const vlCreditsFile longLine = Read("H," + std::string(330, 'y') + "\n");
    ASSERT_EQ(longLine.Entries().size(), 2u);
    EXPECT_EQ(std::string(longLine.Entries()[1].heading), std::string(330 - 317, 'y'));

    // No heading here begins with the one after it, so each line asks for a new page and 300 lines
    // exceed the limit. Read then answers false but keeps the pages it has filled.
    std::string pages;
    for (int i = 0; i < 300; ++i)
        pages += "H" + std::to_string(i) + ",x\n";
    vlCreditsFile credits;
    EXPECT_FALSE(credits.Read(pages.data(), pages.size()));
    EXPECT_EQ(credits.PageCount(), vlCreditsFile::kMaxPages);
    EXPECT_EQ(credits.Entries().back().page, 255);

    // The same object is read again: the earlier pages must be gone. Empty input counts as
    // success, and a page that does not exist has -1 as its first entry.
    EXPECT_TRUE(credits.Read("", 0));
    EXPECT_EQ(credits.PageCount(), 0);
    EXPECT_EQ(credits.FirstOfPage(1), -1);
}

class CreditsScreen : public HubTest {
protected:
    // Writes the file before the hub is built, lets the hub's opening finish, then asks for the
    // screen and waits until it is current. A second Open resets the hub, so a reference from the
    // first must not be used afterwards.
    vlFeGameCredits& Open(const std::string& text)
    {
        Write("tune/credits.csv", text);
        Build(false);
        EXPECT_TRUE(Settle());
        hub->RequestScreen(eGameCredits);
        EXPECT_TRUE(Settle());
        return *static_cast<vlFeGameCredits*>(hub->GetScreen(eGameCredits));
    }
    static std::vector<int> Pages(const vlFeGameCredits& s)
    {
        return {s.GetPage(vlFeGameCredits::kCurrent), s.GetPage(vlFeGameCredits::kNext), s.GetPage(vlFeGameCredits::kPrevious)};
    }
};

TEST_F(CreditsScreen, ThreePagesCycleOnTheTimerAndOnAccept)
{
    vlFeGameCredits& screen = Open("A,1\nB,2\nC,3\n");
    EXPECT_EQ(Pages(screen), (std::vector<int>{1, 2, 3}));
    // A page time of 4 seconds, for example, is 256 frames of 1/64 second. The two extra frames
    // get past rounding at the edge and stay far from a second tick.
    Frames(static_cast<int>(screen.PageSeconds() / kFrameTime) + 2);   // one tick
    EXPECT_EQ(Pages(screen), (std::vector<int>{2, 3, 1}));
    EXPECT_GE(screen.GetPhase(), 1);
    screen.HandleEvent(screen.GetInput(), uiEvent::kKeyAccept, nullptr);
    // On the last page the next one wraps round to 1.
    EXPECT_EQ(Pages(screen), (std::vector<int>{3, 1, 2}));
    screen.HandleEvent(screen.GetInput(), uiEvent::kKeyAccept, nullptr);
    EXPECT_EQ(Pages(screen), (std::vector<int>{1, 2, 3}));
    screen.HandleEvent(screen.GetInput(), uiEvent::kKeyBack, nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
}

TEST_F(CreditsScreen, WithoutCreditsOrWithOnePageNothingMovesAndAShortTimeStepTakesTheDefault)
{
    vlFeGameCredits& empty = Open("");
    // Page 0 stands for no page, and accept must leave it so.
    EXPECT_EQ(Pages(empty), (std::vector<int>{0, 0, 0}));
    empty.HandleEvent(empty.GetInput(), uiEvent::kKeyAccept, nullptr);
    EXPECT_EQ(Pages(empty), (std::vector<int>{0, 0, 0}));
    empty.TimeStep = 0.5f;
    EXPECT_FLOAT_EQ(empty.PageSeconds(), 4.0f);
    Frames(300);   // draws nothing, moves nothing, divides by nothing

    // Both entries share a heading and so one page, which is its own next and previous.
    vlFeGameCredits& one = Open("A,1\nA,2\n");
    EXPECT_EQ(Pages(one), (std::vector<int>{1, 1, 1}));
    one.HandleEvent(one.GetInput(), uiEvent::kKeyAccept, nullptr);
    EXPECT_EQ(Pages(one), (std::vector<int>{1, 1, 1}));
}

} // namespace
