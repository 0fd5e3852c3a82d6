// Vertices drawn from memory go through the OpenGL driver's one stream buffer. Draws of
// different vertex sizes share it: each lands where its own vertices say, and none makes the
// driver give the buffer a new store (a software driver allocates and clears every new store,
// which cost the front end's frames most of their time while sizes alternated).

#include "platform/direct3d9/tests/DrawingTestSupport.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

int gArrayBufferStores = 0;   // glBufferData calls on GL_ARRAY_BUFFER

} // namespace

// Counts the array-buffer stores the driver asks for and passes every call on to the library.
extern "C" void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    if (target == GL_ARRAY_BUFFER)
        ++gArrayBufferStores;
    static const auto next =
        reinterpret_cast<void (*)(GLenum, GLsizeiptr, const void*, GLenum)>(dlsym(RTLD_NEXT, "glBufferData"));
    next(target, size, data, usage);
}

namespace {

struct Plain {
    float    x, y, z, rhw;
    D3DCOLOR colour;
};
struct Textured {
    float    x, y, z, rhw;
    D3DCOLOR colour;
    float    u, v;
};

// A band of pixels 8 across and the full height, at x = 8 * band.
template <class Vertex> void DrawBand(IDirect3DDevice9* device, DWORD fvf, int band, D3DCOLOR colour)
{
    const float left = 8.0f * static_cast<float>(band) - 0.5f, right = left + 8.0f;
    Vertex quad[4] = {};
    const float corners[4][2] = {{left, -0.5f}, {left, 47.5f}, {right, -0.5f}, {right, 47.5f}};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = corners[i][0];
        quad[i].y = corners[i][1];
        quad[i].rhw = 1.0f;
        quad[i].colour = colour;
    }
    device->SetFVF(fvf);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
}

TEST_P(DrawingTest, DrawsOfAlternatingVertexSizesLandInPlaceAndShareTheStreamBuffersStore)
{
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    // 20- and 28-byte vertices: neither size divides the other, so each draw's first vertex
    // sits at an offset the previous draw's size does not reach exactly.
    const D3DCOLOR colours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    const int storesBefore = gArrayBufferStores;
    for (int band = 0; band < 6; ++band) {
        if (band % 2 == 0)
            DrawBand<Plain>(device, D3DFVF_XYZRHW | D3DFVF_DIFFUSE, band, colours[band]);
        else
            DrawBand<Textured>(device, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1, band, colours[band]);
    }
    if (!Gl())
        return;
    EXPECT_EQ(gArrayBufferStores - storesBefore, 0);
    for (int band = 0; band < 6; ++band)
        EXPECT_EQ(Pixel(8 * band + 4, 24), colours[band]) << "band " << band;
    EXPECT_EQ(Pixel(52, 24), 0xFF000000u);
}

} // namespace
