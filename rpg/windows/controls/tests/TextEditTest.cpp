/*
 * Checks text boxes and spin boxes by sending them key codes, mouse input and clipboard text and
 * reading back the caption, caret, selection and sounds. The fixture puts a form on the screen and
 * makes the controls its children, so their change notices reach the form's counter. Insert mode
 * and the clipboard are shared between boxes, and held keys stay down until released, so the steps
 * inside a test depend on their order.
 */
#include "rpg/windows/clipboard/Clipboard.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/SpinBox.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kShift = 42;

// Counts change notices.
class Form : public CJWindow {
public:
    explicit Form(CJWindow* parent) : CJWindow(parent, "Form") {}
    // The base class handler is not called: counting is all the form does with a notice.
    void NotifyParent(CJWindow* sender, std::int32_t code) override
    {
        if (sender && code == kNotifyChanged) ++changes;
    }
    int changes = 0;
};

class TextEdits : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        m_form = new Form(m_screen);
        m_form->SetRect({0, 0, 400, 300});
        m_screen->AddChildAtTop(m_form, 0, nullptr, 0, 0, kPlaceNoGrow);
    }
    CJTextEdit* AddEdit(const char* text)
    {
        auto* edit = new CJTextEdit(m_form, text);
        m_form->AddChildAtBack(edit, 8, nullptr, kDefaultDistance, kDefaultDistance, 0);
        return edit;
    }
    void TypeText(CJTextEdit* edit, const char* text)
    {
        // The cast keeps bytes above 127 from becoming negative key codes where char is signed.
        for (const char* c = text; *c; ++c) edit->Key(static_cast<unsigned char>(*c));
    }
    Form* m_form = nullptr;
};

TEST_F(TextEdits, TypingReplacesTheWholeSelectionOfAFreshBox)
{
    CJTextEdit* edit = AddEdit("Name & title");
    EXPECT_STREQ(edit->GetCaptionText(), "Name & title");  // '&' is text
    EXPECT_EQ(edit->GetSelectionStart(), 0);
    EXPECT_EQ(edit->GetSelectionEnd(), 12);
    // "A" replaces the 12 selected characters and "b" follows it, so two keys give exactly two
    // change notices.
    TypeText(edit, "Ab");
    EXPECT_STREQ(edit->GetCaptionText(), "Ab");
    EXPECT_EQ(m_form->changes, 2);
}

TEST_F(TextEdits, TypedTextThatLooksLikeAnEscapeIsKeptAsTyped)
{
    CJTextEdit* edit = AddEdit("");
    TypeText(edit, "UNICODE-HEX<4100>");
    EXPECT_STREQ(edit->GetCaptionText(), "UNICODE-HEX<4100>");
    TypeText(edit, "&x");
    EXPECT_STREQ(edit->GetCaptionText(), "UNICODE-HEX<4100>&x");

    // Put back after a failed check, it is still the text that was typed.
    CJTextEdit* number = AddEdit("");
    number->SetRange(-1.0f, 1.0f);
    TypeText(number, "0UNICODE-HEX<4100>");
    number->Key(5);  // Home
    TypeText(number, "9");  // 90: out of the range
    EXPECT_STREQ(number->GetCaptionText(), "0UNICODE-HEX<4100>");
}

TEST_F(TextEdits, CaretKeysSelectWithShiftAndEditAroundTheCaret)
{
    CJTextEdit* edit = AddEdit("abcdef");
    edit->Key(5);  // Home
    HoldKey(kShift, true);
    // Key 12 moves the caret one place to the right. With Shift held the selection's start stays
    // at 0, so three presses select 0 to 3.
    for (int i = 0; i < 3; ++i) edit->Key(12);
    HoldKey(kShift, false);
    EXPECT_EQ(edit->GetSelectionStart(), 0);
    EXPECT_EQ(edit->GetSelectionEnd(), 3);
    // Home without Shift drops the selection, which leaves the Backspace below with neither a
    // selection nor a character before the caret to remove.
    edit->Key(5);
    EXPECT_FALSE(edit->HasSelection());
    edit->Key(8);  // Backspace at caret 0: nothing
    EXPECT_STREQ(edit->GetCaptionText(), "abcdef");
    // The caret goes from 0 to 2, so Backspace takes out the character at index 1 and leaves the
    // caret at 1.
    edit->Key(12), edit->Key(12);
    edit->Key(8);  // removes "b"
    EXPECT_STREQ(edit->GetCaptionText(), "acdef");
    EXPECT_EQ(edit->GetCaret(), 1);
    edit->Key(15);  // Page Down stops at the end
    EXPECT_EQ(edit->GetCaret(), 5);
    EXPECT_FALSE(edit->Key(13));  // Enter is the parent's
}

TEST_F(TextEdits, FiltersAndRangesRefuseInputWithTheErrorSound)
{
    struct Case {
        const char* start;
        const char* typed;
        std::uint8_t maximumLength;
        float minimum, maximum;
        const char* result;
        int sounds;
    };
    // In the last row "e" and "+" are each refused with a sound while "-" and "." are kept, which
    // gives "-." and 2 sounds.
    const Case cases[] = {
        {"abc", "d", 3, 0, 0, "abc", 1},       // too long
        {"1", "0", 0, 1, 10, "10", 0},         // within the range
        {"10", "0", 0, 1, 10, "10", 1},        // 100 is out of range: restored
        {"", "e+-.", 0, 0, 0, "-.", 2},        // numeric filter
    };
    for (const Case& c : cases) {
        CJTextEdit* edit = AddEdit(c.start);
        // The filter is on when a range is given or the box starts empty. The "abc" row stays a
        // plain text box, so its "d" can be refused for length alone.
        edit->SetNumericOnly(c.minimum != 0 || c.maximum != 0 || *c.start == '\0');
        edit->SetMaximumLength(c.maximumLength);
        edit->SetRange(c.minimum, c.maximum);
        edit->Key(14);  // End
        TypeText(edit, c.typed);
        EXPECT_STREQ(edit->GetCaptionText(), c.result) << c.start << " + " << c.typed;
        // Taking the sounds also empties the record, so each row counts its own sounds.
        EXPECT_EQ(TakeSounds().size(), static_cast<std::size_t>(c.sounds)) << c.start << " + " << c.typed;
        edit->Destroy();
    }
}

TEST_F(TextEdits, OverwriteModeReplacesUnderTheCaretAndAppendsAtTheEnd)
{
    CJTextEdit* edit = AddEdit("abc");
    edit->Key(16);  // Insert toggles the shared mode
    EXPECT_FALSE(CJTextEdit::IsInsertMode());
    // With the caret at 0, X replaces the "a". After End there is no character under the caret, so
    // Y is added to the text.
    edit->Key(5);
    TypeText(edit, "X");
    edit->Key(14);
    TypeText(edit, "Y");
    // The mode belongs to the class and not to one box, so it is toggled back here; otherwise it
    // would carry over to boxes used later.
    edit->Key(16);
    EXPECT_STREQ(edit->GetCaptionText(), "XbcY");
    EXPECT_TRUE(CJTextEdit::IsInsertMode());
}

TEST_F(TextEdits, CopyAndPasteMoveTextBetweenBoxesAsText)
{
    CJTextEdit* from = AddEdit("12ab");
    CJTextEdit* to = AddEdit("");
    to->SetNumericOnly(true);
    // A fresh box is selected whole, so Copy takes all of "12ab". The target's numeric filter also
    // holds for pasted text and lets "12" through.
    EXPECT_TRUE(from->Copy(true));
    EXPECT_TRUE(to->Paste(true));
    EXPECT_STREQ(to->GetCaptionText(), "12");
    EXPECT_EQ(TakeSounds().size(), 2u);

    // Editing codes on the clipboard stay out: no select-all, no backspace.
    const char commands[] = {'9', 1, 8, '8', 0};
    CClipboardText::GetInstance().SetText(commands, 4);
    // The caret goes to the end so that the paste follows "12". Had code 8 acted as Backspace, the
    // 9 before it would have been erased.
    to->Key(14);
    EXPECT_TRUE(to->Paste(true));
    EXPECT_STREQ(to->GetCaptionText(), "1298");

    CJTextEdit* readOnly = AddEdit("fixed");
    readOnly->SetEditable(false);
    TypeText(readOnly, "x");
    EXPECT_STREQ(readOnly->GetCaptionText(), "fixed");
    EXPECT_TRUE(readOnly->Copy(true));
    // Cut on a box that is not editable still answers true, yet it leaves the text alone.
    EXPECT_TRUE(readOnly->Cut(true));
    EXPECT_STREQ(readOnly->GetCaptionText(), "fixed");
}

TEST_F(TextEdits, TheMousePlacesTheCaretAndDragsASelection)
{
    CJTextEdit* edit = AddEdit("abcdefgh");
    const RECT r = edit->GetScreenRect();
    MoveTo(r.left + 1, r.top + 3);
    Press();
    // The press needs a frame of its own: it sets the caret at 0 before the mouse moves, and the
    // drag then extends the selection from there to 8.
    Frame();
    EXPECT_EQ(edit->GetCaret(), 0);
    MoveTo(r.right - 2, r.top + 3);
    Frame();
    Release();
    Frame();
    EXPECT_EQ(edit->GetSelectionStart(), 0);
    EXPECT_EQ(edit->GetSelectionEnd(), 8);
}

TEST_F(TextEdits, SpinBoxesStepClampAndFollowTheRightDrag)
{
    auto* spin = new CJSpinBox(m_form, "Count", "0000");
    m_form->AddChildAtBack(spin, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    spin->SetRange(0, 10);
    spin->GetEdit()->SetCaption("9.5");
    // 9.5 plus 0.5 lands exactly on the maximum, so no error sound is due. The click on the up
    // button at 10 would pass it: the value stays and the error sound follows the button's own.
    spin->Step(0.5f);
    EXPECT_STREQ(spin->GetEdit()->GetCaptionText(), "10");
    EXPECT_TRUE(TakeSounds().empty());
    const RECT up = spin->GetUpButton()->GetScreenRect();
    ClickAt(up.left + 2, up.top + 2);
    EXPECT_STREQ(spin->GetEdit()->GetCaptionText(), "10");
    EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"UI/Button Action.wav", "Player Error.wav"}));

    // A range of 0 to 0 sets no limit, which is why 11 is accepted below.
    spin->SetRange(0, 0);
    spin->SetStep(2);
    spin->GetEdit()->SetCaption("1");
    const RECT r = spin->GetScreenRect();
    // Each pixel of the right drag counts as one step: from top + 4 to top - 1 is five pixels, so
    // 1 + 5 * 2 = 11. Key 10 then goes one step down, to 9.
    MoveTo(r.left + 2, r.top + 4);
    Press(1);
    Frame();
    MoveTo(r.left + 2, r.top - 1);  // five pixels up
    Frame();
    Release(1);
    Frame();
    EXPECT_STREQ(spin->GetEdit()->GetCaptionText(), "11");
    EXPECT_TRUE(spin->Key(10));
    EXPECT_STREQ(spin->GetEdit()->GetCaptionText(), "9");
    EXPECT_GT(m_form->changes, 0);
}

} // namespace
