/*
 * Draws menu buttons under a theme whose caption, shadow and hover fonts are pure red, blue and
 * green, so that the place of each can be measured from its colour channel alone. Positions at
 * rest serve as the reference for the hovered and checked states. Other tests compare the hover
 * blit with the normal one pixel by pixel and check that the program's own menu theme is made
 * once.
 */
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/session/menus/MainMenuDisplayOptions.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"
#include "rpg/windows/themes/MenuHoverBlitType.h"
#include "rpg/windows/themes/MenuTheme.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The values index the array v in InkOfChannel, so their order has to stay red, green, blue.
enum EChannel { kRed, kGreen, kBlue };

// The bounds of the pixels where one channel clearly leads, in screen coordinates.
Ink InkOfChannel(const CFrame& frame, const RECT& area, EChannel channel)
{
    // Stays all zero when no pixel qualifies, which a test below uses to show that a shadow is
    // hidden.
    Ink ink{};
    bool any = false;
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        for (std::int32_t x = area.left; x < area.right; ++x) {
            CColor c;
            frame.GetPixelColor(x, y, &c);
            const int v[] = {c.GetRed(), c.GetGreen(), c.GetBlue()};
            const int other = channel == kRed ? std::max(v[1], v[2]) : channel == kGreen ? std::max(v[0], v[2]) : std::max(v[0], v[1]);
            // The channel has to reach 64 and be at least twice the stronger of the others: 200
            // beside 90 counts, 200 beside 110 does not. This leaves out grey and evenly mixed
            // pixels.
            if (v[channel] < 64 || v[channel] < 2 * other) continue;
            // The first hit replaces the zero rectangle; otherwise the minimum below would hold
            // left and top at 0.
            if (!any) ink = Ink{x, y, x + 1, y + 1};
            // Right and bottom are exclusive, hence x + 1 and y + 1.
            ink = Ink{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
            any = true;
        }
    return ink;
}

class MenuTheme : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        m_menuFont = Coloured(CColor(255, 0, 0, 255));
        m_shadowFont = Coloured(CColor(0, 0, 255, 255));
        m_hoverFont = Coloured(CColor(0, 255, 0, 255));
        // The last argument is the hover effect, read back as 5 after a hovered drawing.
        m_theme = std::make_unique<CMenuSkinTheme>(m_menuFont.get(), m_shadowFont.get(), m_hoverFont.get(), 5);
        m_menu = new CJWindow(m_screen, "Menu");
        m_menu->SetRect({0, 0, 800, 600});
        m_screen->AddChildAtTop(m_menu, 0, nullptr, 0, 0, kPlaceNoGrow);
        m_menu->SetTheme(m_theme.get());
    }
    void TearDown() override
    {
        // The menu window borrows m_theme and so has to go first.
        m_menu->Destroy();
        ToolkitTest::TearDown();
    }
    static std::unique_ptr<CFont> Coloured(const CColor& colour)
    {
        auto font = MakeFont(14.0f);
        font->SetGeneratedColor(colour);
        return font;
    }
    CJButton* AddButton(const char* caption, std::int32_t x, std::int32_t y)
    {
        auto* button = new CJButton(m_menu, caption);
        m_menu->AddChildAtBack(button, 0, nullptr, 0, 0, kPlaceNoGrow);
        button->FitToCaption();
        button->MoveTo(x, y);
        return button;
    }
    // The caption's and the shadow's ink of a button drawn on its own.
    std::pair<Ink, Ink> Draw(CJButton& button, EChannel caption)
    {
        m_screenFrame->Clear();
        m_screen->DrawToScreen();
        const RECT area = button.GetScreenRect();
        // Wider than the button, because the hovered caption moves up and left and the shadow down
        // and right, and ink may pass the button's edges.
        const RECT wide{area.left - 4, area.top - 4, area.right + 8, area.bottom + 8};
        return {InkOfChannel(*m_screenFrame, wide, caption), InkOfChannel(*m_screenFrame, wide, kBlue)};
    }

    // Declared before m_theme and so destroyed after it: the theme is given plain pointers to
    // these fonts.
    std::unique_ptr<CFont>          m_menuFont, m_shadowFont, m_hoverFont;
    std::unique_ptr<CMenuSkinTheme> m_theme;
    CJWindow*                       m_menu = nullptr;
};

TEST_F(MenuTheme, HoverLiftsTheCaptionAndDropsTheShadowWhileCheckedCaptionsLieOnTheirShadow)
{
    CJButton* button = AddButton("New Game", 100, 100);
    EXPECT_EQ(button->GetWidth(), m_menuFont->GetTextWidth("New Game", -1) + 2);
    EXPECT_EQ(button->GetHeight(), m_menuFont->GetLineHeight() + 10);
    EXPECT_FALSE(button->IsOutlined());

    const auto [rest, restShadow] = Draw(*button, kRed);
    // Right and bottom edges are compared because the caption is drawn over the shadow and may
    // hide its left and top edges.
    EXPECT_EQ(restShadow.right - rest.right, 2);  // shadow 2 down and right
    EXPECT_EQ(restShadow.bottom - rest.bottom, 2);

    MoveTo(button->GetScreenRect().left + 2, button->GetScreenRect().top + 2);
    Frame();
    ASSERT_TRUE(button->IsPointerInside());
    const auto [hover, hoverShadow] = Draw(*button, kGreen);
    EXPECT_EQ(hover.right, rest.right - 1);  // the hover text 1 up and left
    EXPECT_EQ(hover.bottom, rest.bottom - 1);
    // Both are measured from the caption at rest: the text goes from 0 to -1 and the shadow from 2
    // to 3, so they end up 4 apart.
    EXPECT_EQ(hoverShadow.right, rest.right + 3);  // the shadow 3 down and right
    EXPECT_EQ(hoverShadow.bottom, rest.bottom + 3);
    EXPECT_EQ(GetMenuHoverEffect(), 5u);
    EXPECT_EQ(m_hoverFont->GetDrawBlitType(), m_menuFont->GetDrawBlitType());  // given back

    // The pointer leaves first, so that the checked look is measured without the hover look.
    MoveTo(0, 0);
    Frame();
    button->SetChecked(1);
    const auto [checked, checkedShadow] = Draw(*button, kRed);
    EXPECT_EQ(checked.right, rest.right + 1);
    // The checked caption covers its shadow completely, so no blue pixel is found.
    EXPECT_EQ(checkedShadow, Ink{});  // under the caption
}

TEST_F(MenuTheme, MenuButtonsHoveredAndAtRestMatchTheKeptScreenshot)
{
    AddButton("Continue", 300, 200);
    CJButton* hovered = AddButton("Load Game", 300, 240);
    AddButton("", 300, 280);  // measured as "XXX"
    MoveTo(hovered->GetScreenRect().left + 3, hovered->GetScreenRect().top + 3);
    Frame();
    ExpectScreenshot(*m_screen, *m_screenFrame, "MenuThemeScreenshot.tga");
}

// Both forms of the 16-bit span, each as the renderer's glyph span of the same form draws.
TEST_F(MenuTheme, TheHoverSpanDrawsGlyphsAsTheRendererWithAndWithoutMmx)
{
    const auto draw = [this](CBlitType& type) {
        auto frame = MakeTarget(120, 30);
        // The font is shared by all the drawings, so its own blit type is put back at the end.
        CBlitType* previous = m_hoverFont->GetDrawBlitType();
        m_hoverFont->SetDrawBlitType(&type);
        type.SetOpacity(1.0f);
        m_hoverFont->DrawText(frame.get(), 2, 2, CStr("Options"), 0, 0);
        // Full and half opacity go on separate lines of one frame, so one comparison covers both.
        type.SetOpacity(0.5f);
        m_hoverFont->DrawText(frame.get(), 2, 16, CStr("Options"), 0, 0);
        m_hoverFont->SetDrawBlitType(previous);
        std::vector<std::uint32_t> pixels;
        for (std::int32_t y = 0; y < 30; ++y)
            for (std::int32_t x = 0; x < 120; ++x) pixels.push_back(frame->GetPixel(x, y));
        // Guards against two blank frames passing as equal.
        EXPECT_GT(InkOf(*frame).right, 0);
        return pixels;
    };
    for (const bool mmx : {true, false}) {
        ScopedMMX scoped(mmx);
        CMenuHoverBlitType hover;
        CNormalBlitType    renderer;
        EXPECT_EQ(draw(hover), draw(renderer)) << "mmx " << mmx;
    }
}

TEST_F(MenuTheme, TheProgramThemeReadsTheDisplayOptionsOnce)
{
    // Has to be set before the first call of GetMainMenuTheme in the process: the theme keeps the
    // 3 it was made with, and the later 9 does not reach it.
    GetMainMenuDisplayOptions().m_nFontHoverEffect = 3;
    CMenuSkinTheme* theme = GetMainMenuTheme();
    GetMainMenuDisplayOptions().m_nFontHoverEffect = 9;
    EXPECT_EQ(GetMainMenuTheme(), theme);
    EXPECT_EQ(theme->GetHoverEffect(), 3u);
    // The menu theme reports the class information of its base, not one of its own.
    EXPECT_EQ(theme->GetClassInfo(), CSkinTheme::GetStaticClassInfo());
}

} // namespace
