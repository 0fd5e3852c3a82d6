/*
 * Checks the visible and timed elements: translated and dynamic text, the table, the timer and the
 * animated image. Text placement is read from the draws that the text recorder keeps, while
 * notifications are read from a probe's log. Timed tests fix the clock step, advance the clock and
 * then update the root, so that each element sees the new time in the same frame. The clock mode
 * and the image loader are global, so the fixtures that change them put them back in TearDown.
 */
#include "racing/zel/src/ui/Group.h"
#include "racing/zel/src/ui/Image.h"
#include "racing/zel/src/ui/Table.h"
#include "racing/zel/src/ui/Text.h"
#include "racing/zel/src/ui/Timer.h"

#include <gtest/gtest.h>

#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/ui/tests/UiContent.h"
#include "racing/zel/src/ui/tests/UiTestSupport.h"

namespace {

using Log = std::vector<std::string>;

class OptionsGroup : public uiGroup {
public:
    OptionsGroup() : uiGroup("Options", 10) {}
    // The title is made at 0, 0, so any other position in the recorded draw can only have come
    // from a tune file. The file bears the group's name, and its fields start with the element's
    // name.
    void BuildContents() override { title = new uiTranslatedText("Title", "OPT_TITLE", 0, 0, 5); }
    void UnbuildContents() override { title.Reset(); }
    uiRef<uiTranslatedText> title;
};

TEST(UiScreen, TitleComesFromTheScreensTuneFileAndFollowsTheLanguage)
{
    uiContent content;
    content.Tune("en", "Options", "Title.PosX 100\nTitle.PosY 50\n");
    content.Tune("de", "Options", "Title.PosX 120\nTitle.PosY 60\n");
    gfxRecordingReset();
    uiRootFixture fixture;
    uiBase&       root = *fixture.root;
    root.SetStringTable(content.Table(), 0, -1, false);
    uiRef<OptionsGroup> options(new OptionsGroup);
    Log                 log;
    uiRef<uiProbe>      probe(new uiProbe("Probe", &log));
    root.AddEventHandlerForElement(probe.Get(), uiEvent::kStringTableChanged, &uiWidget::StandardHandler);
    // The title does not exist until the group is built, so the tune values are loaded after
    // Build.
    root.Build();
    root.LoadTune();
    root.Update();
    root.DoRendering();
    ASSERT_EQ(gfxRecorded().draws.size(), 1u);
    EXPECT_EQ(gfxRecorded().draws[0].origin[0], 100.0f);
    EXPECT_EQ(gfxRecorded().draws[0].origin[1], 50.0f);
    // Four entries for each of the seven characters, 28 in all.
    EXPECT_EQ(gfxRecorded().draws[0].quads.size(), 4u * 7);   // "Options"

    gfxRecorded().draws.clear();   // the fonts keep their recorded textures
    root.SetStringTable(content.Table(), 3, -1, false);
    // Checked before the next Update: the notification is posted by SetStringTable itself. The
    // test does not call LoadTune again either, yet expects the German position below.
    EXPECT_EQ(log, (Log{"Probe:C0001770"}));
    root.Update();
    root.DoRendering();
    ASSERT_EQ(gfxRecorded().draws.size(), 1u);
    EXPECT_EQ(gfxRecorded().draws[0].origin[0], 120.0f);   // the German folder's tune file
    EXPECT_EQ(gfxRecorded().draws[0].quads.size(), 4u * 8);   // "Optionen"
}

TEST(UiText, SettersPostOnChangeAndLayOutTheirParameters)
{
    uiRootFixture        fixture;
    Log                  log;
    uiRef<uiProbe>       probe(new uiProbe("Probe", &log));
    uiRef<uiDynamicText> text(new uiDynamicText("Score", 10, 20, 1, "12", 4));
    text->AddEventHandlerForElement(probe.Get(), uiEvent::kWildcard, &uiWidget::StandardHandler);
    // Same position as the constructor gave, so nothing is posted.
    text->SetPositionXY(10, 20);
    text->SetPositionXY(11, 20);
    // The argument is ordered alpha, red, green, blue, but the stored colour has red first and
    // alpha last: 0xFF becomes 1.0 at index 0, and 0x80 becomes 128/255 at index 3.
    text->SetBlendColorARGB(0x80FF0000);
    EXPECT_FLOAT_EQ(text->GetBlendColor()[0], 1.0f);
    EXPECT_FLOAT_EQ(text->GetBlendColor()[2], 0.0f);
    EXPECT_FLOAT_EQ(text->GetBlendColor()[3], 128.0f / 255.0f);
    text->SetTextAscii("345678");   // cut to the capacity, and no notification
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text->GetText())), u"3456");
    const std::uint16_t wide[] = {'9', 0};
    text->SetText(wide);
    text->SetText(wide);
    // One entry each for the move to 11, the colour and the first SetText. The second SetText
    // brings equal text and stays silent. The log is compared before the alignment changes below,
    // so posts from those do not matter.
    EXPECT_EQ(log, (Log{"Probe:C00003E8", "Probe:C00005DC", "Probe:C0001392"}));

    struct Case {
        int           alignment;
        std::uint32_t flags;
    };
    // Only the three low bits hold the alignment, hence the mask; alignments 2 and 5 share the bit
    // 4.
    for (const Case& c : {Case{0, 1u}, Case{1, 2u}, Case{2, 4u}, Case{5, 4u}}) {
        text->SetAlignment(c.alignment);
        EXPECT_EQ(text->GetDrawParams().flags & 7u, c.flags) << c.alignment;
    }
    text->SetPositionXY(10, 20);
    // The corner is inclusive: 109 - 10 + 1 = 100 wide and 49 - 20 + 1 = 30 high. The position is
    // set back first because the size is measured from it.
    text->SetBBoxCorner(109, 49);
    EXPECT_EQ(text->GetBBoxWidth(), 100);
    EXPECT_EQ(text->GetBBoxHeight(), 30);
}

TEST(UiText, AMissingDefaultFontIsAskedForOnceNotOnEveryFrame)
{
    uiRootFixture        fixture;   // no font files anywhere
    ReportCapture        capture;
    uiRef<uiDynamicText> text(new uiDynamicText("Score", 10, 20, 1, "12", 4));
    const auto timesReported = [&](const std::string& line) {
        std::size_t times = 0;
        // Each search starts behind the previous match, so a line is counted once per appearance.
        for (std::size_t at = 0; (at = capture.debug.find(line, at)) != std::string::npos; at += line.size()) ++times;
        return times;
    };
    // Three draws without a font must leave one report of each line: the failed load is
    // remembered, not tried again per frame.
    for (int frame = 0; frame < 3; ++frame) text->DoRendering();
    EXPECT_EQ(timesReported("uiDynamicText: font isn't set. Using default font."), 1u);
    EXPECT_EQ(timesReported("Failed to load default font (arial12)"), 1u);

    text->SetFont(0);   // setting a font again asks again, once
    for (int frame = 0; frame < 3; ++frame) text->DoRendering();
    EXPECT_EQ(timesReported("uiDynamicText: font isn't set. Using default font."), 2u);
}

TEST(UiTable, ScrollsToTheSelectedCellAndChecksIndices)
{
    uiRootFixture  fixture;
    Log            log;
    uiRef<uiTable> table(new uiTable("Grid", 3, 1, 0, 0));
    uiRef<uiProbe> cell(new uiProbe("Cell", &log));
    table->SetColumnWidth(0, 20);
    table->SetColumnWidth(1, 30);
    table->SetColumnWidth(2, 40);
    table->SetBox(50, 100);
    table->SetViewMargins(0, 0, 0, 0);
    table->SetCell(cell.Get(), 2, 0);
    table->SetCell(cell.Get(), 3, 0);   // outside the grid: refused
    uiRef<PositionEventData> select(new PositionEventData);
    select->x = 2;
    table->ReceiveEvent(nullptr, uiEvent::kSelectCell, select.Get());
    // The columns take 20 + 30 + 40 = 90 and the box shows 50, so bringing the right edge of
    // column 2 into view needs a scroll of 90 - 50 = 40, stored as a negative offset. The margins
    // are zero to keep them out of this sum.
    EXPECT_EQ(table->GetScrollX(), -40);
    select->x = 7;
    table->ReceiveEvent(nullptr, uiEvent::kSelectCell, select.Get());   // refused
    EXPECT_EQ(table->GetScrollX(), -40);
    ASSERT_GE(log.size(), 2u);
    // Only the two latest entries are compared. The refused selection came after the good one, so
    // it must not have sent the cell anything.
    EXPECT_EQ(log[log.size() - 2], "Cell:A00003E8");
    EXPECT_EQ(log.back(), "Cell:C0002B0C");   // the selected cell is inside the view
}

class UiClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        datClock::Reset();
        datClock::SetFixedFrameTime(kStep);
    }
    void TearDown() override { datClock::SetVariableFrameTime(); }
    void Frame(uiBase& root)
    {
        datClock::Update();
        root.Update();
    }
    static constexpr float kStep = 1.0f / 120.0f;
};

TEST_F(UiClockTest, ARepeatingTimerPostsStartedExpiredStarted)
{
    uiRootFixture  fixture;
    Log            log;
    uiRef<uiProbe> probe(new uiProbe("Probe", &log));
    uiRef<uiTimer> timer(new uiTimer("Tick", 2.0f, true, true));
    timer->AddEventHandlerForElement(probe.Get(), uiEvent::kWildcard, &uiWidget::StandardHandler);
    // 250 steps of 1/120 s are about 2.08 s: past the first expiry at 2 s, well short of a second
    // one at 4 s.
    for (int i = 0; i < 250; ++i)   // a little over 2 s
        Frame(*fixture.root);
    EXPECT_EQ(log, (Log{"Probe:C0000FA0", "Probe:C0000FAA", "Probe:C0000FA0"}));
    EXPECT_EQ(timer->GetState(), uiTimer::kRunning);
}

// Takes the place of gfxLoadImage. It knows five frame names and returns null for all others, so
// counting frames ends at five and an image called "nothing" gets no data.
gfxImage* FiveFrames(const char* name, bool, bool)
{
    static const char* const kFrames[] = {"anim-0000", "anim-0001", "anim-0002", "anim-0003", "anim-0004"};
    for (const char* frame : kFrames)
        if (std::strcmp(name, frame) == 0)
            return gfxImage::Create(4, 4, gfxImage::kRGBA32, 0);
    return nullptr;
}

class UiImageTest : public GfxTest {
protected:
    void SetUp() override
    {
        Start("memory");
        gfxInitTextureTable();
        // Must be in place before a test constructs a uiImage, whose frame count is checked
        // straight after construction.
        gfxLoadImage = FiveFrames;
        datClock::Reset();
        datClock::SetFixedFrameTime(1.0f / 120.0f);
    }
    void TearDown() override
    {
        gfxLoadImage = gfxLoadTexture;
        datClock::SetVariableFrameTime();
        gfxReleaseAllTextures();
        gfxInitTextureTable();
        GfxTest::TearDown();
    }
};

TEST_F(UiImageTest, NumberedFramesLoopAtTheFrameRate)
{
    uiRootFixture  fixture;
    Log            log;
    uiRef<uiProbe> probe(new uiProbe("Probe", &log));
    uiRef<uiImage> image(new uiImage("Spin", "anim", 0, 0, 1));
    ASSERT_EQ(image->GetFrameCount(), 5);
    image->AddEventHandlerForElement(probe.Get(), uiEvent::kWildcard, &uiWidget::StandardHandler);
    // Negative means not seen yet. wrappedAt keeps the first wrap only, measured from the start
    // event.
    float wrappedAt = -1.0f, started = -1.0f;
    probe->onEvent = [&](uiWidget*, std::uint32_t id) {
        if (id == uiEvent::kAnimationStarted)
            started = datClock::GetElapsed();
        if (id == uiEvent::kAnimationWrapped && wrappedAt < 0.0f)
            wrappedAt = datClock::GetElapsed() - started;
    };
    int frameAtFifth = -1;
    for (int i = 0; i < 30; ++i) {
        datClock::Update();
        fixture.root->Update();
        // The tolerance is far below one step (about 0.0083 s), so just one pass of the loop
        // matches.
        if (started >= 0.0f && std::fabs(datClock::GetElapsed() - started - 0.2f) < 0.001f)
            frameAtFifth = image->GetFrame();
    }
    // Five frames in 1/6 s are 30 a second, so after 0.2 s six frames have gone by, and 6 % 5 = 1.
    EXPECT_EQ(frameAtFifth, 1);   // 0.2 s: past the sixth of a second that the five frames take
    EXPECT_NEAR(wrappedAt, 1.0f / 6.0f, 1.0f / 120.0f);
    fixture.root->DoRendering();

    uiRef<uiImage> missing(new uiImage("Gone", "nothing", 0, 0, 1));
    EXPECT_FALSE(missing->HasData());
}

}  // namespace
