/*
 * Checks how a window's scroll bars, scroll position and visible rectangle follow from its own
 * size and the virtual size of its content. The tests make a window through the shared fixture
 * helper, give it a virtual size and read back bars, ranges and positions. Bars exist only while
 * scrolling is turned on, but the scroll position works without them. The last test goes through
 * mouse input instead, so it needs a frame to run before the position is read.
 */
#include "rpg/windows/controls/ScrollBar.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

class Scrolling : public ToolkitTest {
protected:
    // The window ends up at (50, 40) on the screen, so a mix-up of content, client and screen
    // coordinates shows in the numbers.
    CJWindow* MakeWindow(std::int32_t w, std::int32_t h)
    {
        auto* window = new CJWindow(m_screen, "Scrolled");
        window->SetRect({0, 0, w, h});
        m_screen->AddChildAtTop(window, 0, nullptr, 0, 0, kPlaceNoGrow);
        window->MoveTo(50, 40);
        return window;
    }
};

TEST_F(Scrolling, BarsAppearWhereTheContentNeedsThemAndThereIsRoom)
{
    struct Case {
        std::int32_t w, h, vw, vh;
        bool vertical, horizontal;
    };
    // A bar is 15 thick. In the first case the height 300 exceeds 100, so a vertical bar appears
    // and leaves 200 - 15 = 185 of width, less than the 200 needed, which brings the horizontal
    // bar too.
    const Case cases[] = {
        {200, 100, 200, 300, true, true},    // the vertical bar takes the width the content needs
        {200, 100, 150, 300, true, false},
        {200, 100, 400, 50, false, true},
        {40, 40, 400, 400, false, false},    // no room for either
        {200, 100, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        CJWindow* window = MakeWindow(c.w, c.h);
        window->SetScrollable(true);
        window->SetVirtualSize(c.vw, c.vh);
        EXPECT_EQ(window->GetVerticalScrollBar() != nullptr, c.vertical) << c.w << "x" << c.h;
        EXPECT_EQ(window->GetHorizontalScrollBar() != nullptr, c.horizontal) << c.w << "x" << c.h;
        window->Destroy();
    }
}

TEST_F(Scrolling, BarsAreDockedAndRangedByTheContent)
{
    CJWindow* window = MakeWindow(200, 100);
    window->SetScrollable(true);
    window->SetVirtualSize(200, 300);
    CJScrollBar* v = window->GetVerticalScrollBar();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetRect().left, 185);
    EXPECT_EQ(v->GetRect().bottom, 85);
    // The largest position puts the last content line at the client's bottom edge: 300 - 85 = 215.
    EXPECT_EQ(v->GetMaximum(), 300.0f - 85.0f);
    EXPECT_EQ(window->ClientWidth(), 185);
    EXPECT_EQ(window->ClientHeight(), 85);
    // Moving the bar scrolls the window, and the bars stay in view.
    v->SetPosition(40.0f, false);
    EXPECT_EQ(window->GetScrollY(), 40);
    // The bar's own rectangle is in content coordinates, so it moves down with the scroll
    // position. On the screen this cancels out: window top 40 + bar top 40 - scroll 40 = 40.
    EXPECT_EQ(v->GetRect().top, 40);
    EXPECT_EQ(v->GetScreenRect().top, 40);
}

TEST_F(Scrolling, PositionsAreClampedToTheContent)
{
    CJWindow* window = MakeWindow(200, 100);
    // Scrolling is not turned on here, so no bar takes height and the largest position is 300 -
    // 100 = 200.
    window->SetVirtualSize(0, 300);
    window->SetScrollPosition(-5, 1000);
    EXPECT_EQ(window->GetScrollX(), 0);
    EXPECT_EQ(window->GetScrollY(), 200);
    window->ScrollToShowY(0, 50);  // above the top: it becomes the top line
    EXPECT_EQ(window->GetScrollY(), 50);
    window->ScrollToShowY(0, 260);  // below: it becomes the bottom line
    EXPECT_EQ(window->GetScrollY(), 160);
}

TEST_F(Scrolling, TurningScrollingOffKeepsThePositionAndEmptyRecordsGo)
{
    CJWindow* window = MakeWindow(200, 100);
    window->SetScrollable(true);
    window->SetVirtualSize(400, 400);
    window->SetScrollPosition(30, 30);
    window->SetScrollable(false);
    EXPECT_EQ(window->GetVerticalScrollBar(), nullptr);
    EXPECT_EQ(window->GetHorizontalScrollBar(), nullptr);
    // Bars are children of the window, so this also proves that they were removed from the tree.
    EXPECT_FALSE(window->HasChildren());
    EXPECT_EQ(window->GetScrollY(), 30);
    window->SetVirtualSize(0, 0);
    window->SetScrollPosition(0, 0);
    // With a virtual height of 0 the content height falls back to the window's own 100.
    EXPECT_EQ(window->GetContentHeight(), 100);
    EXPECT_EQ(window->GetScrollX(), 0);
}

TEST_F(Scrolling, TheVisibleClientRectIsInContentCoordinates)
{
    CJWindow* window = MakeWindow(200, 100);
    window->SetVirtualSize(0, 300);
    window->SetScrollPosition(0, 20);
    RECT r{};
    // The arguments are insets. Vertically the visible part runs from 20 to 120, and an inset of 2
    // gives 22 to 118.
    ASSERT_TRUE(window->GetVisibleClientRect(1, 2, &r));
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 22);
    EXPECT_EQ(r.right, 199);
    EXPECT_EQ(r.bottom, 118);
    window->MoveTo(900, 40);  // off the screen
    EXPECT_FALSE(window->GetVisibleClientRect(1, 1, &r));
}

} // namespace

TEST_F(Scrolling, TheWheelOverTheContentScrollsVerticallyElseHorizontally)
{
    struct Case {
        std::int32_t vw, vh;      // the content's size in a 200 x 100 window
        std::int32_t x, y;        // the scroll position after one notch towards the user
    };
    const Case cases[] = {
        {200, 300, 0, 12},
        {400, 50, 12, 0},
        {400, 300, 0, 12},        // both bars: the vertical one scrolls
        {200, 100, 0, 0},         // nothing to scroll
    };
    for (const Case& c : cases) {
        CJWindow* window = MakeWindow(200, 100);
        window->SetScrollable(true);
        window->SetVirtualSize(c.vw, c.vh);
        // Another window in front: neither the scrolled window nor its bars are active.
        auto* front = new CJWindow(m_screen, "Front");
        front->SetRect({0, 0, 20, 20});
        m_screen->AddChildAtTop(front, 0, nullptr, 0, 0, kPlaceNoGrow);
        front->MoveTo(600, 500);
        ASSERT_FALSE(window->IsActive());
        const RECT& content = window->GetScreenRect();
        // Ten pixels in from the top left corner is over the content and clear of the bars at the
        // right and bottom edges.
        MoveTo(content.left + 10, content.top + 10);
        Wheel(-1);
        Frame();
        EXPECT_EQ(window->GetScrollX(), c.x) << c.vw << "x" << c.vh;
        EXPECT_EQ(window->GetScrollY(), c.y) << c.vw << "x" << c.vh;
        front->Destroy();
        window->Destroy();
    }
}
