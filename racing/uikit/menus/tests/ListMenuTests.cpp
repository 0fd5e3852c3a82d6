/*
 * Exercises a list menu with key and mouse input, frame by frame, against a clock of fixed steps,
 * so that a number of frames stands for an exact time. The main fixture fills ten rows, slides the
 * list in and waits until it rests; the tests then hold a key, click a row or refill the list, and
 * read the cursor row and the length of the running scroll step. The rebuild test has a fixture of
 * its own without input, and checks that the cursor follows its entry through a refill.
 */
#include "racing/uikit/menus/ListMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/uikit/menus/FlowControl.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/ui/Input.h"
#include "racing/zel/src/ui/tests/UiTestSupport.h"

namespace {

class ListMenuTest : public GfxTest {
protected:
    void SetUp() override
    {
        Start("memory");
        datClock::Reset();
        // At 0.01 s a frame, 100 frames make a second: the 200 frames after SlideIn give the slide
        // 2 s.
        datClock::SetFixedFrameTime(0.01f);
        di8HeadlessReset();   // the pipeline starts the input devices
        ioMouse() = ioMouseState();
        list = new vlUiListMenu("Saves", 2, 100, 0, false, "arial12", false);
        list->SetTextColumn(0, 6);
        list->SetImageColumn(1);
        input = new uiInput("Saves_Input");
        list->SetInput(input.Get());
        probe = new uiProbe("Screen", &log);
        list->AddEventHandlerForElement(probe.Get(), vlUiListMenu::kRowClicked, &uiWidget::StandardHandler);
        fixture.root->Build();
        // Ten rows, of which 2, 5 and 8 cannot be selected.
        for (int row = 0; row < 10; ++row)
            list->AddRow(100 + row, 7, row % 3 == 2 ? vlUiListMenu::kNotSelectable : 0);
        Frame();
        list->SlideIn();
        Frames(200);   // the slide ends
    }
    void TearDown() override
    {
        // The widgets are destroyed and their references dropped before the root goes. Mouse state
        // and frame time are global, so they are put back for the tests that follow.
        list->Destroy();
        input->Destroy();
        list.Reset();
        input.Reset();
        probe.Reset();
        fixture.root.Reset();
        ioMouse() = ioMouseState();
        datClock::SetVariableFrameTime();
        GfxTest::TearDown();
    }
    void Frame()
    {
        // Input and clock are brought up to date before the widgets update, and drawing comes
        // last, so it shows the state of this same frame.
        ioUpdate();
        datClock::Update();
        fixture.root->Update();
        list->DoRendering();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // The lengths of the scroll steps started over `frames` frames.
    std::vector<float> StepLengths(int frames)
    {
        std::vector<float> lengths;
        int                cursor = list->GetCursorRow();
        for (int i = 0; i < frames; ++i) {
            Frame();
            // A change of the cursor row marks the start of a step, and its length is read in that
            // frame, before a following step can replace it. A step begun before the call is not
            // counted.
            if (list->GetCursorRow() != cursor) {
                cursor = list->GetCursorRow();
                lengths.push_back(list->GetAnimationLength());
            }
        }
        return lengths;
    }

    uiRootFixture            fixture;
    std::vector<std::string> log;
    uiRef<uiProbe>           probe;
    uiRef<uiInput>           input;
    uiRef<vlUiListMenu>      list;
};

TEST_F(ListMenuTest, HoldingDownQuickensTheStepsAndPassesOverUnselectableRows)
{
    EXPECT_EQ(list->GetCursorRow(), 0);
    di8Headless().Key(208, true);   // Down held
    // 118 frames are 1.18 s. The sixth step starts after 0.25 + 0.22 + 0.19 + 0.16 + 0.13 = 0.95
    // s, so at least six fit in.
    const std::vector<float> lengths = StepLengths(118);
    di8Headless().Key(208, false);
    ASSERT_GE(lengths.size(), 6u);
    // Each step is 0.03 s shorter than the one before, down to 0.13 s, where it stays.
    const float expected[] = {0.25f, 0.22f, 0.19f, 0.16f, 0.13f, 0.13f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(lengths[static_cast<std::size_t>(i)], expected[i], 1e-5f) << i;
    // Time for the running step to end after the key is let go. The remainder 2 marks the rows
    // that cannot be selected, where the cursor must not come to rest.
    Frames(40);
    // 0, 1, 3, 4, 6, 7, 9, then wrapped to 0, ...: seven rows a lap.
    EXPECT_NE(list->GetCursorRow() % 3, 2);
}

TEST_F(ListMenuTest, AClickFiveRowsBelowPostsTheRowAndScrollsAtTheFastestSpeed)
{
    // The mouse makes itself the current instance when it is built, so it is kept in scope for the
    // whole test.
    vlUiMouse mouse;
    list->SetPositionXY(10, 20);
    Frame();
    // Click row 6, at its band's middle; rows 2 and 5 on the way cannot be selected.
    ioMouse().windowX = 30;
    // Bands are 20 high and the list starts at 20, so row 6 spans 140 to 160 and the click lands
    // at 150.
    ioMouse().windowY = 20 + 6 * 20 + 10;
    // The steps of Frame are written out because the press has to be set between ioUpdate and the
    // widgets' update.
    ioUpdate();
    ioMouse().buttons = 1;   // went down this frame
    ioMouse().previous = 0;
    datClock::Update();
    fixture.root->Update();
    list->DoRendering();
    ASSERT_EQ(log, std::vector<std::string>{"Screen:4001FC34"});
    ioMouse().buttons = 0;
    const std::vector<float> lengths = StepLengths(200);
    // Four selectable rows lie between row 0 and row 6 (1, 3, 4, 6): four steps, the first begun
    // on the click's frame, all at the fastest speed.
    EXPECT_EQ(list->GetCursorRow(), 6);
    ASSERT_EQ(lengths.size(), 3u);
    for (float length : lengths)
        EXPECT_NEAR(length, 0.13f, 1e-5f);
}

TEST_F(ListMenuTest, CellsRowsAndCursorsAreRangeChecked)
{
    const std::uint16_t text[] = {'S', 'a', 'v', 'e', ' ', 'g', 'a', 'm', 'e', 0};
    list->ClearRows(false);
    // This is row 0 and the only one, so row 1 is the first index out of range. Of the columns, 0
    // holds text, 1 images, and 2 does not exist.
    const int row = list->AddRow(1, 2, 0);
    EXPECT_TRUE(list->SetCellText(row, 0, text));
    EXPECT_FALSE(list->SetCellText(row, 1, text));   // an image column
    EXPECT_FALSE(list->SetCellText(row + 1, 0, text));
    EXPECT_FALSE(list->SetCellText(row, 2, text));
    EXPECT_FALSE(list->SetCursorRow(-1));
    EXPECT_FALSE(list->SetCursorRow(1));
    // The third key has to match when it is given: the row was added with 0, so 5 finds nothing.
    EXPECT_EQ(list->FindRow(1, 2, 5), -1);
    EXPECT_EQ(list->FindRow(1, 2), 0);
    Frame();
    const std::uint16_t* cell = list->GetCellText(0, 0);
    ASSERT_NE(cell, nullptr);
    // The column was set up for six characters, so the nine of the text are cut to six and a
    // terminator follows them.
    EXPECT_EQ(std::u16string(cell, cell + 6), u"Save g");
    EXPECT_EQ(cell[6], 0);
}

class ListMenuRebuild : public GfxTest {};

TEST_F(ListMenuRebuild, ARebuildKeepsTheCursorOnTheSameEntry)
{
    Start("memory");
    datClock::Reset();
    datClock::SetFixedFrameTime(0.05f);
    uiRootFixture       fixture;
    uiRef<vlUiListMenu> list(new vlUiListMenu("Hosts", 1, 8, 0, true, "arial12", false));
    list->SetTextColumn(0, 10);
    fixture.root->Build();
    for (int row = 0; row < 4; ++row)
        list->AddRow(10 + row, 0, 0);
    // Row 2 holds id 12. After the refill the ids run 9, 10, 11, 12, 13, which puts it in row 3.
    list->SetCursorRow(2);
    fixture.root->Update();
    EXPECT_EQ(list->GetCursorRow(), 2);
    list->ClearRows(true);
    list->AddRow(9, 0, 0);
    for (int row = 0; row < 4; ++row)
        list->AddRow(10 + row, 0, 0);
    // The bound of 100 frames, 5 s at this frame time, keeps a list that never comes to rest from
    // hanging the test.
    for (int frame = 0; frame < 100 && !list->IsIdle(); ++frame) {
        datClock::Update();
        fixture.root->Update();
        list->DoRendering();
    }
    fixture.root->Update();
    EXPECT_EQ(list->GetShownRowCount(), 5);
    EXPECT_EQ(list->GetCursorRow(), 3);   // id 12 moved one row down
    list->Destroy();
    datClock::SetVariableFrameTime();
}

}  // namespace
