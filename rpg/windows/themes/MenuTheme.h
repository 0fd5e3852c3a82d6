#pragma once
// CMenuSkinTheme: the main menu's look. Buttons are plain text with a drop shadow: at rest the
// shadow lies 2 pixels down and right of the caption; a pressed, checked or flashing button's
// caption lies on its shadow (both 1 pixel down and right); while the pointer is over a button
// the caption, in the hover font and through the hover effect, moves 1 pixel up and left and
// the shadow 3 down and right. Everything but the buttons is the classic theme's, and frames
// draw nothing. One program-wide object, made on first request from the main menu's display
// options; the fonts they name are taken from the font list loaded at the time of each request.
// It is never read from or written to a file.

#include "rpg/windows/themes/ClassicTheme.h"

class CMenuSkinTheme : public CSkinTheme {
public:
    CMenuSkinTheme(CFont* menuFont, CFont* shadowFont, CFont* hoverFont, std::uint32_t hoverEffect);

    void                 ApplyToWindow(CJWindow& window, CJWindow* parent) override;
    CJButtonPainter*     CreateButtonPainter(CJButton& button) override;
    CJStaticTextPainter* CreateTextPainter(CJStaticText& text) override;
    CJFramePainter*      CreateFramePainter(CJWindow& window) override;

    CFont*        GetMenuFont() const { return m_pMenuFont; }
    CFont*        GetShadowFont() const { return m_pShadowFont; }
    CFont*        GetHoverFont() const { return m_pHoverFont; }
    std::uint32_t GetHoverEffect() const { return m_nHoverEffect; }
    void          SetFonts(CFont* menuFont, CFont* shadowFont, CFont* hoverFont);

private:
    CFont*        m_pMenuFont;    // borrowed: shared, from the font list
    CFont*        m_pShadowFont;  // borrowed: from the font list
    CFont*        m_pHoverFont;  // borrowed: from the font list
    std::uint32_t m_nHoverEffect;
};

// The program-wide menu theme, made on the first call from the display options.
CMenuSkinTheme* GetMainMenuTheme();

class CMenuButtonPainter : public CJButtonPainter {
public:
    CMenuButtonPainter(CJButton& button, CMenuSkinTheme& theme);
    void Draw(CFrameInterface& frame) override;
    void FitToCaption() override;

private:
    CMenuSkinTheme& m_theme;
};

class CMenuFramePainter : public CJFramePainter {
public:
    using CJFramePainter::CJFramePainter;
    void DrawFrame(CFrameInterface&) override {}
};
