/*
 * Draws textured quads in screen pixels, and clears or copies rectangles directly on the device.
 * The quad functions turn texel coordinates into texture fractions, build four pre-transformed
 * corners a quad and hand them to one shared routine that sets the device state and draws. The
 * current texture has to be set before they are called, because its size is read from the render
 * state to scale the coordinates. The clear and the bitmap copy use neither the texture nor that
 * routine.
 */
#include "racing/zel/src/gfx/draw2d/Rect2D.h"

#include "racing/zel/src/gfx/draw2d/RenderTarget.h"
#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/pipeline/Shaders.h"
#include "racing/zel/src/gfx/texture/Texture.h"

#include <vector>

namespace {

constexpr DWORD kScreenFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

struct ScreenVertex {
    float    x, y, z, rhw;
    D3DCOLOR diffuse, specular;
    float    u, v;
};
// The device reads vertices in the fixed order of kScreenFormat: 16 bytes of position, 8 of
// colours, 8 of texture coordinates. Padding or another field would shift what it reads.
static_assert(sizeof(ScreenVertex) == 32);

// 1 / the current texture's width and height; 0 without one.
void TexelScale(float& su, float& sv)
{
    const auto* texture = static_cast<const gfxTexture*>(gfxState().texture);
    // On a texture 256 wide, texel 64 becomes 0.25. A missing texture or a zero size gives scale 0
    // instead of a division by zero.
    su = texture && texture->width ? 1.0f / texture->width : 0.0f;
    sv = texture && texture->height ? 1.0f / texture->height : 0.0f;
}

// A strip of corners top-left, bottom-left, top-right, bottom-right.
void Quad(ScreenVertex* q, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, float z,
          D3DCOLOR colour)
{
    q[0] = {x0, y0, z, 1.0f, colour, 0xFFFFFFFFu, u0, v0};
    q[1] = {x0, y1, z, 1.0f, colour, 0xFFFFFFFFu, u0, v1};
    q[2] = {x1, y0, z, 1.0f, colour, 0xFFFFFFFFu, u1, v0};
    q[3] = {x1, y1, z, 1.0f, colour, 0xFFFFFFFFu, u1, v1};
}

// Draws quads given as strips of four corners. One quad is one strip; more are drawn in one call
// as a list of the same two triangles each, in the order a strip gives them (top-left, bottom-left,
// top-right, then top-right, bottom-left, bottom-right), so that a run of glyphs costs one draw.
void DrawQuads(const ScreenVertex* vertices, std::size_t count)
{
    // Clipping is turned on again at the end whatever it was before, so callers cannot count on it
    // staying off.
    gfxSetClipping(false);
    gfxSetVertexShader(nullptr);
    IDirect3DDevice9* device = PIPE.Device();
    // The format goes last: in Direct3D 9 it replaces the current vertex declaration, so clearing
    // the declaration afterwards would drop it.
    device->SetVertexDeclaration(nullptr);
    device->SetFVF(kScreenFormat);
    // The count is in vertices, not quads, and 0 draws nothing. Three quads are 12 corners and
    // become 18 list vertices, or 6 triangles.
    if (count == 4) {
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, vertices, sizeof(ScreenVertex));
    } else if (count > 4) {
        const std::size_t quads = count / 4;
        std::vector<ScreenVertex> triangles;
        triangles.reserve(quads * 6);
        for (std::size_t q = 0; q < quads; ++q)
            for (int corner : {0, 1, 2, 2, 1, 3})
                triangles.push_back(vertices[4 * q + std::size_t(corner)]);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(quads * 2), triangles.data(), sizeof(ScreenVertex));
    }
    gfxSetClipping(true);
}

} // namespace

void gfxClearRect(int x, int y, int width, int height, D3DCOLOR colour, float depth)
{
    const D3DRECT rect{x, y, x + width, y + height};
    // Only the target flag is passed, so the depth buffer keeps its contents whatever the depth
    // argument is.
    PIPE.Device()->Clear(1, &rect, D3DCLEAR_TARGET, colour, depth, 0);
}

void gfxDrawRect2D(float x0, float y0, float x1, float y1, float tu0, float tv0, float tu1, float tv1, D3DCOLOR colour,
                   float z)
{
    float su, sv;
    TexelScale(su, sv);
    ScreenVertex vertices[4];
    // Direct3D 9 puts pixel centres at whole coordinates, so the half-pixel shift lines texels up
    // with pixels: a rectangle from 10 to 18 spans 9.5 to 17.5 and covers pixels 10 to 17.
    Quad(vertices, x0 - 0.5f, y0 - 0.5f, x1 - 0.5f, y1 - 0.5f, tu0 * su, tv0 * sv, tu1 * su, tv1 * sv, z, colour);
    DrawQuads(vertices, 4);
}

void gfxDrawTextureRects(const float position[4], const std::uint16_t* offsets, const gfxTexelRect* texels, int count,
                         D3DCOLOR colour)
{
    float su, sv;
    TexelScale(su, sv);
    const float bx = position[0] - 0.5f, by = position[1] - 0.5f, z = position[2] * 0.99999f;
    std::vector<ScreenVertex> vertices(std::size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        const gfxTexelRect& t = texels[i];
        const float x = bx + offsets[2 * i], y = by + offsets[2 * i + 1];
        Quad(&vertices[std::size_t(i) * 4], x, y, x + t.width, y + t.height, t.u * su, t.v * sv, float(t.u + t.width) * su,
             float(t.v + t.height) * sv, z, colour);
    }
    DrawQuads(vertices.data(), vertices.size());
}

void gfxDrawTextureRectsScaled(const float position[4], const std::int16_t* quads, const gfxTexelRect* texels,
                               int count, D3DCOLOR colour, bool inset)
{
    float su, sv;
    TexelScale(su, sv);
    const float bx = position[0] - 0.5f, by = position[1] - 0.5f, z = position[2] * 0.99999f;
    // With the inset, a cell from texel 8 to 16 is sampled from 8.5 to 15.67, which keeps
    // filtering from drawing in much of the neighbouring cells.
    const float in = inset ? 0.5f : 0.0f, out = inset ? 0.33f : 0.0f;
    std::vector<ScreenVertex> vertices(std::size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        const gfxTexelRect& t = texels[i];
        const std::int16_t* r = quads + 4 * i;
        // Positions and sizes are in sixteenths of a pixel, so 24 means 1.5 pixels; the third and
        // fourth values are width and height, not a far corner.
        const float x = bx + r[0] * 0.0625f, y = by + r[1] * 0.0625f;
        // Texel rows count from the picture's top while the texture keeps its rows bottom-up.
        Quad(&vertices[std::size_t(i) * 4], x, y, x + r[2] * 0.0625f, y + r[3] * 0.0625f, (t.u + in) * su,
             1.0f - (t.v + in) * sv, (float(t.u + t.width) - out) * su, 1.0f - (float(t.v + t.height) - out) * sv, z,
             colour);
    }
    DrawQuads(vertices.data(), vertices.size());
}

void gfxDrawBitmap(int x, int y, const gfxBitmap& bitmap)
{
    IDirect3DSurface9* target = PIPE.BackBuffer();
    IDirect3DSurface9* level = nullptr;
    if (gfxTexture* screen = gfxGetScreenTarget()) {
        // GetSurfaceLevel adds a reference, which is released after the copy; with the back buffer
        // as target, level stays null and nothing is released.
        screen->image->texture->GetSurfaceLevel(0, &level);
        target = level;
    }
    const POINT at{x, y};
    PIPE.Device()->UpdateSurface(bitmap.surface, nullptr, target, &at);
    if (level)
        level->Release();
}
