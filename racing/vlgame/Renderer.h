#pragma once
// The least of the renderer that the game's main loop and race frame call, standing in until
// the rendering subsystem exists. Nothing is drawn; the frame calls keep the render states,
// count the presented frames and the full-screen rectangles (with the last one's colour), and
// run the per-scene callbacks after each presented scene while they are switched on.
// Main thread only.

#include <cstdint>

class datCallbackList;

enum gfxCompare : int { gfxCompareLessEqual = 4, gfxCompareAlways = 8 };

void gfxBeginUpdate();
void gfxEndUpdate();
void gfxBeginDraw(bool clear);
void gfxEndDraw();                 // presents the frame
void gfxClear(std::uint32_t colour, float depth);

void gfxSetZFunc(int compare);
int  gfxGetZFunc();
void gfxSetZWrite(bool on);
void gfxSetBlendMode(int mode, int reference);
void gfxSetTexture(const void* texture);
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

datCallbackList& gfxSceneCallbacks();
// Drops the per-scene callbacks and their list (before the heap that holds it goes).
void             gfxReleaseSceneCallbacks();
void             gfxEnableSceneCallbacks(bool on);

// Pictures loaded whole from the texture folder, and the bitmaps drawn from them. No picture
// loads yet: every load answers null.
struct gfxImage {
    int width = 0;
    int height = 0;
    void Scale(int newWidth, int newHeight);
};
struct gfxBitmap {
    int width = 0;
    int height = 0;
};
gfxImage*  gfxLoadImage(const char* name);
void       gfxReleaseImage(gfxImage* image);
gfxBitmap* gfxCreateBitmap(const gfxImage& image);
void       gfxReleaseBitmap(gfxBitmap* bitmap);
void       gfxDrawBitmap(const gfxBitmap& bitmap, int x, int y);

struct gfxFrameStats {
    int           presented = 0;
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
