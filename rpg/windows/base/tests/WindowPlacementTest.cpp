/*
 * Checks where windows end up: stacked, centred, opened at the pointer, arranged in a row, or
 * restored from the layout file. The expected numbers follow from the 800 x 600 screen and the
 * sizes given, with margin and spacing asked from the parent. Layout tests go through a full
 * round, in which a destroyed window writes its rectangle to the file and a new one reads it back
 * under the same name.
 */
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

class Placement : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // The toolkit state is shared by the whole program, so TearDown has to undo this.
        GetToolkitState().layoutFile = "Layouts.ini";
    }
    void TearDown() override
    {
        // Cleared before the base tears down, so that windows ending there find no layout file.
        GetToolkitState().layoutFile = nullptr;
        ToolkitTest::TearDown();
    }
    // Makes and sizes the window only; the caller still has to add it to the parent, which is what
    // places it.
    CJWindow* Sized(CJWindow* parent, const char* name, std::int32_t w, std::int32_t h)
    {
        auto* window = new CJWindow(parent, name);
        window->SetSize(w, h);
        return window;
    }
};

TEST_F(Placement, StackedChildrenGrowTheirParentUnlessAskedNotTo)
{
    // The same stack is built twice, once with a parent that may grow and once with one that may
    // not; the children's positions are the same in both.
    for (const std::uint32_t flags : {0u, kPlaceNoGrow}) {
        CJWindow* parent = Sized(m_screen, "Parent", 10, 10);
        m_screen->AddChildAtTop(parent, 0, nullptr, 0, 0, kPlaceNoGrow);
        CJWindow* c[3];
        for (auto& child : c) {
            child = Sized(parent, "Child", 40, 20);
            parent->AddChildAtBack(child, 8, nullptr, kDefaultDistance, kDefaultDistance, flags);
        }
        const std::int32_t margin = parent->GetMargin(), spacing = parent->GetSpacing();
        EXPECT_EQ(c[0]->GetRect().left, margin);
        EXPECT_EQ(c[0]->GetRect().top, margin);
        EXPECT_EQ(c[1]->GetRect().top, c[0]->GetRect().bottom + spacing);
        EXPECT_EQ(c[2]->GetRect().left, margin);
        if (flags == 0) {
            // Three children of 20 make 60, plus two spacings and two margins; the width is one
            // child's 40 plus two margins.
            EXPECT_EQ(parent->GetHeight(), c[2]->GetRect().bottom + margin);
            EXPECT_EQ(parent->GetWidth(), 40 + 2 * margin);
        } else {
            EXPECT_EQ(parent->GetHeight(), 10);
        }
        parent->Destroy();
    }
}

TEST_F(Placement, CentredWindowsKeepTheirBottomInsideTheVisibleArea)
{
    CJWindow* parent = Sized(m_screen, "Parent", 200, 100);
    m_screen->AddChildAtTop(parent, 0, nullptr, 0, 0, kPlaceNoGrow);
    CJWindow* tall = Sized(parent, "Tall", 50, 150);
    parent->AddChildAtBack(tall, 6, nullptr, kDefaultDistance, kDefaultDistance, kPlaceNoGrow);
    // Across, (200 - 50) / 2 = 75. Down, centring would give -25 .. 125, which passes the parent's
    // bottom at 100, so the window moves up by 25 and its top is cut off instead.
    EXPECT_EQ(tall->GetRect().left, 75);
    EXPECT_EQ(tall->GetRect().bottom, 100);
    EXPECT_EQ(tall->GetRect().top, -50);
}

TEST_F(Placement, AtThePointerNearTheEdgeOpensLeftAndClampsMoveThePointer)
{
    // From 780 a width of 100 would reach 880, past the screen's 800, so the menu ends at the
    // pointer: 780 - 100 = 680.
    MoveTo(780, 100);
    CJWindow* menu = Sized(m_screen, "Menu", 100, 50);
    m_screen->AddChildAtTop(menu, 22, nullptr, kDefaultDistance, kDefaultDistance, 0);
    EXPECT_EQ(menu->GetRect().left, 680);
    EXPECT_EQ(menu->GetRect().top, 101);   // default dy of 1

    MoveTo(50, 580);  // no room below, room above: opens above
    CJWindow* low = Sized(m_screen, "Low", 100, 50);
    m_screen->AddChildAtTop(low, 22, nullptr, 0, 0, kPlacePixels);
    // Below, 580 + 50 would pass 600, so the window ends at the pointer: 580 - 50 = 530.
    EXPECT_EQ(low->GetRect().top, 530);

    MoveTo(10, 10);   // a window wider than the room right of the pointer is clamped in
    CJWindow* wide = Sized(m_screen, "Wide", 795, 20);
    m_screen->AddChildAtTop(wide, 22, nullptr, 10, 0, kPlacePixels);
    // The window is wanted at 10 + 10 = 20 but has to start at 800 - 795 = 5. The pointer moves by
    // the same 15, from 10 to -5, and so keeps its distance of 10 from the window.
    EXPECT_EQ(wide->GetRect().left, 5);
    EXPECT_EQ(CMousePointer::GetInstance().GetPosition().x, -5);
}

TEST_F(Placement, GrowingNeverShrinksAndRowsAreCentred)
{
    CJWindow* parent = Sized(m_screen, "Parent", 300, 100);
    m_screen->AddChildAtTop(parent, 0, nullptr, 0, 0, kPlaceNoGrow);
    CJWindow* small = Sized(parent, "Small", 10, 10);
    parent->AddChildAtBack(small, 0, nullptr, 0, 0, kPlaceNoGrow);
    // The child needs far less than 300 x 100, and the parent keeps its size.
    parent->GrowToFit(small, kDefaultDistance);
    EXPECT_EQ(parent->GetWidth(), 300);
    EXPECT_EQ(parent->GetHeight(), 100);

    CJWindow* a = Sized(parent, "A", 80, 20);
    CJWindow* b = Sized(parent, "B", 60, 20);
    parent->AddChildAtBack(a, 0, nullptr, 0, 0, kPlaceNoGrow);
    parent->AddChildAtBack(b, 0, nullptr, 0, 0, kPlaceNoGrow);
    parent->ArrangeChildren(a, b, 0, true, true, 10);
    // B is widened to A's 80. The row is then 80 + 10 + 80 = 170 wide and starts at (300 - 170) /
    // 2 = 65, which puts B at 65 + 80 + 10 = 155.
    EXPECT_EQ(b->GetWidth(), 80);  // equal widths
    EXPECT_EQ(a->GetRect().left, 65);
    EXPECT_EQ(b->GetRect().left, 155);
    EXPECT_EQ(a->GetRect().top, 100 - 20 - parent->GetMargin());
}

TEST_F(Placement, ADestroyedWindowWritesItsLayoutAndANewOneRestoresIt)
{
    CJWindow* first = Sized(m_screen, "Inventory", 120, 90);
    m_screen->AddChildAtTop(first, 0, nullptr, 0, 0, kPlaceNoGrow);
    first->LoadLayout(nullptr, true);  // nothing saved yet: keeps its rectangle
    // Gives 200 x 150, different from the size at the start, so the values in the file can only be
    // the later ones.
    first->SetRect({30, 40, 230, 190});
    first->Destroy();
    EXPECT_EQ(IniGetInt("Layouts.ini", "Inventory", "Position X", -1), 30);
    EXPECT_EQ(IniGetInt("Layouts.ini", "Inventory", "Width", -1), 200);
    EXPECT_EQ(IniGetInt("Layouts.ini", "Inventory", "Show Window", -1), 1);

    // Starts at 10 x 10, so the larger size below must come from the file.
    CJWindow* second = Sized(m_screen, "Inventory", 10, 10);
    m_screen->AddChildAtTop(second, 0, nullptr, 0, 0, kPlaceNoGrow);
    second->LoadLayout(nullptr, true);
    EXPECT_EQ(second->GetRect().left, 30);
    EXPECT_EQ(second->GetRect().top, 40);
    EXPECT_EQ(second->GetWidth(), 200);
    EXPECT_EQ(second->GetHeight(), 150);

    // A second window restored onto the same rectangle steps aside.
    CJWindow* twin = Sized(m_screen, "Twin", 10, 10);
    m_screen->AddChildAtBack(twin, 0, nullptr, 0, 0, kPlaceNoGrow);
    // The name picks the section to read; with nullptr, as above, the window's own name is used.
    // The saved corner (30, 40) is taken, so the twin moves 10 pixels right and down.
    twin->LoadLayout("Inventory", true);
    EXPECT_EQ(twin->GetRect().left, 40);
    EXPECT_EQ(twin->GetRect().top, 50);
}

TEST_F(Placement, LayoutValuesFromTheFileAreKeptOnTheScreen)
{
    // In the first row 800 - 100 = 700 and 600 - 50 = 550. In the last the size is cut to 800 x
    // 600 while the position stays, so the right edge is 10 + 800 = 810 and the bottom 20 + 600 =
    // 620.
    struct Case {
        int x, y, width, height;
        RECT expected;
    } const cases[] = {
        {5000, 7000, 100, 50, {700, 550, 800, 600}},       // beyond the right and bottom
        {-5000, -7000, 100, 50, {0, 0, 100, 50}},          // wholly left of and above
        {10, 20, 100000, 100000, {10, 20, 810, 620}},      // larger than the screen: cut to it
    };
    for (const Case& c : cases) {
        // All four values are written anew for each row, as the window of the row before has
        // written its own on Destroy.
        IniWriteInt("Layouts.ini", "Odd", "Position X", c.x);
        IniWriteInt("Layouts.ini", "Odd", "Position Y", c.y);
        IniWriteInt("Layouts.ini", "Odd", "Width", c.width);
        IniWriteInt("Layouts.ini", "Odd", "Height", c.height);
        CJWindow* window = Sized(m_screen, "Odd", 10, 10);
        m_screen->AddChildAtTop(window, 0, nullptr, 0, 0, kPlaceNoGrow);
        window->LoadLayout(nullptr, true);
        const RECT r = window->GetRect();
        EXPECT_EQ(r.left, c.expected.left) << c.x;
        EXPECT_EQ(r.top, c.expected.top) << c.y;
        EXPECT_EQ(r.right, c.expected.right) << c.width;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.height;
        window->SetRect({0, 0, 0, 0});
        window->Destroy();  // writes the clamped values back
    }
}

} // namespace
