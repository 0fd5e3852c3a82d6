/*
 * Drives push, radio, check and toggle buttons through simulated mouse input on the fixture's
 * screen, and also tests the rectangle helpers. A button is added to m_screen, clicked at its
 * screen position, and then judged by its checked state, its click count and the sounds collected
 * since the last TakeSounds. WasClicked and TakeSounds both clear what they report, so the order
 * of these calls is part of each test.
 */
#include "rpg/windows/base/RectFunctions.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/ToggleButton.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

class Buttons : public ToolkitTest {
protected:
    // Returns the button's own type, so that a test can call members of the derived class without
    // a cast.
    template <typename T>
    T* Add(T* button, std::int32_t x = 10, std::int32_t y = 10)
    {
        m_screen->AddChildAtBack(button, 0, nullptr, 0, 0, kPlaceNoGrow);
        button->MoveTo(x, y);
        return button;
    }
    // Aims two pixels inside the top left corner, which hits the button whatever size its caption
    // gave it.
    void ClickOn(const CJWindow* w) { ClickAt(w->GetScreenRect().left + 2, w->GetScreenRect().top + 2); }
};

TEST_F(Buttons, RadioGroupsKeepOneCheckedMemberAsTheirTabStop)
{
    auto* a = Add(new CJRadioButton(m_screen, "A"), 10, 10);
    auto* b = Add(new CJRadioButton(m_screen, "B", a), 10, 40);
    auto* c = Add(new CJRadioButton(m_screen, "C", b), 10, 70);
    // The three buttons are chained into one group through the previous member, and while none is
    // checked none is a tab stop.
    EXPECT_FALSE(a->IsTabStop() || b->IsTabStop() || c->IsTabStop());
    ClickOn(b);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"UI/Button Switch.wav"});
    EXPECT_EQ(b->GetChecked(), 1);
    EXPECT_TRUE(b->IsTabStop());
    ClickOn(c);
    EXPECT_EQ(b->GetChecked(), 0);
    EXPECT_FALSE(b->IsTabStop());
    EXPECT_EQ(c->GetChecked(), 1);
    EXPECT_EQ(c->WasClicked(), 1);
    // Reading the click count resets it, so the second call answers 0.
    EXPECT_EQ(c->WasClicked(), 0);
    // Drops the sounds of the earlier clicks, so that the check below sees just the repeated
    // click.
    TakeSounds();
    ClickOn(c);  // already checked: nothing, not even a sound
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(c->WasClicked(), 0);
    EXPECT_EQ(c->GetChecked(), 1);
}

TEST_F(Buttons, CheckButtonsToggleAndToggleButtonsWriteTheirBoundValueSilently)
{
    auto* check = Add(new CJCheckButton(m_screen, "Check"));
    ClickOn(check);
    ClickOn(check);
    EXPECT_EQ(check->GetChecked(), 0);
    // One sound for each of the two clicks; reading them here also empties the list for the silent
    // toggle button below.
    EXPECT_EQ(TakeSounds().size(), 2u);

    std::uint8_t bound = 0;
    auto* toggle = Add(new CJToggleButton(m_screen, "Toggle", &bound), 200, 10);
    EXPECT_EQ(toggle->GetBoxSize(), m_font->GetBaseHeight() + 2);
    EXPECT_EQ(toggle->GetWidth(), toggle->GetBoxSize() + m_font->GetMultiLineTextWidth(CStr("Toggle")) + 1);
    // Ends on 1, the checked state that the debug interface is expected to report below.
    for (std::uint8_t expected : {1, 0, 1}) {
        ClickOn(toggle);
        EXPECT_EQ(bound, expected);
    }
    EXPECT_TRUE(TakeSounds().empty());
    // The debug settings window sees it as its toggle button.
    CDebugToggleButton& debug = *toggle;
    EXPECT_TRUE(debug.IsPressed());
    // This path goes straight to SetChecked and bypasses Click, so the bound byte keeps its 1.
    debug.SetPressed(false);
    EXPECT_EQ(toggle->GetChecked(), 0);
}

TEST_F(Buttons, ADragStartsBeyondFourPixelsAndThenNoClickFollows)
{
    struct Dragging : CJButton {
        using CJButton::CJButton;
        // Returns true to take the drag; the counter shows whether the button came to this call at
        // all.
        bool OnMouseDrag(POINT, POINT, std::uint32_t, CSequence**) override { return ++drags, true; }
        int  drags = 0;
    };
    // The two cases sit on either side of the limit: 4*4 + 0 = 16 still ends as a click, while 4*4
    // + 1*1 = 17 becomes a drag.
    struct Case {
        std::int32_t dx, dy;
        int          clicks, drags;
    } const cases[] = {{4, 0, 1, 0}, {4, 1, 0, 1}};  // squared distances 16 and 17
    for (const Case& c : cases) {
        auto* button = Add(new Dragging(m_screen, "Drag the caption"));
        button->SetDragEnabled(true);
        const POINT at{button->GetScreenRect().left + 2, button->GetScreenRect().top + 2};
        MoveTo(at.x, at.y);
        Press();
        // A frame follows each input step so that press, move and release are handled one after
        // the other.
        Frame();
        MoveTo(at.x + c.dx, at.y + c.dy);
        Frame();
        Release();
        Frame();
        EXPECT_EQ(button->WasClicked(), c.clicks) << c.dx << "," << c.dy;
        EXPECT_EQ(button->drags, c.drags) << c.dx << "," << c.dy;
        // The next case puts its button at the same place, so this one has to be gone before the
        // pointer returns there.
        button->Destroy();
    }
}

TEST_F(Buttons, HotKeysClickEnabledButtonsOnly)
{
    auto* button = Add(new CJButton(m_screen, "&Go"));
    button->SetEnabled(false);
    // A disabled button refuses the key by returning false, and the single click counted at the
    // end shows that nothing was recorded for it.
    EXPECT_FALSE(button->OnHotKey());
    button->SetEnabled(true);
    EXPECT_TRUE(button->OnHotKey());
    EXPECT_EQ(button->WasClicked(), 1);
}

TEST_F(Buttons, ClicksWithoutAHandlerNotifyTheParentAndEnablingQueriesAreRefreshed)
{
    struct Parent : CJWindow {
        using CJWindow::CJWindow;
        void NotifyParent(CJWindow* sender, std::int32_t code) override { notices.push_back({sender, code}); }
        std::vector<std::pair<CJWindow*, std::int32_t>> notices;
    };
    struct Target {
        bool allowed = false;
        void Act(std::int32_t) {}
        bool Allowed(std::int32_t) const { return allowed; }
    } target;
    auto* parent = new Parent(m_screen, "Parent");
    m_screen->AddChildAtTop(parent, 0, nullptr, 0, 0, kPlaceNoGrow);
    auto* plain = new CJButton(parent, "Plain");
    parent->AddChildAtBack(plain, 1, nullptr, 0, 0, 0);
    // With no handler set, the click reaches the parent as kNotifyClicked with the button as
    // sender.
    plain->Click();
    ASSERT_EQ(parent->notices.size(), 1u);
    EXPECT_EQ(parent->notices[0].first, plain);
    EXPECT_EQ(parent->notices[0].second, kNotifyClicked);

    auto* guarded = new CJButton(parent, "Guarded");
    parent->AddChildAtBack(guarded, 8, nullptr, 0, 0, 0);
    // The handler borrows target, and its condition method is what RefreshState consults below.
    guarded->SetClickHandler(new CJMemberClickHandlerWithArg<Target>(target, 0, &Target::Act, &Target::Allowed));
    m_screen->RefreshState();
    EXPECT_FALSE(guarded->IsEnabled());
    target.allowed = true;
    // Changing the flag alone does not enable the button; the state is brought up to date by the
    // refresh, which starts at the screen and reaches the nested button.
    m_screen->RefreshState();
    EXPECT_TRUE(guarded->IsEnabled());
}

TEST_F(Buttons, APressedPictureSizesTheButtonAndItsCaptionBecomesTheHoverText)
{
    CFrame picture;
    picture.Create(32, 24, 16);
    auto* button = Add(new CJButton(m_screen, "&Map"));
    ASSERT_TRUE(button->IsOutlined());
    button->SetPicture(&picture, false, true);
    EXPECT_FALSE(button->IsOutlined());
    // The button takes exactly the picture's 32 x 24, whereas the plain one below keeps a small
    // spacing on both sides of the 32.
    EXPECT_EQ(button->GetWidth(), 32);
    EXPECT_EQ(button->GetHeight(), 24);
    // The hot key mark is stripped: "&Map" becomes "Map".
    EXPECT_STREQ(button->GetHoverText().GetCString(), "Map");

    auto* plain = Add(new CJButton(m_screen, "Plain"), 100, 100);
    plain->SetPicture(&picture, false, false);
    EXPECT_EQ(plain->GetWidth(), 32 + 2 * plain->GetSmallSpacing());
}

TEST_F(Buttons, RectanglesUniteAndOverlap)
{
    RECT empty{0, 0, 0, 0};
    UnionRectInPlace(empty, RECT{1, 2, 3, 4});
    // Packs four edges into one number: 1 + 2*10 + 3*100 + 4*1000 = 4321, so the empty rectangle
    // added no edge of its own.
    EXPECT_EQ(empty.left + empty.top * 10 + empty.right * 100 + empty.bottom * 1000, 4321);
    RECT grown{0, 5, 10, 10};
    UnionRectInPlace(grown, RECT{5, 0, 20, 6});
    EXPECT_EQ(grown.top, 0);
    EXPECT_EQ(grown.right, 20);
    // Right edges are exclusive: a rectangle starting at 10 merely touches one ending at 10, while
    // one starting at 9 shares a pixel with it.
    EXPECT_FALSE(RectsOverlap(RECT{0, 0, 10, 10}, RECT{10, 0, 20, 10}));
    EXPECT_TRUE(RectsOverlap(RECT{0, 0, 10, 10}, RECT{9, 9, 20, 10}));
}

} // namespace
