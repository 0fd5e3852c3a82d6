#include "racing/zel/src/gfx/draw2d/RenderTarget.h"

#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include <utility>

namespace {

gfxTexture* g_target = nullptr;
gfxTexture* g_depth = nullptr;
bool        g_ownDepth = false;   // the device draws with a depth texture's surface
gfxTexture* g_screen[2] = {};   // current, previous

// Level 0 of the texture's Direct3D texture as the device's render target.
void Target(gfxTexture* texture)
{
    IDirect3DSurface9* surface = nullptr;
    if (texture)
        texture->image->texture->GetSurfaceLevel(0, &surface);
    PIPE.Device()->SetRenderTarget(0, surface ? surface : PIPE.BackBuffer());
    if (surface)
        surface->Release();
}

} // namespace

bool gfxSetRenderTarget(gfxTexture* texture, gfxTexture* depth)
{
    gfxDisplayOptions& screen = gfxGetDisplayOptions();
    Target(texture ? texture : g_screen[0]);
    // A target drawn with a depth texture of its own uses that one; the screen, and a target
    // without one, the back buffer's (a target's own size in the OpenGL back end).
    IDirect3DSurface9* surface = texture && depth && depth->image ? depth->image->depthSurface : nullptr;
    if (surface || g_ownDepth)
        PIPE.Device()->SetDepthStencilSurface(surface ? surface : PIPE.DepthStencil());
    g_ownDepth = surface != nullptr;
    if (texture) {
        screen.width = texture->width;
        screen.height = texture->height;
    } else {
        screen.width = int(PIPE.PresentParameters().BackBufferWidth);
        screen.height = int(PIPE.PresentParameters().BackBufferHeight);
    }
    g_target = texture;
    g_depth = texture ? depth : nullptr;
    PIPE.SetTextureTarget(texture != nullptr);
    gfxGetCurrentViewport()->SetFullScreen();
    return true;
}

gfxTexture* gfxGetRenderTarget() { return g_target; }
gfxTexture* gfxGetRenderTargetDepth() { return g_depth; }

void gfxBeginScreenTargets()
{
    const D3DPRESENT_PARAMETERS& present = PIPE.PresentParameters();
    for (gfxTexture*& target : g_screen)
        if (!target)
            target = gfxCreateTexture(int(present.BackBufferWidth), int(present.BackBufferHeight), 4);
    Target(g_screen[0]);
}

void gfxEndScreenTargets()
{
    Target(nullptr);
    for (gfxTexture*& target : g_screen) {
        gfxReleaseTexture(target);
        target = nullptr;
    }
}

void gfxCreateFullScreenEffects()
{
    if (g_screen[0])
        return;
    gfxBeginScreenTargets();
    // The targets are textures of this device: they go with it.
    PIPE.AtShutdown(gfxReleaseFullScreenEffects);
}

void gfxReleaseFullScreenEffects()
{
    if (g_screen[0])
        gfxEndScreenTargets();
}

bool        gfxFullScreenEffectsCreated() { return g_screen[0] != nullptr; }
gfxTexture* gfxGetScreenTarget() { return g_screen[0]; }
gfxTexture* gfxGetPreviousScreenTarget() { return g_screen[1]; }

void gfxDrawScreenEffect()
{
    if (!g_screen[0])
        return;
    gfxSetZFunc(D3DCMP_ALWAYS);
    gfxSetZWrite(false);
    gfxSetTexture(g_screen[0]);
    gfxSetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    gfxSetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    gfxSetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    gfxSetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    gfxSetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    gfxSetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    for (DWORD filter : {D3DSAMP_MIPFILTER, D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER})
        gfxSetSamplerState(0, filter, D3DTEXF_POINT);
    Target(nullptr);
    gfxSetBlendMode(gfxBlendOpaque, 0);
    const D3DPRESENT_PARAMETERS& present = PIPE.PresentParameters();
    // Texel coordinates are divided by the texture's size: its width and height cover it.
    gfxDrawRect2D(0.0f, 0.0f, float(present.BackBufferWidth), float(present.BackBufferHeight), 0.0f, 0.0f,
                  g_screen[0]->width, g_screen[0]->height, 0xFFFFFFFFu, 0.0f);
    std::swap(g_screen[0], g_screen[1]);
    Target(g_screen[0]);
    gfxSetZFunc(D3DCMP_LESSEQUAL);
    gfxSetZWrite(true);
}
