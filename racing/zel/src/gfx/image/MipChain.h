#pragma once
// gfxMipChain: a Direct3D texture made for an image format, with the upload of an image's
// levels into it; gfxBitmap: a system-memory copy of an image in the back buffer's format, for
// drawing whole onto the screen. Both stay in global lists while they live. Main thread only.

#include "platform/direct3d9/Direct3D9.h"

#include <cstdint>

class gfxImage;

class gfxMipChain {
public:
    std::int32_t       refCount = 1;
    gfxMipChain*       next = nullptr;  // owned: one reference
    IDirect3DTexture9* texture = nullptr;  // owned: one reference
    std::uint8_t       format = 0;
    std::uint8_t       extraLevels = 0;
    std::uint16_t      width = 0, height = 0;

    // A managed texture of extraLevels + 1 levels; null when it cannot be made.
    static gfxMipChain* Create(int width, int height, int format, int extraLevels);
    static gfxMipChain* Wrap(IDirect3DTexture9* texture, int width, int height, int format, int extraLevels);
    static gfxMipChain* CreateRenderTarget(int width, int height, int format);
    // The Direct3D format of an image format.
    static D3DFORMAT TextureFormat(int format);

    ~gfxMipChain();
    // Copies the image's levels (at most nine) into the texture.
    void Upload(const gfxImage& image);

    // The depth-stencil surface of a depth render target (null otherwise).
    IDirect3DSurface9* depthSurface = nullptr;  // owned: one reference
};

class gfxBitmap {
public:
    IDirect3DSurface9* surface = nullptr;  // owned: one reference
    std::uint16_t      width = 0, height = 0;
    std::int32_t       refCount = 1;
    gfxBitmap*         next = nullptr;  // borrowed: the program-wide list
    void*              buffer = nullptr;  // owned

    void Release();
    void Destroy();
};

// Flips a bottom-up image upright first; fatal for a back buffer or image format it cannot copy.
gfxBitmap* gfxCreateBitmap(gfxImage* image);
void       gfxReleaseAllBitmaps();
