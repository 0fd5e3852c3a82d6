/*
 * Wraps Direct3D textures and depth surfaces in objects that sit in one global list until they are
 * deleted, and fills textures from image chains. Create and Wrap serve ordinary textures, while
 * CreateRenderTarget tries two formats in turn; the destructor undoes the list entry and gives up
 * the resources. Upload asks the texture for each level's actual format and has CopierFor pick the
 * row copier, so pixels are converted while the level is locked.
 */
#include "racing/zel/src/gfx/image/MipChain.h"

#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/image/RowCopy.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/memory/New.h"

#include <algorithm>
#include <cstring>

namespace {

gfxMipChain* g_chains = nullptr;

// Chosen by the texture's format, which has to match the image's: X8R8G8B8 reads three bytes a
// pixel because TextureFormat pairs it with RGB24. On null, Upload copies nothing for that level.
gfxRowCopier CopierFor(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_R8G8B8: return gfxCopyRgbToBgr;
    case D3DFMT_A8R8G8B8: return gfxCopyRgbaToBgra;
    case D3DFMT_X8R8G8B8: return gfxCopyRgbToBgrx;
    case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: return gfxCopy16;
    case D3DFMT_P8: case D3DFMT_DXT3: case D3DFMT_DXT5: return gfxCopyBytes;
    case D3DFMT_DXT1: return gfxCopyHalfBytes;
    default: return nullptr;
    }
}

bool IsBlock(D3DFORMAT format) { return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5; }

gfxMipChain* Link(gfxMipChain* chain)
{
    chain->next = g_chains;
    g_chains = chain;
    return chain;
}

} // namespace

D3DFORMAT gfxMipChain::TextureFormat(int format)
{
    static const D3DFORMAT formats[17] = {D3DFMT_UNKNOWN, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5,
                                          D3DFMT_X1R5G5B5, D3DFMT_P8, D3DFMT_P8, D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D16,
                                          D3DFMT_DXT1, D3DFMT_L8, D3DFMT_A4L4, D3DFMT_A8L8, D3DFMT_A8, D3DFMT_DXT3,
                                          D3DFMT_DXT5};
    return format >= 1 && format <= 16 ? formats[format] : D3DFMT_UNKNOWN;
}

gfxMipChain* gfxMipChain::Create(int width, int height, int format, int extraLevels)
{
    IDirect3DTexture9* texture = nullptr;
    if (PIPE.CreateTexture(UINT(width), UINT(height), UINT(extraLevels + 1), 0, TextureFormat(format), D3DPOOL_MANAGED,
                           &texture) != D3D_OK)
        return nullptr;
    return Wrap(texture, width, height, format, extraLevels);
}

// The texture is taken over without AddRef: the caller's reference becomes the chain's, and the
// destructor gives it up.
gfxMipChain* gfxMipChain::Wrap(IDirect3DTexture9* texture, int width, int height, int format, int extraLevels)
{
    auto* chain = new ("mipchain.c", 60) gfxMipChain;
    if (!chain)
        return nullptr;
    chain->texture = texture;
    chain->format = std::uint8_t(format);
    chain->extraLevels = std::uint8_t(extraLevels);
    chain->width = std::uint16_t(width);
    chain->height = std::uint16_t(height);
    return Link(chain);
}

gfxMipChain* gfxMipChain::CreateRenderTarget(int width, int height, int format)
{
    // Linked before the resource is requested; on failure the delete below takes it out of the
    // list again.
    auto* chain = Link(new ("mipchain.c", 90) gfxMipChain);
    chain->format = std::uint8_t(format);
    chain->width = std::uint16_t(width);
    chain->height = std::uint16_t(height);
    bool made;
    if (format == gfxImage::kD32 || format == gfxImage::kD16) {
        // kD32 asks for 24 bits of depth first and 16 next, kD16 the other way round. The chain's
        // format field keeps what was requested, whichever succeeds.
        const D3DFORMAT first = format == gfxImage::kD32 ? D3DFMT_D24S8 : D3DFMT_D16;
        const D3DFORMAT second = format == gfxImage::kD32 ? D3DFMT_D16 : D3DFMT_D24S8;
        made = PIPE.CreateDepthStencilSurface(UINT(width), UINT(height), first, D3DMULTISAMPLE_NONE, &chain->depthSurface) == D3D_OK ||
               PIPE.CreateDepthStencilSurface(UINT(width), UINT(height), second, D3DMULTISAMPLE_NONE, &chain->depthSurface) == D3D_OK;
    } else {
        const D3DFORMAT first = format == gfxImage::kRGBA32 ? D3DFMT_A8R8G8B8 : D3DFMT_R5G6B5;
        const D3DFORMAT second = format == gfxImage::kRGBA32 ? D3DFMT_R5G6B5 : D3DFMT_A8R8G8B8;
        // Direct3D 9 requires the default pool for render targets, and such textures must be
        // released before a device reset.
        made = PIPE.CreateTexture(UINT(width), UINT(height), 1, D3DUSAGE_RENDERTARGET, first, D3DPOOL_DEFAULT, &chain->texture) == D3D_OK ||
               PIPE.CreateTexture(UINT(width), UINT(height), 1, D3DUSAGE_RENDERTARGET, second, D3DPOOL_DEFAULT, &chain->texture) == D3D_OK;
    }
    if (!made) {
        delete chain;
        return nullptr;
    }
    return chain;
}

gfxMipChain::~gfxMipChain()
{
    for (gfxMipChain** link = &g_chains; *link; link = &(*link)->next)
        if (*link == this) {
            *link = next;
            break;
        }
    PIPE.ReleaseResource(texture);
    PIPE.ReleaseResource(depthSurface);
}

void gfxMipChain::Upload(const gfxImage& image)
{
    const gfxImage* level = &image;
    for (UINT i = 0; level && i <= 8; ++i, level = level->next) {
        D3DLOCKED_RECT locked;
        // A level the texture lacks or cannot lock ends the upload; the levels before it stay
        // copied.
        if (texture->LockRect(i, &locked, nullptr, 0) != D3D_OK)
            return;
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(i, &desc);
        const gfxRowCopier copy = CopierFor(desc.Format);
        // Block formats' pitch covers four rows of pixels.
        const int pitch = IsBlock(desc.Format) ? locked.Pitch / 4 : locked.Pitch;
        // When image and texture differ in size, the copy covers the smaller of the two.
        const int rows = std::min<int>(level->height, int(desc.Height));
        const int columns = std::min<int>(level->width, int(desc.Width));
        auto* target = static_cast<std::uint8_t*>(locked.pBits);
        // A DXT1 level 64 pixels wide has 16 blocks of 8 bytes, a pitch of 128; a quarter of that,
        // 32, equals the image's stride and what gfxCopyHalfBytes writes, so blocks can be copied
        // as if they were pixel rows. Rows keep their stored order, whatever the image's
        // orientation.
        for (int row = 0; copy && row < rows; ++row)
            copy(target + std::size_t(row) * pitch, level->pixels + std::size_t(row) * level->stride, columns);
        texture->UnlockRect(i);
    }
}
