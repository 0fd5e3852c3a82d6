#pragma once
// The renderer operations that texture fonts and subtitles call, gathered in one replaceable
// table. The Direct3D renderer installs its own table when it starts; until then (and in every
// test) the recording table below answers: it hands out textures that it counts, remembers the
// folder, the bound texture, the texture operation and the sampler filters, and records each
// text-quad draw so a test can read back exactly what a font drew. Callers use the named calls
// (gfxDrawTextQuads, ...), which forward to the installed table; textures are the renderer's
// own records, and the texture calls go through gfxText().
//
// Contract: main thread only. gfxGetTexture may return null (a missing page); every other call
// accepts a null texture. The recording table owns its textures until gfxRecordingReset.

#include "racing/zel/src/gfx/texture/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t gfxTextureBilinear = gfxTexture::kLinear;

// Stage-0 sampler filter values of the sampler cache.
constexpr int gfxFilterPoint  = 1;
constexpr int gfxFilterLinear = 2;

struct gfxTextServices {
    gfxTexture* (*GetTexture)(const char* name, int option1, int option0);
    void (*ReleaseTexture)(gfxTexture* texture);
    // Returns the previous folder; the pointer stays valid until the next call.
    const char* (*SetTextureFolder)(const char* folder);
    void (*SetTexture)(gfxTexture* texture);
    void (*SetTextureOp)(int stage, std::uint32_t operation);
    // Updates the cached stage-0 filters, touching the device only for values that change.
    void (*SetSamplerFilters)(int mag, int min, int mip);
    void (*DrawTextQuads)(const float origin[4], const std::int16_t* quads, const std::uint8_t* texels, int count,
                          std::uint32_t colour, bool bilinear);
    // Screen x, y and depth z, each times 1/w, and 1/w.
    void (*ProjectPoint)(float out[4], const float point[4]);
    void (*SetAlphaBlend)(bool on);
    void (*SetBlendMode)(int preset, int value);
    void (*SetColorWrite)(bool colour, bool alpha);
    void (*GetScreenSize)(int* width, int* height);
    // Adds fn (once) to the calls made when the graphics pipeline ends.
    void (*AtShutdown)(void (*fn)());
};

const gfxTextServices& gfxText();
void gfxSetTextServices(const gfxTextServices* services);  // null restores the recording table

// The renderer calls by their own names; each forwards to the installed table.
void        gfxSetTextureOp(int stage, std::uint32_t operation);
void        gfxDrawTextQuads(const float origin[4], const std::int16_t* quads, const std::uint8_t* texels, int count,
                             std::uint32_t colour, bool bilinear);
void        gfxProjectPoint(float out[4], const float point[4]);

// What the recording table saw.
struct gfxRecordedQuads {
    gfxTexture*               texture;  // borrowed
    float                     origin[4];
    std::vector<std::int16_t> quads;     // x, y, width, height per quad, in 1/16 pixel
    std::vector<std::uint8_t> texels;    // x, y, width, height per quad
    std::uint32_t             colour;
    bool                      bilinear;
    std::uint32_t             textureOp; // the stage-0 operation in force
};

struct gfxRecording {
    std::vector<gfxRecordedQuads> draws;
    std::vector<std::string>      requested;    // texture names asked for, in order
    std::vector<std::string>      missing;      // names to answer with null
    std::string                   folder = "textures";
    gfxTexture*                   bound = nullptr;  // borrowed
    std::uint32_t                 textureOp = 4;
    int                           mag = gfxFilterLinear, min = gfxFilterPoint, mip = gfxFilterPoint;
    int                           samplerChanges = 0;
    bool                          alphaBlend = false;
    int                           blendPreset = -1, blendValue = 0;
    int                           screenWidth = 640, screenHeight = 480;
    float                         projectMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int                           liveTextures = 0;
    std::vector<void (*)()>       atShutdown;
};

gfxRecording& gfxRecorded();
void          gfxRecordingReset();
