/*
 * Drives a tab control on the toolkit's test screen and checks its tab layout, the page it shows
 * and how clicks and keys switch pages. MakeTabs builds a control with small named pages, and the
 * tests then act on it through calls, simulated clicks and held keys. Held keys and recorded
 * sounds carry over from one step to the next, so the order of steps inside a test matters.
 */
#include "rpg/windows/controls/TabControl.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

class Tabs : public ToolkitTest {
protected:
    CJTabControl* MakeTabs(std::int32_t width, std::initializer_list<const char*> names)
    {
        auto* tabs = new CJTabControl(m_screen);
        m_screen->AddChildAtTop(tabs, 0, nullptr, 0, 0, kPlaceNoGrow);
        tabs->SetRect({0, 0, width, 100});
        for (const char* name : names) {
            auto* page = new CJWindow(tabs, name);
            page->SetSize(20, 20);
            tabs->AddPage(page);
        }
        tabs->SetRect({0, 0, width, 100});
        return tabs;
    }
};

TEST_F(Tabs, TooWideTabsOverlapEvenlyAndEndAtTheRightEdge)
{
    CJTabControl* tabs = MakeTabs(60, {"First page", "Second page", "Third page"});
    EXPECT_EQ(tabs->GetTabRect(2).right, 60);
    EXPECT_GT(tabs->GetTabOverlap(), 0);
    EXPECT_EQ(tabs->GetTabRect(0).left, 0);
    // A single tab has no neighbour to overlap, so the shortage of width shows as a right edge
    // beyond the 20 pixels.
    CJTabControl* single = MakeTabs(20, {"One very wide page"});
    EXPECT_EQ(single->GetTabOverlap(), 0);
    EXPECT_GT(single->GetTabRect(0).right, 20);
}

TEST_F(Tabs, AddingAPageHidesTheLastOneBeforeAndSelectsTheNew)
{
    CJTabControl* tabs = MakeTabs(300, {"A", "B"});
    // Selecting A first makes the last page (B) and the selected page (A) two different pages, so
    // the checks can tell which of them is hidden.
    tabs->SelectTab(0);
    auto* c = new CJWindow(tabs, "C");
    tabs->AddPage(c);
    EXPECT_EQ(tabs->GetSelectedPage(), 2u);
    EXPECT_TRUE(tabs->FindPage(CStr("A"))->IsShown());  // not the last before: left alone
    EXPECT_FALSE(tabs->FindPage(CStr("B"))->IsShown());
    EXPECT_EQ(c->GetRect().top, tabs->GetTabHeight());
    EXPECT_EQ(c->GetWidth(), tabs->FindPage(CStr("A"))->GetWidth());  // the run's widest
}

TEST_F(Tabs, ClicksAndControlTabSwitchPagesWithTheSwitchSound)
{
    CJTabControl* tabs = MakeTabs(300, {"A", "B", "C"});
    tabs->SelectTab(0);
    const RECT second = tabs->GetTabRect(1);
    ClickAt(second.left + 2, second.top + 2);
    EXPECT_EQ(tabs->GetSelectedPage(), 1u);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"UI/Button Switch.wav"});
    ClickAt(second.left + 2, second.top + 2);  // the selected tab: taken, silent
    EXPECT_TRUE(TakeSounds().empty());

    tabs->SelectTab(0);
    HoldKey(29, true);
    HoldKey(42, true);
    EXPECT_TRUE(tabs->Key(9));  // Ctrl+Shift+Tab on the first page: the last
    EXPECT_EQ(tabs->GetSelectedPage(), 2u);
    HoldKey(42, false);
    EXPECT_TRUE(tabs->Key(9));
    EXPECT_EQ(tabs->GetSelectedPage(), 0u);

    // Key 29 is still held here, so the refusal of Key(9) comes from the hidden tabs and not from
    // a missing Ctrl.
    tabs->SetShowTabs(false);
    EXPECT_EQ(tabs->GetTabHeight(), 0);
    EXPECT_FALSE(tabs->Key(9));
    HoldKey(29, false);
    ClickAt(second.left + 2, second.top + 2);
    EXPECT_EQ(tabs->GetSelectedPage(), 0u);
}

} // namespace
