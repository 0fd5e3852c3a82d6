#include "racing/vlgame/services/Renderer.h"

#include "racing/zel/src/gfx/Pipeline.h"

#include <algorithm>

namespace {

gfxFrameStats      g_stats;
unsigned           g_framesAtReset = 0;
gfxPresentSettings g_presentation;
constexpr int      kRefreshRate = 60;

} // namespace

void gfxClear(std::uint32_t colour, float depth)
{
    ++g_stats.clears;
    if (PIPE.Device())
        gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, depth, 0);
}

DWORD gfxGetZFunc() { return gfxState().zFunc; }
void  gfxPushFullScreenViewport() {}
void  gfxPopViewport() {}

void gfxDrawScreenRect(std::uint32_t colour)
{
    ++g_stats.screenRects;
    g_stats.lastRectColour = colour;
}

bool gfxDrawTextureBitmap(const char*, int, int) { return false; }

void gfxDrawRect(int x0, int y0, int x1, int y1, std::uint32_t colour)
{
    ++g_stats.rects;
    const int rect[4] = {x0, y0, x1, y1};
    std::copy(rect, rect + 4, g_stats.lastRect);
    g_stats.lastDrawnRectColour = colour;
}

gfxPresentSettings& gfxPresentation() { return g_presentation; }
int                 gfxGetRefreshRate() { return kRefreshRate; }

const gfxFrameStats& gfxGetFrameStats()
{
    g_stats.presented = int(PIPE.FrameCount() - g_framesAtReset);
    return g_stats;
}

void gfxResetFrameStats()
{
    g_stats = gfxFrameStats();
    g_framesAtReset = PIPE.FrameCount();
}
