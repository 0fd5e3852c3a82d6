/*
 * Runs an icon menu over a small flow and checks the strips it lays out: the idle strip, which
 * describes the menu at rest, and the drawn strip of the last frame. The tests change the
 * selection by moving the flow and then telling the menu, and let frames pass until it is idle
 * before they move again. Slot positions are offsets from the menu's own position, which the
 * fixture puts at 320, 240.
 */
#include "racing/uikit/menus/IconMenu.h"

#include <gtest/gtest.h>

#include "racing/uikit/tests/MenuTestSupport.h"
#include "racing/zel/src/core/tests/ReportCapture.h"

namespace {

class IconMenuTest : public MenuTest {
protected:
    void Make(const std::vector<int>& items, const std::string& tune = "")
    {
        // The tune text has to be in place before LoadTune runs, and the flow before the menu is
        // linked to it.
        MakeFlow(items);
        if (!tune.empty())
            content.Tune("en", "Icons", tune);
        menu = new vlUiIconMenu("Icons", 0);
        menu->SetFlowControl(flow.Get());
        menu->SetPositionXY(320, 240);
        fixture.root->Build();
        fixture.root->LoadTune();
        Frame();
    }
    void Move(int direction, int count = 1)
    {
        // The flow moves first, because the menu is told of the move by the paths from before and
        // after it.
        flow->Move(direction, count);
        menu->OnNavigate(direction, flow->GetPreviousPath(), flow->GetCurrentPath());
    }
    void ReleaseWidgets() override { menu.Reset(); }
    std::vector<int> Offsets() const
    {
        std::vector<int> xs;
        const vlUiIconMenu::Strip& strip = menu->GetIdleStrip();
        // Stops at the item slots. The cursor, which the tests find in the last used slot, is left
        // out.
        for (int i = 0; i < strip.items; ++i)
            xs.push_back(strip.slots[i].x);
        return xs;
    }

    uiRef<vlUiIconMenu> menu;
};

TEST_F(IconMenuTest, ShowsAtMostSixIconsAroundTheSelectionWithTheCursorBehindIt)
{
    struct Case {
        int              items;
        int              centre;
        std::vector<int> offsets;
    };
    // The icons next to the centre stand 60 away and those further out 40 more: 60, 100, 140. With
    // eight items six are shown, two left of the centre and three right of it.
    const Case cases[] = {
        {3, 1, {-60, 0, 60}},
        {8, 2, {-100, -60, 0, 60, 100, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        Make({c.items});
        EXPECT_EQ(menu->GetIdleStrip().centre, c.centre);
        EXPECT_EQ(Offsets(), c.offsets);
        const vlUiIconMenu::Strip& strip = menu->GetIdleStrip();
        const vlUiIconMenu::Slot&  cursor = strip.slots[strip.used - 1];
        EXPECT_EQ(cursor.item, vlUiIconMenu::kCursorItem);
        EXPECT_EQ(cursor.colourKind, vlUiIconMenu::kSelected);
        EXPECT_FLOAT_EQ(strip.slots[c.centre].scaleX, 1.0f);
        EXPECT_FLOAT_EQ(strip.slots[0].scaleX, 0.5f);
        // The next case builds a new menu under the same root, so this one has to leave it first.
        menu->Destroy();
    }
}

TEST_F(IconMenuTest, ALockedSelectionShowsTheLockAndTheCursorRunsFasterOverLockedRuns)
{
    Make({8});
    for (int e : {1, 2, 3, 4, 5})
        Disable(0, e);
    Move(vlUiFlowControl::kNextItem);   // onto the first of five locked items
    EXPECT_FLOAT_EQ(menu->GetSidewaysLength(), 0.2f);   // none locked before it: full length
    const vlUiIconMenu::Strip& strip = menu->GetIdleStrip();
    EXPECT_FLOAT_EQ(strip.slots[strip.centre].scaleX, 0.5f);
    EXPECT_EQ(strip.slots[strip.centre].colourKind, vlUiIconMenu::kNormal);
    EXPECT_EQ(strip.slots[strip.used - 1].colourKind, vlUiIconMenu::kCursorTransparent);
    // Takes the selection from item 1 to item 3, waiting for the menu to come to rest before each
    // step. The length expected at the end is 0.2 - 0.1 * sin(60 degrees), about 0.113.
    for (int step = 0; step < 2; ++step) {
        Frames(20);
        ASSERT_TRUE(menu->IsIdle());
        Move(vlUiFlowControl::kNextItem);
    }
    // The third locked item has two locked on each side: two thirds of the way to full speed.
    EXPECT_NEAR(menu->GetSidewaysLength(), 0.2f - 0.1f * std::sin(2.0f / 3.0f * 3.14159265f / 2.0f), 1e-5f);
}

TEST_F(IconMenuTest, AClickTwoIconsRightOfTheCentreAsksForTwoSteps)
{
    Make({8});
    // An offset of 100 is slot 4 in a strip whose centre is slot 2, hence two steps.
    Click(320 + 100, 240);
    EXPECT_EQ(menu->GetPendingSteps(), 2);
    EXPECT_TRUE(menu->GetIdleStrip().slots[4].highlighted);
    ioMouse().previous = 1;   // held, not pressed again
    EXPECT_EQ(menu->GetPendingSteps(), 0);
}

TEST_F(IconMenuTest, AnimationsEndIdleAndTheSlideInDrawsNothingDuringItsPause)
{
    Make({5, 3});
    menu->StartSlideIn();
    EXPECT_TRUE(menu->IsSliding());
    Frame();
    EXPECT_EQ(menu->GetDrawnStrip().used, 0);   // nothing laid out for drawing yet
    Frames(64 + 32);
    EXPECT_TRUE(menu->IsIdle());
    // The last type outlives the animation, so it can still be asked for when the menu is idle.
    EXPECT_EQ(menu->GetLastType(), vlUiIconMenu::kSlideIn);

    Move(vlUiFlowControl::kNextColumn);
    EXPECT_EQ(menu->GetState(), vlUiIconMenu::kLevelChange);
    Frames(4);
    // Collapsed into the centre under the backdrop, which is drawn over everything.
    const vlUiIconMenu::Strip& drawn = menu->GetDrawnStrip();
    EXPECT_EQ(drawn.slots[drawn.used - 1].item, vlUiIconMenu::kBackdropItem);
    Frames(20);
    EXPECT_TRUE(menu->IsIdle());

    menu->StartSlideOut();
    Frames(64);
    EXPECT_TRUE(menu->IsIdle());
    // An offset of -355 from the menu's x of 320 puts the first icon at -35, left of the screen
    // edge.
    EXPECT_EQ(menu->GetIdleStrip().slots[0].x, -35 - 320);   // kept at the end of the path
}

TEST_F(IconMenuTest, MoreThanNineItemsShownAreHeldWithAReport)
{
    ReportCapture reports;
    // Captured from before Make, since the report comes while the tune is loaded. The flow has
    // twelve items, so the limit of nine is what cuts the strip.
    Make({12}, "MaxNumberOfItemsShown 12\n");
    EXPECT_NE(reports.console.find("MaxNumberOfItemsShown 12 held"), std::string::npos);
    EXPECT_EQ(menu->GetIdleStrip().items, 9);
}

}  // namespace
