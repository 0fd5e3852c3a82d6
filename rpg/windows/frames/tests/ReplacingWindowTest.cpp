/*
 * Checks how a window gives its place to a dialog and gets it back, and how the dialog treats
 * keys. Closing the dialog returns the page to its parent and rectangle, handing over passes the
 * page to the next dialog, and a dialog destroyed outside the window tree takes the page with it.
 */
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/frames/ReplacingWindow.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

class Replacing : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        m_page = new CJWindow(m_screen, "Page");
        m_page->SetRect({40, 50, 240, 150});
        m_screen->AddChildAtTop(m_page, 0, nullptr, 0, 0, kPlaceNoGrow);
    }
    CJWindow* m_page = nullptr;
};

TEST_F(Replacing, TheReplacedWindowReturnsAtItsSavedRectangle)
{
    auto* dialog = new CJReplacingWindow(m_screen, "Dialog");
    dialog->SetSize(100, 80);
    m_page->ReplaceWith(dialog, true);
    // While it is replaced, the page is out of the tree, and the dialog alone keeps track of it.
    EXPECT_EQ(m_page->GetParent(), nullptr);
    EXPECT_FALSE(m_page->IsShown());
    EXPECT_EQ(m_screen->GetFirstChild(), dialog);
    EXPECT_FALSE(dialog->IsMovable());
    dialog->Close();
    EXPECT_EQ(m_page->GetParent(), m_screen);
    EXPECT_TRUE(m_page->IsShown());
    EXPECT_EQ(m_page->GetRect().left, 40);
    EXPECT_EQ(m_page->GetRect().bottom, 150);
}

TEST_F(Replacing, HandingOverPassesTheFirstReplacedWindowOn)
{
    auto* first = new CJReplacingWindow(m_screen, "First");
    m_page->ReplaceWith(first, false);
    auto* second = new CJReplacingWindow(m_screen, "Second");
    first->HandOver(second, false);
    // The second dialog must hold the page itself and not the first dialog, which is gone after
    // the hand-over; otherwise its Close() could not bring the page back.
    EXPECT_EQ(second->GetReplaced(), m_page);
    EXPECT_FALSE(m_screen->FindChildByName(CStr("First")));
    second->Close();
    EXPECT_EQ(m_page->GetParent(), m_screen);
}

TEST_F(Replacing, WithoutAParentTheReplacedWindowIsDestroyed)
{
    auto* dialog = new CJReplacingWindow(m_screen, "Dialog");
    m_page->ReplaceWith(dialog, false);
    // Once removed, the dialog has no parent to which the page could return.
    m_screen->RemoveChild(dialog);
    dialog->Destroy();  // under the sanitizer, a leak or a second free shows here
    EXPECT_FALSE(m_screen->FindChildByName(CStr("Page")));
}

TEST_F(Replacing, EnterAndEscapePressTheDefaultAndCancelButtons)
{
    auto* dialog = new CJReplacingWindow(m_screen, "Dialog");
    m_screen->AddChildAtTop(dialog, 0, nullptr, 0, 0, kPlaceNoGrow);
    auto* ok = new CJButton(dialog, "OK");
    dialog->SetDefaultButton(ok);
    // The button was created with the dialog as parent and set as default, but it is not added
    // yet, so Enter is not taken.
    EXPECT_FALSE(dialog->Key(13));  // no children yet
    dialog->AddChildAtBack(ok, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    EXPECT_TRUE(dialog->Key(13));
    EXPECT_EQ(ok->WasClicked(), 1);
    EXPECT_FALSE(dialog->Key(27));  // no cancel button
    dialog->SetCancelButton(ok);
    EXPECT_TRUE(dialog->Key(27));
    EXPECT_EQ(ok->WasClicked(), 1);
    // No button belongs to this code, yet the dialog reports it as handled.
    EXPECT_TRUE(dialog->Key(250));
    EXPECT_TRUE(dialog->IsPageWindow());
}

} // namespace
