/*
 * Draws the main menu's buttons as text over a drop shadow and supplies the shared theme object
 * that hands out their painters. A button painter keeps a reference to the theme and asks it for
 * fonts at draw time, so replacing the theme's fonts also reaches painters that already exist.
 * Hovered captions go through a separate blit type, set on the hover font for a single DrawText
 * call and then taken off again. Window set-up is passed on to the default theme.
 */
#include "rpg/windows/themes/MenuTheme.h"

#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/session/menus/MainMenuDisplayOptions.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/themes/MenuHoverBlitType.h"

#include <memory>

namespace {

constexpr std::int32_t kShadowDistance = 2;
constexpr std::int32_t kFitExtraHeight = 10;

// Gives null without a font list or with an empty one. An index past the end falls back to font 0:
// with 3 fonts, index 7 gives the first.
CFont* MenuFontAt(std::uint32_t index)
{
    CFontList* fonts = GetFontList();
    return fonts && fonts->GetCount() != 0 ? fonts->GetAt(index < fonts->GetCount() ? index : 0) : nullptr;
}

} // namespace

CMenuSkinTheme::CMenuSkinTheme(CFont* menuFont, CFont* shadowFont, CFont* hoverFont, std::uint32_t hoverEffect)
    : m_pMenuFont(menuFont), m_pShadowFont(shadowFont), m_pHoverFont(hoverFont), m_nHoverEffect(hoverEffect)
{
}

void CMenuSkinTheme::SetFonts(CFont* menuFont, CFont* shadowFont, CFont* hoverFont)
{
    m_pMenuFont = menuFont;
    m_pShadowFont = shadowFont;
    m_pHoverFont = hoverFont;
}

CMenuSkinTheme* GetMainMenuTheme()
{
    // The display options are read once; the fonts they name are looked up in the current font
    // list on every request: a game that ends frees its font list, and the next one loads
    // another, so fonts kept from the first would dangle. Painters hold the theme itself, so it
    // stays one object whose fonts are replaced.
    const CMainMenuDisplayOptions& options = GetMainMenuDisplayOptions();
    static const std::uint32_t menu = options.m_nFont, shadow = options.m_nShadowFont, hover = options.m_nHoverFont;
    static const std::unique_ptr<CMenuSkinTheme> theme =
        std::make_unique<CMenuSkinTheme>(nullptr, nullptr, nullptr, options.m_nFontHoverEffect);
    // After the font list is replaced, this must run again before a menu button draws, since the
    // theme still holds pointers into the old list until then.
    theme->SetFonts(MenuFontAt(menu), MenuFontAt(shadow), MenuFontAt(hover));
    return theme.get();
}

void CMenuSkinTheme::ApplyToWindow(CJWindow& window, CJWindow* parent) { GetDefaultTheme()->ApplyToWindow(window, parent); }

CJButtonPainter* CMenuSkinTheme::CreateButtonPainter(CJButton& button) { return new CMenuButtonPainter(button, *this); }

CJStaticTextPainter* CMenuSkinTheme::CreateTextPainter(CJStaticText& text) { return new CClassicTextPainter(text); }

CJFramePainter* CMenuSkinTheme::CreateFramePainter(CJWindow& window) { return new CMenuFramePainter(window); }

// The theme is kept by reference and must outlive the painter.
CMenuButtonPainter::CMenuButtonPainter(CJButton& button, CMenuSkinTheme& theme) : CJButtonPainter(button), m_theme(theme)
{
    button.SetOutlined(false);
}

void CMenuButtonPainter::Draw(CFrameInterface& frame)
{
    CJButton&          b = m_button;
    CFont*             menu = m_theme.GetMenuFont();
    if (!menu) return;
    const std::int32_t w = b.GetContentWidth(), h = b.GetContentHeight();
    // A held button looks pressed only while the pointer is inside; dragged off, it returns to the
    // rest position unless it is flashing or checked.
    const bool         pressedLook = (b.IsPressed() && b.IsPointerInside()) || b.IsFlashing() || b.GetChecked() != 0;
    // Added to the caption's position and subtracted from the shadow's, so the two move in
    // opposite directions: at 1 both land on x + 1, at -1 they lie at x - 1 and x + 3.
    const std::int32_t s = pressedLook ? 1 : b.IsPointerInside() ? -1 : 0;
    const CStr&        caption = b.GetCaption();
    const std::int32_t x = static_cast<std::int32_t>(static_cast<std::uint32_t>(w - menu->GetTextWidth(caption.GetCString(), -1)) / 2);
    const std::int32_t y = static_cast<std::int32_t>(static_cast<std::uint32_t>(h - menu->GetBaseHeight()) / 2);

    if (CFont* shadow = m_theme.GetShadowFont())
        shadow->DrawText(&frame, x + kShadowDistance - s, y + kShadowDistance - s, caption, 0, 0);
    CFont* hover = m_theme.GetHoverFont();
    // A button pressed with the pointer inside also comes here, so it keeps the hover font. The
    // position was measured with the menu font, so a hover font of other widths sits off centre.
    if (b.IsPointerInside() && hover) {
        // The font is shared, so its own blit type must come back or later text in it would be
        // warped too. The effect index has to be set before DrawText, because the blit type reads
        // it while spans are drawn.
        CBlitType* previous = hover->GetDrawBlitType();
        hover->SetDrawBlitType(GetMenuHoverBlitType());
        SetMenuHoverEffect(m_theme.GetHoverEffect());
        hover->DrawText(&frame, x + s, y + s, caption, 0, 0);
        hover->SetDrawBlitType(previous);
        return;
    }
    menu->DrawText(&frame, x + s, y + s, caption, 0, 0);
}

void CMenuButtonPainter::FitToCaption()
{
    CFont* menu = m_theme.GetMenuFont();
    if (!menu) return;
    const CStr& caption = m_button.GetCaption();
    // An empty caption is measured as "XXX" so that the button keeps a usable width. A caption 80
    // wide with a line height of 20 gives 82 by 30.
    m_button.SetSize(menu->GetTextWidth(caption.IsEmpty() ? "XXX" : caption.GetCString(), -1) + 2,
                     menu->GetLineHeight() + kFitExtraHeight);
}
