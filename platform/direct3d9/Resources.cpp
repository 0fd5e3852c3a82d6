/*
 * Implements the size arithmetic, lifetime and locking of surfaces, textures, cube textures and
 * buffers. A resource made with a device announces itself to it; when a texture or buffer dies, it
 * tells the driver to forget it and clears the device's bindings to it. A lock hands out a pointer
 * straight into the resource's bytes, and the matching unlock calls Touch. Cube textures are built
 * from six ordinary textures, and a texture's levels are handed out as surfaces that share its
 * memory and keep it alive.
 */
#include "platform/direct3d9/internal/DeviceCore.h"
#include "platform/direct3d9/internal/Driver.h"
#include "platform/direct3d9/internal/Formats.h"

#include <algorithm>
#include <cstring>

// Bytes per pixel, except for the DXT formats, where it is the bytes of one block of 4 x 4 pixels.
// A format not listed counts as one byte.
UINT d3dFormatBytes(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_A2R10G10B10: case D3DFMT_D32:
    case D3DFMT_D24S8: case D3DFMT_D24X8: case D3DFMT_INDEX32:
        return 4;
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: case D3DFMT_A8L8: case D3DFMT_D16:
    case D3DFMT_INDEX16:
        return 2;
    case D3DFMT_DXT1: return 8;
    case D3DFMT_DXT3: case D3DFMT_DXT5: return 16;
    default: return 1;
    }
}

bool d3dIsBlockFormat(D3DFORMAT format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

int d3dRowPitch(D3DFORMAT format, UINT width)
{
    // Block formats round the width up to whole blocks: a DXT1 row 5 pixels wide takes (5 + 3) / 4
    // = 2 blocks, 16 bytes.
    if (d3dIsBlockFormat(format))
        return static_cast<int>(std::max(1u, (width + 3) / 4) * d3dFormatBytes(format));
    return static_cast<int>(width * d3dFormatBytes(format));
}

std::size_t d3dLevelSize(D3DFORMAT format, UINT width, UINT height)
{
    // The pitch of a block format covers four pixel rows, so the height is counted in blocks too.
    // A 2 x 2 DXT5 level still takes one block of 16 bytes.
    const UINT rows = d3dIsBlockFormat(format) ? std::max(1u, (height + 3) / 4) : height;
    return static_cast<std::size_t>(d3dRowPitch(format, width)) * rows;
}

ULONG d3dUnknown::Release()
{
    // The count is kept in a local because the object, and m_refs with it, may be gone by the
    // return.
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

d3dResource::d3dResource(d3dDeviceCore* device, D3DPOOL pool, DWORD usage)
    : m_device(device), m_pool(pool), m_usage(usage)
{
    if (m_device)
        m_device->ResourceBorn(this);
}

d3dResource::~d3dResource()
{
    // m_device is null for the surfaces GetSurfaceLevel makes; those were never announced to a
    // device.
    if (m_device)
        m_device->ResourceGone(this);
}

IDirect3DSurface9::IDirect3DSurface9(d3dDeviceCore* device, UINT width, UINT height, D3DFORMAT format,
                                     D3DPOOL pool, DWORD usage, std::uint8_t* bits, int pitch, bool ownsBits)
    : d3dResource(device, pool, usage), m_width(width), m_height(height), m_format(format), m_bits(bits),
      m_pitch(pitch), m_ownsBits(ownsBits)
{
}

IDirect3DSurface9::~IDirect3DSurface9()
{
    // The driver is told while the surface is still whole, before its bits are freed.
    if (m_device && m_device->driver && (Usage() & D3DUSAGE_DEPTHSTENCIL))
        m_device->driver->ForgetSurface(this);
    if (m_ownsBits)
        delete[] m_bits;
    // This has to come last: it drops the reference GetSurfaceLevel took, which may delete the
    // texture and the memory m_bits points into.
    if (owner)
        owner->Release();
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* desc)
{
    *desc = {m_format, D3DRTYPE_SURFACE, Usage(), Pool(), D3DMULTISAMPLE_NONE, 0, m_width, m_height};
    return D3D_OK;
}

HRESULT IDirect3DSurface9::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD)
{
    if (!m_bits)
        return D3DERR_INVALIDCALL;
    // Without a rectangle the lock starts at the top left pixel. The pitch is that of the whole
    // surface either way: at 4 bytes a pixel and a pitch of 2560, a rectangle at left 10, top 2
    // starts at byte 2 * 2560 + 10 * 4 = 5160.
    const int x = rect ? rect->left : 0, y = rect ? rect->top : 0;
    if (rect && (x < 0 || y < 0 || rect->right > LONG(m_width) || rect->bottom > LONG(m_height) || rect->left > rect->right))
        return D3DERR_INVALIDCALL;
    locked->Pitch = m_pitch;
    locked->pBits = m_bits + static_cast<std::size_t>(y) * m_pitch + static_cast<std::size_t>(x) * d3dFormatBytes(m_format);
    return D3D_OK;
}

HRESULT IDirect3DSurface9::UnlockRect()
{
    Touch();
    // The bytes written belong to the texture, so the texture must hear of the change as well as
    // this surface.
    if (owner)
        owner->MarkChanged();
    return D3D_OK;
}

IDirect3DTexture9::IDirect3DTexture9(d3dDeviceCore* device, UINT width, UINT height, UINT levels, DWORD usage,
                                     D3DFORMAT format, D3DPOOL pool)
    : d3dResource(device, pool, usage), m_width(width), m_height(height), m_format(format)
{
    // Counts the levels down to 1 x 1, at most 16. A 256 x 128 texture halves eight times, which
    // makes nine levels. Asking for 0 levels means the full chain, and asking for more than that
    // is cut down to it.
    UINT full = 1;
    for (UINT w = width, h = height; (w > 1 || h > 1) && full < 16; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
        ++full;
    m_levels = levels == 0 ? full : std::min(levels, full);
    // The trailing () zeroes the memory, so a level that was never written reads as zeros.
    for (UINT level = 0; level < m_levels; ++level)
        m_bits[level] = new std::uint8_t[LevelSize(level)]();
    if (device)
        device->textureSet.insert(this);
}

IDirect3DTexture9::~IDirect3DTexture9()
{
    if (m_device) {
        m_device->textureSet.erase(this);
        if (m_device->driver)
            m_device->driver->ForgetTexture(this);
        // The device's slots hold plain pointers; one left set here would point at freed memory.
        // The same texture may sit in several slots, so the loop does not stop at the first.
        for (IDirect3DTexture9*& bound : m_device->textures)
            if (bound == this)
                bound = nullptr;
    }
    for (UINT level = 0; level < m_levels; ++level)
        delete[] m_bits[level];
}

// Halving rounds down but stops at 1, so a long texture keeps valid levels: 256 x 64 at level 7 is
// 2 x 1.
UINT IDirect3DTexture9::Width(UINT level) const { return std::max(1u, m_width >> level); }
UINT IDirect3DTexture9::Height(UINT level) const { return std::max(1u, m_height >> level); }
int IDirect3DTexture9::LevelPitch(UINT level) const { return d3dRowPitch(m_format, Width(level)); }
std::size_t IDirect3DTexture9::LevelSize(UINT level) const { return d3dLevelSize(m_format, Width(level), Height(level)); }

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (level >= m_levels)
        return D3DERR_INVALIDCALL;
    *desc = {m_format, D3DRTYPE_TEXTURE, Usage(), Pool(), D3DMULTISAMPLE_NONE, 0, Width(level), Height(level)};
    return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD)
{
    // Textures are locked by whole levels; a rectangle is refused.
    if (level >= m_levels || rect)
        return D3DERR_INVALIDCALL;
    locked->Pitch = LevelPitch(level);
    locked->pBits = m_bits[level];
    return D3D_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level)
{
    if (level >= m_levels)
        return D3DERR_INVALIDCALL;
    Touch();
    return D3D_OK;
}

// Makes a new surface on each call, with no device and no ownership of the bits. It holds a
// reference to the texture until its own destructor releases it, so the level's memory outlives
// the caller's last reference to the texture. The caller must release the surface.
HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    if (level >= m_levels)
        return D3DERR_INVALIDCALL;
    *surface = new IDirect3DSurface9(nullptr, Width(level), Height(level), m_format, Pool(), Usage(), m_bits[level],
                                     LevelPitch(level), false);
    AddRef();
    (*surface)->owner = this;
    (*surface)->ownerLevel = level;
    return D3D_OK;
}

IDirect3DCubeTexture9::IDirect3DCubeTexture9(d3dDeviceCore* device, UINT edge, UINT levels, DWORD usage,
                                             D3DFORMAT format, D3DPOOL pool)
    : d3dResource(device, pool, usage), m_edge(edge)
{
    // The faces get the same device, so each one also registers there as a texture of its own.
    for (IDirect3DTexture9*& face : m_faces)
        face = new IDirect3DTexture9(device, edge, edge, levels, usage, format, pool);
}

IDirect3DCubeTexture9::~IDirect3DCubeTexture9()
{
    if (m_device) {
        if (m_device->driver)
            m_device->driver->ForgetCube(this);
        for (IDirect3DCubeTexture9*& bound : m_device->cubes)
            if (bound == this)
                bound = nullptr;
    }
    // A release and not a delete: a face lives on while a surface from GetCubeMapSurface still
    // refers to it.
    for (IDirect3DTexture9* face : m_faces)
        face->Release();
}

HRESULT IDirect3DCubeTexture9::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface)
{
    *surface = nullptr;
    // The result was set to null first, so a bad face or a bad level both leave the caller with
    // null.
    if (face > D3DCUBEMAP_FACE_NEGATIVE_Z)
        return D3DERR_INVALIDCALL;
    return m_faces[face]->GetSurfaceLevel(level, surface);
}

IDirect3DVertexBuffer9::IDirect3DVertexBuffer9(d3dDeviceCore* device, UINT length, DWORD usage, DWORD, D3DPOOL pool)
    : d3dResource(device, pool, usage), m_data(new std::uint8_t[length]()), m_length(length)
{
}

IDirect3DVertexBuffer9::~IDirect3DVertexBuffer9()
{
    if (m_device) {
        for (IDirect3DVertexBuffer9*& stream : m_device->streams)
            if (stream == this)
                stream = nullptr;
        if (m_device->driver)
            m_device->driver->ForgetBuffer(driverData);
    }
    delete[] m_data;
}

HRESULT IDirect3DVertexBuffer9::Lock(UINT offset, UINT size, void** data, DWORD flags)
{
    // Subtracting instead of adding offset and size keeps the unsigned sum from wrapping round.
    // With a length of 100, offset 60 and size 50 fail because 50 > 40.
    if (offset > m_length || size > m_length - offset)
        return D3DERR_INVALIDCALL;
    if (m_device)
        m_device->recorder.Add("LockVertexBuffer", offset, size, flags);
    *data = m_data + offset;
    return D3D_OK;
}

HRESULT IDirect3DVertexBuffer9::Unlock()
{
    Touch();
    return D3D_OK;
}

IDirect3DIndexBuffer9::IDirect3DIndexBuffer9(d3dDeviceCore* device, UINT length, DWORD usage, D3DFORMAT format,
                                             D3DPOOL pool)
    : d3dResource(device, pool, usage), m_data(new std::uint8_t[length]()), m_length(length), m_format(format)
{
}

IDirect3DIndexBuffer9::~IDirect3DIndexBuffer9()
{
    if (m_device) {
        // Clears the device's one index binding, as the vertex buffer does for its streams.
        if (m_device->indices == this)
            m_device->indices = nullptr;
        if (m_device->driver)
            m_device->driver->ForgetBuffer(driverData);
    }
    delete[] m_data;
}

HRESULT IDirect3DIndexBuffer9::Lock(UINT offset, UINT size, void** data, DWORD)
{
    // Same bounds test as the vertex buffer's, but this lock leaves no entry in the recorder.
    if (offset > m_length || size > m_length - offset)
        return D3DERR_INVALIDCALL;
    *data = m_data + offset;
    return D3D_OK;
}

HRESULT IDirect3DIndexBuffer9::Unlock()
{
    Touch();
    return D3D_OK;
}
