/*
 * Tests a header of three 100-pixel columns with simulated clicks and divider drags, checking
 * widths, sort choice, locking and rescaling. The fixture counts sort callbacks in m_sorts, so a
 * test can tell a click that sorted from one that did nothing.
 */
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/lists/Header.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

class Headers : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        m_header = new CJHeader(m_screen);
        m_screen->AddChildAtTop(m_header, 0, nullptr, 0, 0, kPlaceNoGrow);
        // The header starts at screen x 10, so a position inside it is 10 less than the screen
        // position.
        m_header->SetRect({10, 10, 310, 30});
        m_header->AddColumn("Name", 100, nullptr, 0, 1, 0);
        m_header->AddColumn("Level", 100, nullptr, 2, 0, 0);
        m_header->AddColumn("Class", 100, nullptr, 1, 1, 0);
        m_header->SetSortHandler(new CJMemberClickHandlerWithArg<Headers>(*this, 0, &Headers::Sorted));
    }
    void Sorted(std::int32_t) { ++m_sorts; }
    // Frames run between the steps so that the press, the move and the release are each handled
    // separately.
    void Drag(std::int32_t fromX, std::int32_t toX)
    {
        MoveTo(fromX, 20);
        Press();
        Frame();
        MoveTo(toX, 20);
        Frame();
        Release();
        Frame();
    }
    CJHeader* m_header = nullptr;
    int       m_sorts = 0;
};

TEST_F(Headers, DividersDragDownToFourPixelsAndNotPastTheFillWidth)
{
    // 99 is the last pixel of the first column, where its divider is gripped; the target lies far
    // left of the header, so the minimum width applies.
    Drag(10 + 99, 10 - 200);
    EXPECT_EQ(m_header->GetColumnWidth(0), 4);
    EXPECT_EQ(m_header->GetColumn(1).left, 4);
    m_header->SetTotalWidth(300);
    m_header->SetColumnWidth(1, 1000, true);
    // The requested 1000 is cut so that the column ends at 296 or before.
    EXPECT_LE(m_header->GetColumn(1).left + m_header->GetColumnWidth(1), 300 - 4);
}

TEST_F(Headers, CaptionClicksChooseTheSortColumnAndFlipItsDirection)
{
    ClickAt(60, 20);  // the sort column already: flips
    EXPECT_EQ(m_header->GetDescending(0), 1);
    ClickAt(60, 20);
    EXPECT_EQ(m_header->GetDescending(0), 0);
    ClickAt(160, 20);  // another column: chosen, direction kept
    EXPECT_EQ(m_header->GetSortColumn(), 1u);
    EXPECT_EQ(m_header->GetDescending(1), 0);
    EXPECT_EQ(m_sorts, 3);
    // Pressed in the second column and released in the third.
    Drag(160, 260);  // released over another column: nothing
    EXPECT_EQ(m_header->GetSortColumn(), 1u);
    EXPECT_EQ(m_sorts, 3);
    EXPECT_TRUE(m_header->IsNumeric(1));
    // A column number past the end answers false.
    EXPECT_FALSE(m_header->IsNumeric(7));
}

TEST_F(Headers, ALockedHeaderIgnoresDrags)
{
    m_header->SetLocked(true);
    Drag(10 + 99, 10 + 150);
    EXPECT_EQ(m_header->GetColumnWidth(0), 100);
    EXPECT_EQ(m_header->GetCursorAt(POINT{99, 5}), GetCursorSequence(0));
}

TEST_F(Headers, ResizedColumnsKeepTheirShare)
{
    m_header->SetTotalWidth(300);
    // The column now has 150 of 300, which is half, so a total of 600 gives it 300.
    Drag(10 + 99, 10 + 149);  // the user widens the first column to 150
    m_header->SetTotalWidth(600);
    EXPECT_EQ(m_header->GetColumnWidth(0), 300);
    EXPECT_EQ(m_header->GetWidth(), 600);
}

} // namespace
