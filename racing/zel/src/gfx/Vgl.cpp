/*
 * Streams vertices through rings of dynamic vertex buffers and draws each primitive as it closes.
 * vglSetFormat selects the ring that the drawing calls work on, so it must come before vglBegin.
 * vglBegin locks room at the ring's cursor, vglVertex writes through the ring's writer with the
 * current colour and texture coordinates, and vglEnd unlocks, draws and moves the cursor on. The
 * colour, the coordinates and the selected ring persist from one primitive to the next.
 */
#include "racing/zel/src/gfx/Vgl.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/memory/New.h"

#include <cmath>
#include <cstring>

namespace {

vglRing*      g_rings[vglMaxRings] = {};
int           g_ringCount = 0;
vglRing*      g_ring = nullptr;
int           g_type = 0;
int           g_count = 0;
int           g_reserved = 0;   // vertices locked by vglBegin; vglEnd unlocks them
bool          g_open = false;
D3DCOLOR      g_colour = 0xFFFFFFFFu;
float         g_u = 0.0f, g_v = 0.0f;
gfxViewport*  g_savedViewport = nullptr;
std::uint8_t* g_writeEnd = nullptr;   // the end of the reserved vertices
constexpr float kPi = 3.14159265f;

// The engine format's writer: position, the current colour and texture coordinates.
void WriteColourTexture(float x, float y, float z)
{
    const float position[3] = {x, y, z};
    std::memcpy(g_ring->write, position, 12);
    std::memcpy(g_ring->write + 12, &g_colour, 4);
    std::memcpy(g_ring->write + 16, &g_u, 4);
    std::memcpy(g_ring->write + 20, &g_v, 4);
    g_ring->write += 24;
}

// Other formats: the position, the colour and the first texture set where the format has them.
void WriteAnyFormat(float x, float y, float z)
{
    const float position[3] = {x, y, z};
    const DWORD format = g_ring->format;
    // Zeroing first gives components that have no current value here, such as a normal, zeros
    // instead of leftover buffer contents.
    std::memset(g_ring->write, 0, g_ring->vertexSize);
    std::memcpy(g_ring->write, position, 12);
    if (format & D3DFVF_DIFFUSE)
        std::memcpy(g_ring->write + vglComponentOffset(format, D3DFVF_DIFFUSE), &g_colour, 4);
    if ((format & D3DFVF_TEXCOUNT_MASK) != 0) {
        const float uv[2] = {g_u, g_v};
        std::memcpy(g_ring->write + vglComponentOffset(format, D3DFVF_TEX1), uv, 8);
    }
    g_ring->write += g_ring->vertexSize;
}

vglRing* CreateRing(DWORD format, int bufferCount, int verticesPerBuffer)
{
    auto* ring = new ("vgl.c", 198) vglRing;
    ring->bufferCount = std::uint16_t(bufferCount);
    ring->verticesPerBuffer = std::uint16_t(verticesPerBuffer);
    ring->format = format;
    ring->writer = format == (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1) ? WriteColourTexture : WriteAnyFormat;
    ring->vertexSize = vglVertexSize(format);
    ring->buffers = new ("vgl.c", 221) IDirect3DVertexBuffer9*[bufferCount]();
    // Dynamic usage permits the discard and no-overwrite locks in vglBegin. Default-pool buffers
    // must be released before a device reset; vglShutdown releases them.
    for (int i = 0; i < bufferCount; ++i)
        if (PIPE.CreateVertexBuffer(ring->vertexSize * UINT(verticesPerBuffer), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                    format, D3DPOOL_DEFAULT, &ring->buffers[i]) != D3D_OK)
            coreFatalf("vgl Vertex buffer allocation failed -- check pool sizes");
    return ring;
}

int PrimitiveCount(int type, int n)
{
    switch (type) {
    case D3DPT_POINTLIST: return n;
    case D3DPT_LINELIST: return n >> 1;
    case D3DPT_LINESTRIP: return n - 1;
    // Divides by three: 21846 / 65536 is just over a third, so 7 vertices give 152922 >> 16 = 2
    // triangles. Matches n / 3 for counts from 0 to 32767.
    case D3DPT_TRIANGLELIST: return (n * 21846) >> 16;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return n - 2;
    default: return 0;
    }
}

} // namespace

// A ring is reused only when format, buffer count and buffer size all match, so the same format
// with another size takes another of the ten places.
void vglSetFormat(DWORD format, int bufferCount, int verticesPerBuffer)
{
    if (format == 0)
        return;
    for (int i = 0; i < g_ringCount; ++i) {
        vglRing* ring = g_rings[i];
        if (ring->format == format && ring->bufferCount == bufferCount && ring->verticesPerBuffer == verticesPerBuffer) {
            g_ring = ring;
            return;
        }
    }
    // The list has room for ten rings; another format than those draws through the last one made.
    if (g_ringCount == vglMaxRings) {
        // g_ring is left as it was, so drawing goes on in the format of the ring last selected.
        coreErrorf("vglSetFormat: no room for an eleventh vertex ring");
        return;
    }
    g_ring = CreateRing(format, bufferCount, verticesPerBuffer);
    g_rings[g_ringCount++] = g_ring;
}

vglRing* vglCurrentRing() { return g_ring; }
// A reference, so callers can write vertices directly and advance it. Such writes bypass the bound
// check in vglVertex and must stay within the reserved count, between vglBegin and vglEnd.
std::uint8_t*& vglWritePosition() { return g_ring->write; }

void vglColor4f(float red, float green, float blue, float alpha)
{
    // Each channel held to 0..1 first (NaN as 0), so any float converts.
    const auto byte = [](float value) { return value > 0.0f ? D3DCOLOR((value < 1.0f ? value : 1.0f) * 255.0f) : 0u; };
    // Alpha takes the top byte, then red, green and blue. Fractions are cut: 0.5 gives 127.
    g_colour = byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

void vglColor4fv(const float* colour) { vglColor4f(colour[0], colour[1], colour[2], colour[3]); }

void vglCurrentColor(D3DCOLOR colour) { g_colour = colour; }

void vglTexCoord2f(float u, float v)
{
    g_u = u;
    g_v = v;
}

void vglBegin(int type, int count)
{
    vglRing& ring = *g_ring;
    g_type = type;
    g_open = true;
    // A primitive larger than a buffer is cut to one buffer (its extra vertices are dropped).
    if (count > ring.verticesPerBuffer) {
        coreErrorf("vglBegin: %d vertices do not fit a buffer of %d", count, ring.verticesPerBuffer);
        count = ring.verticesPerBuffer;
    }
    g_count = g_reserved = count > 0 ? count : 0;
    if (g_reserved == 0) {
        // Nothing to lock: every vertex written is dropped.
        g_writeEnd = ring.write;
        return;
    }
    void* data = nullptr;
    // With 1000 vertices per buffer and the cursor at 900, a count of 100 still fits and locks
    // from vertex 900 without touching earlier ones. A count of 101 moves to the next buffer and
    // starts at 0 with a discard.
    if (ring.cursor + count > ring.verticesPerBuffer) {
        ring.current = std::uint16_t((ring.current + 1) % ring.bufferCount);
        ring.cursor = 0;
        ring.buffers[ring.current]->Lock(0, UINT(count) * ring.vertexSize, &data, D3DLOCK_DISCARD);
    } else {
        ring.buffers[ring.current]->Lock(ring.cursor * ring.vertexSize, UINT(count) * ring.vertexSize, &data,
                                         D3DLOCK_NOOVERWRITE);
    }
    ring.write = static_cast<std::uint8_t*>(data);
    g_writeEnd = ring.write + std::size_t(count) * ring.vertexSize;
}

// Vertices past the reserved count are dropped: they would land outside the locked range.
void vglVertex(float x, float y, float z)
{
    if (g_ring->write + g_ring->vertexSize <= g_writeEnd)
        g_ring->writer(x, y, z);
}

void vglEnd()
{
    vglRing& ring = *g_ring;
    g_open = false;
    if (g_reserved == 0)
        return;
    g_reserved = 0;
    ring.buffers[ring.current]->Unlock();
    // An empty primitive still had to be unlocked; the cursor stays, so the next vglBegin reuses
    // the room.
    if (g_count == 0)
        return;
    // SetFVF describes vertices for the fixed-function path, so a vertex shader left set has to go
    // first.
    gfxSetVertexShader(nullptr);
    IDirect3DDevice9* device = PIPE.Device();
    device->SetFVF(ring.format);
    device->SetStreamSource(0, ring.buffers[ring.current], 0, ring.vertexSize);
    device->DrawPrimitive(D3DPRIMITIVETYPE(g_type), ring.cursor, UINT(PrimitiveCount(g_type, g_count)));
    // Advances by the vertices drawn, not reserved: with 100 reserved and 40 drawn, the next
    // primitive starts 40 further on.
    ring.cursor = std::uint16_t(ring.cursor + g_count);
}

// The count is held to what vglBegin reserved: more would draw vertices nobody wrote.
void vglEndCount(int count)
{
    g_count = count < 0 ? 0 : count > g_reserved ? g_reserved : count;
    vglEnd();
}

void vglEndFrame()
{
    if (!g_ring)
        return;
    // A full cursor in the last buffer makes the next non-empty vglBegin wrap to buffer 0 and
    // discard it. Only the selected ring is rewound.
    g_ring->cursor = g_ring->verticesPerBuffer;
    g_ring->current = std::uint16_t(g_ring->bufferCount - 1);
}

// Afterwards no ring is selected, so vglSetFormat must run again before vglBegin.
void vglShutdown()
{
    for (int i = 0; i < g_ringCount; ++i) {
        vglRing* ring = g_rings[i];
        for (int b = 0; b < ring->bufferCount; ++b)
            PIPE.ReleaseResource(ring->buffers[b]);
        delete[] ring->buffers;
        delete ring;
        g_rings[i] = nullptr;
    }
    g_ringCount = 0;
    g_ring = nullptr;
}

// Holds one saved viewport, so calls must pair true then false without nesting.
void vglUseDefaultViewport(bool on)
{
    if (on) {
        g_savedViewport = gfxGetCurrentViewport();
        gfxSetViewport(PIPE.DefaultViewport());
    } else {
        gfxSetViewport(g_savedViewport);
    }
}

void vglResetWorld()
{
    Matrix44 identity;
    identity.Identity();
    gfxSetWorldMatrix44(identity);
}

UINT vglVertexSize(DWORD format) { return d3dVertexSize(format); }

// Adds up the components in the order Direct3D fixes for FVF vertices. With position, diffuse and
// one texture set, the set starts at 12 + 4 = 16, as WriteColourTexture assumes.
UINT vglComponentOffset(DWORD format, DWORD component)
{
    if (component == D3DFVF_XYZ)
        return 0;
    UINT offset = d3dVertexSize(format & D3DFVF_POSITION_MASK);
    if (component == D3DFVF_NORMAL)
        return offset;
    offset += (format & D3DFVF_NORMAL) ? 12 : 0;
    if (component == D3DFVF_PSIZE)
        return offset;
    offset += (format & D3DFVF_PSIZE) ? 4 : 0;
    if (component == D3DFVF_DIFFUSE)
        return offset;
    offset += (format & D3DFVF_DIFFUSE) ? 4 : 0;
    if (component == D3DFVF_SPECULAR)
        return offset;
    offset += (format & D3DFVF_SPECULAR) ? 4 : 0;
    // These are D3DFVF_TEX1 to D3DFVF_TEX3, here naming the first to third texture set; each set
    // is taken as two floats, 8 bytes.
    switch (component) {
    case 256: return offset;
    case 512: return offset + 8;
    case 768: return offset + 16;
    default: return offset + 24;
    }
}

// Needs a selected ring whose buffers hold n + 1 vertices, and leaves the world matrix set to the
// given one. With 8 segments, half is 4: parallels lie 45, 90 and 135 degrees from the y axis, and
// each strip has 9 vertices, the last closing the circle.
void vglDrawSphere(float radius, const Matrix34& matrix, int segments, bool meridians)
{
    const int n = segments < 4 ? 4 : segments;
    const int half = n / 2;
    gfxSetWorldMatrix(matrix);
    // Skips 0 and half, where the circles would shrink to points at the poles.
    for (int i = 1; i < half; ++i) {
        const float phi = float(i) * kPi / float(half);
        vglBegin(D3DPT_LINESTRIP, n + 1);
        for (int j = 0; j <= n; ++j) {
            const float theta = float(j) * 2.0f * kPi / float(n);
            vglVertex(radius * std::cos(theta) * std::sin(phi), radius * std::cos(phi),
                      radius * std::sin(theta) * std::sin(phi));
        }
        vglEnd();
    }
    if (!meridians)
        return;
    // Each strip is a full circle through both poles, so half a turn of psi covers the sphere.
    for (int i = 0; i < half; ++i) {
        const float psi = float(i) * kPi / float(half);
        vglBegin(D3DPT_LINESTRIP, n + 1);
        for (int j = 0; j <= n; ++j) {
            const float theta = float(j) * 2.0f * kPi / float(n);
            vglVertex(radius * std::cos(psi) * std::sin(theta), radius * std::cos(theta),
                      radius * std::sin(psi) * std::sin(theta));
        }
        vglEnd();
    }
}

void vglDrawSphereAt(float radius, const Vector3& position, int segments, bool meridians)
{
    Matrix34 matrix;
    matrix.Identity();
    matrix.d = position;
    vglDrawSphere(radius, matrix, segments, meridians);
}
