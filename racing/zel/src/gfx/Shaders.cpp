/*
 * Filters shader changes so that the device is called only when the handle differs from the cached
 * one. The caches know only what passed through the setters here, so after shaders are set
 * directly on the device, gfxForgetShaders must run before the next set.
 */
#include "racing/zel/src/gfx/Shaders.h"

#include "racing/zel/src/gfx/Pipeline.h"

namespace {
// A handle no shader has, so that the first set after a reset is always sent.
IDirect3DVertexShader9* const kUnknownVertexShader = reinterpret_cast<IDirect3DVertexShader9*>(~std::uintptr_t(0));
IDirect3DVertexShader9* g_vertexShader = kUnknownVertexShader;
// Null counts as already set, so setting a null pixel shader first sends nothing; a fresh device
// has none.
IDirect3DPixelShader9*  g_pixelShader = nullptr;
} // namespace

void gfxResetShaderConstants()
{
    static const float constants[3][4] = {{1, 1, 1, 1}, {256, 256, 256, 256}, {0, 0, 0, 0}};
    if (IDirect3DDevice9* device = PIPE.Device())
        device->SetVertexShaderConstantF(8, &constants[0][0], 3);
}

void gfxCreateShaders() { gfxResetShaderConstants(); }
void gfxReleaseShaders() { gfxForgetShaders(); }

void gfxSetVertexShader(IDirect3DVertexShader9* shader)
{
    if (shader == g_vertexShader)
        return;
    g_vertexShader = shader;
    PIPE.Device()->SetVertexShader(shader);
}

void gfxSetPixelShader(IDirect3DPixelShader9* shader)
{
    if (shader == g_pixelShader)
        return;
    g_pixelShader = shader;
    PIPE.Device()->SetPixelShader(shader);
}

void gfxForgetShaders()
{
    g_vertexShader = kUnknownVertexShader;
    g_pixelShader = nullptr;
}
