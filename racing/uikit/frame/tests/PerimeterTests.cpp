/*
 * Checks the perimeter widget on the memory renderer: where its frame pieces land, how its button
 * labels fade from text to text, and which widget a click on a label reaches. The fixture replaces
 * the picture loader, the font, the clock and the mouse state, so sizes and times follow from
 * numbers in the tests. Tests change the widget through its setters, step it with Frame and then
 * read its images and labels back; nothing is compared as pixels.
 */
#include "racing/uikit/frame/Perimeter.h"

#include <gtest/gtest.h>

#include <string>

#include "racing/uikit/menus/FlowControl.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/ui/Image.h"
#include "racing/zel/src/ui/Text.h"
#include "racing/zel/src/ui/tests/UiContent.h"
#include "racing/zel/src/ui/tests/UiTestSupport.h"

namespace {

// Every frame piece is a 256 x 128 picture.
gfxImage* FramePiece(const char*, bool, bool) { return gfxImage::Create(256, 128, gfxImage::kRGBA32, 0); }

// Keeps the low byte of each 16-bit unit, which is enough for the ASCII labels used here. A null
// text gives an empty string.
std::string Narrow(const std::uint16_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

class PerimeterTest : public GfxTest {
protected:
    void SetUp() override
    {
        Start("memory");
        gfxInitTextureTable();
        // Set before the perimeter is made and built, so that its pieces get the 256 x 128 picture
        // on which the expected sizes rest.
        gfxLoadImage = FramePiece;
        std::vector<TestGlyph> glyphs;
        for (char c : std::string("ABCKSabcehkltv "))
            glyphs.push_back({static_cast<std::uint32_t>(c), 0, 0, 5, 5, 0, 0});
        FontFile(1.02f, 20, 1, 6, glyphs, {static_cast<std::uint32_t>(glyphs.size())}, 0, 15)
            .Save(content.scratch.Font("navigator_largest"));
        datClock::Reset();
        // A frame is a tenth of a second, so ten frames span a 1 s fade.
        datClock::SetFixedFrameTime(0.1f);
        ioMouse() = ioMouseState();
        perimeter = new vlUiPerimeter;
        fixture.root->Build();
        fixture.root->LoadTune();
        perimeter->SetEnabled(true);
    }
    // The widget goes first, then the root, and the textures only after both. The loader, mouse
    // and clock are globals and would carry this test's settings into the next one if they were
    // not put back.
    void TearDown() override
    {
        perimeter->Destroy();
        perimeter.Reset();
        fixture.root.Reset();
        ioMouse() = ioMouseState();
        gfxLoadImage = gfxLoadTexture;
        datClock::SetVariableFrameTime();
        gfxReleaseAllTextures();
        gfxInitTextureTable();
        GfxTest::TearDown();
    }
    // The clock moves first, so the widgets update with this frame's time.
    void Frame()
    {
        datClock::Update();
        fixture.root->Update();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    uiContent             content;
    uiRootFixture         fixture;
    uiRef<vlUiPerimeter>  perimeter;
};

// A 256 x 128 piece at scale 1.25 is 320 x 160. The top row starts at -256, so its pieces stand at
// -256, -256 + 320 = 64 and 64 + 320 = 384, and its glow spans all three, 960 wide. The bars add
// their offsets to the rows: -40 - 30 = -70 and 207 + 30 = 237.
TEST_F(PerimeterTest, LaysTheFrameOutForTheRenderWidthAndPlacesItFromThePositions)
{
    EXPECT_EQ(perimeter->GetRenderWidth(), 640);
    EXPECT_FLOAT_EQ(perimeter->GetScale(), 1.25f);
    struct Case { int index; int width, height; int x, y; const char* name; };
    // Defaults: top at (-256, -40), bottom at (0, 207), bar offsets -30 and 30.
    const Case cases[] = {
        {0, 320, 160, 64, -40, "Perimeter-top_left"},
        {1, 320, 160, 384, -40, "Perimeter-top_right"},
        {2, 320, 160, -256, -40, "Perimeter-top_left_ext"},
        {3, 320, 160, 0, 207, "Perimeter-bottom_left"},
        {4, 320, 160, 320, 207, "Perimeter-bottom_right"},
        {5, 320, 160, 0, -70, "Perimeter-bar_top_left"},
        {6, 320, 160, 320, -70, "Perimeter-bar_top_right"},
        {7, 320, 160, 0, 237, "Perimeter-bar_bottom_left"},
        {8, 320, 160, 320, 237, "Perimeter-bar_bottom_right"},
        {9, 960, 160, -256, -40, "Perimeter-glow_top"},
        {10, 640, 160, 0, 207, "Perimeter-glow_bottom"},
    };
    const float bar[4] = {1.0f, 0.5f, 0.25f, 0.8f};
    perimeter->SetBarColor(bar);
    perimeter->SetTopBarOpacity(0.5f);
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uiImage* image = perimeter->GetImage(c.index);
        ASSERT_NE(image, nullptr);
        EXPECT_STREQ(image->GetName(), c.name);
        int width = 0, height = 0;
        ASSERT_TRUE(image->GetDisplaySize(&width, &height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(image->GetX(), c.x);
        EXPECT_EQ(image->GetY(), c.y);
    }
    EXPECT_FLOAT_EQ(perimeter->GetImage(5)->GetBlendColor()[3], 0.4f);   // bar alpha times top opacity
    EXPECT_FLOAT_EQ(perimeter->GetImage(7)->GetBlendColor()[3], 0.8f);
    EXPECT_FLOAT_EQ(perimeter->GetImage(7)->GetBlendColor()[1], 0.5f);
    EXPECT_FLOAT_EQ(perimeter->GetImage(0)->GetBlendColor()[1], 1.0f);

    // The pieces still follow SetTopPos while the frame is hidden. The right piece lies two widths
    // along: 10.5 + 640 = 650.5 gives 650, and -3.9 gives -3, where rounding down would give -4.
    perimeter->SetFrameVisible(false);
    perimeter->SetTopPos(10.5f, -3.9f);
    Frame();
    EXPECT_FALSE(perimeter->GetImage(9)->IsVisible());
    EXPECT_EQ(perimeter->GetImage(1)->GetX(), 650);   // positions truncate
    EXPECT_EQ(perimeter->GetImage(1)->GetY(), -3);
}

// A new text is only pending until the label has faded halfway out, so a second SetButton in that
// time replaces the first and a single fade ends on the last text. A hidden label holds its
// pending text until it is shown again and idle.
TEST_F(PerimeterTest, ALabelCrossFadesToItsLastTextAndKeepsChangesWhileHidden)
{
    vlUiButtonText* label = perimeter->GetButton(0);
    ASSERT_NE(label, nullptr);
    perimeter->SetButton(0, "Back", false, nullptr, 0, nullptr);
    EXPECT_EQ(label->GetState(), vlUiButtonText::kSwappingOut);
    Frame();
    perimeter->SetButton(0, "Accept", false, nullptr, 0, nullptr);   // still swapping out
    Frames(5);   // half of the 1 s fade out, then the change
    EXPECT_EQ(Narrow(label->GetShownLabel()), "Accept");
    EXPECT_EQ(label->GetState(), vlUiButtonText::kSwappingIn);
    Frames(6);
    EXPECT_EQ(label->GetState(), vlUiButtonText::kIdle);
    EXPECT_FLOAT_EQ(label->GetProgress(), 1.0f);
    EXPECT_TRUE(label->GetText()->IsVisible());

    perimeter->SetButton(0, "Accept", false, nullptr, 0, nullptr);   // the same text: no fade
    EXPECT_EQ(label->GetState(), vlUiButtonText::kIdle);

    perimeter->HideButtons();
    Frames(11);
    EXPECT_TRUE(label->IsHidden());
    perimeter->SetButton(0, "Back", false, nullptr, 0, nullptr);
    Frames(3);
    EXPECT_EQ(Narrow(label->GetShownLabel()), "Accept");   // waits while hidden
    perimeter->ShowButtons();
    Frames(11);
    EXPECT_EQ(Narrow(label->GetShownLabel()), "Accept");   // shown; the change starts once idle
    Frames(12);
    EXPECT_EQ(Narrow(label->GetShownLabel()), "Back");

    // A label keeps 79 characters of a longer text. The pending label is read because no frame has
    // run to bring the text into view.
    const std::string longText(120, 'a');
    perimeter->SetButton(1, longText.c_str(), false, nullptr, 0, nullptr);
    EXPECT_EQ(Narrow(perimeter->GetButton(1)->GetPendingLabel()), std::string(79, 'a'));
    perimeter->SetButton(vlUiPerimeter::kButtons, "Back", false, nullptr, 0, nullptr);   // ignored

    // Takes effect at once: no frame runs before the checks.
    perimeter->ClearButtons();
    EXPECT_EQ(Narrow(label->GetShownLabel()), "");
    EXPECT_FALSE(label->GetText()->IsVisible());
}

TEST_F(PerimeterTest, AClickOnALabelReachesItsTargetOnceAsTheButtonGoesDown)
{
    vlUiMouse              mouse;
    // Declared before the probes, which hold a pointer to it, so it outlives them.
    std::vector<std::string> log;
    uiRef<uiProbe>         target(new uiProbe("Target", &log));
    uiRef<uiProbe>         other(new uiProbe("Other", &log));
    vlUiButtonPosition     left, right;
    right.XPos = 600.0f;
    right.RightAligned = true;
    perimeter->SetButtonPosition(0, left);
    perimeter->SetButtonPosition(1, right);
    perimeter->SetButtonPosition(2, vlUiButtonPosition{15.0f, 300.0f, false});
    perimeter->SetButton(0, "Back", false, target.Get(), 0x4000ABCD, &uiWidget::StandardHandler);
    perimeter->SetButton(1, "Accept", false, other.Get(), 0x4000ABCE, &uiWidget::StandardHandler);
    perimeter->SetButton(2, "Back", false, nullptr, 0x4000ABCF, &uiWidget::StandardHandler);
    // The labels must have swapped to their new texts before one is measured; 1.2 s covers the
    // fade out and in.
    Frames(12);
    std::int32_t width = 0, height = 0;
    perimeter->GetButton(0)->GetText()->MeasureText(&width, &height);
    // A width of 0 or 1 would make width / 2 zero and put the clicks on the edge, where the third
    // row expects a miss.
    ASSERT_GT(width, 2);

    struct Click { int x, y; bool down, wasDown; const char* expect; };
    // A click counts on the frame where the button is down and was not down before. The y of 391
    // is the default position's, and a right-aligned label ends at its XPos, so its click is
    // measured back from 600.
    const Click clicks[] = {
        {15 + width / 2, 391 + height / 2, true, false, "Target:4000ABCD"},   // left label
        {15 + width / 2, 391 + height / 2, true, true, ""},                   // held: no repeat
        {15, 391 + height / 2, true, false, ""},                              // on the edge
        {600 - width / 2, 391 + height / 2, true, false, "Other:4000ABCE"},   // right-aligned label
        {15 + width / 2, 300 + height / 2, true, false, ""},                  // no target
    };
    for (const Click& click : clicks) {
        log.clear();
        ioMouse().windowX = click.x;
        ioMouse().windowY = click.y;
        ioMouse().buttons = click.down ? 1 : 0;
        ioMouse().previous = click.wasDown ? 1 : 0;
        Frame();
        EXPECT_EQ(log.empty() ? "" : log[0], click.expect) << click.x << "," << click.y;
        // A press must not reach two labels, nor one label twice.
        EXPECT_LE(log.size(), 1u);
    }
    const float grey[4] = {0.25f, 0.25f, 0.25f, 1.0f};
    perimeter->SetButtonTextColor(grey);
    ioMouse().windowX = 15 + width / 2;
    ioMouse().windowY = 300 + height / 2;
    ioMouse().buttons = 0;
    Frame();
    EXPECT_FLOAT_EQ(perimeter->GetButton(2)->GetText()->GetBlendColor()[0], 0.25f);   // no target: no highlight
    ioMouse().windowY = 391 + height / 2;
    Frames(2);   // a label takes its highlight colour on the frame after the mouse reaches it
    EXPECT_FLOAT_EQ(perimeter->GetButton(0)->GetText()->GetBlendColor()[0], 0.5f);

    // Repeats the press of the first row, which did reach this target; windowX still points at the
    // left label from the highlight check.
    target->Destroy();   // a target gone meanwhile is not called
    log.clear();
    ioMouse().windowY = 391 + height / 2;
    ioMouse().buttons = 1;
    ioMouse().previous = 0;
    Frame();
    EXPECT_TRUE(log.empty());
    other->Destroy();
}

}  // namespace
