/*
 * Runs a screen window with a small dialog through simulated pointer, keys and time, and checks
 * what the user would get: clicks, sounds, clipboard calls and the hover-text box. The fixture
 * gives each button its own click counter, so a test can tell which button answered and how often.
 * Input set by Press, Release or Type is acted on in the next Frame, whose argument is the time
 * that passes in milliseconds, so the order and number of Frame calls are part of what is tested.
 * Some tests make a second screen window through the game services and must delete it there before
 * its frame ends.
 */
#include "rpg/core/shell/GameServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/KeyRepeat.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/SpinBox.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"
#include "rpg/windows/views/BrowsableImageView.h"
#include "rpg/windows/views/SequenceWindow.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The handler passes an argument along, which is ignored here; only the number of calls matters.
struct Counter {
    int clicks = 0;
    void Click(std::int32_t) { ++clicks; }
};

// An 800 x 600 screen window holding a dialog with three buttons stacked by placement mode 8.
class ScreenWindow : public ToolkitTest {
protected:
    void SetUp() override
    {
        // The base goes first, as the dialog is made on its m_screen.
        ToolkitTest::SetUp();
        m_dialog = new CJWindow(m_screen, "Dialog");
        m_screen->AddChildAtTop(m_dialog, 6, nullptr, kDefaultDistance, kDefaultDistance, 0);
        // The letter after & is the button's hot key; the Alt test relies on the S of the second
        // one.
        const char* names[3] = {"&Open", "&Save", "&Quit"};
        for (int i = 0; i < 3; ++i) {
            m_buttons[i] = new CJButton(m_dialog, names[i]);
            // Each handler is bound to the counter with the button's own index, so a click that
            // goes astray shows up in another counter.
            m_buttons[i]->SetClickHandler(new CJMemberClickHandlerWithArg<Counter>(m_counters[i], 0, &Counter::Click));
            m_dialog->AddChildAtBack(m_buttons[i], 8, nullptr, kDefaultDistance, kDefaultDistance, 0);
        }
    }
    POINT CentreOf(const CJWindow* w) const
    {
        // Taken from the screen rectangle, since the pointer works in screen coordinates while
        // GetRect is relative to the parent.
        const RECT& r = w->GetScreenRect();
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    CJWindow* m_dialog = nullptr;
    CJButton* m_buttons[3] = {};
    Counter   m_counters[3];
};

TEST_F(ScreenWindow, ButtonsStackBelowEachOtherInsideTheScreen)
{
    EXPECT_EQ(m_screen->GetWidth(), 800);
    EXPECT_EQ(m_screen->GetHeight(), 600);
    const RECT first = m_buttons[0]->GetRect(), second = m_buttons[1]->GetRect();
    EXPECT_EQ(second.left, first.left);
    // The gap between neighbours is the dialog's spacing, while its margin is kept below the last
    // button.
    EXPECT_EQ(second.top, first.bottom + m_dialog->GetSpacing());
    EXPECT_GE(m_dialog->GetHeight(), m_buttons[2]->GetRect().bottom + m_dialog->GetMargin());
}

TEST_F(ScreenWindow, PressAndReleaseOnAButtonClicksItOnce)
{
    const POINT at = CentreOf(m_buttons[1]);
    ClickAt(at.x, at.y);
    Frame(10);
    EXPECT_EQ(m_counters[1].clicks, 1);
    EXPECT_EQ(m_counters[0].clicks + m_counters[2].clicks, 0);
    // The whole list is compared, so a second sound or a different one fails as well.
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"UI/Button Action.wav"});
}

TEST_F(ScreenWindow, MovingOffBeforeTheReleaseClicksNothingAndComingBackClicks)
{
    const POINT at = CentreOf(m_buttons[0]);
    MoveTo(at.x, at.y);
    Press();
    Frame();
    // The point (5, 5) lies outside the dialog. The Frame after each move lets the button see the
    // pointer leave before the button is released.
    MoveTo(5, 5);
    Frame();
    Release();
    Frame();
    EXPECT_EQ(m_counters[0].clicks, 0);

    // The same press, but the pointer is back over the button before the release. The count goes
    // from 0 to 1, so the first round left nothing behind.
    MoveTo(at.x, at.y);
    Press();
    Frame();
    MoveTo(5, 5);
    Frame();
    MoveTo(at.x, at.y);
    Frame();
    Release();
    Frame();
    EXPECT_EQ(m_counters[0].clicks, 1);
}

TEST_F(ScreenWindow, AltHotKeyClicksTheButtonAndIsNotAlsoAKey)
{
    HoldKey(56, true);  // left Alt
    // A small s has to match the capital in "&Save". Alt is let go only after the Frame, so that
    // it is held when the key is handled.
    Type('s');
    Frame();
    HoldKey(56, false);
    EXPECT_EQ(m_counters[1].clicks, 1);
    EXPECT_EQ(m_counters[0].clicks + m_counters[2].clicks, 0);
}

TEST_F(ScreenWindow, AutoRepeatFollowsTheSystemDelayAndInterval)
{
    m_buttons[2]->SetAutoRepeat(true);
    // Windows' defaults: delay setting 1 (0.5 s), speed 31 (1/30 s).
    EXPECT_DOUBLE_EQ(GetKeyRepeatDelay(), 0.5);
    EXPECT_NEAR(GetKeyRepeatInterval(), 1.0 / 30.0, 1e-6);
    const POINT at = CentreOf(m_buttons[2]);
    MoveTo(at.x, at.y);
    Press();
    Frame();
    Frame(499);
    Frame(1);
    EXPECT_EQ(m_counters[2].clicks, 0);   // due at 500 ms, fires once past it
    Frame(1);
    EXPECT_EQ(m_counters[2].clicks, 1);
    // The interval is 33.3 ms, so 34 is the first whole number of milliseconds past it.
    Frame(34);
    EXPECT_EQ(m_counters[2].clicks, 2);
    Release();
    Frame();
    EXPECT_EQ(m_counters[2].clicks, 2);   // no extra click on release

    // A quick press and release clicks exactly once.
    Press();
    // No time passes between press and release, so no repeat comes due and the click is the
    // release's own: two repeats and this one make 3.
    Frame();
    Release();
    Frame(10);
    EXPECT_EQ(m_counters[2].clicks, 3);
}

TEST_F(ScreenWindow, ARepeatingButtonThatIsDestroyedWhileHeldRepeatsNoMore)
{
    m_buttons[2]->SetAutoRepeat(true);
    // Place and centre are read now, as the button cannot be asked after Destroy.
    const RECT place = m_buttons[2]->GetRect();
    const POINT at = CentreOf(m_buttons[2]);
    MoveTo(at.x, at.y);
    Press();
    Frame();
    // One millisecond past the delay of 500, so the first repeat has fired and the next one is
    // pending when the button goes.
    Frame(501);
    EXPECT_EQ(m_counters[2].clicks, 1);
    m_buttons[2]->Destroy();
    Frame(34);  // the repeat was due: its window is gone

    // A new button in the same place (and, likely, the same slot) is not the one that repeated.
    Counter later;
    auto* again = new CJButton(m_dialog, "&Quit");
    again->SetAutoRepeat(true);
    again->SetClickHandler(new CJMemberClickHandlerWithArg<Counter>(later, 0, &Counter::Click));
    // Mode 0 without growing leaves the dialog as it is; SetRect then puts the new button right
    // under the pointer, which is still held down.
    m_dialog->AddChildAtBack(again, 0, nullptr, 0, 0, kPlaceNoGrow);
    again->SetRect(place);
    // Long enough for a pending repeat to fire. If the repeat were tied to the place or the slot
    // and not to the checked id, `later` would count it.
    Frame(34);
    Release();
    Frame();
    EXPECT_EQ(m_counters[2].clicks, 1);
    EXPECT_EQ(later.clicks, 0);
}

TEST_F(ScreenWindow, ADoubleClickTakenByNoWindowActsAsAPress)
{
    const POINT at = CentreOf(m_buttons[0]);
    ClickAt(at.x, at.y);
    MoveTo(at.x, at.y);
    DoubleClick();
    Frame();
    Release();
    Frame();
    // One click comes from ClickAt, the other from the double click's press with the release after
    // it.
    EXPECT_EQ(m_counters[0].clicks, 2);
}

TEST_F(ScreenWindow, ClipboardKeysReachTheFocusedWindow)
{
    // Each override adds its letter to the log and returns true through the comma operator, so the
    // log shows which call came and that it came once.
    struct Editor : CJWindow {
        using CJWindow::CJWindow;
        bool Cut(bool) override { return log.append("x"), true; }
        bool Copy(bool) override { return log.append("c"), true; }
        bool Paste(bool) override { return log.append("v"), true; }
        bool Delete(bool) override { return log.append("d"), true; }
        std::string log;
    };
    auto* editor = new Editor(m_screen, "Editor");
    m_screen->AddChildAtTop(editor, 0, nullptr, 0, 0, kPlaceNoGrow);
    // Each row is a typed code, a key held meanwhile (0 for none) and the expected log. Code 16
    // pastes with 42 held, copies with 29 and does nothing alone; code 17 cuts with 54 held and
    // deletes alone.
    struct Case {
        std::uint32_t code, held;
        const char*   log;
    } const cases[] = {{3, 0, "c"}, {22, 0, "v"}, {24, 0, "x"}, {16, 42, "v"}, {16, 29, "c"}, {16, 0, ""},
                       {17, 54, "x"}, {17, 0, "d"}};
    for (const Case& c : cases) {
        editor->log.clear();
        if (c.held) HoldKey(c.held, true);
        Type(c.code);
        Frame();
        // Let go before the next row, which would otherwise run with this key still held.
        if (c.held) HoldKey(c.held, false);
        EXPECT_EQ(editor->log, c.log) << c.code << " with " << c.held;
    }
}

TEST_F(ScreenWindow, HoverTextStaysOnTheScreen)
{
    // Close to the lower right corner, so a box placed at the pointer would leave the screen. The
    // -1, -1 passed below asks for the pointer's position.
    CMousePointer::GetInstance().m_nX = 790;
    CMousePointer::GetInstance().m_nY = 590;
    m_screen->SetHoverText(true, m_dialog, -1, "Hover", -1, -1, 0);
    RECT box;
    ASSERT_TRUE(m_screen->GetHoverTextRect(&box));
    // RECT ends are exclusive, so right - 1 is the last column of the box, 797. The outline one
    // pixel outside then falls on 798 and is still on the screen.
    EXPECT_EQ(box.right - 1, 800 - 3);
    EXPECT_EQ(box.bottom - 1, 600 - 3);
    m_screen->SetHoverText(true, m_dialog, -1, "Hover", 10, 10, 0);  // the same text: unchanged
    RECT again;
    m_screen->GetHoverTextRect(&again);
    EXPECT_EQ(again.left, box.left);

    // A new text is needed for the box to move, as the same one leaves it where it was. From -50
    // the left edge is brought in to 1, which leaves column 0 for the outline.
    m_screen->SetHoverText(true, m_dialog, -1, "Left", -50, 10, 0);
    m_screen->GetHoverTextRect(&box);
    EXPECT_EQ(box.left + 1, 2);
    m_screen->HideHoverText();
    EXPECT_FALSE(m_screen->GetHoverTextRect(&box));
}

TEST_F(ScreenWindow, ControlsShowTheirHoverTextBelowThePointersCursor)
{
    ASSERT_EQ(CMousePointer::GetInstance().GetCursorSequence(), nullptr);  // a cursor of 20 pixels then
    // Declared before the window that shows it and still alive when the loop destroys that window.
    CSequence sequence;
    auto* frame = new CFrame;
    frame->Create(40, 30, 16);
    sequence.AppendFrame(frame);

    auto* spin = new CJSpinBox(m_screen, "Count", "0000");
    spin->SetHoverText("Count", true);
    auto* animation = new CJSequenceWindow(m_screen, &sequence, "Anim");
    animation->SetEnabled(true);
    animation->SetHoverText("Anim");
    auto* image = new CWindowedBrowsableImage(m_screen);
    image->SetHoverText("Image", true);
    for (CJWindow* control : {static_cast<CJWindow*>(spin), static_cast<CJWindow*>(animation),
                              static_cast<CJWindow*>(image)}) {
        m_screen->AddChildAtTop(control, 0, nullptr, 0, 0, kPlaceNoGrow);
        // The view has no picture to take a size from, so it gets one here; without an area the
        // pointer could not be over it.
        if (control == image) control->SetRect({0, 0, 60, 40});
        control->MoveTo(500, 400);
        const POINT at = CentreOf(control);
        MoveTo(at.x, at.y);
        Frame();
        SCOPED_TRACE(control->GetCaption().GetCString());
        EXPECT_STREQ(m_screen->GetHoverText().GetCString(), control == spin ? "Count" : control == animation ? "Anim" : "Image");
        RECT box;
        ASSERT_TRUE(m_screen->GetHoverTextRect(&box));
        EXPECT_EQ(box.left + 1, at.x);
        // The 20 is the height assumed for the cursor when the pointer has no cursor sequence, as
        // asserted at the start.
        EXPECT_EQ(box.top + 1, at.y + 20);
        MoveTo(5, 5);  // off every control: the box goes
        Frame();
        // The next control is moved to the same spot and must be the only one there.
        control->Destroy();
    }
}

TEST_F(ScreenWindow, TheHoverBoxIsOutlinedOnA32BitScreen)
{
    CFrame frame;
    frame.Create(320, 200, 32);
    CScreenWindow* deep = GetGameServices().createScreenWindow(&frame, m_font.get());
    deep->SetHoverText(true, m_dialog, -1, "Hover", 40, 40, 0);
    deep->DrawToScreen();
    RECT box;
    ASSERT_TRUE(deep->GetHoverTextRect(&box));
    std::uint32_t border = 0;
    std::memcpy(&border, m_dialog->GetHighlightColour().GetPixel32(), 4);
    // With a border colour of zero, the comparison below could also pass on pixels that nothing
    // had drawn.
    ASSERT_NE(border, 0u);
    // The outline runs one pixel outside the filled box, on all four sides.
    const POINT outline[] = {{box.left - 1, box.top - 1}, {(box.left + box.right) / 2, box.top - 1},
                             {box.left - 1, box.bottom}, {box.right, (box.top + box.bottom) / 2}};
    for (const POINT& p : outline) EXPECT_EQ(frame.GetPixel(p.x, p.y), border) << p.x << ", " << p.y;
    // The window goes back through the services while its frame, a local, still exists.
    GetGameServices().deleteScreenWindow(deep);
}

TEST_F(ScreenWindow, HoverTextsFloatAgainOnceTheWindowThatShowedThemIsGone)
{
    auto* status = new CJWindow(m_screen, "Status");
    m_screen->AddChildAtBack(status, 0, nullptr, 0, 0, kPlaceNoGrow);
    // While this window exists, hover texts become its caption and no box is shown.
    m_screen->SetHoverTextWindow(status, true);
    m_screen->SetHoverText(true, m_dialog, -1, "Open a saved game", 10, 10, 0);
    EXPECT_STREQ(status->GetCaptionText(), "Open a saved game");
    RECT box;
    EXPECT_FALSE(m_screen->GetHoverTextRect(&box));

    // The screen holds the window by id, which no longer resolves once it is destroyed, so the
    // next text gets a box again without another call to SetHoverTextWindow.
    status->Destroy();
    m_screen->SetHoverText(true, m_dialog, -1, "Save the game", 10, 10, 0);
    EXPECT_TRUE(m_screen->GetHoverTextRect(&box));
    EXPECT_STREQ(m_screen->GetHoverText().GetCString(), "Save the game");
}

TEST_F(ScreenWindow, DisabledInputFreezesTheTree)
{
    m_screen->DisableInput();
    const POINT at = CentreOf(m_buttons[0]);
    ClickAt(at.x, at.y);
    EXPECT_EQ(m_counters[0].clicks, 0);
    m_screen->EnableInput();
    ClickAt(at.x, at.y);
    // The count is 1 and not 2: the click made while input was disabled is dropped, not kept for
    // later.
    EXPECT_EQ(m_counters[0].clicks, 1);
}

TEST_F(ScreenWindow, TheGameObjectReachesTheRootThroughItsServices)
{
    SGameServices& services = GetGameServices();
    ASSERT_NE(services.createScreenWindow, nullptr);
    auto frame = MakeTarget(320, 200);
    // Made without a font, which the calls below have to cope with.
    CScreenWindow* second = services.createScreenWindow(frame.get(), nullptr);
    EXPECT_EQ(CScreenWindow::GetInstance(), m_screen);  // the first made stays the program's
    EXPECT_EQ(second->GetWidth(), 320);
    services.updateScreenWindow(second, 0.03f);
    services.redrawScreenWindow(second);
    services.deleteScreenWindow(second);
    EXPECT_EQ(CScreenWindow::GetInstance(), m_screen);
}

} // namespace

TEST_F(ScreenWindow, ItsNextDrawCoversTheScreenFrameAfterTheFrameChangedSize)
{
    // From 800 x 600, the first size changes only the height and the second only the width, so
    // each is noticed by itself.
    const struct {
        std::uint32_t width, height;
    } sizes[] = {{800, 480}, {640, 480}};
    for (const auto& size : sizes) {
        // The same frame object is created anew, so the screen window's pointer to it stays valid;
        // only the size tells it of the change.
        m_screenFrame->Create(size.width, size.height, m_screenFrame->GetBitsPerPixel());
        m_screen->DrawToScreen();
        const RECT covered = m_screen->GetRect();
        EXPECT_EQ(covered.right, LONG(size.width));
        EXPECT_EQ(covered.bottom, LONG(size.height));
    }
}
