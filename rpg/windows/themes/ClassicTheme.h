#pragma once
// CJWindowClassicTheme: the default theme. Windows look the way the toolkit's shared textures,
// the window's own colours and the four bevel colours make them: a tiled background texture,
// bevels, a textured title bar with a centred caption and a groove under it, and buttons sized
// to their captions. It has no data of its own.

#include "rpg/windows/themes/SkinTheme.h"

class CBlitType;

class CJWindowClassicTheme : public CSkinTheme {
    DECLARE_CLASS_INFO(CJWindowClassicTheme)
public:
    void                 ApplyToWindow(CJWindow& window, CJWindow* parent) override;
    CJButtonPainter*     CreateButtonPainter(CJButton& button) override;
    CJStaticTextPainter* CreateTextPainter(CJStaticText& text) override;
    CJFramePainter*      CreateFramePainter(CJWindow& window) override;
};

class CClassicButtonPainter : public CJButtonPainter {
public:
    using CJButtonPainter::CJButtonPainter;
    void Draw(CFrameInterface& frame) override;
    void FitToCaption() override;
};

class CClassicTextPainter : public CJStaticTextPainter {
public:
    using CJStaticTextPainter::CJStaticTextPainter;
};

class CClassicFramePainter : public CJFramePainter {
public:
    using CJFramePainter::CJFramePainter;
    void DrawFrame(CFrameInterface& frame) override;
};

// The texture blit type: the source repeated by wrapping its coordinates.
CBlitType* GetTextureBlitType();
