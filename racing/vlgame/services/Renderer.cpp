/*
 * Carries out the game's simple drawing steps through the engine's pipeline and its current state.
 * Clearing, rectangles and bitmaps do nothing without a device. Replaced viewports wait on a small
 * fixed stack, so each push needs a matching pop in nested order.
 */
#include "racing/vlgame/services/Renderer.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/view/Viewport.h"

namespace {

constexpr int kViewportDepth = 4;
gfxViewport*  g_savedViewports[kViewportDepth] = {};
int           g_pushed = 0;

} // namespace

void gfxClear(std::uint32_t colour, float depth)
{
    if (PIPE.Device())
        gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, depth, 0);
}

DWORD gfxGetZFunc() { return gfxState().zFunc; }
int   gfxScreenWidth() { return gfxGetDisplayOptions().width; }
int   gfxScreenHeight() { return gfxGetDisplayOptions().height; }

void gfxPushFullScreenViewport()
{
    if (g_pushed == kViewportDepth)
        coreFatalf("gfxPushFullScreenViewport: more than %d viewports pushed", kViewportDepth);
    g_savedViewports[g_pushed++] = gfxGetCurrentViewport();
    gfxSetViewport(PIPE.DefaultViewport());
}

void gfxPopViewport()
{
    // A pop with nothing saved leaves the current viewport alone.
    if (g_pushed > 0)
        gfxSetViewport(g_savedViewports[--g_pushed]);
}

void gfxDrawScreenRect(std::uint32_t colour)
{
    gfxDrawRect(0, 0, gfxScreenWidth(), gfxScreenHeight(), colour);
}

void gfxDrawRect(int x0, int y0, int x1, int y1, std::uint32_t colour)
{
    if (!PIPE.Device())
        return;
    // The texture's own size serves as the far texture corner, so a 256 by 128 texture is drawn
    // whole whatever the rectangle's size.
    const auto* texture = static_cast<const gfxTexture*>(gfxState().texture);
    const float width = texture ? float(texture->width) : 0.0f;
    const float height = texture ? float(texture->height) : 0.0f;
    gfxDrawRect2D(float(x0), float(y0), float(x1), float(y1), 0.0f, 0.0f, width, height, colour, 0.0f);
}

bool gfxDrawTextureBitmap(const char* texture, int x, int y)
{
    gfxImage* image = gfxLoadImage(texture, false, false);
    gfxBitmap* bitmap = image && PIPE.Device() ? gfxCreateBitmap(image) : nullptr;
    // The image is needed only to make the bitmap, so it is released here even when there is no
    // device or no bitmap came out.
    if (image)
        image->Release();
    if (!bitmap)
        return false;
    gfxDrawBitmap(x, y, *bitmap);
    bitmap->Release();
    return true;
}
