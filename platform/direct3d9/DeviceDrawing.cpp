// The device's vertex declarations, shader objects, indexed draws, render targets and surface
// copies.

#include "platform/direct3d9/internal/DeviceCore.h"
#include "platform/direct3d9/internal/Driver.h"
#include "platform/direct3d9/internal/Formats.h"

#include <algorithm>
#include <cstring>

namespace {

// The end marker must be found within this many entries, so a declaration holds at most 63 real
// elements.
constexpr UINT kMaxElements = 64;

// Turns a primitive count into the number of indices read: 4 triangles in a list take 12, while 4
// in a strip or fan take 6. Strips and fans return 0 for no primitives, since the extra one or two
// indices would otherwise make an empty draw look non-empty.
UINT IndexCount(D3DPRIMITIVETYPE type, UINT primitives)
{
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives ? primitives + 1 : 0;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    default: return primitives ? primitives + 2 : 0;
    }
}

// A size of 0 marks a type that is not supported, which CreateVertexDeclaration turns into a
// failed call.
UINT ElementSize(std::uint8_t type)
{
    switch (type) {
    case D3DDECLTYPE_FLOAT1: case D3DDECLTYPE_D3DCOLOR: case D3DDECLTYPE_UBYTE4: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    default: return 0;
    }
}

// A shader's code: version, program number, end.
bool ProgramOf(const DWORD* code, DWORD version, DWORD last, DWORD& program)
{
    // The comparisons run left to right, so a wrong version word stops the check before later
    // words are read. Program numbers run from 1 to last; 0 is refused.
    if (!code || code[0] != version || code[1] == 0 || code[1] > last || code[2] != D3DSIO_END)
        return false;
    program = code[1];
    return true;
}

// Every index drawn lies within [minIndex, minIndex + vertexCount) after adding baseVertex, and
// every vertex of that range within each stream.
bool IndicesFit(const d3dIndexedDraw& draw, const std::uint64_t streamBytes[2])
{
    for (UINT i = 0; i < draw.indexCount; ++i) {
        // Indices are compared as stored, before baseVertex is added, and in 64 bits so that
        // minIndex + vertexCount cannot wrap.
        const std::int64_t index = std::int64_t(draw.indices[i]);
        if (index < std::int64_t(draw.minIndex) || index >= std::int64_t(draw.minIndex) + draw.vertexCount)
            return false;
    }
    // One past the last vertex the draw may touch. With minIndex 4, vertexCount 10 and baseVertex
    // 2 it is 16, so a stride of 32 needs 512 bytes in the stream.
    const std::int64_t last = std::int64_t(draw.minIndex) + draw.vertexCount + draw.baseVertex;
    // A negative baseVertex is allowed as long as the first vertex does not fall before the start
    // of the stream. This also keeps last from being negative when it is cast to unsigned below.
    if (std::int64_t(draw.minIndex) + draw.baseVertex < 0)
        return false;
    for (int s = 0; s < 2; ++s)
        if (draw.vertices[s] && std::uint64_t(last) * draw.strides[s] > streamBytes[s])
            return false;
    return true;
}

} // namespace

// Copies the elements without their end marker and works out the closest FVF code, which
// FixedFunctionFvf uses in place of the one set directly. Position, normal and one texture
// coordinate set give D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1. Only usages count; element types
// are ignored, and a second colour adds nothing.
IDirect3DVertexDeclaration9::IDirect3DVertexDeclaration9(const D3DVERTEXELEMENT9* elements, UINT count)
    : m_elements(new D3DVERTEXELEMENT9[count ? count : 1]), m_count(count), m_fvf(0)
{
    std::copy(elements, elements + count, m_elements);
    UINT texSets = 0;
    for (UINT i = 0; i < count; ++i) {
        const D3DVERTEXELEMENT9& e = elements[i];
        if (e.Usage == D3DDECLUSAGE_POSITION)
            m_fvf |= D3DFVF_XYZ;
        else if (e.Usage == D3DDECLUSAGE_NORMAL)
            m_fvf |= D3DFVF_NORMAL;
        else if (e.Usage == D3DDECLUSAGE_COLOR && e.UsageIndex == 0)
            m_fvf |= D3DFVF_DIFFUSE;
        else if (e.Usage == D3DDECLUSAGE_PSIZE)
            m_fvf |= D3DFVF_PSIZE;
        else if (e.Usage == D3DDECLUSAGE_TEXCOORD)
            texSets = std::max<UINT>(texSets, e.UsageIndex + 1u);
    }
    // The set count follows the highest usage index, not the number of elements, so indices 0 and
    // 2 give 3 sets. It is capped at 8, the most an FVF code can describe.
    m_fvf |= std::min(texSets, 8u) << D3DFVF_TEXCOUNT_SHIFT;
}

IDirect3DVertexDeclaration9::~IDirect3DVertexDeclaration9() { delete[] m_elements; }

HRESULT IDirect3DDevice9::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                                  IDirect3DVertexDeclaration9** declaration)
{
    // Calls are recorded before their arguments are checked, so refused calls show up in the
    // recording too.
    m_core->recorder.Add("CreateVertexDeclaration");
    *declaration = nullptr;
    if (!elements)
        return D3DERR_INVALIDCALL;
    UINT count = 0;
    // Stream 0xFF is the end marker of D3DDECL_END. Only streams 0 and 1 exist here, matching the
    // two stream slots in the core.
    for (; count < kMaxElements && elements[count].Stream != 0xFF; ++count) {
        const D3DVERTEXELEMENT9& e = elements[count];
        if (e.Stream > 1 || ElementSize(e.Type) == 0)
            return D3DERR_INVALIDCALL;
    }
    // Reaching the limit means no end marker was found. MayCreate comes last so that a malformed
    // declaration does not use up one of the counted creations.
    if (count == kMaxElements || !m_core->MayCreate())
        return D3DERR_INVALIDCALL;
    *declaration = new IDirect3DVertexDeclaration9(elements, count);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    m_core->recorder.Add("SetVertexDeclaration", reinterpret_cast<std::uintptr_t>(declaration));
    // The comparison adds 1 only when the declaration really changes, so setting the same one
    // again leaves the version alone.
    m_core->stateVersion += m_core->declaration != declaration;
    m_core->declaration = declaration;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreateVertexShader(const DWORD* code, IDirect3DVertexShader9** shader)
{
    m_core->recorder.Add("CreateVertexShader", code ? code[1] : 0);
    *shader = nullptr;
    DWORD program = 0;
    // Only the program number is taken from the code; the shader object is built from that number
    // alone. As with declarations, invalid code fails before MayCreate counts it.
    if (!ProgramOf(code, D3DVS_VERSION(1, 1), d3dVertexProgramLast, program) || !m_core->MayCreate())
        return D3DERR_INVALIDCALL;
    *shader = new IDirect3DVertexShader9(program);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::CreatePixelShader(const DWORD* code, IDirect3DPixelShader9** shader)
{
    m_core->recorder.Add("CreatePixelShader", code ? code[1] : 0);
    *shader = nullptr;
    DWORD program = 0;
    if (!ProgramOf(code, D3DPS_VERSION(1, 1), d3dPixelProgramLast, program) || !m_core->MayCreate())
        return D3DERR_INVALIDCALL;
    *shader = new IDirect3DPixelShader9(program);
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetSoftwareVertexProcessing(BOOL on)
{
    m_core->recorder.Add("SetSoftwareVertexProcessing", on);
    m_core->softwareVertexProcessing = on != 0;
    return D3D_OK;
}

BOOL IDirect3DDevice9::GetSoftwareVertexProcessing() { return m_core->softwareVertexProcessing; }

// Checks the bound buffers, gathers them into one d3dIndexedDraw and hands it to the driver. Bad
// bindings or ranges fail here, so the driver is called only after IndicesFit has accepted the
// draw.
HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                               UINT startIndex, UINT primitiveCount)
{
    d3dDeviceCore& core = *m_core;
    core.recorder.Add("DrawIndexedPrimitive", type, startIndex, primitiveCount);
    IDirect3DIndexBuffer9* indexBuffer = core.indices;
    const UINT count = IndexCount(type, primitiveCount);
    // Indices are 16-bit, hence the factor 2: a list of 2 triangles from startIndex 6 needs (6 +
    // 6) * 2 = 24 bytes. Stream 0 is required, with a stride that is not zero.
    if (!indexBuffer || indexBuffer->Format() != D3DFMT_INDEX16 || !core.streams[0] || core.streamStrides[0] == 0 ||
        std::uint64_t(startIndex + count) * 2 > indexBuffer->Length())
        return D3DERR_INVALIDCALL;
    d3dIndexedDraw draw{};
    std::uint64_t streamBytes[2] = {};
    for (int s = 0; s < 2; ++s) {
        IDirect3DVertexBuffer9* buffer = core.streams[s];
        // The second stream takes part only when a declaration is set; a plain FVF describes
        // vertices from a single stream.
        if (!buffer || (s == 1 && !core.declaration))
            continue;
        // Must come before the subtraction below, which is unsigned and would wrap to a huge
        // length if the offset lay past the end.
        if (core.streamOffsets[s] > buffer->Length())
            return D3DERR_INVALIDCALL;
        draw.buffers[s] = buffer;
        draw.vertices[s] = buffer->Data() + core.streamOffsets[s];
        draw.offsets[s] = core.streamOffsets[s];
        draw.strides[s] = core.streamStrides[s];
        streamBytes[s] = buffer->Length() - core.streamOffsets[s];
    }
    draw.indexBuffer = indexBuffer;
    // The pointer already starts at startIndex, so code that reads through it must not add
    // draw.startIndex again. The same holds for vertices and offsets above.
    draw.indices = reinterpret_cast<const std::uint16_t*>(indexBuffer->Data()) + startIndex;
    draw.startIndex = startIndex;
    draw.indexCount = count;
    draw.baseVertex = baseVertex;
    draw.minIndex = minIndex;
    draw.vertexCount = vertexCount;
    if (!IndicesFit(draw, streamBytes))
        return D3DERR_INVALIDCALL;
    // A draw of no primitives succeeds without reaching the driver, though its bindings and vertex
    // range are still checked.
    if (core.driver && count)
        core.driver->DrawIndexed(core, type, draw);
    return D3D_OK;
}

// Draws from the caller's memory instead of bound buffers. The buffer pointers, offsets and
// baseVertex in the draw stay zero, and only stream 0 is filled.
HRESULT IDirect3DDevice9::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                                 UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                                 const void* vertices, UINT stride)
{
    d3dDeviceCore& core = *m_core;
    core.recorder.Add("DrawIndexedPrimitiveUP", type, primitiveCount, stride);
    if (!indices || !vertices || stride == 0 || indexFormat != D3DFMT_INDEX16)
        return D3DERR_INVALIDCALL;
    d3dIndexedDraw draw{};
    draw.vertices[0] = static_cast<const std::uint8_t*>(vertices);
    draw.strides[0] = stride;
    draw.indices = static_cast<const std::uint16_t*>(indices);
    draw.indexCount = IndexCount(type, primitiveCount);
    draw.minIndex = minIndex;
    draw.vertexCount = vertexCount;
    // The caller gives no length for the vertices, so it is taken from the declared range:
    // minIndex 2, vertexCount 4 and stride 20 give 120 bytes. What IndicesFit really tests here is
    // that the indices stay inside that range.
    const std::uint64_t streamBytes[2] = {std::uint64_t(minIndex + vertexCount) * stride, 0};
    if (!IndicesFit(draw, streamBytes))
        return D3DERR_INVALIDCALL;
    if (core.driver && draw.indexCount)
        core.driver->DrawIndexed(core, type, draw);
    // Reached only on success; a refused call leaves the bindings as they were.
    core.streams[0] = nullptr;   // as Direct3D does: stream 0 and the indices are unbound afterwards
    core.indices = nullptr;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
    d3dDeviceCore& core = *m_core;
    core.recorder.Add("SetRenderTarget", index, reinterpret_cast<std::uintptr_t>(surface));
    if (index != 0 || !surface)
        return D3DERR_INVALIDCALL;
    IDirect3DTexture9* texture = surface->owner;
    // Apart from the back buffer, only the top level of a texture made with D3DUSAGE_RENDERTARGET
    // is accepted.
    if (surface != core.backBuffer && (!texture || !(texture->Usage() & D3DUSAGE_RENDERTARGET) || surface->ownerLevel))
        return D3DERR_INVALIDCALL;
    if (core.renderTarget)
        core.renderTarget->Release();
    // The back buffer is stored as null and without a reference, the form that SetDefaults and
    // GetRenderTarget also rely on.
    core.renderTarget = surface == core.backBuffer ? nullptr : surface;
    if (core.renderTarget)
        core.renderTarget->AddRef();
    // A new target resets the viewport to its full size, as Direct3D 9 does, so a caller's own
    // viewport has to be set after the target.
    core.viewport = {0, 0, surface->Width(), surface->Height(), 0.0f, 1.0f};
    ++core.stateVersion;
    if (core.driver)
        core.driver->SetRenderTarget(core.renderTarget ? texture : nullptr);
    return D3D_OK;
}

// Turns the stored null back into the real back buffer, so callers never see the internal form.
// The surface is returned with an added reference that the caller must release.
HRESULT IDirect3DDevice9::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
    *surface = nullptr;
    if (index != 0)
        return D3DERR_INVALIDCALL;
    *surface = m_core->renderTarget ? m_core->renderTarget : m_core->backBuffer;
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT IDirect3DDevice9::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    m_core->recorder.Add("SetDepthStencilSurface", reinterpret_cast<std::uintptr_t>(surface));
    // Null passes this check on purpose: it means drawing without depth, which SetDepth records as
    // noDepth.
    if (surface && !(surface->Usage() & D3DUSAGE_DEPTHSTENCIL))
        return D3DERR_INVALIDCALL;
    m_core->SetDepth(surface);
    return D3D_OK;
}

// Copies a whole system memory surface to a point in another surface of the same format, then
// passes the same pixels to the driver. Partial copies are not supported, so a source rectangle is
// refused. A null point means the top left corner.
HRESULT IDirect3DDevice9::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                                        IDirect3DSurface9* destination, const POINT* point)
{
    d3dDeviceCore& core = *m_core;
    core.recorder.Add("UpdateSurface", point ? point->x : 0, point ? point->y : 0);
    if (!source || !destination || sourceRect || source->Format() != destination->Format() ||
        source->Pool() != D3DPOOL_SYSTEMMEM || !source->Bits())
        return D3DERR_INVALIDCALL;
    const LONG x = point ? point->x : 0, y = point ? point->y : 0;
    // The whole source must fit at that point: 64 pixels wide at x = 200 does not fit in 256.
    // Block formats are refused because the row copy below counts in bytes per single pixel.
    if (x < 0 || y < 0 || x + LONG(source->Width()) > LONG(destination->Width()) ||
        y + LONG(source->Height()) > LONG(destination->Height()) || d3dIsBlockFormat(source->Format()))
        return D3DERR_INVALIDCALL;
    const UINT bytes = d3dFormatBytes(source->Format());
    const UINT rowBytes = source->Width() * bytes;
    const bool backBuffer = destination == core.backBuffer;
    // The back buffer keeps 32-bit pixels whatever its format.
    const int pitch = backBuffer ? int(core.parameters.BackBufferWidth * 4) : destination->Pitch();
    // Matching formats are not enough for the back buffer: with a 16-bit format its memory still
    // holds 4 bytes per pixel, so 2-byte source rows would land in the wrong places.
    if (backBuffer && bytes != 4)
        return D3DERR_INVALIDCALL;
    // Rows are copied one at a time because the two pitches may differ. At x = 16, y = 2 with
    // 4-byte pixels the first row lands at 2 * pitch + 64.
    for (UINT row = 0; row < source->Height(); ++row)
        std::memcpy(destination->Bits() + std::size_t(y + LONG(row)) * pitch + std::size_t(x) * bytes,
                    source->Bits() + std::size_t(row) * source->Pitch(), rowBytes);
    destination->UnlockRect();
    // The driver is given the source pixels and pitch with the target position, so it updates only
    // the copied rectangle. Surfaces owned by a texture and the back buffer take separate paths.
    if (destination->owner && core.driver)
        core.driver->WriteTexture(destination->owner, destination->ownerLevel, int(x), int(y), int(source->Width()),
                                  int(source->Height()), source->Bits(), source->Pitch());
    if (backBuffer && core.driver)
        core.driver->WriteBackBuffer(int(x), int(y), int(source->Width()), int(source->Height()), source->Bits(),
                                     source->Pitch());
    return D3D_OK;
}
