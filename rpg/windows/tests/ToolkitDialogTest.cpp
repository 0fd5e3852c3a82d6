/*
 * Drives a complete dialog from the keyboard: a list, two edit boxes, a drop-down and a Cancel
 * button stand in for a page on the screen. The tests give one control the focus, type key codes,
 * run a frame and then look at the texts, sounds and windows that result. Keys go to whatever is
 * active, so Focus has to come before typing. The dialog takes the page's place at the end of
 * SetUp, and closing it must bring the page back.
 */
#include "rpg/core/text/StringList.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/frames/ReplacingWindow.h"
#include "rpg/windows/lists/DropDownList.h"
#include "rpg/windows/lists/DropDownPopupList.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Two names for each initial, so one letter finds the first of a pair and the next letter can move
// on to the second.
const char* const kNames[] = {"Aldric", "Amara",  "Bastian", "Beatrix", "Cedric", "Celeste", "Dorian", "Delia",
                              "Edmund", "Elara",  "Fenwick", "Freya",   "Gideon", "Greta",   "Hollis", "Hilde",
                              "Isolde", "Ivo",    "Jasper",  "Juno",    "Kael",   "Kira",    "Lucan",  "Lyra",
                              "Magnus", "Mirela", "Nestor",  "Nia",     "Osric",  "Orla"};

// A replacing dialog that counts its list's selection notices.
class CPartyDialog : public CJReplacingWindow {
public:
    explicit CPartyDialog(CJWindow* parent) : CJReplacingWindow(parent, "Party") {}
    // Counts only what the list itself reports, then passes every notice on so that the replacing
    // window still handles it.
    void NotifyParent(CJWindow* sender, std::int32_t code) override
    {
        if (sender == list && code == kNotifyChanged) ++listChanges;
        CJReplacingWindow::NotifyParent(sender, code);
    }
    CJListBox* list = nullptr;
    int        listChanges = 0;
};

class ToolkitDialog : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // The names are filled in before the list and the drop-down are built, as both show this
        // one array.
        for (const char* name : kNames) m_names.AddItem(name);
        m_page = new CJWindow(m_screen, "Page");
        m_page->SetRect({30, 40, 330, 240});
        m_screen->AddChildAtTop(m_page, 0, nullptr, 0, 0, kPlaceNoGrow);

        m_dialog = new CPartyDialog(m_screen);
        m_dialog->list = new CJListBox(m_dialog, &m_names, nullptr, 60, 1);
        m_dialog->AddChildAtBack(m_dialog->list, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
        m_dialog->list->SetVisibleRows(8);
        m_level = new CJTextEdit(m_dialog, "5");
        m_level->SetNumericOnly(true);
        m_level->SetRange(1, 20);
        m_dialog->AddChildAtBack(m_level, 8, nullptr, kDefaultDistance, kDefaultDistance, 0);
        m_note = new CJTextEdit(m_dialog, "");
        m_dialog->AddChildAtBack(m_note, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
        m_class = new CJDropDownList(m_dialog, &m_names, 30, nullptr);
        m_dialog->AddChildAtBack(m_class, 8, m_level, kDefaultDistance, kDefaultDistance, 0);
        auto* cancel = new CJButton(m_dialog, "Cancel");
        // Cancel asks the dialog to close. Made the cancel button below, it is also what Escape
        // sets off.
        cancel->SetClickHandler(new CJMemberClickHandler<CJWindow>(*m_dialog, &CJWindow::RequestClose));
        m_dialog->AddChildAtBack(cancel, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
        m_dialog->SetCancelButton(cancel);
        // Comes last, so the dialog is complete with all its controls when the page gives way to
        // it.
        m_page->ReplaceWith(m_dialog, true);
    }
    void Focus(CJWindow* control)
    {
        m_dialog->BringChildToFront(control);
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(control->IsActive());
    }
    void TypeKeys(const char* text)
    {
        // The cast keeps characters above 127 from turning into negative key codes where char is
        // signed.
        for (const char* c = text; *c; ++c) Type(static_cast<unsigned char>(*c));
        Frame();
    }

    CStringList     m_names;
    CJWindow*       m_page = nullptr;
    CPartyDialog*   m_dialog = nullptr;
    CJTextEdit*     m_level = nullptr;
    CJTextEdit*     m_note = nullptr;
    CJDropDownList* m_class = nullptr;
};

TEST_F(ToolkitDialog, TypeAheadSelectsWithOneNoticePerChange)
{
    Focus(m_dialog->list);
    TypeKeys("b");
    CStr selected;
    m_dialog->list->GetSelectedText(selected);
    EXPECT_STREQ(selected.GetCString(), "Bastian");
    TypeKeys("ea");  // "be" moves on to Beatrix, "bea" stays there
    m_dialog->list->GetSelectedText(selected);
    EXPECT_STREQ(selected.GetCString(), "Beatrix");
    // Bastian and Beatrix account for the two notices; the third letter changed nothing.
    EXPECT_EQ(m_dialog->listChanges, 2);
}

TEST_F(ToolkitDialog, ANumberPastTheRangeIsRestoredWithTheErrorSound)
{
    Focus(m_level);
    Type(14);  // End
    // 51 is above the limit of 20, so the box goes back to the 5 it held before the key.
    TypeKeys("1");  // 51
    EXPECT_STREQ(m_level->GetCaptionText(), "5");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Player Error.wav"});
    // Deleting the 5 leaves the box empty, which must be accepted although the range starts at 1,
    // or no new number could be typed.
    Type(8);
    TypeKeys("17");
    EXPECT_STREQ(m_level->GetCaptionText(), "17");
}

TEST_F(ToolkitDialog, CopyAndPasteMoveTextBetweenEditBoxes)
{
    Focus(m_level);
    Type(1);  // select all
    Type(3);  // Ctrl+C
    // This frame runs before the focus moves, so the copy is finished while the level box is still
    // active.
    Frame();
    Focus(m_note);
    Type(22);  // Ctrl+V
    Frame();
    EXPECT_STREQ(m_note->GetCaptionText(), "5");
}

TEST_F(ToolkitDialog, ADropDownNearTheBottomOpensAbove)
{
    // Puts the dialog's lower edge at 600, the bottom of the screen, which leaves too little room
    // below the drop-down for its list.
    m_dialog->MoveTo(m_dialog->GetRect().left, 600 - m_dialog->GetHeight());
    Focus(m_class);
    Type(20);  // F4
    Frame();
    ASSERT_NE(m_class->GetPopup(), nullptr);
    // Screen coordinates grow downwards, so a pop-up above the control ends at or before the
    // control's top.
    EXPECT_LE(m_class->GetPopup()->GetScreenRect().bottom, m_class->GetScreenRect().top);
    Type(27);
    Frame();
    EXPECT_EQ(m_class->GetPopup(), nullptr);
    EXPECT_TRUE(m_screen->FindChildByName(CStr("Party")));  // Escape went to the pop-up only
}

TEST_F(ToolkitDialog, EscapeClosesTheDialogAndThePageReturnsWhereItWas)
{
    // The page is only hidden while the dialog stands in for it; the same window is shown again
    // later.
    EXPECT_FALSE(m_page->IsShown());
    Focus(m_dialog->list);
    Type(27);
    Frame();
    EXPECT_FALSE(m_screen->FindChildByName(CStr("Party")));
    EXPECT_EQ(m_page->GetParent(), m_screen);
    EXPECT_TRUE(m_page->IsShown());
    // All four sides are compared, because the page must return with its size as well as its
    // position.
    EXPECT_EQ(m_page->GetRect().left, 30);
    EXPECT_EQ(m_page->GetRect().top, 40);
    EXPECT_EQ(m_page->GetRect().right, 330);
    EXPECT_EQ(m_page->GetRect().bottom, 240);
}

} // namespace
