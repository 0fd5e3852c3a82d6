/*
 * Checks which window of the tree receives a press, move, wheel turn or hot key, and what happens
 * to a drag that is released or cancelled. The windows are probes that count the calls reaching
 * them. Each probe is added behind its earlier siblings, so the order in which a test makes them
 * is their order from front to back, and most expectations rest on it.
 */
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Records what reaches it; takes presses when `takes` is set, captures drags when `drags` is.
struct Probe : CJWindow {
    Probe(CJWindow* parent, const char* name, RECT rect, bool takes = true) : CJWindow(parent, name), takes(takes)
    {
        // The rectangle is set first; mode 0 without growing then leaves both it and the parent
        // alone.
        SetRect(rect);
        parent->AddChildAtBack(this, 0, nullptr, 0, 0, kPlaceNoGrow);
    }
    bool MouseDown(std::int32_t b, POINT p) override
    {
        ++presses;
        // The base is called first and in any case, so its own handling runs even in a probe that
        // takes the press.
        return CJWindow::MouseDown(b, p) || takes;
    }
    bool MouseMove(POINT p, POINT d, CSequence** c) override
    {
        ++moves;
        return CJWindow::MouseMove(p, d, c);
    }
    bool OnHover(POINT) override { return ++hovers, true; }
    bool MouseWheel(std::int32_t, POINT) override { return ++wheels, true; }
    // Returning true here is what captures the button, whether or not the press was taken.
    bool OnMouseDrag(POINT, POINT, std::uint32_t, CSequence**) override { return drags; }
    void OnMouseRelease(POINT p, std::uint32_t) override { releasedAt = p; }
    // Adds the button bits and not 1. For the first button alone the bit is 1, so a single cancel
    // gives 1 and a second would show as 2.
    void OnCaptureCancelled(std::uint32_t bits) override { cancelled += static_cast<int>(bits); }
    bool OnHotKey() override { return ++hotKeys, true; }

    bool  takes;
    bool  drags = false;
    int   presses = 0, moves = 0, hovers = 0, wheels = 0, hotKeys = 0, cancelled = 0;
    POINT releasedAt{-1, -1};
};

class Routing : public ToolkitTest {};

TEST_F(Routing, ModalWindowsTakeEveryPress)
{
    auto* behind = new Probe(m_screen, "Behind", {0, 0, 400, 400});
    auto* modal  = new Probe(m_screen, "Modal", {100, 100, 200, 200});
    modal->SetModal(true);
    // Made last, the modal window is at the back, where the other one covers it.
    m_screen->BringChildToFront(modal);
    ClickAt(50, 50);    // outside the modal window, on the one behind
    EXPECT_EQ(behind->presses, 0);
    EXPECT_EQ(modal->presses, 1);
    ClickAt(150, 150);
    EXPECT_EQ(modal->presses, 2);
    EXPECT_EQ(behind->presses, 0);
}

TEST_F(Routing, APressBringsItsTargetToTheFrontEvenWhenNotTaken)
{
    new Probe(m_screen, "A", {0, 0, 100, 100}, false);
    auto* b = new Probe(m_screen, "B", {50, 50, 150, 150}, false);
    new Probe(m_screen, "C", {0, 0, 300, 300}, false);
    // A ends at 100 and so does not hold the point. B comes to the front although it returns false
    // for the press.
    ClickAt(120, 120);  // only B and C hold it; B is in front of C
    EXPECT_EQ(m_screen->GetFirstChild(), b);
    EXPECT_EQ(b->presses, 1);
}

TEST_F(Routing, ACapturedButtonIsReleasedWhereverThePointerIs)
{
    auto* dragged = new Probe(m_screen, "Drag", {10, 10, 50, 50}, false);
    dragged->drags = true;
    MoveTo(20, 20);
    Press();
    // The drag is offered in this frame, and the capture begins with it.
    Frame();
    EXPECT_EQ(dragged->GetCapturedButtons(), 1u);
    MoveTo(700, -30);   // far outside every window, above the screen
    Frame();
    Release();
    Frame();
    EXPECT_EQ(dragged->GetCapturedButtons(), 0u);
    // The release carries screen coordinates: the probe starts at (10, 10), yet the point arrives
    // unchanged, even with a negative y.
    EXPECT_EQ(dragged->releasedAt.x, 700);
    EXPECT_EQ(dragged->releasedAt.y, -30);
}

TEST_F(Routing, EscapeCancelsADragOnceAndPutsThePointerBack)
{
    auto* dragged = new Probe(m_screen, "Drag", {10, 10, 50, 50}, false);
    dragged->drags = true;
    MoveTo(20, 30);
    Press();
    Frame();
    MoveTo(300, 300);
    Frame();
    Type(27);
    Frame();
    EXPECT_EQ(dragged->cancelled, 1);
    // Back to where the press was made, not to where the last move began.
    EXPECT_EQ(CMousePointer::GetInstance().GetPosition().x, 20);
    EXPECT_EQ(CMousePointer::GetInstance().GetPosition().y, 30);
    // The mouse button is still down, but the capture has ended, so a second Escape finds nothing
    // to cancel.
    Type(27);
    Frame();
    EXPECT_EQ(dragged->cancelled, 1);
}

TEST_F(Routing, OnlyTheFrontWindowUnderThePointerHovers)
{
    auto* front  = new Probe(m_screen, "Front", {0, 0, 100, 100});
    auto* behind = new Probe(m_screen, "Behind", {0, 0, 100, 100});
    auto* away   = new Probe(m_screen, "Away", {300, 300, 400, 400});
    auto* disabled = new Probe(m_screen, "Disabled", {500, 0, 600, 100});
    disabled->SetEnabled(false);
    // Lets a disabled window hover, so that it can still show a text, but presses do not reach it,
    // as the end of the test shows.
    disabled->SetMouseWhenDisabled(true);
    MoveTo(50, 50);
    Frame();
    EXPECT_EQ(front->hovers, 1);
    EXPECT_EQ(front->moves, 1);
    // The window covered at the pointer's position gets neither call, while the one elsewhere does
    // get the move.
    EXPECT_EQ(behind->hovers + behind->moves, 0);
    EXPECT_EQ(away->moves, 1);  // told, so it can notice the pointer leaving
    MoveTo(550, 50);
    Frame();
    EXPECT_EQ(disabled->hovers, 1);
    Press();
    Frame();
    EXPECT_EQ(disabled->presses, 0);
}

TEST_F(Routing, TheWheelGoesToTheActiveChildWhereverThePointerIs)
{
    auto* first  = new Probe(m_screen, "First", {0, 0, 100, 100});
    auto* second = new Probe(m_screen, "Second", {200, 0, 300, 100});
    // The first probe made is in front, and that makes it the active one.
    ASSERT_TRUE(first->IsActive());
    MoveTo(500, 500);
    CMousePointer::GetInstance().m_Wheel = 1.0f;
    Frame();
    EXPECT_EQ(first->wheels, 1);
    EXPECT_EQ(second->wheels, 0);
}

TEST_F(Routing, HotKeysAreAssignedInOrderAndPassedOnByLabels)
{
    struct AutoKey : Probe {
        using Probe::Probe;
        bool AcceptsAutoHotKey() const override { return true; }
    };
    auto* a = new AutoKey(m_screen, "Open", {0, 0, 10, 10});
    auto* b = new AutoKey(m_screen, "Options", {20, 0, 30, 10});
    m_screen->AssignHotKeys();
    EXPECT_EQ(a->GetHotKey(), static_cast<std::uint32_t>('O'));
    // "Open" has already taken the O, so "Options" gets its next letter, P, at index 1.
    EXPECT_EQ(b->GetHotKey(), static_cast<std::uint32_t>('P'));
    EXPECT_EQ(b->GetHotKeyPosition(), 1);

    // A label with hot key N before a disabled tab stop: the error sound, and taken.
    auto* label = new CJStaticText(m_screen, "&Name");
    m_screen->AddChildAtBack(label, 0, nullptr, 0, 0, kPlaceNoGrow);
    auto* edit = new Probe(m_screen, "Edit", {0, 50, 10, 60});
    edit->SetTabStop(true);
    edit->SetEnabled(false);
    // Empties the list, so that the next check sees only the sound of the hot key.
    TakeSounds();
    EXPECT_TRUE(m_screen->HotKey('n'));
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"Player Error.wav"});
    edit->SetEnabled(true);
    // Now that the control is enabled, the label passes the key on: OnHotKey runs once and the
    // control comes to the front.
    EXPECT_TRUE(m_screen->HotKey('N'));
    EXPECT_EQ(edit->hotKeys, 1);
    EXPECT_EQ(m_screen->GetFirstChild(), edit);
    // The label's hot key now hands to a control in front of it; the walk still ends.
    edit->SetEnabled(false);
    EXPECT_TRUE(m_screen->HotKey('N'));
}

TEST_F(Routing, TabStopsWrapAndASingleOneHasNoNext)
{
    auto* a = new Probe(m_screen, "A", {0, 0, 10, 10});
    auto* b = new Probe(m_screen, "B", {20, 0, 30, 10});
    new Probe(m_screen, "C", {40, 0, 50, 10});
    a->SetTabStop(true);
    // A lone tab stop gets null and not itself, so callers need not check for a move to the same
    // window.
    EXPECT_EQ(a->NextTabStop(), nullptr);
    b->SetTabStop(true);
    // From B the search passes C, which is no tab stop, and wraps round to A.
    EXPECT_EQ(b->NextTabStop(), a);
    EXPECT_EQ(a->PreviousTabStop(), b);
    EXPECT_TRUE(m_screen->FocusNextTabStop());
    // Moving the focus means bringing the window to the front of its siblings.
    EXPECT_EQ(m_screen->GetFirstChild(), b);
    EXPECT_TRUE(GetToolkitState().keyboardNavigation);
    // No probe lies at this point; the press ends keyboard navigation all the same.
    ClickAt(500, 500);  // every press ends keyboard navigation
    EXPECT_FALSE(GetToolkitState().keyboardNavigation);
}

} // namespace
