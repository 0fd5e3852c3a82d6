/*
 * Creates the vertex declarations and shaders, holds them in one shared set and binds shaders
 * through a small cache of the last one sent. gfxCreateShaders fills the set and loads the
 * constant registers, and a failed object is reported without stopping the rest. gfxReleaseShaders
 * gives up the references, empties the set and clears the cache. The device must exist before
 * anything is created or bound.
 */
#include "racing/zel/src/gfx/pipeline/Shaders.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include <cstdint>

namespace {

// A handle no shader has, so that the first set after a reset is always sent.
IDirect3DVertexShader9* const kUnknownVertexShader = reinterpret_cast<IDirect3DVertexShader9*>(~std::uintptr_t(0));
// Null is a real setting, meaning the fixed-function pipeline, so it cannot stand for "unknown"
// here. The pixel cache does start at null, which matches a fresh device with no pixel shader
// bound.
IDirect3DVertexShader9* g_vertexShader = kUnknownVertexShader;
IDirect3DPixelShader9*  g_pixelShader = nullptr;
gfxShaderSet            g_set;

// Each element gives stream, byte offset, type, method, usage and usage index. Offsets must match
// the vertex layout: a position of three floats fills bytes 0 to 11, so the texture coordinates
// start at 12 and stream 0 takes 20 bytes per vertex. The colour comes from stream 1.
const D3DVERTEXELEMENT9 kCpvInstance[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                          {1, 0, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0}, D3DDECL_END()};
const D3DVERTEXELEMENT9 kCpvInstance2[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                           {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                           {0, 20, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1},
                                           {1, 0, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0}, D3DDECL_END()};
const D3DVERTEXELEMENT9 kUnlitSkinned[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                           {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                           {0, 16, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                           {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}, D3DDECL_END()};
// The packed colour takes 4 bytes and the two weights 8, which puts the normal at 24, the texture
// coordinates at 36 and the end of the vertex at 44.
const D3DVERTEXELEMENT9 kLitSkinned3[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                          {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                          {0, 24, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                          {0, 36, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}, D3DDECL_END()};
const D3DVERTEXELEMENT9 kCubeMapFresnel[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                             {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                             {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}, D3DDECL_END()};

// The stored shader code: the device's program numbers.
const DWORD kUnlitSkinnedCode[] = {D3DVS_VERSION(1, 1), d3dProgramUnlitSkinned, D3DSIO_END};
const DWORD kLitSkinnedCode[] = {D3DVS_VERSION(1, 1), d3dProgramLitSkinned, D3DSIO_END};
const DWORD kLitSkinned3Code[] = {D3DVS_VERSION(1, 1), d3dProgramLitSkinned3, D3DSIO_END};
const DWORD kCubeMapFresnelCode[] = {D3DVS_VERSION(1, 1), d3dProgramCubemapFresnel, D3DSIO_END};
const DWORD kFresnelPixelCode[] = {D3DPS_VERSION(1, 1), d3dProgramFresnelPixel, D3DSIO_END};

// Reports a failure and carries on, so users of the set must be ready for a null member.
void Declaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** out, const char* name)
{
    if (gfxCreateVertexDeclaration(elements, out) != D3D_OK)
        coreDisplayf("Failed to create %s Vertex Declaration", name);
}

void VertexShader(const DWORD* code, IDirect3DVertexShader9** out, const char* name)
{
    if (gfxCreateVertexShader(code, out) != D3D_OK)
        coreDisplayf("Failed to create %s Vertex Shader", name);
}

} // namespace

const gfxShaderSet& gfxShaders() { return g_set; }

void gfxResetShaderConstants()
{
    // The rows lie next to each other in memory, so one call fills three registers from 8 on.
    // Without a device nothing is done.
    static const float constants[3][4] = {{1, 1, 1, 1}, {256, 256, 256, 256}, {0, 0, 0, 0}};
    if (IDirect3DDevice9* device = PIPE.Device())
        device->SetVertexShaderConstantF(8, &constants[0][0], 3);
}

// Overwrites the members without releasing them, so a second call needs gfxReleaseShaders first,
// or the old references are lost.
void gfxCreateShaders()
{
    Declaration(kCpvInstance, &g_set.cpvInstance, "CpvInstance");
    // Called directly because its message ends in 2, which the helper's format has no place for.
    if (gfxCreateVertexDeclaration(kCpvInstance2, &g_set.cpvInstance2) != D3D_OK)
        coreDisplayf("Failed to create CpvInstance Vertex Declaration 2");
    Declaration(kUnlitSkinned, &g_set.unlitSkinned, "Unlitskinned");
    Declaration(kLitSkinned3, &g_set.litSkinned3, "LitSkinned3");
    Declaration(kCubeMapFresnel, &g_set.cubeMapFresnel, "CubeMap Fresnel");
    VertexShader(kUnlitSkinnedCode, &g_set.unlitSkinnedShader, "Unlitskinned");
    VertexShader(kLitSkinnedCode, &g_set.litSkinnedShader, "Litskinned");
    VertexShader(kLitSkinned3Code, &g_set.litSkinned3Shader, "Litskinned3");
    VertexShader(kCubeMapFresnelCode, &g_set.cubeMapFresnelShader, "cubemap fresnel");
    // Without pixel shader 1.1 the member stays null and nothing is reported.
    if (PIPE.PixelShader11() && gfxCreatePixelShader(kFresnelPixelCode, &g_set.fresnelPixelShader) != D3D_OK)
        coreDisplayf("Failed to create fresnel Pixel Shader");
    gfxResetShaderConstants();
}

void gfxReleaseShaders()
{
    d3dUnknown* const all[] = {g_set.unlitSkinnedShader, g_set.litSkinnedShader, g_set.litSkinned3Shader,
                               g_set.cubeMapFresnelShader, g_set.cpvInstance, g_set.cpvInstance2, g_set.unlitSkinned,
                               g_set.litSkinned3, g_set.cubeMapFresnel, g_set.fresnelPixelShader};
    for (d3dUnknown* object : all)
        gfxReleaseInterface(object);
    // Clearing the set leaves no pointers to released objects, and a repeated call then finds only
    // nulls.
    g_set = gfxShaderSet();
    // A new shader may be given the address of a released one; with the old handle still cached,
    // setting it would be skipped.
    gfxForgetShaders();
}

// The cache is right only while shaders are bound through these two setters; after a direct device
// call, gfxForgetShaders is needed. The pointer is cached without taking a reference of its own.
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

// Suits a device that has no pixel shader bound, since the next request for a null pixel shader is
// not sent, while the next vertex shader is, null included.
void gfxForgetShaders()
{
    g_vertexShader = kUnknownVertexShader;
    g_pixelShader = nullptr;
}

HRESULT gfxCreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration)
{
    return PIPE.Device()->CreateVertexDeclaration(elements, declaration);
}

HRESULT gfxCreateVertexShader(const DWORD* code, IDirect3DVertexShader9** shader)
{
    return PIPE.Device()->CreateVertexShader(code, shader);
}

HRESULT gfxCreatePixelShader(const DWORD* code, IDirect3DPixelShader9** shader)
{
    return PIPE.Device()->CreatePixelShader(code, shader);
}

void gfxReleaseInterface(d3dUnknown* object)
{
    if (object)
        object->Release();
}
