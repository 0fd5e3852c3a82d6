/*
 * Switches model drawing into a reflective mode by installing two hooks and setting texture
 * stages, then undoes both at the end. The start picks the shader or the fixed-function path once,
 * and the hooks follow that choice until the end. The format hook loads the matrices, and the bind
 * hook turns each material's power into a reflection amount. All of it shares one state record,
 * which also remembers the last amount and texture so that repeated binds cost no device calls.
 */
#include "racing/zel/src/gfx/view/CubeMapReflection.h"

#include "racing/zel/src/gfx/material/Material.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/CubeMap.h"
#include "racing/zel/src/gfx/view/Transform.h"

namespace {

constexpr DWORD kModelFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;   // 274

// A lastAmount of -1 means that nothing has been applied yet, which forces the next bind to load
// its amount.
struct Reflection {
    bool                    on = false;
    bool                    shaders = false;
    // Borrowed from the caller until it sets the default again; null: the device's own
    // shaders, looked up at every start so that none outlives the device that made it.
    IDirect3DVertexShader9* vertexShader = nullptr;
    IDirect3DPixelShader9*  pixelShader = nullptr;
    float                   scale = 1.25f, minimum = 0.2f, maximum = 1.0f;
    float                   lastAmount = -1.0f;
    const gfxTexture*       lastTexture = nullptr;
};
Reflection g;

// Without shaders the plain vertex format is enough. With them, the declaration and the matrix
// registers are loaded again for each format set, so the world matrix must be set before it.
void FormatHook(DWORD format)
{
    g.lastTexture = nullptr;
    IDirect3DDevice9* device = PIPE.Device();
    if (!g.shaders) {
        gfxSetVertexShader(nullptr);
        device->SetVertexDeclaration(nullptr);
        device->SetFVF(format);
        return;
    }
    device->SetVertexDeclaration(gfxShaders().cubeMapFresnel);
    // Must come before the matrices are read, since setting a world matrix only marks the combined
    // ones as stale.
    gfxUpdateMatrices();
    const gfxTransformState& t = gfxTransforms();
    device->SetVertexShaderConstantF(4, &t.shaderMatrix.m[0][0], 4);
    Matrix44 worldView = t.worldView;
    // Transposed so that each of the three registers holds one column, giving one coordinate per
    // dot product with a row vector.
    worldView.Transpose();
    device->SetVertexShaderConstantF(17, &worldView.m[0][0], 3);
    Matrix44 inverse;
    inverse.FastInverse(t.worldView);
    // Left untransposed: the rows of the inverse are the columns of its transpose, the form that
    // turns normals.
    device->SetVertexShaderConstantF(20, &inverse.m[0][0], 3);
}

void BindHook(const gfxMaterial* material, const gfxTexture* texture0, const gfxTexture*)
{
    // A record without a material reflects at full amount.
    const float amount = material ? material->Power : 1.0f;
    const gfxTexture* texture = texture0;
    if (g.shaders) {
        if (amount != g.lastAmount) {
            g.lastAmount = amount;
            // With the default parameters, a power of 0.5 gives (1, 1.25, 0.5, 0.1).
            const float fresnel[4] = {1.0f, g.scale, g.maximum * amount, g.minimum * amount};
            PIPE.Device()->SetVertexShaderConstantF(16, fresnel, 1);
        }
        if (!texture)
            texture = gfxCubeMapWhiteTexture();
    } else if (amount != g.lastAmount) {
        g.lastAmount = amount;
        // Only the alpha byte carries the amount: 0.5 gives 32, so the factor is 0x20FFFFFF.
        // Amounts from 0 to just under 4 fit the byte.
        gfxSetRenderState(D3DRS_TEXTUREFACTOR, DWORD(int(amount * 64.0f)) << 24 | 0x00FFFFFFu);
    }
    if (texture != g.lastTexture) {
        g.lastTexture = texture;
        gfxSetStageTexture(0, texture);
    }
}

} // namespace

// Takes effect at the next start; a mode already on keeps the shader it set.
void gfxSetReflectionVertexShader(IDirect3DVertexShader9* shader)
{
    g.vertexShader = shader;
}

void gfxSetReflectionPixelShader(IDirect3DPixelShader9* shader)
{
    g.pixelShader = shader;
}

void gfxSetFresnelParams(float scale, float minimum, float maximum)
{
    g.scale = scale;
    g.minimum = minimum;
    g.maximum = maximum;
    // The bind hook compares amounts only, so without this new parameters would wait for a
    // material of different power.
    g.lastAmount = -1.0f;
}

void gfxGetFresnelParams(float* scale, float* minimum, float* maximum)
{
    *scale = g.scale;
    *minimum = g.minimum;
    *maximum = g.maximum;
}

// Starts are not counted: a second one changes nothing, even if it asks for the other path, and
// the first end switches the mode off.
bool gfxBeginCubeMapReflection(bool useShaders)
{
    if (g.on)
        return true;
    g.on = true;
    g.shaders = useShaders && PIPE.PixelShader11();
    gfxVertexFormatHook = FormatHook;
    gfxSetShaderBindHook(BindHook);
    gfxSetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    if (g.shaders) {
        gfxSetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
        gfxSetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        gfxSetVertexShader(g.vertexShader ? g.vertexShader : gfxShaders().cubeMapFresnelShader);
        gfxSetPixelShader(g.pixelShader ? g.pixelShader : gfxShaders().fresnelPixelShader);
        gfxSetRenderState(D3DRS_SPECULARENABLE, TRUE);
    } else {
        // The device generates a three-component direction per vertex, as a cube lookup needs, and
        // passes it through stage 1's texture matrix.
        gfxSetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
        gfxSetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3);
        // Gives cube × a + base × (1 - a), where a is the texture factor's alpha; a power of 0.5
        // makes a 32/255, about 0.125.
        gfxSetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDFACTORALPHA);
        gfxSetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        gfxSetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        // Keeps the base's alpha, so the reflection does not alter transparency.
        gfxSetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        gfxSetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        gfxSetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
        gfxSetTextureStageState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    // The two paths keep the amount in different places, so one applied by an earlier run says
    // nothing about this one.
    g.lastAmount = -1.0f;
    gfxSetNextStageDisable(false);
    return false;
}

void gfxEndCubeMapReflection()
{
    g.on = false;
    gfxVertexFormatHook = nullptr;
    gfxSetShaderBindHook(nullptr);
    IDirect3DDevice9* device = PIPE.Device();
    device->SetVertexDeclaration(nullptr);
    device->SetFVF(kModelFormat);
    // The reflection vertex program would otherwise transform every fixed-function draw after it.
    gfxSetVertexShader(nullptr);
    gfxSetPixelShader(nullptr);
    gfxSetRenderState(D3DRS_SPECULARENABLE, FALSE);
    gfxSetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    gfxSetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    gfxSetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    gfxSetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    // Lets go of the cube map, which must not stay bound for sampling while its faces are drawn
    // into.
    device->SetTexture(1, static_cast<IDirect3DTexture9*>(nullptr));
    gfxSetNextStageDisable(true);
}

bool gfxCubeMapReflectionOn() { return g.on; }
// Meaningful only while the mode is on, since the end leaves this flag as the last start set it.
bool gfxCubeMapReflectionShaders() { return g.shaders; }
