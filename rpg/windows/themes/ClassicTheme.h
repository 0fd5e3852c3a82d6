#pragma once
// CJWindowClassicTheme: the default theme. Windows look the way the toolkit's shared textures,
// the window's own colours and the four bevel colours make them: a tiled background texture,
// bevels, a textured title bar with a centred caption and a groove under it, and buttons sized
// to their captions. It has no data of its own.

#include "rpg/windows/themes/SkinTheme.h"

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CBlitType;
class CFrame;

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
// Blits a texture over the destination, taking the source from the same-sized rectangle at
// (sourceLeft, sourceTop) of the wrapped texture; nothing without a texture.
void BlitTexture(CFrameInterface& frame, CFrame* texture, std::int32_t sourceLeft, std::int32_t sourceTop,
                 const RECT& destination);
