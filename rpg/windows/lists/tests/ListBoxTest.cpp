/*
 * Checks list boxes over string arrays and over trees: sorting, reselection, opening and closing
 * of folders, scrolling, and presses of the mouse. Each test fills a source, hangs the list under
 * the notice-counting parent through AddList, and then compares rows, selection and counted
 * notices. Row indexes follow the order shown, while ids name items of the source, so the two
 * differ once a list is sorted, a root is left out or a folder is closed. Changes to an array and
 * mouse input are checked after a Frame, and scroll movement after a draw.
 */
#include "rpg/windows/controls/ScrollBar.h"
#include "rpg/windows/lists/Header.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/windows/lists/tests/ListTestSupport.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class ListBoxes : public ListTest {
protected:
    // Signed, because the depth serves below as an item id and is compared with a row index.
    static std::int32_t ListBoxDepth() { return static_cast<std::int32_t>(CJListBox::kMaxRevealDepth); }
    CJListBox* AddList(CJListBox* list, std::uint32_t rows)
    {
        m_parent->AddChildAtBack(list, 0, nullptr, 0, 0, 0);
        list->MoveTo(20, 20);
        list->SetVisibleRows(rows);
        return list;
    }
    std::string Text(const CJListBox* list, std::int32_t index)
    {
        CStr text;
        list->GetItemText(text, index);
        return text.GetCString();
    }
};

TEST_F(ListBoxes, FlatListsSortTheirItemsAndReselectSilentlyOnLoad)
{
    FillList(m_names, {"delta", "Alpha", "charlie", "bravo"});
    CJListBox* list = AddList(new CJListBox(m_parent, &m_names, nullptr, 100, 1), 4);
    EXPECT_EQ(Text(list, 0), "Alpha");
    EXPECT_EQ(Text(list, 3), "delta");
    // The rows are Alpha, bravo, charlie, delta, so row 2 is charlie. Reload has to find it again
    // without a second notice.
    list->SelectIndex(2, false);
    EXPECT_EQ(m_parent->changes, 1);
    list->Reload();
    EXPECT_EQ(Text(list, list->GetSelectedIndex()), "charlie");
    EXPECT_EQ(m_parent->changes, 1);

    CStringList empty;
    CJListBox* none = AddList(new CJListBox(m_parent, &empty, nullptr, 100, 1), 4);
    // Row 0 does not exist in an empty list, so the selection stays at -1. Both lists share one
    // parent, whose count therefore stays at 1.
    none->SelectIndex(0, false);
    EXPECT_EQ(none->GetSelectedIndex(), -1);
    EXPECT_EQ(m_parent->changes, 1);
}

TEST_F(ListBoxes, AnArrayThatShrinksIsListedAgainWithoutRemovedItems)
{
    FillList(m_names, {"a", "b", "c", "d", "e"});
    CJListBox* list = AddList(new CJListBox(m_parent, &m_names, nullptr, 100, 0), 3);
    list->SelectIndex(4, false);
    FillList(m_names, {"a", "b"});
    // Nobody tells the list that its array changed; it finds out during the frame. Id 4 is gone by
    // then, so the selection is dropped instead of moving to another item.
    Frame();
    EXPECT_EQ(list->GetItemCount(), 2u);
    EXPECT_EQ(list->GetSelectedId(), -1);
    m_screen->DrawToScreen();  // nothing reads past the end
    list->SelectIndex(1, false);
    FillList(m_names, {"a", "b", "c"});
    Frame();
    // Growth keeps the selection, since id 1 still exists.
    EXPECT_EQ(list->GetSelectedId(), 1);
}

TEST_F(ListBoxes, TreesOpenSmallFoldersAndCollapseWholeBranches)
{
    // Ids are positions in this table and the number beside each name is its parent's id: Deep is
    // 7, under Forest (4), under Maps (1).
    CTreeSource tree({{"root", -1}, {"Maps", 0}, {"Saves", 0}, {"Town", 1}, {"Forest", 1}, {"Cave", 1},
                      {"Slot 1", 2}, {"Deep", 4}});
    // The cast picks the constructor for a list source, as a bare null pointer would also fit the
    // one for a string array.
    auto* list = new CJListBox(m_parent, static_cast<CJListSource*>(nullptr), nullptr, 100, 1);
    AddList(list, 10);
    // With true the root itself becomes row 0; with false the rows start at its children.
    list->Load(&tree, nullptr, true);
    // root (two children: the last, Saves, opens), Maps closed (three children), Saves open.
    ASSERT_EQ(list->GetItemCount(), 4u);
    EXPECT_EQ(Text(list, 1), "Maps");
    EXPECT_FALSE(list->GetItem(1).expanded);
    EXPECT_EQ(Text(list, 3), "Slot 1");
    EXPECT_TRUE(list->IsTree());

    list->SelectIndex(0, true);
    list->Key('*');  // every folder, nested ones included
    EXPECT_EQ(list->GetItemCount(), 8u);
    list->Key('/');
    EXPECT_EQ(list->GetItemCount(), 1u);
    list->Key('*');
    list->SelectId(7, false);  // Deep, under Forest
    list->Key(11);  // Left on a closed item: its parent
    EXPECT_EQ(list->GetSelectedId(), 4);
    list->Key(11);  // Left on an open folder closes it
    EXPECT_FALSE(list->GetItem(list->GetSelectedIndex()).expanded);
    // Maps is both row 1 and id 1 here. The selected Forest disappears with the branch, so the
    // selection has to go to an item that is still listed.
    list->Collapse(1);  // Maps, with its open grandchildren gone too
    EXPECT_EQ(list->IndexOfId(7), -1);
    EXPECT_EQ(list->GetSelectedId(), 1);  // the selection followed to the collapsed folder
}

TEST_F(ListBoxes, RevealingAnItemEndsOnParentsThatLoopAndOnChainsDeeperThanItsBound)
{
    // Items 1 to 200 hang one below the other from the root; 201 and 202 are each other's parents.
    std::vector<std::pair<std::string, std::int32_t>> nodes{{"root", -1}};
    // Node 0 is the root, so "level i" gets id i and lies i levels below it.
    for (std::int32_t i = 1; i <= 200; ++i) nodes.emplace_back("level " + std::to_string(i), i - 1);
    nodes.emplace_back("ring a", 202);
    nodes.emplace_back("ring b", 201);
    CTreeSource tree(nodes);
    auto* list = new CJListBox(m_parent, static_cast<CJListSource*>(nullptr), nullptr, 100, 1);
    AddList(list, 10);
    list->Load(&tree, nullptr, true);

    // Folders of one item open by themselves, but only so far down.
    EXPECT_EQ(list->IndexOfId(ListBoxDepth()), static_cast<std::int32_t>(ListBoxDepth()));
    EXPECT_EQ(list->IndexOfId(ListBoxDepth() + 1), -1);
    list->SelectId(40, true);
    EXPECT_EQ(list->GetSelectedId(), 40);
    // The parents of 201 lead to 202 and back without meeting a listed item. The walk has to end
    // by itself, and the failed call clears the selection of 40 instead of keeping it.
    list->SelectId(201, true);
    EXPECT_EQ(list->GetSelectedId(), -1);
    list->SelectId(200, true);  // further below the listed items than a reveal walks
    EXPECT_EQ(list->GetSelectedId(), -1);
    list->SelectId(100, true);  // within reach of what the first reveal listed
    EXPECT_EQ(list->GetSelectedId(), 100);
}

TEST_F(ListBoxes, HeaderColumnsSortNumbersAndTextsBothWays)
{
    // Read as integers the values are 1, 10, 1 and 2. Sorted as text, 10 would come before 2, so
    // finding "A\t10" in the last row shows that numbers are compared.
    FillList(m_names, {"b\t1.9", "A\t10", "a\t1.5", "c\t2"});
    auto* header = new CJHeader(m_parent);
    m_parent->AddChildAtBack(header, 0, nullptr, 0, 0, 0);
    header->AddColumn("Name", 60, nullptr, 0, 1, 0);
    header->AddColumn("Value", 60, nullptr, 2, 0, 0);
    CJListBox* list = AddList(new CJListBox(m_parent, &m_names, nullptr, 100, 1), 4);
    list->SetHeader(header);
    header->SetSortColumn(1);
    list->SortAll();
    // 1.5 and 1.9 are equal as integers and keep their order from the load.
    EXPECT_EQ(Text(list, 0), "a\t1.5");
    EXPECT_EQ(Text(list, 1), "b\t1.9");
    EXPECT_EQ(Text(list, 3), "A\t10");
    header->SetSortColumn(0);
    list->SortAll();
    EXPECT_EQ(Text(list, 0), "a\t1.5");  // a and A compare equal
    // The sort is stable: "a" stood above "A" in the order by value, and equal names keep that
    // order.
    EXPECT_EQ(Text(list, 1), "A\t10");
    const RECT name = header->GetScreenRect();
    ClickAt(name.left + 10, name.top + 2);  // the sort column again: descending
    EXPECT_EQ(Text(list, 0), "c\t2");

    // Numbers far apart, and beyond 32 bits, still sort in order.
    FillList(m_names, {"x\t2000000000", "w\t3000000000", "z\t0"});
    list->Reload();
    // The click reversed the Name column only, so Value still sorts ascending.
    header->SetSortColumn(1);
    list->SortAll();
    EXPECT_EQ(Text(list, 0), "z\t0");
    EXPECT_EQ(Text(list, 1), "x\t2000000000");
    EXPECT_EQ(Text(list, 2), "w\t3000000000");
}

// List and header refer to each other, so whichever goes first must be forgotten by the one that
// remains.
TEST_F(ListBoxes, AHeaderAndItsListMayEachBeDestroyedFirst)
{
    FillList(m_names, {"b\t2", "a\t1"});
    auto* header = new CJHeader(m_parent);
    m_parent->AddChildAtBack(header, 0, nullptr, 0, 0, 0);
    header->AddColumn("Name", 60, nullptr, 0, 1, 0);
    header->AddColumn("Value", 60, nullptr, 2, 0, 0);
    CJListBox* list = AddList(new CJListBox(m_parent, &m_names, nullptr, 100, 1), 4);
    list->SetHeader(header);

    // The list goes first: a click on the header sorts nothing.
    list->Destroy();
    const RECT name = header->GetScreenRect();
    ClickAt(name.left + 10, name.top + 2);
    // The column still changes its direction, which shows that the click reached the header.
    EXPECT_EQ(header->GetDescending(0), 1);

    // The header goes first: the list draws and sorts as one column.
    list = AddList(new CJListBox(m_parent, &m_names, nullptr, 100, 1), 4);
    list->SetHeader(header);
    header->Destroy();
    EXPECT_EQ(list->GetHeader(), nullptr);
    list->SortAll();
    // Without columns the whole text is compared, tab included.
    EXPECT_EQ(Text(list, 0), "a\t1");
    m_screen->DrawToScreen();
}

TEST_F(ListBoxes, TheScrollOffsetJumpsToOneRowShortThenMovesFourPixels)
{
    std::vector<const char*> names;
    static const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
                                          "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"};
    names.assign(std::begin(letters), std::end(letters));
    FillList(m_names, names);
    CJListBox* list = AddList(new CJListBox(m_parent, &m_names, nullptr, 100, 0), 5);
    ASSERT_NE(list->GetScrollBar(), nullptr);
    // The scroll bar lies inside the list's width, against its right edge.
    EXPECT_EQ(list->GetScrollBar()->GetRect().right, list->GetWidth());
    const std::int32_t p = list->GetRowPitch();
    list->SelectIndex(19, false);
    // Row 19 becomes the last of five visible rows, so the top row is 19 - 5 + 1 = 15.
    EXPECT_EQ(list->GetTargetScrollOffset(), 15 * p);
    m_screen->DrawToScreen();
    EXPECT_EQ(list->GetScrollOffset(), 14 * p);
    m_screen->DrawToScreen();
    // The step of 4 pixels must not pass the target, hence the smaller of the two values.
    EXPECT_EQ(list->GetScrollOffset(), std::min(14 * p + 4, 15 * p));

    Wheel(1);  // scrolls whole rows, the selection stays
    MoveTo(list->GetScreenRect().left + 5, list->GetScreenRect().top + 5);
    Frame();
    EXPECT_EQ(list->GetTargetScrollOffset(), 14 * p);
    EXPECT_EQ(list->GetSelectedIndex(), 19);

    const std::int32_t width = list->GetWidth();
    // Two names fit into five rows, so the scroll bar goes while the list keeps its full width.
    FillList(m_names, {"a", "b"});
    Frame();
    EXPECT_EQ(list->GetScrollBar(), nullptr);
    EXPECT_EQ(list->GetWidth(), width);
}

TEST_F(ListBoxes, OneRowListsShowButDoNotChooseOnAPress)
{
    FillList(m_names, {"one", "two", "three"});
    CJListBox* list = AddList(new CJListBox(m_parent, &m_names, nullptr, 100, 0), 1);
    list->SelectIndex(1, false);
    const RECT r = list->GetScreenRect();
    ClickAt(r.left + 5, r.top + 5);
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    // There is no room to scroll rows under a standing selection, so the wheel moves the selection
    // itself, here from 1 to 2.
    Wheel(-1);  // acts as Down
    MoveTo(r.left + 5, r.top + 5);
    Frame();
    EXPECT_EQ(list->GetSelectedIndex(), 2);
}

TEST_F(ListBoxes, PressesSelectTheRowAndDoubleClicksActivate)
{
    // Folder has three children and so is listed closed. With the root left out it is row 0 but id
    // 1.
    CTreeSource tree({{"root", -1}, {"Folder", 0}, {"A", 1}, {"B", 1}, {"C", 1}, {"Leaf", 0}, {"Other", 0}});
    auto* list = new CJListBox(m_parent, static_cast<CJListSource*>(nullptr), nullptr, 100, 0);
    AddList(list, 6);
    list->Load(&tree, nullptr, false);
    list->SetWidth(200);
    const RECT r = list->GetScreenRect();
    // The middle of the first row: below the space of one font unit plus a pixel at the top, then
    // half a row down.
    const std::int32_t rowY = r.top + list->GetFontUnit() + 1 + list->GetRowPitch() / 2;
    ClickAt(r.left + 10, rowY);
    EXPECT_EQ(list->GetSelectedId(), 1);
    MoveTo(r.left + 10, rowY);
    DoubleClick();
    Frame();
    Release();
    Frame();
    EXPECT_TRUE(list->GetItem(0).expanded);
    // The single click before selected the row without an activation, so the double click accounts
    // for the one counted.
    EXPECT_EQ(m_parent->activations, 1);
}

} // namespace
