/*
 * Builds small skin frames in code, reads an alpha theme from text that names them, and checks
 * windows and buttons made under that theme by screenshot, by size and by single pixels. The order
 * matters: frames first, then the theme text, then the themed parent window, and the controls
 * last. Windows only borrow the theme, so they have to be gone before it is destroyed.
 */
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/frames/FramedWindow.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"
#include "rpg/windows/themes/AlphaSkinData.h"
#include "rpg/windows/themes/AlphaTheme.h"
#include "rpg/windows/themes/SkinBorder.h"
#include "rpg/windows/themes/SkinBorderDrawing.h"
#include "rpg/windows/themes/tests/SkinTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A window that shows one skin border over its whole area.
class BorderWindow : public CJWindow {
public:
    BorderWindow(CJWindow* parent, const CSkinBorder& border) : CJWindow(parent, "Border"), m_border(border) {}
    void Draw(COffsetClippedProxyFrame& frame) override
    {
        // The rectangle starts at 0,0 because drawing is in the window's own coordinates, wherever
        // the window lies on the screen.
        DrawSkinBorder(*this, frame, RECT{0, 0, GetWidth(), GetHeight()}, m_border, true, false);
    }

private:
    // Borrowed: the border has to live for as long as the window may still be drawn.
    const CSkinBorder& m_border;
};

// Object text with nested braces: the theme holds the options, and these hold one alpha and one
// classic border. Settings left out here, such as the margin and the heading font, keep their
// defaults, which the tests below rely on.
const char* const kThemeText =
    "CJWindowAlphaTheme\n{\nOptions=CAlphaSkinData\n{\n"
    "Window Border=CAlphaSkinBorder\n{\n"
    "Background Texture=Skin/Stone\n"
    "Top Left Alpha=Skin/CornerTL\nTop Right Alpha=Skin/CornerTR\n"
    "Bottom Left Alpha=Skin/CornerBL\nBottom Right Alpha=Skin/CornerBR\n"
    "Top Left Highlight=Skin/Knob\nTop Right Highlight=Skin/Knob\n"
    "Bottom Left Highlight=Skin/Knob\nBottom Right Highlight=Skin/Knob\n"
    "Top Center Highlight=Skin/Rail\nBottom Center Highlight=Skin/Rail\n"
    "Center Left Highlight=Skin/Post\nCenter Right Highlight=Skin/Post\n"
    "Title Plate=Skin/Plate\nBottom Center Decal=Skin/Gem\n"
    "}\n"
    "Button Border=CClassicSkinBorder\n{\nBackground Color=40,60,120,255\nTexture Margin=1\n}\n"
    "Window Heading Offset=-14\n"
    "}\n}\n";

class AlphaTheme : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        PutSkinFrame("Stone", 8, 8, 16, [](std::int32_t x, std::int32_t y) {
            // The light diagonals repeat every 4 pixels and the tile is 8 wide and high, so the
            // pattern runs on unbroken from one tile to the next.
            return (x + y) % 4 == 0 ? CColor(120, 110, 90, 255) : CColor(90, 80, 70, 255);
        });
        // Quarter-circle corner masks, each anchored at its own corner.
        const struct {
            const char* name;
            // cx, cy is the circle's centre within the mask; ox, oy is the frame's offset from its
            // anchor. An offset of -7 shifts the 7-pixel mask by its whole side, so that it ends
            // at a right or bottom corner instead of starting there.
            std::int32_t cx, cy, ox, oy;
        } corners[] = {{"CornerTL", 6, 6, 0, 0},
                       {"CornerTR", 0, 6, -7, 0},
                       {"CornerBL", 6, 0, 0, -7},
                       {"CornerBR", 0, 0, -7, -7}};
        for (const auto& c : corners)
            PutSkinFrame(
                c.name, 7, 7, 32,
                [c](std::int32_t x, std::int32_t y) {
                    const std::int32_t dx = x - c.cx, dy = y - c.cy;
                    // The radius is 6. In CornerTL the pixel 0,0 gives 36 + 36 = 72 and is
                    // transparent, while 6,0 gives 0 + 36 and is just opaque.
                    return CColor(0, 0, 0, dx * dx + dy * dy <= 36 ? 255 : 0);
                },
                c.ox, c.oy);
        // The offset -2,-2 centres the 5-pixel knob on its anchor, covering -2 to 2 on both axes.
        PutSkinFrame("Knob", 5, 5, 16, [](std::int32_t, std::int32_t) { return CColor(220, 180, 60, 255); }, -2, -2);
        PutSkinFrame("Rail", 4, 2, 16, [](std::int32_t, std::int32_t) { return CColor(180, 140, 40, 255); }, 0, -1);
        PutSkinFrame("Post", 2, 4, 16, [](std::int32_t, std::int32_t) { return CColor(180, 140, 40, 255); }, -1, 0);
        // Centred across (-30 is half of 60), with 12 of its 14 rows above the anchor and 2 below.
        PutSkinFrame("Plate", 60, 14, 16, [](std::int32_t, std::int32_t) { return CColor(60, 40, 30, 255); }, -30, -12);
        PutSkinFrame("Gem", 6, 6, 16, [](std::int32_t, std::int32_t) { return CColor(40, 200, 90, 255); }, -3, -3);
        // Read only now, since frame names are turned into list indices while reading and an
        // unknown name reads as none.
        m_theme = ReadSkinObject<CJWindowAlphaTheme>(kThemeText);
        ASSERT_TRUE(m_theme);
        m_themed = new CJWindow(m_screen, "Themed");
        m_themed->SetRect({0, 0, 800, 600});
        m_screen->AddChildAtTop(m_themed, 0, nullptr, 0, 0, kPlaceNoGrow);
        // Has to come before a test makes its controls: a control keeps the painter of the theme
        // it had when made.
        m_themed->SetTheme(m_theme.get());
    }
    void TearDown() override
    {
        // The windows go here, while m_theme is still alive; it is destroyed with the fixture,
        // after TearDown.
        m_screen->CloseAllChildren();
        m_screen->Update(0.0f);
        ToolkitTest::TearDown();
    }

    std::unique_ptr<CJWindowAlphaTheme> m_theme;
    CJWindow*                           m_themed = nullptr;
};

TEST_F(AlphaTheme, AFramedWindowWithMasksDecalsAndTitlePlateAndAClassicBorderMatchTheKeptScreenshot)
{
    auto* window = new CJFramedWindow(m_themed, "Journal");
    window->SetRect({0, 0, 10, 10});
    m_themed->AddChildAtTop(window, 0, nullptr, 0, 0, kPlaceNoGrow);
    auto* ok = new CJButton(window, "Done");
    window->AddChildAtBack(ok, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    auto* close = new CJButton(window, "x");
    window->AddChildAtBack(close, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    window->SetCloseButton(close);
    window->SetSize(220, 120);
    window->MoveTo(120, 100);

    CClassicSkinBorder classic;
    classic.m_nTextureMargin = 3;
    classic.m_backgroundColour.SetRGBA(30, 90, 160, 255);
    classic.m_topOuter.SetRGBA(250, 250, 250, 255);
    classic.m_bottomOuter.SetRGBA(10, 10, 10, 255);
    // A child of the screen rather than of m_themed, so this classic border is shown apart from
    // the alpha theme.
    auto* plain = new BorderWindow(m_screen, classic);
    plain->SetRect({500, 100, 600, 120});
    m_screen->AddChildAtTop(plain, 0, nullptr, 0, 0, kPlaceNoGrow);

    ExpectScreenshot(*m_screen, *m_screenFrame, "AlphaThemeScreenshot.tga");
    EXPECT_TRUE(close->IsTransparent());  // its border went with "Remove Button Border"
    // The theme text sets no margin, so this is the default.
    EXPECT_EQ(window->GetMargin(), 8);
    EXPECT_EQ(window->GetHeadingFont(), m_font.get());  // no heading font: the default font
}

TEST_F(AlphaTheme, ATwoLineCaptionSizesTheButtonToItsWidestLineAndLineSpacing)
{
    auto* button = new CJButton(m_themed, "Long first line\nshort");
    m_themed->AddChildAtBack(button, 0, nullptr, 0, 0, kPlaceNoGrow);
    button->FitToCaption();
    const std::int32_t m = button->GetSmallSpacing();
    // The division comes first and drops the remainder: a base height of 14 gives 14 / 5 * 2 = 4,
    // not 5.
    EXPECT_EQ(m, m_font->GetBaseHeight() / 5 * 2);  // "Space Around Text" 2
    EXPECT_EQ(button->GetWidth(), m_font->GetMultiLineTextWidth(CStr("Long first line")) + 2 * m + 2);
    // With a spacing of 4, the two line heights grow by 2 + 8 + 2 = 12.
    EXPECT_EQ(button->GetHeight(), 2 * m_font->GetLineHeight() + 2 + 2 * m + 2);
    EXPECT_FALSE(button->IsOutlined());
}

TEST_F(AlphaTheme, ABackgroundPictureReplacesTheBorderAndShowsOnlyUnderThePointer)
{
    auto* button = new CJButton(m_themed, "Go");
    m_themed->AddChildAtBack(button, 0, nullptr, 0, 0, kPlaceNoGrow);
    button->MoveTo(300, 300);
    CFrame glow;
    glow.Create(4, 4, 16);
    const CColor green(0, 255, 0, 255);
    glow.Fill(&green);
    button->SetBackgroundPicture(&glow);
    const std::int32_t m = button->GetSmallSpacing();
    // Clears and redraws the whole screen for each reading, so a pixel shows the present state and
    // nothing left from an earlier drawing.
    const auto pixelAt = [&](std::int32_t x, std::int32_t y) {
        m_screenFrame->Clear();
        m_screen->DrawToScreen();
        CColor c;
        m_screenFrame->GetPixelColor(x, y, &c);
        return c;
    };
    EXPECT_EQ(pixelAt(300, 300).GetBlue(), 0);  // no border fill at rest
    // The theme's button colour has a green of 60, so zero rules out the border's fill here as
    // well as the picture.
    EXPECT_EQ(pixelAt(300 + m, 300 + m).GetGreen(), 0);
    // This is the fixture's MoveTo, which moves the pointer; the button stays at 300,300. Frame()
    // follows so that the button learns of it before the next drawing.
    MoveTo(301, 301);
    Frame();
    EXPECT_EQ(pixelAt(300 + m, 300 + m).GetGreen(), 255);  // the picture while hovered
    EXPECT_EQ(pixelAt(300, 300).GetBlue(), 0);
}

TEST_F(AlphaTheme, AThemeFileWithoutOptionsWorksWithTheDefaults)
{
    // An empty value clears the options object, whereas the file further down has no such line at
    // all. GetOptions has to answer a usable object in both cases.
    auto cleared = ReadSkinObject<CJWindowAlphaTheme>("CJWindowAlphaTheme\n{\nOptions=\n}\n");
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->GetOptions().m_nMargin, 8);  // cleared options: the defaults

    auto bare = ReadSkinObject<CJWindowAlphaTheme>("CJWindowAlphaTheme\n{\n}\n");
    ASSERT_TRUE(bare);
    EXPECT_NE(dynamic_cast<CAlphaSkinBorder*>(bare->GetOptions().m_pWindowBorder), nullptr);
    auto* holder = new CJWindow(m_screen, "Bare");
    m_screen->AddChildAtTop(holder, 0, nullptr, 0, 0, kPlaceNoGrow);
    holder->SetTheme(bare.get());
    auto* window = new CJFramedWindow(holder, "Plain");
    holder->AddChildAtTop(window, 0, nullptr, 0, 0, kPlaceNoGrow);
    EXPECT_EQ(window->GetFont(), m_font.get());
    EXPECT_EQ(window->GetBackgroundTexture(), bare->GetBackgroundTexture(*window));
    m_screen->DrawToScreen();
    // Destroyed here because bare, the borrowed theme, ends with this function, before TearDown
    // would close the window.
    holder->Destroy();
}

} // namespace
