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
        static std::vector<std::string> names;
        names.clear();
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
    EXPECT_EQ(popup->GetVisibleRows(), 20u);
    EXPECT_NE(popup->GetScrollBar(), nullptr);
    EXPECT_EQ(popup->GetScreenRect().top, top->GetScreenRect().bottom);
    Type(27);
    Frame();
    EXPECT_EQ(top->GetPopup(), nullptr);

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
    EXPECT_EQ(m_parent->changes, 1);
    Type(27);
    Frame();
    EXPECT_EQ(dropDown->GetSelectedId(), 3);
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
    const std::int32_t row = popup->GetFontUnit() + 1 + popup->GetRowPitch() * 2 + 2;
    ClickAt(r.left + 10, r.top + row);
    EXPECT_EQ(dropDown->GetPopup(), nullptr);
    EXPECT_EQ(dropDown->GetSelectedId(), 2);
    EXPECT_EQ(m_parent->activations, 1);

    dropDown->Key(20);
    ClickAt(700, 500);
    EXPECT_EQ(dropDown->GetPopup(), nullptr);
    EXPECT_EQ(dropDown->GetSelectedId(), 2);
    EXPECT_EQ(m_parent->activations, 1);
}

} // namespace
