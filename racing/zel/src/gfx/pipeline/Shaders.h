#pragma once
// The renderer's vertex declarations and shaders, created once per device: the two per-vertex
// colour declarations (colours from stream 1), the one- and three-bone skinned declarations,
// the reflection declaration, the four vertex shaders (one-bone unlit and lit, three-bone lit,
// cube-map fresnel) and the fresnel pixel shader when pixel shader 1.1 is offered. Vertex-shader
// registers 8, 9 and 10 hold ones, 256 and zeros. Main thread only.

#include "platform/direct3d9/Direct3D9.h"

struct gfxShaderSet {
    IDirect3DVertexDeclaration9* cpvInstance = nullptr;  // owned: one reference
    IDirect3DVertexDeclaration9* cpvInstance2 = nullptr;   // owned: one reference; with a second texture set
    IDirect3DVertexDeclaration9* unlitSkinned = nullptr;  // owned: one reference
    IDirect3DVertexDeclaration9* litSkinned3 = nullptr;  // owned: one reference
    IDirect3DVertexDeclaration9* cubeMapFresnel = nullptr;  // owned: one reference
    IDirect3DVertexShader9*      unlitSkinnedShader = nullptr;  // owned: one reference
    IDirect3DVertexShader9*      litSkinnedShader = nullptr;  // owned: one reference
    IDirect3DVertexShader9*      litSkinned3Shader = nullptr;  // owned: one reference
    IDirect3DVertexShader9*      cubeMapFresnelShader = nullptr;  // owned: one reference
    IDirect3DPixelShader9*       fresnelPixelShader = nullptr;  // owned: one reference
};
const gfxShaderSet& gfxShaders();

// Registers 8 (ones), 9 (256) and 10 (zeros).
void gfxResetShaderConstants();
// Each one that cannot be made is reported and stays absent.
void gfxCreateShaders();
void gfxReleaseShaders();
// Set the shader unless it is the cached one.
void gfxSetVertexShader(IDirect3DVertexShader9* shader);
void gfxSetPixelShader(IDirect3DPixelShader9* shader);
// Forgets the cached shaders (the vertex shader cache holds an impossible handle).
void gfxForgetShaders();

// Device wrappers: the device's answer; null leaves the out variable null.
HRESULT gfxCreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration);
HRESULT gfxCreateVertexShader(const DWORD* code, IDirect3DVertexShader9** shader);
HRESULT gfxCreatePixelShader(const DWORD* code, IDirect3DPixelShader9** shader);
// Null is allowed.
void    gfxReleaseInterface(d3dUnknown* object);
