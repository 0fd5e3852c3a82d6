#pragma once
// CJWindowAlphaTheme: the textured theme. Its "Options" (CAlphaSkinData) give windows their
// fonts, colours, spacing and margin, tile the window border's texture as their background,
// and draw buttons and framed windows with skin borders. A framed window's close button loses
// its border (the "Remove Button Border" message) and becomes transparent; headings may stand
// above the window, on a decal. A theme file without "Options", or with none, gets the defaults.

#include "rpg/windows/themes/SkinTheme.h"

class CAlphaSkinData;

class CJWindowAlphaTheme : public CSkinTheme {
    DECLARE_CLASS_INFO(CJWindowAlphaTheme)
public:
    CJWindowAlphaTheme();
    ~CJWindowAlphaTheme() override;

    void                 ApplyToWindow(CJWindow& window, CJWindow* parent) override;
    CFrame*              GetBackgroundTexture(const CJWindow& window) override;
    CJButtonPainter*     CreateButtonPainter(CJButton& button) override;
    CJStaticTextPainter* CreateTextPainter(CJStaticText& text) override;
    CJFramePainter*      CreateFramePainter(CJWindow& window) override;

    // The options; a file that cleared them ("Options=") gets the defaults.
    CAlphaSkinData& GetOptions() const;

private:
    mutable CAlphaSkinData* m_pOptions = nullptr;  // owned
};

class CAlphaButtonPainter : public CJButtonPainter {
public:
    CAlphaButtonPainter(CJButton& button, CJWindowAlphaTheme& theme);
    bool HandleMessage(CMessage& message) override;
    void Draw(CFrameInterface& frame) override;
    void FitToCaption() override;
    bool IsBorderRemoved() const { return m_bBorderRemoved; }

private:
    CJWindowAlphaTheme& m_theme;  // borrowed: shared by the windows it paints
    bool                m_bBorderRemoved = false;
};

class CAlphaTextPainter : public CJStaticTextPainter {
public:
    CAlphaTextPainter(CJStaticText& text, CJWindowAlphaTheme& theme);
};

class CAlphaFramePainter : public CJFramePainter {
public:
    CAlphaFramePainter(CJWindow& window, CJWindowAlphaTheme& theme) : CJFramePainter(window), m_theme(theme) {}
    void   DrawFrame(CFrameInterface& frame) override;
    CFont* GetHeadingFont() const override;

private:
    CJWindowAlphaTheme& m_theme;  // borrowed: shared by the windows it paints
};

// The message that takes a button's border away.
inline constexpr const char* kRemoveButtonBorderMessage = "Remove Button Border";
