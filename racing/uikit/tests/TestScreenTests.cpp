#include "racing/uikit/tests/TestScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/direct3d9/Recorder.h"
#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/uikit/frame/Perimeter.h"
#include "racing/uikit/tests/MenuTestSupport.h"
#include "racing/zel/src/ui/Text.h"

namespace {

class TestScreenTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        di8HeadlessReset();   // the pipeline starts the input devices
        WriteTestScreenTune(std::filesystem::path(content.scratch.folder) / "tune" / "ui" / "en");
        perimeter = new vlUiPerimeter;
        screen = new vlTestScreen;
        target = new uiProbe("Target", &log);
        fixture.root->Build();
        fixture.root->LoadTune();
        perimeter->SetEnabled(true);
        perimeter->SetButtonPosition(0, vlUiButtonPosition{});
        perimeter->SetButton(0, "Back", false, target.Get(), 0x4000ABCD, &uiWidget::StandardHandler);
        screen->Show();
        screen->central->StartInitialSlide();
        screen->icons->StartSlideIn();
        screen->list->SlideIn();
    }
    void ReleaseWidgets() override
    {
        screen->Destroy();
        perimeter->Destroy();
        screen.Reset();
        perimeter.Reset();
        target.Reset();
    }
    // One frame as the game runs it: input, clock, update, drawing. A click goes down this frame.
    void Step(bool click = false)
    {
        ioUpdate();
        if (click) {
            ioMouse().buttons = 1;
            ioMouse().previous = 0;
        }
        datClock::Update();
        fixture.root->Update();
        gfxRecorded().draws.clear();
        fixture.root->DoRendering();
        ioMouse().buttons = 0;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }
    void Key(int code)
    {
        di8Headless().Key(code, true);
        Step();
        di8Headless().Key(code, false);
        Step();
    }
    void MoveMouse(int x, int y)
    {
        ioMouse().windowX = x;
        ioMouse().windowY = y;
    }
    bool ViewsIdle() { return screen->central->UpdateAnimation() && screen->icons->IsIdle(); }
    int  Selected(int level) const { return screen->groups[level]->GetSelectedIndex(); }

    uiRef<vlUiPerimeter>     perimeter;
    uiRef<vlTestScreen>      screen;
    std::vector<std::string> log;
    uiRef<uiProbe>           target;
};

// What one frame sent to the recorders: each text batch (position, colour, glyphs) and the
// device calls by name.
std::string Recorded()
{
    std::string out;
    char        line[96];
    for (const gfxRecordedQuads& d : gfxRecorded().draws) {
        std::snprintf(line, sizeof line, "text %.2f %.2f %08X %zu\n", static_cast<double>(d.origin[0]),
                      static_cast<double>(d.origin[1]), d.colour, d.quads.size() / 4);
        out += line;
    }
    for (const d3dCall& call : d3dGetRecorder().Calls())   // by name: arguments hold addresses
        out += std::string(call.name) + "\n";
    return out;
}

TEST_F(TestScreenTest, TheSlideInSendsTheReferenceStream)
{
    // Regenerated with VL_WRITE_REFERENCES=1 when the drawing changes on purpose.
    const std::filesystem::path reference = std::filesystem::path(SUBSYSTEM_SOURCE_DIR) / "tests" / "data" / "TestScreenSlideIn.txt";
    std::string stream;
    for (int frame = 0; frame < 96; ++frame) {
        d3dGetRecorder().Start();
        Step();
        d3dGetRecorder().Stop();
        if (frame % 16 == 0)
            stream += "frame " + std::to_string(frame) + "\n" + Recorded();
    }
    if (std::getenv("VL_WRITE_REFERENCES"))
        std::ofstream(reference) << stream;
    std::ifstream     in(reference);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(stream, expected.str());
}

TEST_F(TestScreenTest, ScriptedKeysClicksAndTextReachTheExpectedPathRowAndText)
{
    Steps(2 * 64);   // the entry slides end
    ASSERT_TRUE(ViewsIdle());
    Key(208);   // Down: the second level
    EXPECT_EQ(screen->flow->GetDepth(), 1);
    while (!ViewsIdle())
        Step();

    // The icon two places right of the centre (offset 100 at half size) asks for two steps.
    MoveMouse(320 + 100, 400);
    ioMouse().buttons = 1;
    ioMouse().previous = 0;
    EXPECT_EQ(screen->icons->GetPendingSteps(), 2);
    Step(true);
    EXPECT_EQ(Selected(1), 1);
    EXPECT_EQ(screen->navigator->GetPendingSteps(), 1);
    // The second step waits for the views: it runs in the frame in which the central menu's
    // change of choice (the longer animation) is found over.
    int  frames = 0;
    bool busyBefore = false;
    while (Selected(1) == 1 && frames < 200) {
        busyBefore = screen->central->GetAnimType() != kCentralMenuNone;
        Step();
        ++frames;
    }
    EXPECT_EQ(Selected(1), 2);
    EXPECT_TRUE(busyBefore);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(screen->navigator->GetPendingSteps(), 0);
    while (!ViewsIdle())
        Step();

    // Row 5, in the middle of its band; rows 1 and 3 on the way cannot be selected.
    MoveMouse(380 + 10, 40 + 5 * 20 + 10);
    Step(true);
    ASSERT_EQ(screen->clicks.size(), 1u);
    EXPECT_EQ(screen->clicks[0].row, 5);
    EXPECT_EQ(screen->clicks[0].id, vlTestScreen::kFirstId + 5);
    MoveMouse(0, 0);

    for (int code : {30, 48, 46})   // "abc"
        Key(code);
    Key(28);   // Enter
    ASSERT_EQ(screen->accepted.size(), 1u);
    EXPECT_EQ(screen->accepted[0], "abc");
    Steps(4);
    EXPECT_EQ(screen->accepted.size(), 1u);

    const vlUiFlowControl::Path& path = screen->flow->GetCurrentPath();
    EXPECT_EQ(path.count, 3);
    EXPECT_EQ(path.depth, 1);
    EXPECT_EQ(path.selected[0], 0);
    EXPECT_EQ(path.selected[1], 2);

    // The perimeter's label posts to its target when clicked.
    std::int32_t width = 0, height = 0;
    perimeter->GetButton(0)->GetText()->MeasureText(&width, &height);
    ASSERT_GT(width, 2);
    MoveMouse(15 + width / 2, 391 + height / 2);
    Step(true);
    EXPECT_EQ(log, std::vector<std::string>{"Target:4000ABCD"});
}

}  // namespace
