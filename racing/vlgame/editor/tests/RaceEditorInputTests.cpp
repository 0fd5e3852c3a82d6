// The race editor's input beyond the keys: the mouse on the map and on the on-screen buttons, the
// sounds each action plays, and the race options sliding in and out.

#include "racing/vlgame/editor/tests/RaceEditorTestSupport.h"

#include "racing/zel/src/snd_control/controls/Control.h"

#include <cmath>

namespace {

constexpr int kR = 19, kB = 48, kE = 18, kK = 37;

class RaceEditorInput : public RaceEditorTest {
protected:
    vlRaceEditor& Ready()
    {
        vlRaceEditor& e = Build(3, 2);
        e.BuildMenus();
        e.ShowSettings();
        return e;
    }
    // One update with no key and the mouse as given.
    void Mouse(const vlRaceEditorMouse& mouse)
    {
        HeldKeys none;
        editor->Update(none, mouse);
    }
    // A press of the mouse at (x, y).
    void Click(float x, float y, bool left = true) { Mouse(vlRaceEditorMouse{x, y, false, true, left, 0}); }
};

TEST_F(RaceEditorInput, APressInsideAButtonActsAsTheButton)
{
    struct Case {
        int button;
        int mode;
        int checkpoints;
    };
    const Case cases[] = {
        {vlRaceEditor::kButtonOptions, vlRaceEditor::kModeOptions, 0},
        {vlRaceEditor::kButtonCommands, vlRaceEditor::kModeCommand, 0},
        {vlRaceEditor::kButtonHelp, vlRaceEditor::kModeHelp, 0},
        {vlRaceEditor::kButtonToggle, vlRaceEditor::kModeMap, 1},
    };
    for (const Case& c : cases) {
        vlRaceEditor& e = Ready();
        e.RecordButton(c.button, {450.0f, 400.0f, 60.0f, 12.0f});
        Click(450.0f, 405.0f);   // on the edge: outside
        EXPECT_EQ(e.CurrentMode(), vlRaceEditor::kModeMap) << c.button;
        Click(451.0f, 405.0f, false);   // any button of the mouse
        EXPECT_EQ(e.CurrentMode(), c.mode) << c.button;
        EXPECT_EQ(vlRaceEditor::GetNumCheckpoints(), c.checkpoints) << c.button;
    }
}

TEST_F(RaceEditorInput, TheMouseOverTheMapSelectsAndItsLeftButtonToggles)
{
    vlRaceEditor& e = Ready();
    const vlRaceEditorNode& target = e.Nodes()[4];
    Mouse(vlRaceEditorMouse{target.mapX + 2.0f, target.mapY - 1.0f, true, false, false, 0});
    EXPECT_EQ(e.SelectedNode(), 4);
    // Outside the nodes' bounds the mouse neither selects nor toggles.
    Click(1.0f, 1.0f);
    EXPECT_EQ(e.SelectedNode(), 4);
    EXPECT_EQ(vlRaceEditor::GetNumCheckpoints(), 0);
    Click(target.mapX + 2.0f, target.mapY - 1.0f);
    EXPECT_EQ(e.Nodes()[4].order, 0);
    // The right button over the map does not toggle.
    Click(target.mapX + 2.0f, target.mapY - 1.0f, false);
    EXPECT_EQ(e.Nodes()[4].order, 0);
    // The wheel moves the selected checkpoint later (up) and earlier (down).
    Place({1});
    e.Select(4);
    Mouse(vlRaceEditorMouse{0.0f, 0.0f, false, false, false, 1});
    EXPECT_EQ(e.Nodes()[4].order, 1);
    Mouse(vlRaceEditorMouse{0.0f, 0.0f, false, false, false, -1});
    EXPECT_EQ(e.Nodes()[4].order, 0);
}

TEST_F(RaceEditorInput, TheCommandMenuAndMessageBoxesTakePressesOnTheirEntries)
{
    vlRaceEditor& e = Ready();
    Press({kE});
    e.RecordButton(3, {200.0f, 150.0f, 100.0f, 20.0f});
    e.RecordButton(vlRaceEditor::kButtonExecute, {15.0f, 440.0f, 60.0f, 12.0f});
    Click(250.0f, 160.0f);   // "change the race's name" selected, not yet taken
    EXPECT_EQ(e.Step(), vlRaceEditor::kStepMenu);
    Click(20.0f, 445.0f);
    EXPECT_EQ(e.Step(), vlRaceEditor::kStepName);

    vlRaceEditor& f = Ready();
    Press({kE, vlKey::kUp, vlKey::kEnter});   // "exit": are you sure?
    ASSERT_EQ(f.MessageFollowUp(), vlRaceEditor::kMessageLeave);
    f.RecordButton(vlRaceEditor::kButtonYes, {300.0f, 200.0f, 40.0f, 20.0f});
    f.RecordButton(vlRaceEditor::kButtonBack, {15.0f, 456.0f, 60.0f, 12.0f});
    Click(310.0f, 210.0f);
    EXPECT_EQ(f.Sounds().LastPlayed(), "ui:left");
    Click(20.0f, 460.0f);   // back
    EXPECT_EQ(f.CurrentMode(), vlRaceEditor::kModeCommand);
}

TEST_F(RaceEditorInput, EachActionPlaysItsSound)
{
    struct Case {
        std::initializer_list<int> keys;
        const char*                sound;
    };
    const Case cases[] = {
        {{vlKey::kSpace}, "ui:down"},
        {{vlKey::kRight}, "ui:locked"},
        {{kE}, "ui:screen_dissolve"},
        {{kE, vlKey::kDown}, "ui:left"},
        {{kE, vlKey::kEnter}, "ui:accept"},
        {{kE, vlKey::kUp, vlKey::kEnter, vlKey::kDown}, "ui:left"},   // the other answer of "exit?"
        {{kE, vlKey::kDown, vlKey::kEnter, vlKey::kEnter}, "ui:screen_dissolve"},   // cleared, back to the map
    };
    for (const Case& c : cases) {
        vlRaceEditor& e = Ready();
        Press(c.keys);
        EXPECT_EQ(e.Sounds().LastPlayed(), c.sound) << c.sound;
    }
    // The zoom's glide follows the zoom: 1 at 1.5, half more for each unit above.
    vlRaceEditor& e = Ready();
    HeldKeys      zoomIn;
    zoomIn.held = {kK};
    e.Update(zoomIn);
    EXPECT_NEAR(e.Sounds().ZoomControl().GetFrequency(), (e.Zoom() - 1.5f) * 0.5f + 1.0f, 1e-6f);
}

TEST_F(RaceEditorInput, TheRaceOptionsTakeNoInputWhileTheySlide)
{
    vlRaceEditor& e = Ready();
    Press({kR});
    ASSERT_EQ(e.CurrentMode(), vlRaceEditor::kModeOptions);
    Press({kB, vlKey::kEnter});
    EXPECT_EQ(e.CurrentMode(), vlRaceEditor::kModeOptions);
    EXPECT_EQ(e.Options()->CurrentGroup(), vlRaceEditorOptions::kTop);
    Idle(vlRaceEditor::kSlideUpdates);
    EXPECT_FALSE(e.OptionsSliding());
    Press({kB});
    EXPECT_EQ(e.CurrentMode(), vlRaceEditor::kModeMap);
    // R while the menu still slides out does nothing; once it is out, R opens it again.
    Press({kR});
    EXPECT_EQ(e.CurrentMode(), vlRaceEditor::kModeMap);
    Idle(vlRaceEditor::kSlideUpdates);
    Press({kR});
    EXPECT_EQ(e.CurrentMode(), vlRaceEditor::kModeOptions);
}

TEST_F(RaceEditorInput, TheZoomWindowMagnifiesTheSquareAroundTheCursor)
{
    vlRaceEditor& e = Ready();
    const float   span = 125.0f / 3.0f;
    struct Case {
        float cursorImageX, cursorImageY;
        float left, top;
    };
    const Case cases[] = {
        {256.0f, 256.0f, std::trunc(256.0f - span / 2), std::trunc(256.0f - span / 2)},
        {3.0f, 256.0f, 0.0f, std::trunc(256.0f - span / 2)},   // the left edge is held at 0
        {256.0f, 510.0f, std::trunc(256.0f - span / 2), 512.0f - span},   // the bottom at the last row
    };
    for (const Case& c : cases) {
        // Map units are 358 / 512 of image texels, from the map offset (0, 20).
        e.SelectNearest(c.cursorImageX * 358.0f / 512.0f, 20.0f + c.cursorImageY * 358.0f / 512.0f);
        const vlRaceEditorZoomView view = e.ZoomView();
        EXPECT_NEAR(view.span, span, 1e-4f);
        EXPECT_NEAR(view.left, c.left, 1e-3f) << c.cursorImageX;
        EXPECT_NEAR(view.top, c.top, 1e-3f) << c.cursorImageY;
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(view.Shows(view.left + 10.0f, view.top + 5.0f, x, y));
        EXPECT_EQ(x, 365.0f + 30.0f);
        EXPECT_EQ(y, 70.0f + 15.0f);
        EXPECT_FALSE(view.Shows(view.left, view.top + 5.0f, x, y));          // on the edge
        EXPECT_FALSE(view.Shows(view.left + span + 1.0f, view.top + 5.0f, x, y));
    }
}

} // namespace
