#pragma once
// gfxTexture: the engine's reference-counted texture, found by name. A look-up tries the name
// table (which also remembers names that were not found), then reads a preloaded "TEX0"
// resource of the name where one is loaded (PreloadedTexture.h; it is looked for even when the
// table remembers the name as missing), else a palette variant of another texture, then the
// image-loader hook. Names are compared in lower case with "/" as "\". Textures share their
// Direct3D texture through the mip chain they hold. Main thread only.

#include <cstdint>

class gfxImage;
class gfxMipChain;
struct gfxTexturePalette;

class gfxTexture {
public:
    enum Flags : std::uint32_t {
        kClampU = 1u << 0, kDoubleSided = 1u << 5, kClampV = 1u << 16, kAlpha = 1u << 17, kLinear = 1u << 18,
        kMipmapped = 1u << 19,
    };

    char*              name = nullptr;  // owned
    std::uint16_t      width = 0, height = 0;
    std::uint32_t      flags = 0;
    gfxTexturePalette* palette = nullptr;  // owned: one reference
    gfxMipChain*       image = nullptr;  // owned
    std::uint32_t      refCount = 1;
    gfxTexture*        next = nullptr;  // borrowed: the program-wide list
};

// The caller owns one reference. Null when not found.
gfxTexture* gfxGetTexture(const char* name, bool wantMipmaps, bool quiet);
// Null is ignored; destroys the texture when its last reference goes.
void        gfxReleaseTexture(gfxTexture* texture);
// Empties the name table (101 slots), keeping its slots where they are.
void        gfxInitTextureTable();
// Forgets the names that were not found, so they are searched for again.
void        gfxPruneTextureTable();
// The texture system as the game starts it for each run and stops it after: the start makes
// the name table afresh in the current heap (nothing while started); the stop forgets the
// names of missing textures (nothing while stopped). Live textures are untouched by either.
void        gfxStartTextures();
void        gfxStopTextures();
bool        gfxTexturesStarted();
// A render target: flag 16 asks for depth (D16 with flag 2, D32 with flag 4), otherwise colour
// (ARGB1555 with flag 2, RGBA32 with flag 4, else RGB24).
gfxTexture* gfxCreateTexture(int width, int height, std::uint32_t flags);
gfxTexture* gfxCreateTextureFromImage(gfxImage* image, bool wantMipmaps);
// A texture of the chain's size over a chain made elsewhere (a movie's), which it takes over
// (released when the texture cannot be made).
gfxTexture* gfxCreateTextureFromChain(gfxMipChain* chain, std::uint32_t flags);
void        gfxReleaseAllTextures();
// Puts a texture made elsewhere (a palette variant) into the list of live textures.
void        gfxLinkTexture(gfxTexture* texture);
// Live textures (tests).
int         gfxTextureCount();

// Lower case, "/" turned into "\"; cut to fit `size`.
void gfxNormaliseTextureName(char* out, int size, const char* name);

// The texture-stage binding: the texture's Direct3D texture, palette and sampling flags, or the
// stage unbound.
void gfxSetStageTexture(int stage, const gfxTexture* texture);
// The stage's sampler states from texture flags (clamping, mip and min/mag filters) alone.
void gfxSetStageSampling(int stage, std::uint32_t flags);
// Records the current texture and binds it on stage 0.
void gfxSetTexture(const gfxTexture* texture);
