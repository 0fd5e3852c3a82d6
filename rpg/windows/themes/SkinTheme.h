#pragma once
// CSkinTheme: how game-drawn windows look. Every window holds one theme (shared, never owned).
// The theme applies its fonts, colours and spacing to a window when the window is made, may
// supply a background texture, and makes the painter that a button, static text or framed
// window keeps and draws with. Themes are reflected classes that designers write as text
// object files; windows find them by name in the skin-theme list.
//
// Painters are plain objects made by a theme for exactly one control, which owns them. A
// control keeps the painter of the theme it had when made, even if its theme changes later.
// Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

class CFont;
class CFrame;
class CFrameInterface;
class CJButton;
class CJStaticText;
class CJWindow;
class CMessage;

// A painter is owned by the window it paints and holds that window by reference: the window
// outlives it.
class CJThemePainter {
public:
    virtual ~CJThemePainter() = default;
    // True when the painter consumed the message.
    virtual bool HandleMessage(CMessage&) { return false; }
};

class CJButtonPainter : public CJThemePainter {
public:
    explicit CJButtonPainter(CJButton& button) : m_button(button) {}
    // Draws the whole face; frame is in the button's content coordinates.
    virtual void Draw(CFrameInterface& frame) = 0;
    // Sizes the button to its caption.
    virtual void FitToCaption() = 0;

protected:
    CJButton& m_button;  // borrowed: the owner
};

// A text painter does its work when made (it may set the label's font).
class CJStaticTextPainter : public CJThemePainter {
public:
    explicit CJStaticTextPainter(CJStaticText& text) : m_text(text) {}

protected:
    CJStaticText& m_text;  // borrowed: the owner
};

// Draws a framed window's background and decoration.
class CJFramePainter : public CJThemePainter {
public:
    explicit CJFramePainter(CJWindow& window) : m_window(window) {}
    virtual void   DrawFrame(CFrameInterface& frame) = 0;
    virtual CFont* GetHeadingFont() const;

protected:
    CJWindow& m_window;  // borrowed: the owner
};

class CSkinTheme : public CObject {
    DECLARE_CLASS_INFO(CSkinTheme)
public:
    // Applies the theme's fonts, colours and spacing to a window being made.
    virtual void ApplyToWindow(CJWindow& window, CJWindow* parent) = 0;
    // A texture to tile as the window's background; null: the toolkit's window texture.
    virtual CFrame* GetBackgroundTexture(const CJWindow&) { return nullptr; }
    virtual CJButtonPainter*     CreateButtonPainter(CJButton& button) = 0;
    virtual CJStaticTextPainter* CreateTextPainter(CJStaticText& text) = 0;
    virtual CJFramePainter*      CreateFramePainter(CJWindow& window) = 0;
};

// The themes of the folder "Skin Themes" (files "<name>.JWindowSkin", else "<name>.property").
CNamedResourceList<CSkinTheme>& GetSkinThemeList();
// The theme of that name, or of that index (past the end: entry 0).
CSkinTheme* FindSkinTheme(const char* name);
CSkinTheme* GetSkinTheme(std::uint32_t index);

// The default theme: one classic theme for the whole run.
CSkinTheme* GetDefaultTheme();
