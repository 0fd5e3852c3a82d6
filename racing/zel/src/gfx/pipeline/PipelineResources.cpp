/*
 * Creates Direct3D resources and remembers those in the default pool, so that they can be made
 * again after the device is lost. A creator asks the device first, then hands a default-pool
 * result to Track, which keeps the address of the caller's pointer beside the creation parameters.
 * Around a device reset, DropTrackedResources comes first and releases the objects but keeps the
 * entries; RebuildTrackedResources then writes new objects through the stored addresses. The last
 * two functions make a screen-sized image and copy the front buffer into an image.
 */
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"

#include <algorithm>
#include <cstring>

// Keeps the address of the caller's variable, not the object, so the variable must stay in place
// until ReleaseResource clears the entry. What a to e mean depends on the kind, and
// RebuildTrackedResources must read them back in the same order. The result is written only when
// the tracker is full; otherwise the caller's D3D_OK stands.
void gfxPipeline::Track(void** variable, int kind, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                        std::uint32_t e, HRESULT& result)
{
    for (Tracked& entry : m_tracker)
        if (entry.kind == kFree) {
            entry = {variable, kind, {a, b, c, d, e}};
            return;
        }
    // A full tracker could not rebuild the resource after a lost device: refuse it now.
    coreErrorf("PIPE: all %d tracked resources in use", kTrackerSize);
    static_cast<d3dUnknown*>(*variable)->Release();
    *variable = nullptr;
    result = D3DERR_OUTOFVIDEOMEMORY;
}

int gfxPipeline::TrackedCount() const
{
    int count = 0;
    for (const Tracked& entry : m_tracker)
        count += entry.kind != kFree;
    return count;
}

HRESULT gfxPipeline::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                   IDirect3DTexture9** texture)
{
    // Managed textures keep a system-memory copy, so evicting them costs a later reload and leaves
    // more video memory for the default-pool allocation.
    if (pool == D3DPOOL_DEFAULT)
        m_device->EvictManagedResources();
    HRESULT result = m_device->CreateTexture(width, height, levels, usage, format, pool, texture, nullptr);
    if (result == D3D_OK && pool == D3DPOOL_DEFAULT)
        Track(reinterpret_cast<void**>(texture), kTexture, width, height, levels, usage, format, result);
    return result;
}

HRESULT gfxPipeline::CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                       IDirect3DCubeTexture9** texture)
{
    if (pool == D3DPOOL_DEFAULT)
        m_device->EvictManagedResources();
    HRESULT result = m_device->CreateCubeTexture(edge, levels, usage, format, pool, texture, nullptr);
    if (result == D3D_OK && pool == D3DPOOL_DEFAULT)
        Track(reinterpret_cast<void**>(texture), kCubeTexture, edge, levels, usage, format, 0, result);
    return result;
}

// Takes no pool because Direct3D places these surfaces in the default pool, so each success is
// tracked. Quality 0 and discard FALSE are not stored: the rebuild repeats them as constants.
HRESULT gfxPipeline::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                               D3DMULTISAMPLE_TYPE multisample, IDirect3DSurface9** surface)
{
    m_device->EvictManagedResources();
    HRESULT result = m_device->CreateDepthStencilSurface(width, height, format, multisample, 0, FALSE, surface, nullptr);
    if (result == D3D_OK)
        Track(reinterpret_cast<void**>(surface), kDepthStencil, width, height, format, multisample, 0, result);
    return result;
}

HRESULT gfxPipeline::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                        IDirect3DVertexBuffer9** buffer)
{
    if (pool == D3DPOOL_DEFAULT)
        m_device->EvictManagedResources();
    HRESULT result = m_device->CreateVertexBuffer(length, usage, fvf, pool, buffer, nullptr);
    if (result == D3D_OK && pool == D3DPOOL_DEFAULT)
        Track(reinterpret_cast<void**>(buffer), kVertexBuffer, length, usage, fvf, 0, 0, result);
    return result;
}

HRESULT gfxPipeline::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                       IDirect3DIndexBuffer9** buffer)
{
    if (pool == D3DPOOL_DEFAULT)
        m_device->EvictManagedResources();
    HRESULT result = m_device->CreateIndexBuffer(length, usage, format, pool, buffer, nullptr);
    if (result == D3D_OK && pool == D3DPOOL_DEFAULT)
        Track(reinterpret_cast<void**>(buffer), kIndexBuffer, length, usage, format, 0, 0, result);
    return result;
}

// Call this while the tracked variable still holds the resource, since the entry is found by
// comparing the two. The caller's variable is not cleared here.
void gfxPipeline::ReleaseResource(d3dUnknown* resource)
{
    if (!resource)
        return;
    for (Tracked& entry : m_tracker)
        if (entry.kind != kFree && *entry.variable == resource)
            entry = {};
    resource->Release();
}

// Direct3D refuses to reset a device while default-pool objects are alive. Clearing each variable
// lets its owner see that the object is gone, while the entry keeps its kind and parameters for
// the rebuild.
void gfxPipeline::DropTrackedResources()
{
    for (Tracked& entry : m_tracker)
        if (entry.kind != kFree && *entry.variable) {
            static_cast<d3dUnknown*>(*entry.variable)->Release();
            *entry.variable = nullptr;
        }
    DropSurfaces();
    m_device->EvictManagedResources();
}

// Expects the variables to be null already, as DropTrackedResources leaves them, because a new
// object simply overwrites the pointer. Only the objects come back, not their contents: owners
// must fill them again.
bool gfxPipeline::RebuildTrackedResources()
{
    bool ok = true;
    for (Tracked& entry : m_tracker) {
        // After the first failure the remaining entries are skipped, so a later success cannot
        // hide it and their variables stay null.
        if (entry.kind == kFree || !ok)
            continue;
        const std::uint32_t* p = entry.parameters;
        HRESULT result = D3D_OK;
        switch (entry.kind) {
        case kDepthStencil:
            result = m_device->CreateDepthStencilSurface(p[0], p[1], D3DFORMAT(p[2]), D3DMULTISAMPLE_TYPE(p[3]), 0, FALSE,
                                                         reinterpret_cast<IDirect3DSurface9**>(entry.variable), nullptr);
            break;
        case kTexture:
            result = m_device->CreateTexture(p[0], p[1], p[2], p[3], D3DFORMAT(p[4]), D3DPOOL_DEFAULT,
                                             reinterpret_cast<IDirect3DTexture9**>(entry.variable), nullptr);
            break;
        case kCubeTexture:
            result = m_device->CreateCubeTexture(p[0], p[1], p[2], D3DFORMAT(p[3]), D3DPOOL_DEFAULT,
                                                 reinterpret_cast<IDirect3DCubeTexture9**>(entry.variable), nullptr);
            break;
        case kVertexBuffer:
            result = m_device->CreateVertexBuffer(p[0], p[1], p[2], D3DPOOL_DEFAULT,
                                                  reinterpret_cast<IDirect3DVertexBuffer9**>(entry.variable), nullptr);
            break;
        case kIndexBuffer:
            result = m_device->CreateIndexBuffer(p[0], p[1], D3DFORMAT(p[2]), D3DPOOL_DEFAULT,
                                                 reinterpret_cast<IDirect3DIndexBuffer9**>(entry.variable), nullptr);
            break;
        default:
            break;
        }
        ok = result == D3D_OK;
    }
    FetchSurfaces();
    return ok && m_backBuffer;
}

// The width is the display's; a height of 0 means the display's height too.
gfxImage* gfxPipeline::CreateScreenImage(int height)
{
    const gfxDisplayOptions& display = gfxGetDisplayOptions();
    return gfxImage::Create(display.width, height ? height : display.height, gfxImage::kRGBA32, 0);
}

// A width or height of 0 means the display's. The image needs four bytes per pixel, as
// CreateScreenImage makes it, and pixels outside the copied rectangle keep their old values.
HRESULT gfxPipeline::GrabFrontBuffer(gfxImage* image, int width, int height)
{
    const gfxDisplayOptions& display = gfxGetDisplayOptions();
    width = width ? width : display.width;
    height = height ? height : display.height;
    IDirect3DSurface9* copy = nullptr;
    HRESULT result = m_device->CreateOffscreenPlainSurface(m_present.BackBufferWidth, m_present.BackBufferHeight,
                                                           D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &copy, nullptr);
    if (result != D3D_OK)
        return result;
    // The device converts the front buffer to the 32-bit format of this surface, which must lie in
    // system or scratch memory.
    result = m_device->GetFrontBufferData(0, copy);
    if (result != D3D_OK) {
        coreErrorf("Only 32 bit per pixel (A8R8G8B8) video format supported.");
        copy->Release();
        return result;
    }
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    // Never more than the image holds or the surface has.
    const int rows = std::min({height, int(image->height), int(m_present.BackBufferHeight)});
    const int columns = std::min({width, int(image->width), int(m_present.BackBufferWidth)});
    for (int y = 0; y < rows; ++y) {
        // Rows are found by pitch and stride, since either may be wider than four bytes per pixel.
        const auto* source = static_cast<const std::uint8_t*>(locked.pBits) + std::size_t(y) * locked.Pitch;
        std::uint8_t* target = image->pixels + std::size_t(y) * image->stride;
        for (int x = 0; x < columns; ++x) {
            // A8R8G8B8 lies in memory as blue, green, red, alpha, so red and blue swap places:
            // 0xFF102030 is read as 30 20 10 FF and stored as 10 20 30 FF.
            target[4 * x + 0] = source[4 * x + 2];
            target[4 * x + 1] = source[4 * x + 1];
            target[4 * x + 2] = source[4 * x + 0];
            target[4 * x + 3] = source[4 * x + 3];
        }
    }
    image->SetOrientation(gfxImage::kTopDown, true);
    copy->UnlockRect();
    copy->Release();
    return D3D_OK;
}
