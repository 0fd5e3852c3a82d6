#pragma once
// The renderer as the game's main loop and race frame see it: the engine's frame bracket,
// render-state setters, viewports, images, bitmaps, textures, the image loader and bitmap
// drawing come from the renderer itself (included here); the operations below stand in until
// their renderer parts exist. Nothing of them is
// drawn: they count the full-screen rectangles (with the last one's colour), the rectangles and
// the clears, and keep the presentation settings. Main thread only.

#include "racing/zel/src/gfx/Clear.h"
#include "racing/zel/src/gfx/FrameBracket.h"
#include "racing/zel/src/gfx/Image.h"
#include "racing/zel/src/gfx/MipChain.h"
#include "racing/zel/src/gfx/RenderState.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"

#include <cstdint>

enum gfxCompare : int { gfxCompareLessEqual = D3DCMP_LESSEQUAL, gfxCompareAlways = D3DCMP_ALWAYS };

// Clears target and depth to the colour and depth.
void gfxClear(std::uint32_t colour, float depth);
DWORD gfxGetZFunc();
void gfxPushFullScreenViewport();
void gfxPopViewport();
void gfxDrawScreenRect(std::uint32_t colour);
// Draws the rectangle from (x0, y0) to (x1, y1) in the colour, with the bound texture.
void gfxDrawRect(int x0, int y0, int x1, int y1, std::uint32_t colour);
// Draws the named texture as a bitmap at the screen position and releases both; false when
// either cannot be made (no texture is loaded yet).
bool gfxDrawTextureBitmap(const char* texture, int x, int y);

// How frames are presented: the presentation interval (0 immediate, 1 every refresh, 2 every
// second one), the clear colour, split-screen views, and whether the window keeps running
// while another application has the focus.
struct gfxPresentSettings {
    int           interval = 1;
    std::uint32_t clearColour = 0xFF000000u;
    bool          splitScreen = false;
    bool          runWhileInactive = true;
};
gfxPresentSettings& gfxPresentation();
// The display's refresh rate in hertz.
int                 gfxGetRefreshRate();

struct gfxFrameStats {
    int           presented = 0;          // frames presented by the pipeline since the last reset
    int           screenRects = 0;
    std::uint32_t lastRectColour = 0;
    int           rects = 0;              // gfxDrawRect calls
    int           lastRect[4] = {};
    std::uint32_t lastDrawnRectColour = 0;
    int           clears = 0;
};
const gfxFrameStats& gfxGetFrameStats();
// Forgets the counts (a new run).
void                 gfxResetFrameStats();
