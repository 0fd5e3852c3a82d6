/*
 * Drives drop-down lists through simulated keys, clicks and frames, and checks where the pop-up
 * opens, what it selects and when it goes away. The fixture fills a shared name array, and each
 * test adds its own controls to the parent window, whose counters of changes and activations show
 * what was notified. Tests run a frame after typing Escape or Enter before they look at the
 * result. Windows that may be gone by then are looked up by id in the window table, not through
 * their pointers.
 */
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/lists/DropDownList.h"
#include "rpg/windows/lists/DropDownPopupList.h"
#include "rpg/windows/lists/tests/ListTestSupport.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DropDowns : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        // Static storage keeps the pointers given to AddItem valid after SetUp returns, until the
        // next SetUp clears the strings.
        static std::vector<std::string> names;
        names.clear();
        // Gives "Item 10" to "Item 34". All strings are added before the first c_str() is taken,
        // because a growing vector may move them and invalidate such pointers.
        for (int i = 0; i < 25; ++i) names.push_back("Item " + std::to_string(10 + i));
        m_names.UnloadAll();
        for (const std::string& name : names) m_names.AddItem(name.c_str());
    }
    CJDropDownList* AddDropDown(std::int32_t x, std::int32_t y)
    {
        auto* dropDown = new CJDropDownList(m_parent, &m_names, 40, nullptr);
        m_parent->AddChildAtBack(dropDown, 0, nullptr, 0, 0, 0);
        dropDown->MoveTo(x, y);
        return dropDown;
    }
};

TEST_F(DropDowns, ThePopUpOpensBelowOrAboveWithAtMostTwentyRows)
{
    CJDropDownList* top = AddDropDown(20, 20);
    const RECT button = top->GetButton()->GetScreenRect();
    ClickAt(button.left + 2, button.top + 2);
    CJDropDownPopupList* popup = top->GetPopup();
    ASSERT_NE(popup, nullptr);
    // The 25 names exceed the limit of 20 rows, so the pop-up also needs a scroll bar.
    EXPECT_EQ(popup->GetVisibleRows(), 20u);
    EXPECT_NE(popup->GetScrollBar(), nullptr);
    EXPECT_EQ(popup->GetScreenRect().top, top->GetScreenRect().bottom);
    Type(27);
    Frame();
    EXPECT_EQ(top->GetPopup(), nullptr);

    // This low on the screen the pop-up is expected above the control, with its bottom edge on the
    // control's top.
    CJDropDownList* bottom = AddDropDown(300, 560);
    bottom->Key(20);  // F4
    ASSERT_NE(bottom->GetPopup(), nullptr);
    EXPECT_EQ(bottom->GetPopup()->GetScreenRect().bottom, bottom->GetScreenRect().top);
}

TEST_F(DropDowns, EscapeRestoresTheFirstChoiceAndEnterConfirmsWithCodeZero)
{
    CJDropDownList* dropDown = AddDropDown(20, 20);
    dropDown->SelectId(3, true);
    dropDown->Key(10);  // Down opens the pop-up and moves its selection
    ASSERT_NE(dropDown->GetPopup(), nullptr);
    EXPECT_EQ(dropDown->GetSelectedId(), 4);
    // Counts the Down key alone, which shows that SelectId with true did not notify the parent.
    EXPECT_EQ(m_parent->changes, 1);
    Type(27);
    Frame();
    EXPECT_EQ(dropDown->GetSelectedId(), 3);
    // Going back from 4 to 3 is itself a change and is notified.
    EXPECT_EQ(m_parent->changes, 2);

    dropDown->Key(10);
    Type(13);  // Enter in the pop-up chooses
    Frame();
    EXPECT_EQ(dropDown->GetPopup(), nullptr);
    EXPECT_EQ(dropDown->GetSelectedId(), 4);
    EXPECT_EQ(m_parent->activations, 1);
}

TEST_F(DropDowns, APressOutsideCancelsAndAReleaseOnAnItemChooses)
{
    CJDropDownList* dropDown = AddDropDown(20, 20);
    dropDown->Key(20);
    CJDropDownPopupList* popup = dropDown->GetPopup();
    ASSERT_NE(popup, nullptr);
    const RECT r = popup->GetScreenRect();
    // Skips the top margin and two whole rows, then goes 2 pixels into the third, which is id 2.
    // With unit 2 and pitch 16 that is 37.
    const std::int32_t row = popup->GetFontUnit() + 1 + popup->GetRowPitch() * 2 + 2;
    ClickAt(r.left + 10, r.top + row);
    EXPECT_EQ(dropDown->GetPopup(), nullptr);
    EXPECT_EQ(dropDown->GetSelectedId(), 2);
    EXPECT_EQ(m_parent->activations, 1);

    dropDown->Key(20);
    // A press away from the pop-up closes it; the earlier choice stays and no further activation
    // is counted.
    ClickAt(700, 500);
    EXPECT_EQ(dropDown->GetPopup(), nullptr);
    EXPECT_EQ(dropDown->GetSelectedId(), 2);
    EXPECT_EQ(m_parent->activations, 1);
}

TEST_F(DropDowns, APopUpOutlivesItsControlOnlyUntilTheNextUpdateAndListsNothingMeanwhile)
{
    // A page that ends as soon as a choice is confirmed, or as soon as the choice changes.
    struct Page : CJWindow {
        Page(CJWindow* parent, std::int32_t endsOn) : CJWindow(parent, "Page"), endsOn(endsOn) {}
        void NotifyParent(CJWindow*, std::int32_t code) override
        {
            // Destroys the page in the middle of the notification, while the pop-up that caused it
            // is still handling the key.
            if (code == endsOn) Destroy();
        }
        std::int32_t endsOn;
    };
    CWindowTable& table = CWindowTable::GetInstance();
    const struct {
        std::uint32_t key;
        // Enter ends the page on the confirming notification, Down on the change of selection.
        std::int32_t  endsOn;
    } cases[] = {{13, kNotifyClicked}, {10, kNotifyChanged}};  // Enter, Down in the pop-up
    for (const auto& c : cases) {
        auto* page = new Page(m_parent, c.endsOn);
        m_parent->AddChildAtTop(page, 0, nullptr, 0, 0, kPlaceNoGrow);
        page->SetRect({0, 0, 400, 300});
        auto* dropDown = new CJDropDownList(page, &m_names, 40, nullptr);
        page->AddChildAtBack(dropDown, 0, nullptr, 0, 0, 0);
        dropDown->SelectId(3, true);
        dropDown->Key(20);  // F4 opens
        CJDropDownPopupList* popup = dropDown->GetPopup();
        ASSERT_NE(popup, nullptr);
        // Ids are taken while both windows exist; once a window is gone its id resolves to null,
        // while its pointer must not be used.
        const SWindowId popupId = popup->GetCheckedId();
        const SWindowId pageId = page->GetCheckedId();

        Type(c.key);
        Frame();
        ASSERT_EQ(table.Resolve(pageId), nullptr) << c.key;
        // The pop-up may last one more frame, but then it must be hidden and empty. The pointer is
        // used here only because the id still resolves.
        if (table.Resolve(popupId)) {
            EXPECT_FALSE(popup->IsShown());
            EXPECT_EQ(popup->GetItemCount(), 0u);
            Frame();
        }
        EXPECT_EQ(table.Resolve(popupId), nullptr) << c.key;
    }
}

TEST_F(DropDowns, APopUpThatItsRootDestroysLeavesTheControlToOpenAnother)
{
    CJDropDownList* dropDown = AddDropDown(20, 20);
    dropDown->Key(20);
    ASSERT_NE(dropDown->GetPopup(), nullptr);
    dropDown->GetPopup()->Destroy();
    // The control must forget the pop-up at once, with no frame in between, or the next key would
    // meet a destroyed window.
    EXPECT_EQ(dropDown->GetPopup(), nullptr);
    dropDown->Key(10);  // Down opens another and moves its selection
    ASSERT_NE(dropDown->GetPopup(), nullptr);
    Type(13);
    Frame();
    EXPECT_EQ(dropDown->GetPopup(), nullptr);
    EXPECT_EQ(m_parent->activations, 1);
}

} // namespace
