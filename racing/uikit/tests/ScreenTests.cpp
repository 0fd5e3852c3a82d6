/*
 * Checks how a screen turns its input's accept key into an event and a sound, how it keeps the
 * perimeter's save label, and how a heading draws, takes its text and slides. The screen tests use
 * a subclass that counts accepts; a root update builds the widgets, so an input is looked at only
 * after one. The heading tests share a fixture with a fixed frame time, and read the result from
 * the recorded text draws. Clock, arguments, recorder and input devices are global, so tests that
 * change them set or restore them around their own work.
 */
#include "racing/uikit/Group.h"
#include "racing/uikit/frame/Perimeter.h"
#include "racing/uikit/widgets/Heading.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/snd_control/controls/VolumeGroup.h"
#include "racing/zel/src/snd_control/tests/BankFiles.h"
#include "racing/zel/src/snd_control/tests/SoundTestSupport.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/ui/tests/UiContent.h"
#include "racing/zel/src/ui/tests/UiTestSupport.h"

namespace {

// Counts an accept only when it comes from the screen's own input, then passes the event on so
// that the base class still handles it.
class CountingScreen : public vlUiGroup {
public:
    CountingScreen() : vlUiGroup("Options", 10) {}
    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override
    {
        if (id == uiEvent::kKeyAccept && sender == GetInput())
            ++accepts;
        vlUiGroup::HandleEvent(sender, id, payload);
    }
    // With `accepting` false the screen refuses input, which stops the unattended presses although
    // the argument is still set.
    bool CanTakeInput() override { return accepting; }
    int  accepts = 0;
    bool accepting = true;
};

TEST(UiScreenBase, BuildsADisabledInputAndPressesAcceptForUnattendedRuns)
{
    uiRootFixture          fixture;
    // Made before the screen, because the accept sound is expected in this group straight after
    // construction, before the first update.
    sndVolumeGroup         pause(false, "Pause", false);
    uiRef<CountingScreen>  screen(new CountingScreen);
    EXPECT_FALSE(screen->IsEnabled());
    EXPECT_EQ(screen->GetAcceptSound()->GetVolumeGroup(), &pause);
    fixture.root->Update();   // builds
    uiInput* input = screen->GetInput();
    ASSERT_NE(input, nullptr);
    EXPECT_STREQ(input->GetName(), "Options_Input");
    EXPECT_FALSE(input->IsEnabled());
    screen->SetEnabled(true);
    screen->SetInputActive(true);
    EXPECT_TRUE(input->IsEnabled());

    // From here one root update gives one accept: two updates bring the count to 2, and a third
    // with `accepting` false leaves it there.
    argParseString("vl2 -autoprogressfe");
    fixture.root->Update();
    fixture.root->Update();
    EXPECT_EQ(screen->accepts, 2);
    screen->accepting = false;
    fixture.root->Update();
    EXPECT_EQ(screen->accepts, 2);
    screen->ReceiveEvent(nullptr, uiEvent::kKeyAccept, nullptr);   // not from its input: ignored
    EXPECT_EQ(screen->accepts, 2);
    // Parsed arguments outlive the test, so they are dropped here; otherwise screens in later
    // tests would go on pressing accept by themselves.
    argFreeAll();
    screen->Destroy();
}

TEST(UiScreenBase, AcceptIsHeardInThePauseGroupWhileEverythingIsPaused)
{
    datAssetManagerTree assets;
    const auto          folder = SoundScratchFolder("u");
    TestBankFile        bank;
    bank.frames = 44100;
    // The program `ui` has one split, `accept`; together they form the name "ui:accept" that the
    // second control below asks for.
    bank.Write(folder, "ui", "TD_FILE 2.0\nNUMPROG 1\nPROGRAM ui NUMSPLIT 1\n  accept 60 0 0\n");
    {
        sndSystem system(true, false, 0);
        // The bank has to be loaded before the screen is made, since the accept control is
        // expected to have found its sound by the end of the constructor.
        system.BankMgr().LoadBank("ui", 0, false, false);
        system.Update();
        // The two groups differ in their first argument: false keeps sounding through PauseAll,
        // true falls silent with it. The test plays the same sound in both.
        sndVolumeGroup pause(false, "Pause", false);
        sndVolumeGroup game(true, "Game", false);
        di8HeadlessReset();
        ioInit(nullptr);
        {
            uiRootFixture         fixture;
            uiRef<CountingScreen> screen(new CountingScreen);
            ASSERT_NE(screen->GetAcceptSound()->GetSound(), nullptr);
            fixture.root->Update();
            screen->SetEnabled(true);
            screen->SetInputActive(true);
            fixture.root->Update();
            system.PauseAll();
            // The key passes from the device through ioUpdate to the root's update, which sends
            // the accept. In this order a single press is counted within the same frame.
            di8Headless().Key(28, true);   // Enter
            ioUpdate();
            fixture.root->Update();
            EXPECT_EQ(screen->accepts, 1);
            system.Update();   // the library executes its frame of commands
            EXPECT_GT(CapturedRms(100), 1000.0);   // heard, though every group is paused
            // Silences the first control, so that the zero measured below can only be about the
            // one in the pausing group.
            screen->GetAcceptSound()->Stop();
            sndControl muted("ui:accept");          // the same sound in a group that pauses
            muted.SetVolumeGroup(&game);
            muted.Play();
            system.Update();
            EXPECT_EQ(CapturedRms(100), 0.0);
            screen->Destroy();
        }
        // Comes after the inner block, so the screen and its root are gone before the input
        // devices are.
        ioShutdown();
    }
    // Waits for the sound system to go out of scope, so the bank file is no longer in use when its
    // folder is deleted.
    std::filesystem::remove_all(folder);
}

TEST(UiScreenBase, KeepsThePerimetersSaveLabelCurrent)
{
    uiContent content;
    uiContent::StringTable({{"IO_NoSavegameActive", "No save"}}, {}).Save(content.scratch.folder + "/fonts/uistrings.strtbl");
    uiRootFixture         fixture;
    fixture.root->SetStringTable(content.Table(), 0, -1, false);
    uiRef<CountingScreen> screen(new CountingScreen);
    fixture.root->Update();   // no perimeter yet: skipped
    // The perimeter is never handed to the screen. The screen's update has to find it, even when
    // it is made later than the screen.
    uiRef<vlUiPerimeter> perimeter(new vlUiPerimeter);
    perimeter->Build();
    screen->SetEnabled(true);
    fixture.root->Update();
    const std::uint16_t* label = perimeter->GetButton(4)->GetPendingLabel();
    // "No save" has 7 characters, so the range ends just before the terminator.
    EXPECT_EQ(std::u16string(label, label + 7), u"No save");
    screen->SetSaveIndicator(false);
    fixture.root->Update();
    // A label that starts with 0 is empty: switching the indicator off clears the text at the next
    // update.
    EXPECT_EQ(perimeter->GetButton(4)->GetPendingLabel()[0], 0);
    perimeter->Destroy();
    screen->Destroy();
}

// A heading built and updated once before each test. `heading` is declared last and released in
// TearDown, so it never outlives the root it belongs to.
class HeadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfxRecordingReset();
        datClock::Reset();
        datClock::SetFixedFrameTime(1.0f / 60.0f);
        // Set before the heading is made, so that its key can already be looked up in the first
        // update.
        fixture.root->SetStringTable(uiContent::Table(), 0, -1, false);
        heading = new vlUiHeading("FE_Heading", "OPT_TITLE", -10);
        datClock::Update();
        fixture.root->Update();
    }
    void TearDown() override
    {
        heading.Reset();
        datClock::SetVariableFrameTime();
    }
    // Draws one frame; answers the x of each text drawn.
    std::vector<float> Frame()
    {
        datClock::Update();
        fixture.root->Update();
        // Cleared between update and drawing, so the list holds this frame's draws only.
        gfxRecorded().draws.clear();
        fixture.root->DoRendering();
        std::vector<float> xs;
        // Quad coordinates are sixteenths relative to the draw's origin: an origin of 26 and a
        // first coordinate of 64 give 26 + 64 / 16 = 30.
        for (const gfxRecordedQuads& d : gfxRecorded().draws)
            xs.push_back(d.origin[0] + static_cast<float>(d.quads[0]) / 16.0f);
        return xs;
    }

    uiContent          content;
    uiRootFixture      fixture;
    uiRef<vlUiHeading> heading;
};

TEST_F(HeadingTest, DrawsShadowThenTextAndHidesAfterACompletedExit)
{
    const std::vector<float> still = Frame();
    ASSERT_EQ(still.size(), 2u);
    EXPECT_FLOAT_EQ(still[1] - still[0], 4.0f);   // the shadow sits 4 pixels left

    // One frame is enough to finish this exit: it still draws the heading, then leaves it hidden,
    // so the frame after it records nothing.
    heading->StartExitSlide(true);
    heading->StartInitialSlide(false);   // ignored while the exit runs
    EXPECT_EQ(heading->GetSlideType(), kHeadingSlideOutToLeft);
    EXPECT_EQ(Frame().size(), 7u);       // five trail copies, shadow, text: the last frame
    EXPECT_FALSE(heading->IsVisible());
    EXPECT_TRUE(Frame().empty());
}

TEST_F(HeadingTest, AGivenTextReplacesTheKeysOwnCopyCutToItsFieldAndNullGoesBackToTheKey)
{
    // The glyphs of the text, drawn twice (shadow and text) while the heading stands still.
    auto glyphs = [&] {
        Frame();
        std::size_t quads = 0;
        // A glyph takes four numbers in `quads`. "Pack" is drawn as two texts of 16 numbers, so
        // the sum is 8 glyphs and the halved answer 4.
        for (const gfxRecordedQuads& d : gfxRecorded().draws)
            quads += d.quads.size() / 4;
        return quads / 2;
    };
    const std::size_t keyGlyphs = glyphs();
    ASSERT_GT(keyGlyphs, 0u);

    std::u16string name = u"Pack";
    heading->SetText(reinterpret_cast<const std::uint16_t*>(name.c_str()));
    // Overwrites or frees the buffer that was passed in. A heading that had kept the pointer would
    // no longer draw the four glyphs of "Pack".
    name = u"Changed by the caller";
    EXPECT_EQ(glyphs(), 4u);

    const std::u16string longName(vlUiHeading::kMaxText + 40, u'w');
    heading->SetText(reinterpret_cast<const std::uint16_t*>(longName.c_str()));
    EXPECT_EQ(glyphs(), static_cast<std::size_t>(vlUiHeading::kMaxText));

    heading->SetText(nullptr);
    EXPECT_EQ(glyphs(), keyGlyphs);
}

TEST_F(HeadingTest, SlidesOfNoLengthEndAndTrailsCanBeEmpty)
{
    content.Tune("en", "~Base-GlobalMaster",
                 "FE_Heading.mMotionBlurIterations 0\nFE_Heading.InitialLeftSlideAnimLength 0\n");
    // SetUp's update ran before this tune file was written, so the values have to be loaded
    // explicitly.
    fixture.root->LoadTune();
    // Hidden first, to show that starting the slide makes the heading visible by itself.
    heading->SetVisible(false);
    heading->StartInitialSlide(false);
    EXPECT_TRUE(heading->IsVisible());
    const std::vector<float> xs = Frame();
    ASSERT_EQ(xs.size(), 2u);              // no trail: shadow and text only
    EXPECT_NEAR(xs[1], 30.0f, 0.5f);       // at its end position at once
    EXPECT_FALSE(heading->IsSliding());
}

}  // namespace
