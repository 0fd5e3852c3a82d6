#pragma once
// Reflection drawing: between gfxBeginCubeMapReflection and gfxEndCubeMapReflection every model
// drawn gets the cube map bound on stage 1 (by the game) added on top of its base texture,
// weighted by its material's power: with the fresnel shaders when asked for and pixel shader
// 1.1 is offered, else by the fixed-function camera-space reflection vector and the texture
// factor's alpha. The mode takes over the model drawing's vertex-format and shader-record
// steps through their hooks, and gives them back at the end. Main thread only.

#include "platform/direct3d9/Direct3D9.h"

// Null selects the default shader (the cube-map fresnel vertex shader, the fresnel pixel shader).
void gfxSetReflectionVertexShader(IDirect3DVertexShader9* shader);
void gfxSetReflectionPixelShader(IDirect3DPixelShader9* shader);
// Defaults 1.25, 0.2 and 1.0. Setting forgets the reflection amount last applied.
void gfxSetFresnelParams(float scale, float minimum, float maximum);
void gfxGetFresnelParams(float* scale, float* minimum, float* maximum);

// True when the mode was already on (nothing changes), else false.
bool gfxBeginCubeMapReflection(bool useShaders);
void gfxEndCubeMapReflection();
// Whether the mode is on and draws with the shaders.
bool gfxCubeMapReflectionOn();
bool gfxCubeMapReflectionShaders();
