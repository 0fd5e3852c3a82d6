#pragma once
// The renderer as the game's main loop and race frame see it: the engine's frame bracket,
// render-state setters, viewports, images, bitmaps, textures and the image loader (included
// here), and the few drawing steps the game gathers under its own names below, each drawn
// through the renderer. Main thread only.

#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include <cstdint>

enum gfxCompare : int { gfxCompareLessEqual = D3DCMP_LESSEQUAL, gfxCompareAlways = D3DCMP_ALWAYS };

// Clears target and depth to the colour and depth.
void gfxClear(std::uint32_t colour, float depth);
DWORD gfxGetZFunc();
// Makes the full-screen viewport current, remembering the one it replaces; gfxPopViewport
// makes that one current again. Pushes nest four deep; a deeper push is fatal.
void gfxPushFullScreenViewport();
void gfxPopViewport();
// Fills the whole screen in the colour with the current states (untextured unless a texture is
// bound).
void gfxDrawScreenRect(std::uint32_t colour);
// Draws the bound texture whole (or an untextured rectangle without one) from (x0, y0) to
// (x1, y1) in the colour.
void gfxDrawRect(int x0, int y0, int x1, int y1, std::uint32_t colour);
// Copies the named picture from the texture folder onto the screen at the position; false when
// it cannot be loaded or made a bitmap.
bool gfxDrawTextureBitmap(const char* texture, int x, int y);
// The screen's size in pixels.
int gfxScreenWidth();
int gfxScreenHeight();
