#include "racing/uikit/menus/CentralMenu.h"

#include <gtest/gtest.h>

#include <cmath>

#include "racing/uikit/tests/MenuTestSupport.h"
#include "racing/zel/src/core/tests/ReportCapture.h"

namespace {

class CentralMenuTest : public MenuTest {
protected:
    void Make(const std::vector<int>& items, const std::string& tune = "")
    {
        MakeFlow(items);
        if (!tune.empty())
            content.Tune("en", "Central", tune);
        menu = new vlUiCentralMenu("Central", 0);
        menu->SetFlowControl(flow.Get());
        menu->SetEnabled(true);
        fixture.root->Build();
        fixture.root->LoadTune();
        Frame();
    }
    // Moves the flow and tells the menu, as the navigator does.
    void Move(int direction)
    {
        flow->Move(direction, 1);
        menu->OnFlowMove(direction, flow->GetPreviousPath(), flow->GetCurrentPath());
    }
    const vlUiCentralMenuLayout& Current() const { return menu->GetLayout(vlUiCentralMenu::kCurrent); }
    void ReleaseWidgets() override { menu.Reset(); }
    int TextDraws() const { return static_cast<int>(gfxRecorded().draws.size()); }

    uiRef<vlUiCentralMenu> menu;
};

TEST_F(CentralMenuTest, LaysThePathOutAroundTheCursorLine)
{
    Make({2, 2, 2, 2});
    struct Case {
        int   depth;
        float firstY;   // the running start differs near the top
        int   colours[4];
    };
    const Case cases[] = {
        {0, 6.0f, {1, 2, 3, 0}},
        {1, 2.0f, {2, 1, 2, 3}},
        {2, 0.0f, {3, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        flow->Restart();
        for (int i = 0; i < c.depth; ++i)
            flow->Move(vlUiFlowControl::kNextColumn, 1);
        menu->RefreshLayout();
        SCOPED_TRACE(c.depth);
        const vlUiCentralMenuLayout& layout = Current();
        ASSERT_EQ(layout.lineCount, 4);
        EXPECT_EQ(layout.cursor, c.depth);
        EXPECT_FLOAT_EQ(layout.lines[0].y, c.firstY);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(layout.lines[i].colour, c.colours[i]);
            EXPECT_EQ(layout.lines[i].shadowColour, i == c.depth ? 7 : 4);
            EXPECT_FLOAT_EQ(layout.lines[i].x, 20.0f * static_cast<float>(i));   // one level deeper each
        }
        // The lines follow each other by their classes' spacing.
        EXPECT_FLOAT_EQ(layout.lines[1].y - layout.lines[0].y, layout.lines[0].height);
    }
}

TEST_F(CentralMenuTest, CursorMovesGlideAndLightTheirArrowOnlyWhenTheCursorMoved)
{
    Make({2, 2, 2});
    Move(vlUiFlowControl::kNextColumn);
    EXPECT_EQ(menu->GetAnimType(), kCentralMenuCursorMove);
    EXPECT_FLOAT_EQ(menu->GetAnimLength(), 0.3f);   // not chained to a move that just ended
    EXPECT_EQ(menu->GetLayout(vlUiCentralMenu::kTarget).arrows[vlUiCentralMenuLayout::kDown].colour,
              vlUiCentralMenu::kHighlightedArrow);
    Frame();
    EXPECT_EQ(TextDraws(), 6);   // shadow and text of three lines
    while (menu->GetAnimType() != kCentralMenuNone)
        Frame();
    // A step begun in the frame the last one ended, as when the player holds the key, is quicker.
    Move(vlUiFlowControl::kNextColumn);
    EXPECT_FLOAT_EQ(menu->GetAnimLength(), 0.2f);
    Frames(20);
    EXPECT_TRUE(menu->UpdateAnimation());

    // A refused move (the same path twice) still glides but lights nothing.
    menu->OnFlowMove(vlUiFlowControl::kPreviousColumn, flow->GetCurrentPath(), flow->GetCurrentPath());
    EXPECT_EQ(menu->GetAnimType(), kCentralMenuCursorMove);
    EXPECT_EQ(menu->GetLayout(vlUiCentralMenu::kTarget).arrows[vlUiCentralMenuLayout::kUp].colour, vlUiCentralMenu::kArrow);
}

TEST_F(CentralMenuTest, ChangesOfChoiceSlideByTheDisabledFlagsOfBothItems)
{
    struct Case {
        bool fromDisabled, ontoDisabled;
        int  type;
    };
    const Case cases[] = {
        {false, false, kCentralMenuChoice},
        {false, true, kCentralMenuChoiceOntoDisabled},
        {true, false, kCentralMenuChoiceFromDisabled},
        {true, true, kCentralMenuNone},
    };
    Make({3, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        for (int e = 0; e < 3; ++e)
            groups[0]->GetEntry(e)->item->SetDisabled(false);
        groups[0]->SetSelectedIndex(0);
        flow->Restart();
        menu->RefreshLayout();
        groups[0]->GetEntry(0)->item->SetDisabled(c.fromDisabled);
        groups[0]->GetEntry(1)->item->SetDisabled(c.ontoDisabled);
        Move(vlUiFlowControl::kNextItem);
        EXPECT_EQ(menu->GetAnimType(), c.type);
        if (c.type == kCentralMenuNone)
            continue;
        EXPECT_FLOAT_EQ(menu->GetAnimLength(), 0.3f);
        // Onto a disabled item the menu ends with the new lines off screen to the right.
        EXPECT_FLOAT_EQ(Current().lines[1].x, c.type == kCentralMenuChoiceOntoDisabled ? 640.0f : 20.0f);
        Frame();
        EXPECT_GT(TextDraws(), 0);
        Frames(20);
        EXPECT_EQ(menu->GetAnimType(), kCentralMenuNone);
    }
}

TEST_F(CentralMenuTest, DelaysLongerThanTheSlideAreReportedAndThoseLinesJumpToTheirEnd)
{
    // 12 lines delayed 0.1 s each in a 1 s entry slide: the last ones have no time left.
    Make(std::vector<int>(12, 1), "InitalSlidePerLineDelayRight 0.1\nInitalSlideMotionBlurIterations 0\n");
    ReportCapture reports;
    menu->StartInitialSlide();
    EXPECT_EQ(menu->GetAnimType(), kCentralMenuEntryFromLeft);
    Frame();
    EXPECT_NE(reports.console.find("Slide anim: the sum of line delay is larger"), std::string::npos);
    // Shadow and main frame of 12 lines, the far lines first: line 11 is the ninth of the nine
    // smallest. The lines without time left are drawn at their end place.
    ASSERT_EQ(TextDraws(), 24);
    EXPECT_NEAR(gfxRecorded().draws[17].origin[0], Current().lines[11].x - 0.5f, 1.0f);
    EXPECT_LT(gfxRecorded().draws[1].origin[0], -300.0f);   // line 3 has only begun
}

TEST_F(CentralMenuTest, BlurCopiesAreHeldToTheFrameArrayAndEachLineIsLaidOutOnce)
{
    ReportCapture reports;
    Make({3, 2}, "MotionBlurIterations 25\n");
    EXPECT_NE(reports.console.find("motion-blur copies held"), std::string::npos);
    Move(vlUiFlowControl::kNextItem);
    Frames(2);
    // Outgoing and incoming parts of two lines, each with 20 copies, a shadow and the main frame.
    EXPECT_EQ(TextDraws(), 2 * 2 * 22);
}

// An idle menu draws each line's shadow, then the line, each at its own place: the shadow's draw
// must not move the line's text on by a line.
TEST_F(CentralMenuTest, EachLineIsDrawnAtItsPlaceAfterItsShadow)
{
    Make({3, 2}, "ShadowXOffset -2\nShadowYOffset -2\n");
    Frames(240);
    ASSERT_EQ(menu->GetAnimType(), kCentralMenuNone);
    gfxRecorded().draws.clear();
    Frame();
    // Lines are drawn in their drawing order, each as its shadow, then its text: the text lies
    // at most the shadow's 2 pixels from it (a line's height, 16 or more, when the shadow's draw
    // moved it on).
    ASSERT_EQ(TextDraws(), 2 * Current().lineCount);
    for (int i = 0; i < Current().lineCount; ++i) {
        SCOPED_TRACE(i);
        const gfxRecordedQuads& shadow = gfxRecorded().draws[std::size_t(2 * i)];
        const gfxRecordedQuads& text = gfxRecorded().draws[std::size_t(2 * i + 1)];
        ASSERT_FALSE(shadow.quads.empty());
        ASSERT_FALSE(text.quads.empty());
        const float dx = (text.origin[0] + text.quads[0] / 16.0f) - (shadow.origin[0] + shadow.quads[0] / 16.0f);
        const float dy = (text.origin[1] + text.quads[1] / 16.0f) - (shadow.origin[1] + shadow.quads[1] / 16.0f);
        EXPECT_LE(std::fabs(dx), 2.5f);
        EXPECT_LE(std::fabs(dy), 2.5f);
    }
}

TEST_F(CentralMenuTest, TheMouseAsksForStepsToAClickedLineAndReplaysAWheelTurnAfterAMove)
{
    Make({2, 2, 2});
    const vlUiCentralMenuLine& third = Current().lines[2];
    Click(static_cast<int>(third.x) + 2, static_cast<int>(third.y) + 2);
    int direction = -1;
    EXPECT_EQ(menu->GetMouseCommand(&direction), 2);
    EXPECT_EQ(direction, vlUiFlowControl::kNextColumn);
    EXPECT_TRUE(Current().lines[2].hovered);
    ioMouse() = ioMouseState();

    Move(vlUiFlowControl::kNextColumn);
    EXPECT_EQ(menu->GetMouseCommand(&direction), 0);   // nothing while animating
    Frame();
    ioMouse().wheel = -1;   // towards the player: the direction of the running move
    datClock::Update();
    fixture.root->Update();
    ioMouse().wheel = 0;
    Frames(20);
    EXPECT_EQ(menu->GetMouseCommand(&direction), 1);
    EXPECT_EQ(direction, vlUiFlowControl::kNextColumn);
    EXPECT_EQ(menu->GetMouseCommand(&direction), 0);   // replayed once
}

}  // namespace
