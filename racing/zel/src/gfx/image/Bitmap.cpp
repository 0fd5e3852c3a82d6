/*
 * Turns an image into a system-memory surface in the back buffer's format and keeps the resulting
 * bitmaps in one linked list. Creation checks both formats, copies row by row through a
 * gfxRowCopier and puts the bitmap at the list's head; Destroy takes it out again. PIPE must be
 * running, since its back buffer and device are used, and its shutdown empties the list.
 */
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/image/RowCopy.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/New.h"

namespace {
gfxBitmap* g_bitmaps = nullptr;
} // namespace

gfxBitmap* gfxCreateBitmap(gfxImage* image)
{
    // Surface rows start at the top. The new orientation is stored so that a second bitmap of the
    // same image does not flip it back.
    if (image->orientation == gfxImage::kBottomUp) {
        image->FlipVertical();
        image->SetOrientation(gfxImage::kTopDown, true);
    }
    D3DSURFACE_DESC back;
    PIPE.BackBuffer()->GetDesc(&back);
    if (back.Format != D3DFMT_A8R8G8B8 && back.Format != D3DFMT_X8R8G8B8)
        coreFatalf("Unsupported backbuffer format - please try 32bpp mode.");
    gfxRowCopier copy = nullptr;
    if (image->format == gfxImage::kRGB24)
        copy = gfxCopyRgbToBgrx;
    else if (image->format == gfxImage::kRGBA32)
        copy = gfxCopyRgbaToPremultipliedBgrx;
    else
        coreFatalf("Unsupported source image format");
    IDirect3DSurface9* surface = nullptr;
    if (PIPE.Device()->CreateOffscreenPlainSurface(image->width, image->height, back.Format, D3DPOOL_SYSTEMMEM, &surface,
                                                   nullptr) != D3D_OK)
        return nullptr;
    D3DLOCKED_RECT locked;
    surface->LockRect(&locked, nullptr, D3DLOCK_NOSYSLOCK);
    for (int row = 0; row < image->height; ++row)
        copy(static_cast<std::uint8_t*>(locked.pBits) + std::size_t(row) * locked.Pitch,
             image->pixels + std::size_t(row) * image->stride, image->width);
    surface->UnlockRect();
    // Registered whenever the list goes from empty to filled; running the handler again on an
    // empty list does nothing.
    if (!g_bitmaps)
        PIPE.AtShutdown(gfxReleaseAllBitmaps);
    auto* bitmap = new ("bitmap.c", 60) gfxBitmap;
    bitmap->surface = surface;
    bitmap->width = image->width;
    bitmap->height = image->height;
    bitmap->next = g_bitmaps;
    g_bitmaps = bitmap;
    return bitmap;
}

void gfxBitmap::Release()
{
    if (--refCount > 0)
        return;
    Destroy();
    delete this;
}

void gfxBitmap::Destroy()
{
    if (surface)
        surface->Release();
    surface = nullptr;
    memFree(buffer);
    buffer = nullptr;
    for (gfxBitmap** link = &g_bitmaps; *link; link = &(*link)->next)
        if (*link == this) {
            *link = next;
            break;
        }
}

void gfxReleaseAllBitmaps()
{
    while (g_bitmaps) {
        gfxBitmap* first = g_bitmaps;
        // Each pass drops one reference, so a bitmap with refCount 3 takes three; after the last,
        // first is compared merely as an address.
        while (g_bitmaps == first)
            first->Release();
    }
}
