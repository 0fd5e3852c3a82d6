/*
 * Binds a texture to a device stage along with its blend operation, palette and sampling;
 * gfxSetTexture does this for stage 0 and also records the texture in the render state.
 */
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Palette.h"
#include "racing/zel/src/gfx/texture/Texture.h"

void gfxSetStageTexture(int stage, const gfxTexture* texture)
{
    IDirect3DDevice9* device = PIPE.Device();
    // With no texture the stage passes its first argument through, and palette and sampler states
    // stay as they were.
    if (!texture) {
        device->SetTexture(DWORD(stage), static_cast<IDirect3DTexture9*>(nullptr));
        gfxSetStageOp(DWORD(stage), D3DTOP_SELECTARG1);
        return;
    }
    device->SetTexture(DWORD(stage), texture->image ? texture->image->texture : nullptr);
    gfxSetStageOp(DWORD(stage), D3DTOP_MODULATE);
    // Direct3D 9 has one current texture palette for the whole device, so a paletted texture set
    // on another stage replaces this choice.
    if (texture->palette)
        device->SetCurrentTexturePalette(UINT(texture->palette->number));
    gfxSetStageSampling(stage, texture->flags);
}

void gfxSetStageSampling(int stage, std::uint32_t f)
{
    gfxSetSamplerState(DWORD(stage), D3DSAMP_ADDRESSU, f & gfxTexture::kClampU ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP);
    gfxSetSamplerState(DWORD(stage), D3DSAMP_ADDRESSV, f & gfxTexture::kClampV ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP);
    // Levels are blended only for a mipmapped texture; kLinear governs just the two filters below.
    gfxSetSamplerState(DWORD(stage), D3DSAMP_MIPFILTER, f & gfxTexture::kMipmapped ? D3DTEXF_LINEAR : D3DTEXF_POINT);
    const DWORD filter = f & gfxTexture::kLinear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    gfxSetSamplerState(DWORD(stage), D3DSAMP_MINFILTER, filter);
    gfxSetSamplerState(DWORD(stage), D3DSAMP_MAGFILTER, filter);
}

void gfxSetTexture(const gfxTexture* texture)
{
    gfxState().texture = texture;
    gfxSetStageTexture(0, texture);
}
