#pragma once
// The least form of the vertex declarations and shaders that the pipeline calls, until the
// shader Part exists: no programs are made; the shader constants 8 to 10 are set and the
// current vertex and pixel shaders are cached. Main thread only.

#include "platform/direct3d9/Direct3D9.h"

// Registers 8 (ones), 9 (256) and 10 (zeros).
void gfxResetShaderConstants();
void gfxCreateShaders();
void gfxReleaseShaders();
// Set the shader unless it is the cached one.
void gfxSetVertexShader(IDirect3DVertexShader9* shader);
void gfxSetPixelShader(IDirect3DPixelShader9* shader);
// Forgets the cached shaders (the vertex shader cache holds an impossible handle).
void gfxForgetShaders();
