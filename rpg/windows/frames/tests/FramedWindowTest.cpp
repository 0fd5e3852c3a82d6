/*
 * Drives framed windows, message boxes and confirmation windows with simulated mouse and key
 * input, and checks their geometry, their closing and the notices they send. The fixture puts one
 * owner window on the screen; the tests open windows over or inside it and read from its two
 * counters what reached it. Presses, moves, releases and typed keys are followed by a Frame()
 * before the outcome is checked, while ClickAt() is checked directly. Whether a dialog has closed
 * is found out by looking up its name among the owner's children.
 */
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/frames/ConfirmWindow.h"
#include "rpg/windows/frames/MessageBox.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts the clicks it is told about, and its handler calls.
class Owner : public CJWindow {
public:
    explicit Owner(CJWindow* parent) : CJWindow(parent, "Owner") {}
    // Notices without a sender or with another code are ignored. Nothing is passed to the base
    // class, so a notice that arrives here goes no further up.
    void NotifyParent(CJWindow* sender, std::int32_t code) override
    {
        if (sender && code == kNotifyClicked) ++clicks;
    }
    // The unused parameter is there because the click handlers in these tests bind a member
    // function together with one argument, here 0.
    void Handle(std::int32_t) { ++handled; }
    int  clicks = 0, handled = 0;
};

class Frames : public ToolkitTest {
protected:
    // The base fixture has to run first, since it is what m_screen is used from. Creating a window
    // with a parent does not yet make it a child; the AddChildAtTop() call does that.
    void SetUp() override
    {
        ToolkitTest::SetUp();
        m_owner = new Owner(m_screen);
        m_owner->SetRect({0, 0, 800, 600});
        m_screen->AddChildAtTop(m_owner, 0, nullptr, 0, 0, kPlaceNoGrow);
    }
    // The rectangle is left, top, right, bottom, so the window is 200 wide and 150 high. The drag
    // and edge tests count on these numbers.
    CJFramedWindow* AddFramed(const char* caption)
    {
        auto* window = new CJFramedWindow(m_screen, caption);
        window->SetRect({100, 100, 300, 250});
        m_screen->AddChildAtTop(window, 0, nullptr, 0, 0, kPlaceNoGrow);
        return window;
    }
    bool IsOpen(const char* name) const { return m_screen->FindChildByName(CStr(name)) != nullptr; }
    Owner* m_owner = nullptr;
};

TEST_F(Frames, ATitleBarExistsOnlyWithACaption)
{
    EXPECT_EQ(AddFramed("")->GetTopInset(), 0);
    CJFramedWindow* titled = AddFramed("Title");
    // The title bar takes the font's base height, 2 pixels and four font units: a base height of
    // 12 and a unit of 3 would give 12 + 2 + 12 = 26.
    EXPECT_EQ(titled->GetTopInset(), m_font->GetBaseHeight() + 2 + 4 * titled->GetFontUnit());
    auto* label = new CJStaticText(titled, "Label");
    titled->AddChildAtBack(label, 1, nullptr, 0, 0, kPlacePixels);
    // The label was placed at offset 0, so a top at or below the inset shows that children are
    // laid out under the title bar.
    EXPECT_GE(label->GetRect().top, titled->GetTopInset());
}

TEST_F(Frames, PressesAreTakenAndLeftDragsMoveOrResize)
{
    CJFramedWindow* window = AddFramed("Drag me");
    // This point lies inside the window and well away from its borders, so the drag moves the
    // window and does not resize it.
    MoveTo(200, 200);
    Press();
    Frame();
    // The owner lies behind the window at this point; a count of 0 shows that the press did not
    // fall through to it.
    EXPECT_EQ(m_owner->clicks, 0);
    MoveTo(230, 190);
    Frame();
    Release();
    Frame();
    // The pointer went from (200, 200) to (230, 190), a movement of 30 and -10, which takes the
    // corner from (100, 100) to (130, 90).
    EXPECT_EQ(window->GetRect().left, 130);
    EXPECT_EQ(window->GetRect().top, 90);

    // With a grip, the left border resizes down to the minimum size only.
    auto* grip = new CJWindow(window, "Grip");
    grip->SetSize(4, 4);
    window->AddChildAtBack(grip, 0, nullptr, 0, 0, kPlaceNoGrow);
    window->SetResizeGrip(grip);
    window->SetMinimumSize(150, 100);
    // One pixel inside the left border and 60 down, far enough from the corners that only the left
    // edge is taken.
    MoveTo(window->GetScreenRect().left + 1, window->GetScreenRect().top + 60);
    Press();
    Frame();
    // The pointer travels 199 to the right, which would leave a 200 wide window with a width of 1.
    // The minimum of 150 stops it.
    MoveTo(window->GetScreenRect().left + 200, window->GetScreenRect().top + 60);
    Frame();
    Release();
    Frame();
    EXPECT_EQ(window->GetWidth(), 150);
    // The window spanned 130 to 330 after the move. Resizing at the left border may change only
    // the left side, which ends at 180.
    EXPECT_EQ(window->GetRect().right, 330);  // the right edge stays
}

TEST_F(Frames, ResizeEdgesReachFurtherAtTheCorners)
{
    CJFramedWindow* window = AddFramed("Edges");
    const std::int32_t u = window->GetFontUnit();
    // Points are relative to the window. At a height of 50 the corners are out of reach, so one
    // edge alone is reported.
    EXPECT_EQ(window->GetResizeEdges(POINT{0, 50}), CJFramedWindow::kEdgeLeft);
    // Five font units from the left is no longer on the left border, but on the top row it still
    // counts as the corner.
    EXPECT_EQ(window->GetResizeEdges(POINT{5 * u, 0}), CJFramedWindow::kEdgeLeft | CJFramedWindow::kEdgeTop);
    EXPECT_EQ(window->GetResizeEdges(POINT{50, 50}), 0u);
    // In a window of 200 by 150, 200 is the right edge and 149 the last row.
    EXPECT_EQ(window->GetResizeEdges(POINT{200, 149}), CJFramedWindow::kEdgeRight | CJFramedWindow::kEdgeBottom);
}

TEST_F(Frames, MessageBoxesWrapLongTextsOnly)
{
    // The text grows until it measures more than 500 with the font in use, so the test does not
    // depend on a certain font's widths.
    CStr longText;
    while (m_font->GetMultiLineTextWidth(longText) <= 500) longText.AppendChars("word ", 5);
    auto* wide = new CJMessageBox(m_screen, CStr("Wide"), longText.GetCString(), m_owner, nullptr, nullptr);
    auto* narrow = new CJMessageBox(m_screen, CStr("Narrow"), "Short text", m_owner, nullptr, nullptr);
    // The label is reached by its position as the second child. The cast is unchecked, so a change
    // in the order in which the box adds its children breaks this test.
    auto* wideLabel = static_cast<CJStaticText*>(wide->GetFirstChild()->GetNextSibling());
    EXPECT_LE(m_font->GetMultiLineTextWidth(wideLabel->GetCaption()), 500);
    // FindChar() gives an index, so 0 or more means that a line break was put into the text, which
    // had none before.
    EXPECT_GE(wideLabel->GetCaption().FindChar(u'\n'), 0);
    auto* narrowLabel = static_cast<CJStaticText*>(narrow->GetFirstChild()->GetNextSibling());
    EXPECT_STREQ(narrowLabel->GetCaptionText(), "Short text");
    // The box was given a null button caption, and "OK" is what it falls back to.
    EXPECT_STREQ(narrow->GetButton()->GetCaptionText(), "OK");
    EXPECT_TRUE(narrow->IsModal());
}

TEST_F(Frames, EscapeClosesAMessageBoxWithoutItsHandlerAndEnterRunsIt)
{
    // The first button gets a handler here, and that decides what Enter does: with a handler the
    // box stays open after the call, without one it closes, as the second half shows.
    auto* box = new CJMessageBox(m_screen, CStr("Box"), "Text", m_owner, "Go",
                                 new CJMemberClickHandlerWithArg<Owner>(*m_owner, 0, &Owner::Handle));
    Type(13);
    Frame();
    EXPECT_EQ(m_owner->handled, 1);
    EXPECT_TRUE(m_owner->FindChildByName(CStr("Box")));
    Type(27);
    Frame();
    // Still 1 from the Enter before: Escape closed the box without a second handler call.
    EXPECT_EQ(m_owner->handled, 1);
    EXPECT_FALSE(m_owner->FindChildByName(CStr("Box")));
    (void)box;

    new CJMessageBox(m_screen, CStr("Plain"), "Text", m_owner, nullptr, nullptr);
    Type(13);  // a button without a handler closes the box
    Frame();
    EXPECT_FALSE(m_owner->FindChildByName(CStr("Plain")));
}

TEST_F(Frames, AddedButtonsRunTheirHandlerThenCloseTheBox)
{
    auto* box = new CJMessageBox(m_screen, CStr("Box"), "Do you want to save the game before you leave?", m_owner, "Yes", nullptr);
    CJButton* no = box->AddButton("No thanks", new CJMemberClickHandlerWithArg<Owner>(*m_owner, 0, &Owner::Handle));
    // The captions differ in length, yet both buttons must have one width and stand in one row,
    // the added one to the right.
    EXPECT_EQ(no->GetWidth(), box->GetButton()->GetWidth());
    EXPECT_EQ(no->GetRect().top, box->GetButton()->GetRect().top);
    EXPECT_GT(no->GetRect().left, box->GetButton()->GetRect().right);
    ClickAt(no->GetScreenRect().left + 3, no->GetScreenRect().top + 3);
    EXPECT_EQ(m_owner->handled, 1);
    // An added button closes the box after its handler has run, unlike the first button, whose
    // handler leaves the box open.
    EXPECT_FALSE(m_owner->FindChildByName(CStr("Box")));
}

TEST_F(Frames, ConfirmationsTellTheOwnerOnlyOnConfirm)
{
    auto* confirm = new CJConfirmWindow(m_owner, m_owner, "Confirm", "Overwrite?", "Yes", "No");
    m_owner->AddChildAtTop(confirm, 6, nullptr, kDefaultDistance, kDefaultDistance, 0);
    Type(13);  // Enter presses the focused cancel button
    Frame();
    EXPECT_FALSE(m_owner->FindChildByName(CStr("Confirm")));
    EXPECT_EQ(m_owner->clicks, 0);

    confirm = new CJConfirmWindow(m_owner, m_owner, "Confirm", "Overwrite?", "Yes", "No");
    m_owner->AddChildAtTop(confirm, 6, nullptr, kDefaultDistance, kDefaultDistance, 0);
    // The rectangle is copied before the click, because the button goes away together with its
    // window.
    const RECT yes = confirm->GetConfirmButton()->GetScreenRect();
    ClickAt(yes.left + 3, yes.top + 3);
    EXPECT_EQ(m_owner->clicks, 1);
    EXPECT_FALSE(m_owner->FindChildByName(CStr("Confirm")));
}

TEST_F(Frames, ADialogWhoseOwnerIsGoneOnlyCloses)
{
    // The owner is a page that goes while its confirmation and its message box are open.
    auto* page = new Owner(m_owner);
    // The page is a sibling of the dialogs and not their parent, so destroying it leaves them open
    // with an owner that no longer exists.
    m_owner->AddChildAtBack(page, 0, nullptr, 0, 0, kPlaceNoGrow);
    auto* confirm = new CJConfirmWindow(m_owner, page, "Confirm", "Overwrite?", "Yes", "No");
    m_owner->AddChildAtTop(confirm, 6, nullptr, kDefaultDistance, kDefaultDistance, 0);
    page->Destroy();
    const RECT yes = confirm->GetConfirmButton()->GetScreenRect();
    // There is no counter left to read. The test holds if the click does not touch the destroyed
    // page and the window still closes.
    ClickAt(yes.left + 3, yes.top + 3);
    EXPECT_FALSE(m_owner->FindChildByName(CStr("Confirm")));

    page = new Owner(m_owner);
    m_owner->AddChildAtBack(page, 0, nullptr, 0, 0, kPlaceNoGrow);
    auto* box = new CJMessageBox(m_screen, CStr("Box"), "Text", m_owner, "Stop", nullptr);
    // The handler's target is the page, not the window the box stands on, so after Destroy() the
    // click has to close the box without calling it.
    CJButton* goOn = box->AddButton("Go on", new CJMemberClickHandlerWithArg<Owner>(*page, 0, &Owner::Handle));
    page->Destroy();
    const RECT go = goOn->GetScreenRect();
    ClickAt(go.left + 3, go.top + 3);
    EXPECT_FALSE(m_owner->FindChildByName(CStr("Box")));
}

} // namespace
