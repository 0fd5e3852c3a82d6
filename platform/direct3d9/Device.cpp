/*
 * Implements the device's calls on top of a d3dDeviceCore, which holds the states, bindings, swap
 * chain data and the optional driver. Setters, draws and creations enter themselves in the
 * recorder before checking their arguments, so refused calls are in the record too. Setters store
 * values in the core, many of them advancing stateVersion, and draws hand the core to the driver
 * together with the vertices. Without a driver, clears and presents work on pictures in memory and
 * valid draws are just recorded.
 */
#include "platform/direct3d9/internal/DeviceCore.h"
#include "platform/direct3d9/internal/Driver.h"
#include "platform/direct3d9/internal/Screenshot.h"
#include "platform/direct3d9/internal/Formats.h"

#include <algorithm>
#include <cstring>

namespace {

// Lists use separate vertices for each primitive, strips and fans share them: 5 triangles need 15
// vertices as a list but 7 as a strip. Zero primitives need none, not the 1 or 2 that the strip
// formula would give. An unknown type also gives 0.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives)
{
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives ? primitives + 1 : 0;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives ? primitives + 2 : 0;
    }
    return 0;
}

// Gives the float's exact bit pattern for the recorder, so 1.0f becomes 0x3F800000 and is not
// rounded to an integer. Copying the bytes avoids reading a float through a pointer of another
// type.
std::uint64_t Bits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// The memory back end's clear: the target part of the picture (or of a 32-bit render-target
// texture) only.
void ClearInMemory(d3dDeviceCore& core, const D3DRECT& rect, D3DCOLOR colour)
{
    IDirect3DSurface9* target = core.renderTarget;
    // The fill below writes whole 32-bit colours, so a target with another pixel size is left as
    // it is.
    if (target && d3dFormatBytes(target->Format()) != 4)
        return;
    const auto width = LONG(target ? target->Width() : core.parameters.BackBufferWidth);
    const auto height = LONG(target ? target->Height() : core.parameters.BackBufferHeight);
    std::uint8_t* bits = target ? target->Bits() : core.backBufferBits.data();
    const std::size_t pitch = target ? std::size_t(target->Pitch()) : std::size_t(width) * 4;
    // Clips the rectangle to the picture; the right and bottom edges are exclusive. On a 640-wide
    // picture, x from -5 to 10 becomes 0 to 10. A rectangle wholly outside ends up empty and is
    // skipped by the check below.
    const LONG x1 = std::max(0, rect.x1), y1 = std::max(0, rect.y1);
    const LONG x2 = std::min(width, rect.x2), y2 = std::min(height, rect.y2);
    // The first row is filled by doubling copies and the others copied from it: the library's
    // block copy keeps clears cheap in every build, unoptimised ones included.
    if (x1 < x2 && y1 < y2) {
        const std::size_t count = std::size_t(x2 - x1);
        auto* first = reinterpret_cast<std::uint32_t*>(bits + std::size_t(y1) * pitch) + x1;
        first[0] = colour;
        // For 10 pixels the copies add 1, 2 and 4, then the remaining 2. A copy is never longer
        // than the part already filled, so source and destination do not overlap, as memcpy
        // demands.
        for (std::size_t done = 1; done < count; done *= 2)
            std::memcpy(first + done, first, std::min(done, count - done) * sizeof(colour));
        for (LONG y = y1 + 1; y < y2; ++y)
            std::memcpy(bits + std::size_t(y) * pitch + std::size_t(x1) * sizeof(colour), first, count * sizeof(colour));
    }
    if (target)
        target->UnlockRect();
}

} // namespace

// The device owns its core.
IDirect3DDevice9::~IDirect3DDevice9() { delete m_core; }

HRESULT IDirect3DDevice9::TestCooperativeLevel()
{
    d3dDeviceCore& core = *m_core;
    if (!core.lost)
        return D3D_OK;
    // Each call uses up one poll: with lostPolls at 2, two calls answer D3DERR_DEVICELOST and the
    // third D3DERR_DEVICENOTRESET, which then repeats until Reset clears the lost flag.
    if (core.lostPolls > 0) {
        --core.lostPolls;
        return D3DERR_DEVICELOST;
    }
    return D3DERR_DEVICENOTRESET;
}

HRESULT IDirect3DDevice9::Reset(D3DPRESENT_PARAMETERS* parameters)
{
    d3dDeviceCore& core = *m_core;
    core.recorder.Add("Reset");
    if (!parameters)
        return D3DERR_INVALIDCALL;
    // Every default-pool resource must be gone before the device can be reset.
    if (core.DefaultPoolCount() > 0)
        return D3DERR_INVALIDCALL;
    // Reached only when the checks above pass, so a refused call does not use up an injected
    // failure. Those refusals leave the device as it was, while an injected failure marks it lost.
    if (d3dGetFaults().failResets > 0) {
        --d3dGetFaults().failResets;
        core.lost = true;
        return D3DERR_DEVICELOST;
    }
    // The old swap chain goes first, while the core still has the parameters it was made with. The
    // new ones must be stored before MakeSwapChain, which takes no arguments and has to find them
    // in the core. The states then return to their defaults, so the caller must set its own again.
    core.DropSwapChain();
    core.parameters = *parameters;
    core.MakeSwapChain();
    core.SetDefaults();
    core.lost = false;
    return D3D_OK;
}

// The rectangles and the dirty region are ignored: the whole back buffer is shown. A null window
// stands for the device's own.
HRESULT IDirect3DDevice9::Present(const RECT*, const RECT*, HWND window, const void*)
{
    d3dDeviceCore& core = *m_core;
    core.recorder.Add("Present");
    if (core.lost)
        return D3DERR_DEVICELOST;
    // Comes before the picture is shown, so it finds the finished frame still in the back buffer.
    d3dKeepPresented(core);
    if (core.driver)
        core.driver->Present(window ? window : core.window);
    else
        d3dShowFrame(window ? window : core.window, core.backBufferBits.data(), int(core.parameters.BackBufferWidth),
                     int(core.parameters.BackBufferHeight), int(core.parameters.BackBufferWidth * 4),
                     RECT{0, 0, LONG(core.parameters.BackBufferWidth), LONG(core.parameters.BackBufferHeight)});
    return D3D_OK;
}

HRESULT IDirect3DDevice9::BeginScene()
{
    m_core->recorder.Add("BeginScene");
    // Scenes do not nest: a second BeginScene is refused and the first one stays open until
    // EndScene.
    if (m_core->inScene)
        return D3DERR_INVALIDCALL;
    m_core->inScene = true;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    m_core->recorder.Add("EndScene");
    if (!m_core->inScene)
        return D3DERR_INVALIDCALL;
    m_core->inScene = false;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil)
{
    d3dDeviceCore& core = *m_core;
    core.recorder.Add("Clear", flags, colour, count);
    const D3DVIEWPORT9& v = core.viewport;
    // Viewport position and size turned into edges: X 100 and Width 200 give x from 100 to 300. It
    // stands in when the caller gives no rectangles; rectangles that are given are not cut to the
    // viewport here.
    const D3DRECT whole{LONG(v.X), LONG(v.Y), LONG(v.X + v.Width), LONG(v.Y + v.Height)};
    if (count == 0 || !rects) {
        rects = &whole;
        count = 1;
    }
    for (DWORD i = 0; i < count; ++i) {
        // In memory there is just a colour picture, so without a driver the depth and stencil
        // flags have no effect and the call still succeeds.
        if (core.driver)
            core.driver->Clear(core, &rects[i], flags, colour, z, stencil);
        else if (flags & D3DCLEAR_TARGET)
            ClearInMemory(core, rects[i], colour);
    }
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    m_core->recorder.Add("SetRenderState", state, value);
    if (state >= D3DRS_COUNT)
        return D3DERR_INVALIDCALL;
    // Adds 1 only when the value differs, so setting the same state again does not look like a
    // change to a reader of stateVersion. The comparison has to come before the store.
    m_core->stateVersion += m_core->renderStates[state] != value;
    m_core->renderStates[state] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    m_core->recorder.Add("SetTextureStageState", stage, state, value);
    // Both indices are checked because both go straight into the stageStates table.
    if (stage >= D3D_MAX_STAGES || state >= D3DTSS_COUNT)
        return D3DERR_INVALIDCALL;
    m_core->stateVersion += m_core->stageStates[stage][state] != value;
    m_core->stageStates[stage][state] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE state, DWORD value)
{
    m_core->recorder.Add("SetSamplerState", sampler, state, value);
    if (sampler >= D3D_MAX_STAGES || state >= D3DSAMP_COUNT)
        return D3DERR_INVALIDCALL;
    m_core->stateVersion += m_core->samplerStates[sampler][state] != value;
    m_core->samplerStates[sampler][state] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    d3dDeviceCore& core = *m_core;
    core.recorder.Add("SetTransform", state);
    if (!matrix)
        return D3DERR_INVALIDCALL;
    // The matrices are not compared, so setting an equal one again still counts as a change.
    ++core.stateVersion;
    if (state == D3DTS_WORLD)
        core.world = *matrix;
    else if (state == D3DTS_VIEW)
        core.view = *matrix;
    else if (state == D3DTS_PROJECTION)
        core.projection = *matrix;
    else if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + D3D_MAX_STAGES)
        core.textureMatrix[state - D3DTS_TEXTURE0] = *matrix;
    else
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetLight(DWORD index, const D3DLIGHT9* light)
{
    m_core->recorder.Add("SetLight", index);
    // The core has lights 0 to 7.
    if (index >= 8 || !light)
        return D3DERR_INVALIDCALL;
    m_core->lights[index] = *light;
    ++m_core->stateVersion;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::LightEnable(DWORD index, BOOL on)
{
    m_core->recorder.Add("LightEnable", index, on);
    if (index >= 8)
        return D3DERR_INVALIDCALL;
    // BOOL is an integer, so it is reduced to true or false before comparing: going from 1 to 2 is
    // no change.
    m_core->stateVersion += m_core->lightOn[index] != (on != 0);
    m_core->lightOn[index] = on != 0;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* material)
{
    m_core->recorder.Add("SetMaterial");
    if (!material)
        return D3DERR_INVALIDCALL;
    m_core->material = *material;
    ++m_core->stateVersion;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetViewport(const D3DVIEWPORT9* viewport)
{
    // The record is written before the null check, so a missing viewport is entered as 0 x 0.
    m_core->recorder.Add("SetViewport", viewport ? viewport->Width : 0, viewport ? viewport->Height : 0);
    if (!viewport)
        return D3DERR_INVALIDCALL;
    // Also sets the area that Clear fills when it gets no rectangles.
    m_core->viewport = *viewport;
    ++m_core->stateVersion;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetScissorRect(const RECT* rect)
{
    m_core->recorder.Add("SetScissorRect");
    if (!rect)
        return D3DERR_INVALIDCALL;
    m_core->scissor = *rect;
    ++m_core->stateVersion;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexShaderConstantF(UINT reg, const float* data, UINT count)
{
    m_core->recorder.Add("SetVertexShaderConstantF", reg, count, data ? Bits(data[0]) : 0);
    // There are 256 registers of four floats. Subtracting reg, after making sure it is at most
    // 256, avoids a sum that could wrap around: from register 250, 6 registers fit and 7 are
    // refused.
    if (!data || reg > 256 || count > 256 - reg)
        return D3DERR_INVALIDCALL;
    std::memcpy(m_core->vertexConstants[reg], data, count * 4 * sizeof(float));
    ++m_core->stateVersion;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexShader(IDirect3DVertexShader9* shader)
{
    m_core->recorder.Add("SetVertexShader", reinterpret_cast<std::uintptr_t>(shader));
    m_core->stateVersion += m_core->vertexShader != shader;
    // No AddRef is made here, in contrast to GetBackBuffer, so binding an object does not by
    // itself keep it alive. The same goes for the pixel shader, buffers and textures below.
    m_core->vertexShader = shader;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetPixelShader(IDirect3DPixelShader9* shader)
{
    m_core->recorder.Add("SetPixelShader", reinterpret_cast<std::uintptr_t>(shader));
    m_core->stateVersion += m_core->pixelShader != shader;
    m_core->pixelShader = shader;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD fvf)
{
    m_core->recorder.Add("SetFVF", fvf);
    m_core->stateVersion += m_core->fvf != fvf;
    m_core->fvf = fvf;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    m_core->recorder.Add("SetStreamSource", stream, offset, stride);
    if (stream > 1)
        return D3DERR_INVALIDCALL;
    // Streams 0 and 1 exist. stateVersion is left alone: DrawPrimitive reads the buffer, offset
    // and stride of stream 0 afresh on each call.
    m_core->streams[stream] = buffer;
    m_core->streamOffsets[stream] = offset;
    m_core->streamStrides[stream] = stride;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* buffer)
{
    m_core->recorder.Add("SetIndices");
    m_core->indices = buffer;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DTexture9* texture)
{
    m_core->recorder.Add("SetTexture", stage, reinterpret_cast<std::uintptr_t>(texture));
    if (stage >= D3D_MAX_STAGES)
        return D3DERR_INVALIDCALL;
    // A stage holds a 2-D texture or a cube map, not both, so binding one clears the other. The
    // cube is therefore part of the comparison: setting a null texture over a bound cube map is a
    // change, although textures[stage] was null already.
    m_core->stateVersion += m_core->textures[stage] != texture || m_core->cubes[stage] != nullptr;
    m_core->textures[stage] = texture;
    m_core->cubes[stage] = nullptr;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DCubeTexture9* texture)
{
    m_core->recorder.Add("SetTexture", stage, reinterpret_cast<std::uintptr_t>(texture));
    if (stage >= D3D_MAX_STAGES)
        return D3DERR_INVALIDCALL;
    // The mirror image of the 2-D case: a bound 2-D texture makes this a change even when the cube
    // pointer stays the same.
    m_core->stateVersion += m_core->textures[stage] != nullptr || m_core->cubes[stage] != texture;
    m_core->textures[stage] = nullptr;
    m_core->cubes[stage] = texture;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetCurrentTexturePalette(UINT palette)
{
    // Palette calls leave a trace in the record but change no state.
    m_core->recorder.Add("SetCurrentTexturePalette", palette);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetPaletteEntries(UINT palette, const PALETTEENTRY* entries)
{
    // Records the first entry's four bytes as a sample of the palette, or 0 when there are no
    // entries. The entries themselves are not kept.
    std::uint32_t first = 0;
    if (entries)
        std::memcpy(&first, entries, 4);
    m_core->recorder.Add("SetPaletteEntries", palette, first);
    return entries ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    d3dDeviceCore& core = *m_core;
    core.recorder.Add("DrawPrimitive", type, startVertex, primitiveCount);
    const UINT count = VertexCount(type, primitiveCount);
    IDirect3DVertexBuffer9* buffer = core.streams[0];
    const UINT stride = core.streamStrides[0], offset = core.streamOffsets[0];
    if (!buffer || stride == 0)
        return D3DERR_INVALIDCALL;
    // First byte past the last vertex used: with offset 0, stride 24, start vertex 4 and two
    // listed triangles, (4 + 6) * 24 = 240. A buffer of exactly that length is enough. The check
    // runs without a driver too, so a draw is refused alike with either back end.
    const std::uint64_t end = offset + std::uint64_t(startVertex + count) * stride;
    if (end > buffer->Length())
        return D3DERR_INVALIDCALL;
    // The pointer already includes the offset and the start vertex, so the driver's vertex 0 is
    // the first one to draw. An empty draw succeeds without reaching the driver.
    if (core.driver && count)
        core.driver->Draw(core, type, buffer->Data() + offset + std::size_t(startVertex) * stride, count, stride);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
    d3dDeviceCore& core = *m_core;
    core.recorder.Add("DrawPrimitiveUP", type, primitiveCount, stride);
    if (!vertices || stride == 0)
        return D3DERR_INVALIDCALL;
    const UINT count = VertexCount(type, primitiveCount);
    if (core.driver && count)
        core.driver->Draw(core, type, static_cast<const std::uint8_t*>(vertices), count, stride);
    // After this, DrawPrimitive is refused until SetStreamSource binds stream 0 again. A refused
    // call returns earlier and keeps the binding.
    core.streams[0] = nullptr;   // as Direct3D does: stream 0 is unbound afterwards
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DTexture9** texture, HANDLE*)
{
    d3dDeviceCore& core = *m_core;
    core.recorder.Add("CreateTexture", width, height, pool);
    *texture = nullptr;
    if (width == 0 || height == 0 || width > 4096 || height > 4096 || format == D3DFMT_P8)
        return D3DERR_INVALIDCALL;
    // Asked only after the arguments pass, so a request refused for its size or format never gets
    // as far as the injected creation failures. The output pointer was set to null first, so the
    // caller finds null on each failure path.
    if (!core.MayCreate())
        return D3DERR_OUTOFVIDEOMEMORY;
    *texture = new IDirect3DTexture9(&core, width, height, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DCubeTexture9** texture, HANDLE*)
{
    m_core->recorder.Add("CreateCubeTexture", edge, 0, pool);
    *texture = nullptr;
    if (edge == 0 || !m_core->MayCreate())
        return D3DERR_OUTOFVIDEOMEMORY;
    *texture = new IDirect3DCubeTexture9(m_core, edge, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer9** buffer, HANDLE*)
{
    m_core->recorder.Add("CreateVertexBuffer", length, usage, pool);
    *buffer = nullptr;
    if (length == 0)
        return D3DERR_INVALIDCALL;
    if (!m_core->MayCreate())
        return D3DERR_OUTOFVIDEOMEMORY;
    *buffer = new IDirect3DVertexBuffer9(m_core, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DIndexBuffer9** buffer, HANDLE*)
{
    m_core->recorder.Add("CreateIndexBuffer", length, usage, pool);
    *buffer = nullptr;
    // Indices are 16 or 32 bits wide; other formats are refused before any creation is attempted.
    if (length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    if (!m_core->MayCreate())
        return D3DERR_OUTOFVIDEOMEMORY;
    *buffer = new IDirect3DIndexBuffer9(m_core, length, usage, format, pool);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE,
                                                    DWORD, BOOL, IDirect3DSurface9** surface, HANDLE*)
{
    m_core->recorder.Add("CreateDepthStencilSurface", width, height, format);
    *surface = nullptr;
    // Accepts these four depth formats alone. The surface made below gets null bits and a pitch of
    // 0, so no pixel memory is allocated for it here.
    if (format != D3DFMT_D16 && format != D3DFMT_D24S8 && format != D3DFMT_D24X8 && format != D3DFMT_D32)
        return D3DERR_INVALIDCALL;
    if (!m_core->MayCreate())
        return D3DERR_OUTOFVIDEOMEMORY;
    *surface = new IDirect3DSurface9(m_core, width, height, format, D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL, nullptr,
                                     0, false);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                      IDirect3DSurface9** surface, HANDLE*)
{
    m_core->recorder.Add("CreateOffscreenPlainSurface", width, height, pool);
    *surface = nullptr;
    // Block-compressed formats are refused, because the allocation below counts one row of bytes
    // for each pixel row.
    if (width == 0 || height == 0 || d3dIsBlockFormat(format))
        return D3DERR_INVALIDCALL;
    // The pitch is computed once and used for both the allocation and the surface, so the two
    // agree. The block starts zeroed. MayCreate is not asked here, so injected creation failures
    // do not touch these surfaces.
    const int pitch = d3dRowPitch(format, width);
    *surface = new IDirect3DSurface9(m_core, width, height, format, pool, 0,
                                     new std::uint8_t[std::size_t(pitch) * height](), pitch, true);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface)
{
    *surface = nullptr;
    // There is one swap chain with one back buffer, so only index 0 of each is valid.
    if (swapChain != 0 || index != 0 || !m_core->backBuffer)
        return D3DERR_INVALIDCALL;
    // The caller receives a reference of its own and must release it.
    m_core->backBuffer->AddRef();
    *surface = m_core->backBuffer;
    return D3D_OK;
}

// Looks in a fixed order: noDepth means that there is no depth surface at all, then depthSurface
// wins if set, and depthStencil is the fallback. With none of them the caller gets null and
// D3DERR_NOTFOUND; otherwise it gets a reference to release.
HRESULT IDirect3DDevice9::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
    *surface = m_core->noDepth ? nullptr : m_core->depthSurface ? m_core->depthSurface : m_core->depthStencil;
    if (!*surface)
        return D3DERR_NOTFOUND;
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* destination)
{
    d3dDeviceCore& core = *m_core;
    D3DSURFACE_DESC desc;
    // Reads the back buffer and no other target. The destination must match its size and have 4
    // bytes a pixel, because the rows are copied without scaling or conversion.
    if (!target || !destination || target != core.backBuffer)
        return D3DERR_INVALIDCALL;
    destination->GetDesc(&desc);
    if (desc.Width != core.parameters.BackBufferWidth || desc.Height != core.parameters.BackBufferHeight ||
        d3dFormatBytes(desc.Format) != 4)
        return D3DERR_INVALIDCALL;
    // A driver draws elsewhere, so its picture is first fetched into backBufferBits. In memory the
    // clears have written there already.
    if (core.driver)
        core.driver->ReadBackBuffer(core.backBufferBits.data(), int(desc.Width * 4));
    // Copied row by row because the destination's pitch may differ from the tightly packed Width *
    // 4 of the source.
    for (UINT y = 0; y < desc.Height; ++y)
        std::memcpy(destination->Bits() + std::size_t(y) * destination->Pitch(),
                    core.backBufferBits.data() + std::size_t(y) * desc.Width * 4, desc.Width * 4);
    destination->MarkChanged();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetFrontBufferData(UINT swapChain, IDirect3DSurface9* destination)
{
    if (swapChain != 0)
        return D3DERR_INVALIDCALL;
    // Answers with the back buffer as it is now, not with a separate copy of the last presented
    // picture. The destination must therefore meet the same size and format rules.
    return GetRenderTargetData(m_core->backBuffer, destination);
}

HRESULT IDirect3DDevice9::EvictManagedResources()
{
    d3dDeviceCore& core = *m_core;
    core.recorder.Add("EvictManagedResources");
    // Only the driver's copies of managed textures are dropped; the texture objects stay, and so
    // do textures of other pools. Without a driver there are no such copies.
    if (core.driver)
        for (IDirect3DTexture9* texture : core.textureSet)
            if (texture->Pool() == D3DPOOL_MANAGED)
                core.driver->ForgetTexture(texture);
    return D3D_OK;
}

void IDirect3DDevice9::SetGammaRamp(UINT, DWORD flags, const D3DGAMMARAMP* ramp)
{
    m_core->recorder.Add("SetGammaRamp", flags);
    // A null ramp keeps the previous one. The ramp is stored for GetGammaRamp to return; nothing
    // is applied to a picture here.
    if (ramp)
        m_core->gamma = *ramp;
}

void IDirect3DDevice9::GetGammaRamp(UINT, D3DGAMMARAMP* ramp) { *ramp = m_core->gamma; }
