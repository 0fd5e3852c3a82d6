#pragma once
// gfxShader: the per-material record of a model, its two textures (named first, then fetched
// as textures or texture movies) and its shared material, bound around each geometry packet;
// and the shader-record factory through which the model reader makes one record per material.
// Main thread only.

class gfxTexture;
struct gfxMaterial;

struct gfxShader {
    char*              texture0Name = nullptr;  // owned
    gfxTexture*        texture0 = nullptr;  // owned: one reference
    char*              texture1Name = nullptr;  // owned
    gfxTexture*        texture1 = nullptr;  // owned: one reference
    const gfxMaterial* material = nullptr;  // owned: one reference
};

// The model reader's protocol, one call a step (see gfxModel::Read).
class gfxShaderFactory {
public:
    virtual ~gfxShaderFactory() = default;
    virtual gfxShader* Create(const char* materialName) = 0;
    virtual void       SetParam(gfxShader* record, const char* parameter, const char* value) = 0;
    virtual void       SetGlobal(const char* parameter, const char* value) = 0;
    virtual void       ClearGlobal(const char* parameter) = 0;
    virtual void       Resolve(gfxShader* record) = 0;
    virtual int        GetDrawOrder(gfxShader* record) = 0;
    virtual void       SetMaterial(gfxShader* record, const gfxMaterial* material) = 0;
};
// The program's one factory: "$tex0" and "$tex1" name the textures, nothing is model-wide.
gfxShaderFactory& gfxDefaultShaderFactory();

// Drops the names without loading them.
void gfxShaderFreeNames(gfxShader* record);
// Drops the texture references, leaves their movies, gives the material back, frees the record.
void gfxShaderRelease(gfxShader* record);

void gfxBindShaderRecord(const gfxShader* record);
void gfxUnbindShaderRecord(const gfxShader* record);
// Binds on the stage; with the next-stage switch on, stages 0 and 1 turn the next one off.
void gfxBindStageTexture(int stage, const gfxTexture* texture);
void gfxSetNextStageDisable(bool on);
// Called instead of binding texture 0 while set (null: none).
using gfxShaderBindHook = void (*)(const gfxMaterial* material, const gfxTexture* texture0, const gfxTexture* texture1);
void gfxSetShaderBindHook(gfxShaderBindHook hook);
