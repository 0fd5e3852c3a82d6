/*
 * Draws two sample screens and compares them with kept pictures, then checks that repeated frames
 * do not allocate. One fixture builds a dialog of mixed controls, the other a framed list with
 * columns. Both build everything in SetUp, since the pictures depend on the order, sizes and
 * placement of the windows. The allocation test reuses the dialog and measures only after a few
 * frames have been drawn.
 */
#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TabControl.h"
#include "rpg/windows/controls/ToggleButton.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/frames/FramedWindow.h"
#include "rpg/windows/lists/Header.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/core/text/StringList.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A dialog of every control kind, placed by placement modes, on the screen window.
class ToolkitScreen : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        auto* dialog = new CJWindow(m_screen, "Dialog");
        // Only a starting size. The dialog itself is added with kPlaceNoGrow, the controls below
        // without it.
        dialog->SetRect({0, 0, 10, 10});
        m_screen->AddChildAtTop(dialog, 0, nullptr, 0, 0, kPlaceNoGrow);
        auto* label = new CJStaticText(dialog, "Choose a &mode");
        dialog->AddChildAtBack(label, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
        auto* ok = new CJButton(dialog, "&OK");
        dialog->AddChildAtBack(ok, 8, nullptr, kDefaultDistance, kDefaultDistance, 0);
        auto* cancel = new CJButton(dialog, "Cancel");
        dialog->AddChildAtBack(cancel, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
        auto* toggle = new CJToggleButton(dialog, "Sound");
        toggle->SetChecked(1);
        // Placed relative to the OK button, which therefore has to be added first.
        dialog->AddChildAtBack(toggle, 7, ok, kDefaultDistance, kDefaultDistance, 0);
        auto* tabs = new CJTabControl(dialog);
        dialog->AddChildAtBack(tabs, 8, nullptr, kDefaultDistance, kDefaultDistance, 0);
        for (const char* name : {"Video", "Audio"}) {
            auto* page = new CJWindow(tabs, name);
            // The pages get their size before they are handed to the tab control.
            page->SetSize(120, 40);
            tabs->AddPage(page);
        }
        dialog->MoveTo(100, 80);
        GetToolkitState().keyboardNavigation = true;  // outline the focused button
    }
};

TEST_F(ToolkitScreen, TheDrawnTreeMatchesTheKeptScreenshot)
{
    ExpectScreenshot(*m_screen, *m_screenFrame, "ToolkitScreenshot.tga");
    // Some ink must be found, so an empty frame cannot pass by matching an empty kept picture.
    EXPECT_GT(InkOf(*m_screenFrame).right, 0);
}

// A framed window holding a column header over a list with a scroll bar.
class ListScreen : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // Tabs separate the cells, in the order of the three columns added below.
        static const char* const rows[] = {"Amber\t12\tMage",  "Basil\t7\tRogue",  "Cedar\t30\tKnight",
                                           "Dahlia\t3\tBard",  "Elm\t21\tCleric",  "Fern\t9\tRanger",
                                           "Garnet\t15\tMonk", "Hazel\t4\tDruid",  "Iris\t18\tPaladin",
                                           "Juniper\t6\tThief"};
        for (const char* row : rows) m_rows.AddItem(row);
        auto* window = new CJFramedWindow(m_screen, "Party");
        window->SetRect({0, 0, 10, 10});
        m_screen->AddChildAtTop(window, 0, nullptr, 0, 0, kPlaceNoGrow);
        auto* header = new CJHeader(window);
        window->AddChildAtBack(header, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
        header->SetWidth(240);  // the columns' shares are of this width
        header->AddColumn("Name", 90, nullptr, 0, 1, 0);
        header->AddColumn("Level", 50, nullptr, 2, 0, 0);
        header->AddColumn("Class", 80, nullptr, 1, 1, 0);
        // The columns ask for 90 + 50 + 80 = 220 pixels. The total is set once all three exist, to
        // the same 240 that the list gets, so that cells and headings line up.
        header->SetTotalWidth(240);
        auto* list = new CJListBox(window, &m_rows, nullptr, 100, 1);
        window->AddChildAtBack(list, 8, nullptr, kDefaultDistance, 0, 0);
        list->SetHeader(header);
        list->SetWidth(240);
        // Six of ten rows fit, which brings up the scroll bar.
        list->SetVisibleRows(6);
        // Cedar is among the first six rows, so selecting it starts no scrolling that could make
        // the picture depend on the number of draws.
        list->SelectIndex(2, true);
        window->MoveTo(200, 150);
    }
    // Belongs to the fixture and not to SetUp, because the list keeps reading the array through
    // its pointer.
    CStringList m_rows;
};

TEST_F(ListScreen, AFramedListWithHeaderAndScrollBarMatchesTheKeptScreenshot)
{
    ExpectScreenshot(*m_screen, *m_screenFrame, "ListScreenshot.tga");
    EXPECT_GT(InkOf(*m_screenFrame).right, 0);
}

TEST_F(ToolkitScreen, ASteadyFrameAllocatesNothing)
{
    for (int i = 0; i < 3; ++i) {  // glyphs and caches settle in the first frames
        Frame(33);
        m_screen->DrawToScreen();
    }
    const CPooledAllocator& allocator = *CPooledAllocator::GetInstance();
    // Both counts are kept, not their difference: a block taken and freed within one frame would
    // leave the difference unchanged.
    const std::uint64_t taken = allocator.GetAllocationCount(), freed = allocator.GetFreeCount();
    // The same step and draw as in the loop above, so nothing new has to be prepared.
    Frame(33);
    m_screen->DrawToScreen();
    EXPECT_EQ(allocator.GetAllocationCount(), taken);
    EXPECT_EQ(allocator.GetFreeCount(), freed);
}

} // namespace
