#include "rpg/windows/MousePointer.h"

#include "rpg/core/shell/GameServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/Sequence.h"

#include "rpg/core/shell/AppShell.h"

#include "platform/win32/headless/Headless.h"
#include "platform/win32/internal/WindowState.h"
#include "platform/win32/ui/Cursor.h"
#include "platform/win32/ui/Window.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A sequence of `frames` small frames at the rate (10 frames per second unless given).
class PointerSequence : public CSequence {
public:
    explicit PointerSequence(std::uint32_t frames, float rate = 10.0f) : m_rate(rate)
    {
        for (std::uint32_t i = 0; i < frames; ++i) {
            auto* frame = new CFrame;
            frame->Create(4, 6, 16);
            AppendFrame(frame);
        }
    }
    float GetFramesPerSecond() const override { return m_rate; }

private:
    float m_rate;
};

class MousePointer : public ::testing::Test {
protected:
    void TearDown() override
    {
        CMousePointer& pointer = CMousePointer::GetInstance();
        pointer.SetCursorSequence(nullptr, true, false);
        pointer.ClearAppInactive();
        pointer.Hide();
    }
};

TEST_F(MousePointer, SystemCursorFollowsVisibilitySequenceAndInactivity)
{
    CMousePointer& pointer = CMousePointer::GetInstance();
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_EQ(GetGameServices().pointerInput, &pointer);
    PointerSequence sequence(1);

    struct Case {
        bool      visible, inactive, withSequence;
        HCURSOR   shown;
    } const cases[] = {
        {true, false, true, nullptr},    // the game draws its own
        {true, false, false, arrow},     // nothing to draw: the arrow
        {true, true, true, arrow},       // inactive: the arrow
        {false, false, true, nullptr},
        {false, false, false, nullptr},
        {false, true, false, arrow},
    };
    for (const Case& c : cases) {
        pointer.SetCursorSequence(c.withSequence ? &sequence : nullptr, true, false);
        GetGameServices().setPointerAppInactive(c.inactive);
        pointer.SetVisible(c.visible);
        GetGameServices().chooseCursor();
        EXPECT_EQ(GetCursor(), c.shown) << c.visible << c.inactive << c.withSequence;
    }
    pointer.Hide();
    EXPECT_FALSE(pointer.Show());
    EXPECT_TRUE(pointer.Hide());
}

// Placing the pointer moves the system cursor to that point of the main window's client area;
// before there is a main window the system cursor stays where it is.
TEST_F(MousePointer, PlacingThePointerMovesTheSystemCursorWithinTheMainWindow)
{
    CMousePointer& pointer = CMousePointer::GetInstance();
    ResetWindows();
    int x = 0, y = 0;
    HeadlessPointerMovedTo(&x, &y);
    const POINT before{x, y};
    pointer.SetPosition(5, 6);
    HeadlessPointerMovedTo(&x, &y);
    EXPECT_EQ(x, before.x);
    EXPECT_EQ(y, before.y);
    EXPECT_EQ(pointer.GetPosition().x, 5);

    CreateMainWindow(nullptr);
    ASSERT_TRUE(MoveWindow(GetMainWindow(), 100, 50, 800, 600, FALSE));
    pointer.SetPosition(10, 20);
    HeadlessPointerMovedTo(&x, &y);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 70);
    EXPECT_EQ(pointer.GetPosition().y, 20);
    ResetWindows();
}

TEST_F(MousePointer, WheelAndDoubleClicksAreTakenOnce)
{
    CMousePointer& pointer = CMousePointer::GetInstance();
    pointer.m_Wheel = -2.5f;
    EXPECT_EQ(pointer.TakeWheelSteps(), -2);
    EXPECT_FLOAT_EQ(pointer.m_Wheel, -0.5f);
    pointer.m_nButtons = 3;
    pointer.m_nDoubleClicks = 1;
    EXPECT_FALSE(pointer.TakeDoubleClick(2));
    EXPECT_TRUE(pointer.TakeDoubleClick(1));
    EXPECT_EQ(pointer.m_nButtons, 2u);
    EXPECT_FALSE(pointer.TakeDoubleClick(1));
    pointer.m_nButtons = 0;
}

TEST_F(MousePointer, SequencesLoopOrStopAtTheirEnds)
{
    CMousePointer& pointer = CMousePointer::GetInstance();
    PointerSequence sequence(4);
    pointer.SetCursorSequence(&sequence, false, true);  // reversed: starts at the last frame
    EXPECT_FLOAT_EQ(pointer.GetFramePosition(), 3.0f);
    pointer.Advance(0.5f);                               // 5 frames back: stops on frame 0
    EXPECT_FLOAT_EQ(pointer.GetFramePosition(), 0.0f);
    EXPECT_TRUE(pointer.IsFinished());

    pointer.SetCursorSequence(&sequence, true, false);
    pointer.RestartSequence();
    pointer.Advance(0.25f);
    EXPECT_FLOAT_EQ(pointer.GetFramePosition(), 2.5f);
    pointer.Advance(0.2f);                               // past the end: wraps to 0
    EXPECT_FLOAT_EQ(pointer.GetFramePosition(), 0.0f);

    pointer.Show();
    pointer.SetPosition(100, 50);
    RECT rect;
    ASSERT_TRUE(pointer.GetCursorRect(&rect));
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.bottom, 56);
    pointer.Hide();
    EXPECT_FALSE(pointer.GetCursorRect(&rect));
}

TEST_F(MousePointer, RatesFromDamagedFilesKeepThePositionOnAFrame)
{
    CMousePointer& pointer = CMousePointer::GetInstance();
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    const struct {
        float rate;
        bool  looping, reversed;
        float position;  // a tenth of a second after the start (the last frame when reversed)
    } cases[] = {
        {-10.0f, true, false, 3.0f},  // backwards past the first frame: round to the last
        {-10.0f, false, false, 0.0f},
        {-10.0f, true, true, 0.0f},   // reversed at a negative rate: forward past the last
        {1e30f, false, false, 3.0f},
        {nan, true, false, 0.0f},     // no number: stays where it was
        {infinity, true, true, 3.0f},
    };
    pointer.Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        PointerSequence sequence(4, c.rate);
        pointer.SetCursorSequence(&sequence, c.looping, c.reversed);
        pointer.RestartSequence();
        pointer.Advance(0.1f);
        EXPECT_FLOAT_EQ(pointer.GetFramePosition(), c.position);
        RECT rect;
        EXPECT_TRUE(pointer.GetCursorRect(&rect));
        pointer.SetCursorSequence(nullptr, true, false);
    }
}

} // namespace
