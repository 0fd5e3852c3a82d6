#pragma once
// The render-state cache: every render, texture-stage and sampler state goes through a cache of
// what the device holds, and a call that would change nothing is not sent. The named setters
// also record the value asked for in the engine's current-state record, which callers read to
// save a setting and put it back. Main thread only.

#include "platform/direct3d9/Direct3D9.h"

#include <cstdint>

struct gfxMaterial;

// Blend presets of gfxSetBlendMode.
enum : int { gfxBlendAlpha = 0, gfxBlendAdd = 2, gfxBlendAdditive = 7, gfxBlendOpaque = 14 };

// The values the engine asked for (not necessarily what was sent).
struct gfxRenderStateRecord {
    DWORD              zFunc = D3DCMP_LESSEQUAL;
    bool               zWrite = true;
    bool               alphaBlend = true;
    bool               lighting = false;
    bool               fog = false;
    std::uint8_t       alphaRef = 0;
    DWORD              alphaFunc = D3DCMP_NOTEQUAL;
    DWORD              cullMode = D3DCULL_NONE;
    int                blendMode = 0;
    int                blendValue = 0;   // recorded beside the preset only
    bool               gouraud = true;
    DWORD              fogVertexMode = D3DFOG_LINEAR;
    D3DCOLOR           fogColor = 0;
    float              fogStart = 1.0f;
    float              fogEnd = 200.0f;
    D3DCOLOR           ambient = 0;
    D3DCOLOR           tint = 0;
    const gfxMaterial* material = nullptr;  // borrowed
    const void*        texture = nullptr;  // borrowed: compared only
    unsigned           lights = 0;       // bit i: light i enabled
    bool               worldChanged = false;
};
gfxRenderStateRecord& gfxState();

// The engine's default material (white diffuse and ambient), which the game may change.
gfxMaterial& gfxDefaultMaterial();

void gfxSetRenderState(DWORD state, DWORD value);
void gfxSetSamplerState(DWORD sampler, DWORD state, DWORD value);
void gfxSetTextureStageState(DWORD stage, DWORD state, DWORD value);
// The cached values (tests and saving callers).
DWORD gfxGetStageState(DWORD stage, DWORD state);
DWORD gfxGetSamplerState(DWORD sampler, DWORD state);

void gfxSetLighting(bool on);
void gfxSetClipping(bool on);
void gfxSetAlphaBlend(bool on);   // alpha blending and alpha testing together
void gfxSetCullMode(DWORD mode);
void gfxSetZFunc(DWORD compare);
void gfxSetZWrite(bool on);
void gfxSetAlphaFunc(DWORD compare);
void gfxSetAlphaRef(std::uint8_t reference);
void gfxSetGouraud(bool on);
void gfxSetFog(bool on);
void gfxSetFogVertexMode(DWORD mode);
void gfxSetFogColor(D3DCOLOR colour);
void gfxSetFogStart(float start);
void gfxSetFogEnd(float end);
void gfxSetColorWrite(bool colour, bool alpha);
void gfxSetSrcBlend(DWORD blend);
void gfxSetDestBlend(DWORD blend);
void gfxSetBlendOp(DWORD operation);
void gfxSetBlendMode(int preset, int value);
// Sent on every call, with vertex-shader register 3.
void gfxSetAmbient(D3DCOLOR colour);
void gfxSetTintColor(D3DCOLOR colour);
// Not cached: sent on every call, with vertex-shader register 11.
void gfxSetMaterial(const gfxMaterial* material);
void gfxSetScissor(int x, int y, int width, int height);

void gfxSetStageOp(DWORD stage, DWORD operation);
void gfxSetTextureCoordGen(DWORD stage, DWORD transformFlags, bool projected, DWORD index, DWORD generation);

// After the device is made or reset: nothing in the render-state cache is known, stages and
// samplers hold the device's defaults (the samplers' are sent).
void gfxResetStateCaches();
// The engine's defaults for every state it uses.
void gfxResetRenderStates();
