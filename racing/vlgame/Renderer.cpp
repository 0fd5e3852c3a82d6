/*
 * Records what the frame calls ask for in file-level state instead of drawing it. The depth
 * comparison can be read back, and the statistics add up until they are reset. Images and bitmaps
 * carry only a size, and ending a draw is what triggers the scene callbacks.
 */
#include "racing/vlgame/Renderer.h"

#include "racing/zel/src/dat/Callback.h"
#include "racing/zel/src/memory/New.h"

#include <algorithm>

namespace {

gfxFrameStats   g_stats;
datCallbackList* g_sceneCallbacks = nullptr;   // made in the heap current at first use
bool            g_sceneCallbacksOn = true;
int             g_zFunc = gfxCompareLessEqual;
gfxPresentSettings g_presentation;
constexpr int   kRefreshRate = 60;

} // namespace

void gfxBeginUpdate() {}
void gfxEndUpdate() {}
void gfxBeginDraw(bool) {}

void gfxEndDraw()
{
    // Counted before the callbacks run, so a callback reading the statistics finds this frame
    // included.
    ++g_stats.presented;
    // The list is null until gfxSceneCallbacks is first called, and again after a release.
    if (g_sceneCallbacksOn && g_sceneCallbacks)
        g_sceneCallbacks->CallAll(nullptr, false);
}

void gfxClear(std::uint32_t, float) { ++g_stats.clears; }
void gfxSetZFunc(int compare) { g_zFunc = compare; }
int  gfxGetZFunc() { return g_zFunc; }
void gfxSetZWrite(bool) {}
void gfxSetBlendMode(int, int) {}
void gfxSetTexture(const void*) {}
void gfxPushFullScreenViewport() {}
void gfxPopViewport() {}

void gfxDrawScreenRect(std::uint32_t colour)
{
    ++g_stats.screenRects;
    g_stats.lastRectColour = colour;
}

bool gfxDrawTextureBitmap(const char*, int, int) { return false; }

void gfxDrawRect(int x0, int y0, int x1, int y1, std::uint32_t colour)
{
    ++g_stats.rects;
    // Kept as two corners, not a corner and a size: a rectangle from (10, 20) to (110, 70) is
    // stored as 10, 20, 110, 70.
    const int rect[4] = {x0, y0, x1, y1};
    std::copy(rect, rect + 4, g_stats.lastRect);
    g_stats.lastDrawnRectColour = colour;
}

// Takes the new size itself, not a factor: Scale(320, 240) on a 640 by 480 image gives 320 by 240.
void       gfxImage::Scale(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
}
gfxImage*  gfxLoadImage(const char*) { return nullptr; }
void       gfxReleaseImage(gfxImage* image) { delete image; }
// Copies the size, so the bitmap does not depend on the image afterwards; it is freed through
// gfxReleaseBitmap.
gfxBitmap* gfxCreateBitmap(const gfxImage& image) { return new gfxBitmap{image.width, image.height}; }
void       gfxReleaseBitmap(gfxBitmap* bitmap) { delete bitmap; }
void       gfxDrawBitmap(const gfxBitmap&, int, int) {}

gfxPresentSettings& gfxPresentation() { return g_presentation; }
int                 gfxGetRefreshRate() { return kRefreshRate; }

datCallbackList& gfxSceneCallbacks()
{
    if (!g_sceneCallbacks)
        g_sceneCallbacks = new ("gfxSceneCallbacks", 1) datCallbackList;
    return *g_sceneCallbacks;
}

void gfxReleaseSceneCallbacks()
{
    // A reference obtained from gfxSceneCallbacks earlier is invalid after this; the next call
    // there makes a new, empty list.
    delete g_sceneCallbacks;
    g_sceneCallbacks = nullptr;
}
void             gfxEnableSceneCallbacks(bool on) { g_sceneCallbacksOn = on; }

const gfxFrameStats& gfxGetFrameStats() { return g_stats; }

void gfxResetFrameStats()
{
    g_stats = gfxFrameStats();
}
