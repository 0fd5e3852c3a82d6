// The menu popups' opening (the counter, the top's slide, the unrolled height, a restart) and
// where a page's parts lie on the screen while it opens.

#include "racing/vlhud/Popup.h"
#include "racing/vlhud/PopupLayout.h"
#include "racing/vlhud/PopupOpening.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// Ticks a local opening from its default values, so these tests neither read nor disturb the one
// the popups share.
vlPopupOpening Ticked(int ticks)
{
    vlPopupOpening opening;
    for (int i = 0; i < ticks; ++i)
        opening.Tick();
    return opening;
}

TEST(PopupOpening, TheCounterClimbsToItsEndAsTheTopSlidesToItsPlaceAndTheHeightFollows)
{
    struct Case {
        int   ticks;
        int   counter;
        float top, height, unrolled;
    };
    // The counter gains 3 a tick: 50 + 33 * 3 = 149, and the 34th tick's 152 is cut to 150. The
    // top falls by 0.075 * 3 / 100 = 0.00225 a tick, so 33 ticks take it to 0.27575. The unrolled
    // part is the height over 0.15, so it drops from 0.5 to 0.3533 on the first tick, when the
    // height changes from its restart value to 53 * 0.001.
    const Case cases[] = {
        {0, 50, 0.35f, 0.075f, 0.5f},
        {1, 53, 0.34775f, 0.053f, 0.3533f},   // the height follows the counter from the first tick
        {33, 149, 0.27575f, 0.149f, 0.9933f},
        {34, 150, 0.275f, 0.15f, 1.0f},       // both arrive on the same tick
        {500, 150, 0.275f, 0.15f, 1.0f},
    };
    for (const Case& c : cases) {
        const vlPopupOpening opening = Ticked(c.ticks);
        EXPECT_EQ(opening.counter, c.counter) << c.ticks;
        EXPECT_NEAR(opening.top, c.top, 1e-5f) << c.ticks;
        EXPECT_NEAR(opening.height, c.height, 1e-5f) << c.ticks;
        // A wider tolerance, because the expected fractions are rounded to four places.
        EXPECT_NEAR(opening.Unrolled(), c.unrolled, 1e-3f) << c.ticks;
    }
}

TEST(PopupOpening, ARestartSetsTheCounterAndTopBackAndTheHeightOnlyWhenAsked)
{
    // Forty ticks are past the 34 needed, so the height starts at its full 0.15 and a restart that
    // touched it would show.
    vlPopupOpening opening = Ticked(40);
    opening.Restart(false);
    EXPECT_EQ(opening.counter, vlPopupOpening::kCounterRestart);
    EXPECT_FLOAT_EQ(opening.top, vlPopupOpening::kTopRestart);
    EXPECT_FLOAT_EQ(opening.height, 0.15f);
    opening.Restart(true);
    EXPECT_FLOAT_EQ(opening.height, vlPopupOpening::kHeightRestart);
}

// A page of `rows` rows with actions (the second greyed), titled when a title is given.
vlPopup Page(int rows, const char* title, int columns = 1)
{
    vlPopup page;
    // Without this call GetTitle stays null, which is how the layout knows to leave out the title
    // line.
    if (title)
        page.SetTitle(title);
    page.SetColumns(columns);
    for (int i = 0; i < rows; ++i)
        page.AddRow("Row", 1, i == 1);
    return page;
}

// The pitch is 14 + 4 = 18 and half of it 9; the positions expected below are built from these.
constexpr int kWidth = 800, kHeight = 600, kLine = 14, kPitch = kLine + vlPopupLayout::kLineGap;

TEST(PopupLayout, AnOpenPageStandsCentredBelowItsTopWithTheTitleTheRowsAndTheHighlight)
{
    vlPopup page = Page(5, "PauseMenu");
    page.SetSelection(3);
    // A hundred ticks open the page fully, so the unrolled bottom is the panel's own.
    const vlPopupLayout layout = vlLayOutPopup(page, kWidth, kHeight, kLine, Ticked(100));
    ASSERT_TRUE(layout.shown);
    EXPECT_EQ(layout.left, 200);
    EXPECT_EQ(layout.right, 600);
    EXPECT_EQ(layout.top, 165);   // 0.275 of the height
    EXPECT_EQ(layout.titleY, layout.top + vlPopupLayout::kPadding);
    EXPECT_EQ(layout.RowY(0), layout.titleY + kPitch + kPitch / 2);
    EXPECT_EQ(layout.RowY(4) - layout.RowY(3), kPitch);
    // The page is 2 * 12 + 6 * 18 + 9 = 141 high, from 165 to 306. The title is at 177, the first
    // row at 204, and a sixth row would start at 294, 12 above the bottom.
    EXPECT_EQ(layout.bottom, layout.RowY(5) + vlPopupLayout::kPadding);
    EXPECT_EQ(layout.unrolledBottom, layout.bottom);
    EXPECT_EQ(layout.buttonsY, -1);
    EXPECT_EQ(layout.highlightedRow, 3);
    for (int r = 0; r < 5; ++r)
        EXPECT_TRUE(layout.LineShows(layout.RowY(r))) << r;
}

TEST(PopupLayout, ARestartedPageShowsOnlyTheLinesAboveItsUnrolledHalf)
{
    const vlPopup       page = Page(10, "PauseMenu");
    // A default opening has the restart values, so half the page is unrolled.
    const vlPopupLayout layout = vlLayOutPopup(page, kWidth, kHeight, kLine, vlPopupOpening());
    ASSERT_TRUE(layout.shown);
    EXPECT_EQ(layout.top, 210);   // 0.35 of the height
    // The page is 231 high and half of it, cut to whole pixels, is 115, so the unrolled bottom is
    // 325. Row 3 at 303 would still fit with its 14 pixels, row 4 at 321 would not.
    EXPECT_EQ(layout.unrolledBottom - layout.top, (layout.bottom - layout.top) / 2);
    EXPECT_TRUE(layout.LineShows(layout.titleY));
    EXPECT_TRUE(layout.LineShows(layout.RowY(0)));
    EXPECT_FALSE(layout.LineShows(layout.RowY(9)));
}

TEST(PopupLayout, PagesWithoutATitleOrWithButtonsOrTwoColumnsOrNoSelectableRow)
{
    vlPopup untitled = Page(2, nullptr);
    vlPopupLayout layout = vlLayOutPopup(untitled, kWidth, kHeight, kLine, Ticked(100));
    EXPECT_EQ(layout.titleY, -1);
    EXPECT_EQ(layout.RowY(0), layout.top + vlPopupLayout::kPadding);

    vlPopup withButtons = Page(2, "PM_AreYouSure");
    withButtons.AddButton("Yes", 1);
    withButtons.AddButton("No", 2);
    layout = vlLayOutPopup(withButtons, kWidth, kHeight, kLine, Ticked(100));
    // Rows start at 204, so the line after two rows is 240 and the buttons stand half a pitch
    // lower, at 249.
    EXPECT_EQ(layout.buttonsY, layout.RowY(2) + kPitch / 2);
    EXPECT_EQ(layout.bottom, layout.buttonsY + kPitch + vlPopupLayout::kPadding);

    // The results: names and scores in two columns, nothing to choose.
    vlPopup results;
    results.SetColumns(2);
    results.AddTextRow("Racer", "1:02.50");
    results.AddTextRow("Other", "1:04.00");
    layout = vlLayOutPopup(results, kWidth, kHeight, kLine, Ticked(100));
    // 0.7 of 800, the share for pages with more than one column.
    EXPECT_EQ(layout.right - layout.left, 560);
    // The selection is row 0 by default, but text rows have no action, so nothing is highlighted.
    EXPECT_EQ(layout.highlightedRow, -1);

    // A greyed row under the selection is not highlighted.
    vlPopup greyed = Page(3, "PauseMenu");
    // Page greys row 1, and SetSelection puts the selection there without checking.
    greyed.SetSelection(1);
    EXPECT_EQ(vlLayOutPopup(greyed, kWidth, kHeight, kLine, Ticked(100)).highlightedRow, -1);
}

TEST(PopupLayout, ATallPageMovesUpToFitAndLinesPastTheScreenAreLeftOut)
{
    const vlPopup       tall = Page(vlPopup::kMaxRows, "Race Over");
    const vlPopupLayout layout = vlLayOutPopup(tall, kWidth, kHeight, kLine, Ticked(100));
    ASSERT_TRUE(layout.shown);
    // Title and 40 rows need 24 + 41 * 18 + 9 = 771 pixels, more than the screen's 600, so the
    // page is held at the top and cut at the bottom.
    EXPECT_EQ(layout.top, 0);
    EXPECT_EQ(layout.bottom, kHeight);
    EXPECT_TRUE(layout.LineShows(layout.RowY(0)));
    // The first row is at 39, so row 30 at 579 is the last that fits; row 39 would start at 741.
    EXPECT_FALSE(layout.LineShows(layout.RowY(vlPopup::kMaxRows - 1)));

    // Three rows and a title on a screen 120 high: the page rises until its bottom meets the
    // screen's, and every line shows.
    const vlPopupLayout risen = vlLayOutPopup(Page(3, "PauseMenu"), kWidth, 120, kLine, Ticked(100));
    EXPECT_EQ(risen.bottom, 120);
    // The page is 105 high. Its usual top, 0.275 * 120 = 33, would put the bottom at 138, so it
    // rises to 15; the last row is then at 90 and ends at 104.
    EXPECT_EQ(risen.top, 120 - (2 * vlPopupLayout::kPadding + 4 * kPitch + kPitch / 2));
    EXPECT_TRUE(risen.LineShows(risen.RowY(2)));
}

TEST(PopupLayout, NoScreenOrNoLineHeightShowsNothing)
{
    const vlPopup page = Page(3, "PauseMenu");
    // Each case fails one check, and a negative line height is refused like zero. The layout
    // returned is the default one, with shown false.
    for (const auto& [width, height, line] : {std::tuple{0, 600, 14}, std::tuple{800, 0, 14}, std::tuple{800, 600, 0},
                                             std::tuple{800, 600, -3}})
        EXPECT_FALSE(vlLayOutPopup(page, width, height, line, Ticked(100)).shown);
}

TEST(PopupManager, TheOpeningGoesOnOnlyWhileAPopupIsShown)
{
    vlPopupMgr& popups = *vlPopupMgr::Create();
    // The shared opening outlives the manager and may have been moved before, so it is put at
    // known values first.
    vlPopupOpeningNow().Restart(true);
    popups.Update();
    EXPECT_EQ(vlPopupOpeningNow().counter, vlPopupOpening::kCounterRestart);
    vlPopup* page = popups.Take();
    popups.Show(page);
    popups.Update();
    EXPECT_EQ(vlPopupOpeningNow().counter, vlPopupOpening::kCounterRestart + vlPopupOpening::kCounterStep);
    popups.Hide(page);
    popups.Update();
    // Hiding stops the counter at 53 and does not set it back; only Restart does that.
    EXPECT_EQ(vlPopupOpeningNow().counter, vlPopupOpening::kCounterRestart + vlPopupOpening::kCounterStep);
    popups.Release(page);
    // Leaves no manager behind, so a later Create starts with an empty pool.
    vlPopupMgr::Destroy();
}

} // namespace
