/*
 * Carries a material's textures from names to bound state. The default factory makes a record and
 * keeps owned copies of the texture names; Resolve then trades them for textures. Bind and unbind
 * bracket a packet, the second resetting the culling and material the first changed, so they must
 * be paired on the same record. Two file-wide switches, the bind hook and the next-stage flag,
 * alter binding for whichever record comes next.
 */
#include "racing/zel/src/gfx/model/ShaderRecord.h"

#include "racing/zel/src/gfx/material/MaterialLibrary.h"
#include "racing/zel/src/gfx/material/TextureMovie.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/texture/Texture.h"

#include <cstring>

namespace {

bool              g_nextStageDisable = false;
gfxShaderBindHook g_bindHook = nullptr;

void Rename(char*& slot, const char* value)
{
    // The old name is freed before the copy, so value must not point into it.
    delete[] slot;
    slot = new char[std::strlen(value) + 1];
    std::strcpy(slot, value);
}

void Fetch(gfxTexture*& slot, char*& name)
{
    // Without a name the slot keeps what it has, so a second Resolve does nothing.
    if (!name)
        return;
    gfxGetTextureOrMovie(&slot, name, true, false);
    delete[] name;
    name = nullptr;
}

bool DoubleSidedUnderCw(const gfxShader* record)
{
    // Bind and unbind both ask this, so the cached cull mode and the texture must not change
    // between them, or the return to CW is missed.
    return gfxState().cullMode == D3DCULL_CW && record->texture0 &&
           (record->texture0->flags & gfxTexture::kDoubleSided) != 0;
}

class DefaultFactory final : public gfxShaderFactory {
public:
    gfxShader* Create(const char*) override { return new gfxShader; }
    void SetParam(gfxShader* record, const char* parameter, const char* value) override
    {
        if (std::strcmp(parameter, "$tex0") == 0)
            Rename(record->texture0Name, value);
        else if (std::strcmp(parameter, "$tex1") == 0)
            Rename(record->texture1Name, value);
    }
    void SetGlobal(const char*, const char*) override {}
    void ClearGlobal(const char*) override {}
    void Resolve(gfxShader* record) override
    {
        Fetch(record->texture0, record->texture0Name);
        Fetch(record->texture1, record->texture1Name);
    }
    int  GetDrawOrder(gfxShader*) override { return 0; }
    void SetMaterial(gfxShader* record, const gfxMaterial* material) override { record->material = material; }
};

} // namespace

gfxShaderFactory& gfxDefaultShaderFactory()
{
    static DefaultFactory factory;
    return factory;
}

void gfxShaderFreeNames(gfxShader* record)
{
    delete[] record->texture0Name;
    delete[] record->texture1Name;
    record->texture0Name = record->texture1Name = nullptr;
}

void gfxShaderRelease(gfxShader* record)
{
    if (!record)
        return;
    // A record that was never resolved still owns its names.
    gfxShaderFreeNames(record);
    gfxReleaseTexture(record->texture0);
    gfxReleaseTexture(record->texture1);
    gfxTextureMovie::FreeIfClient(&record->texture0);
    gfxTextureMovie::FreeIfClient(&record->texture1);
    gfxMaterialLibrary::Release(record->material);
    delete record;
}

void gfxBindShaderRecord(const gfxShader* record)
{
    if (DoubleSidedUnderCw(record))
        PIPE.Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // A hook takes over texture binding entirely: the next-stage switch then has no effect unless
    // the hook itself calls gfxBindStageTexture.
    if (g_bindHook)
        g_bindHook(record->material, record->texture0, record->texture1);
    else
        gfxBindStageTexture(0, record->texture0);
    if (!record->texture0 && record->material)
        gfxSetMaterial(record->material);
}

void gfxUnbindShaderRecord(const gfxShader* record)
{
    if (DoubleSidedUnderCw(record))
        PIPE.Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    // Goes back to the default material even when bind had no material to set.
    if (!record->texture0)
        gfxSetMaterial(&gfxDefaultMaterial());
}

void gfxBindStageTexture(int stage, const gfxTexture* texture)
{
    gfxSetStageTexture(stage, texture);
    // With the switch on, binding stage 0 disables stage 1 and binding stage 1 disables stage 2;
    // binding stage 2 disables nothing.
    if (g_nextStageDisable && stage <= 1) {
        gfxSetTextureStageState(DWORD(stage + 1), D3DTSS_COLOROP, D3DTOP_DISABLE);
        gfxSetTextureStageState(DWORD(stage + 1), D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
}

void gfxSetNextStageDisable(bool on) { g_nextStageDisable = on; }
void gfxSetShaderBindHook(gfxShaderBindHook hook) { g_bindHook = hook; }
