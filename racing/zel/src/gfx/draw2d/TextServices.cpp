/*
 * Adapts the renderer's calls to the table of functions that text drawing goes through. Small
 * wrappers convert arguments where the signatures differ, other entries are renderer functions
 * used as they are, and the install and remove calls at the end switch the table in and out.
 */
#include "racing/zel/src/gfx/draw2d/TextServices.h"

#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/text/GfxText.h"

namespace {

// Fonts ask with (mipmaps, quiet) as the renderer's own look-up takes them.
gfxTexture* GetTexture(const char* name, int wantMipmaps, int quiet)
{
    return gfxGetTexture(name, wantMipmaps != 0, quiet != 0);
}

void SetTexture(gfxTexture* texture) { gfxSetTexture(texture); }
void SetTextureOp(int stage, std::uint32_t operation) { gfxSetStageOp(DWORD(stage), operation); }

void SetSamplerFilters(int mag, int min, int mip)
{
    gfxSetSamplerState(0, D3DSAMP_MAGFILTER, DWORD(mag));
    gfxSetSamplerState(0, D3DSAMP_MINFILTER, DWORD(min));
    gfxSetSamplerState(0, D3DSAMP_MIPFILTER, DWORD(mip));
}

// Texel rectangles come as x, y, width and height bytes, the layout of gfxTexelRect.
void DrawTextQuads(const float origin[4], const std::int16_t* quads, const std::uint8_t* texels, int count,
                   std::uint32_t colour, bool bilinear)
{
    static_assert(sizeof(gfxTexelRect) == 4);
    // The cast rests on gfxTexelRect being four bytes in the order left, top, width, height. The
    // assertion catches a change of size but not fields changing places.
    gfxDrawTextureRectsScaled(origin, quads, reinterpret_cast<const gfxTexelRect*>(texels), count, colour, bilinear);
}

void ProjectPoint(float out[4], const float point[4])
{
    // Without a current viewport the base one serves; with neither, out is left as the caller had
    // it.
    gfxViewport* viewport = gfxGetCurrentViewport() ? gfxGetCurrentViewport() : PIPE.BaseViewport();
    if (viewport)
        viewport->Project(out, point);
}

void GetScreenSize(int* width, int* height)
{
    *width = gfxGetDisplayOptions().width;
    *height = gfxGetDisplayOptions().height;
}

void AtShutdown(void (*callback)()) { PIPE.AtShutdown(callback); }

// The entries are matched to the fields of gfxTextServices by position, so their order must follow
// that structure. The table's address is handed out, hence its static lifetime.
const gfxTextServices kRenderer = {GetTexture,       gfxReleaseTexture, gfxSetTextureFolder, SetTexture,
                                   SetTextureOp,     SetSamplerFilters, DrawTextQuads,       ProjectPoint,
                                   gfxSetAlphaBlend, gfxSetBlendMode,   gfxSetColorWrite,    GetScreenSize,
                                   AtShutdown};

} // namespace

void gfxInstallTextServices() { gfxSetTextServices(&kRenderer); }
void gfxRemoveTextServices() { gfxSetTextServices(nullptr); }
