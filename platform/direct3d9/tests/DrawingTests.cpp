// Indexed draws over two streams, vertex declarations and the numbered shader programs,
// render-target textures and surface copies, on both drivers (pixels on OpenGL only).

#include "platform/direct3d9/Recorder.h"
#include "platform/direct3d9/tests/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Positions come from stream 0 and colours from stream 1, so a driver that reads a single stream
// can't produce the expected colour. The draw has no vertex program: the declaration alone tells
// the fixed-function stage where its data is.
TEST_P(DrawingTest, IndexedDrawTakesColoursFromTheSecondStreamThroughADeclaration)
{
    // The first number of each element is its stream and the second its byte offset, so both
    // elements can start at 0. D3DDECL_END has to close the list.
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {1, 0, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0}, D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    // Handed over as soon as creation has succeeded, so that a failing ASSERT further down still
    // leaves TearDown to release it.
    Own(declaration);
    // The FVF describes which data a vertex has, not where it lies, so splitting it over two
    // streams doesn't change the result.
    EXPECT_EQ(declaration->EquivalentFvf(), D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // The corners share one colour, so interpolation can't alter what the centre pixel should
    // show.
    const D3DCOLOR colours[4] = {0xFF20C040u, 0xFF20C040u, 0xFF20C040u, 0xFF20C040u};
    device->SetVertexDeclaration(declaration);
    device->SetStreamSource(0, Buffer(kQuad, sizeof kQuad), 0, 12);
    device->SetStreamSource(1, Buffer(colours, sizeof colours), 0, 4);
    device->SetIndices(Indices(kQuadIndices, 6));
    // Recording starts after the buffers and streams are set up, and the count is read before
    // recording stops.
    d3dGetRecorder().Start();
    // Vertices 0 to 3 are declared as the range in use, and two triangles take all six indices
    // from index 0 on.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(d3dGetRecorder().Count("DrawIndexedPrimitive"), 1);
    d3dGetRecorder().Stop();
    // The back buffer is 64 x 48, so (32, 24) is its centre. Near allows a difference of 3 in each
    // channel for rounding.
    if (Gl()) {
        EXPECT_TRUE(Near(Pixel(32, 24), 0xFF20C040u)) << std::hex << Pixel(32, 24);
    }
}

// Each refused draw breaks a different limit: the vertex buffer's size, the declared vertex range
// and the index buffer's size.
TEST_P(DrawingTest, IndexedDrawsOutsideTheirBuffersAreRefused)
{
    // Index 9 points outside kQuad's four vertices, which makes the index data itself part of what
    // has to be checked.
    const std::uint16_t wild[3] = {0, 1, 9};
    device->SetFVF(D3DFVF_XYZ);
    device->SetStreamSource(0, Buffer(kQuad, sizeof kQuad), 0, 12);
    device->SetIndices(Indices(wild, 3));
    // Ten vertices of 12 bytes would need 120 bytes, and the buffer holds 48.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 0, 1), D3DERR_INVALIDCALL);   // vertex 9
    // Here the declared range of four vertices fits the buffer, so the refusal depends on looking
    // at the index values and not just at the arguments.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 1), D3DERR_INVALIDCALL);    // index 9 > range
    // One triangle starting at index 1 needs indices 1 to 3, and the buffer holds 0 to 2.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 1, 1), D3DERR_INVALIDCALL);    // past the indices
    // This form reads vertices and indices from the caller's memory, so the buffers set above
    // don't limit it: four vertices, two triangles, all indices in range.
    EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, kQuadIndices, D3DFMT_INDEX16, kQuad, 12), D3D_OK);
    // A numbered program is three words: the version, the program's number and the end mark.
    // Creation has to refuse a number it doesn't know, so there is no shader to own afterwards.
    const DWORD badCode[] = {D3DVS_VERSION(1, 1), 9, D3DSIO_END};
    IDirect3DVertexShader9* shader = nullptr;
    EXPECT_EQ(device->CreateVertexShader(badCode, &shader), D3DERR_INVALIDCALL);
}

TEST_P(DrawingTest, ThreeBoneProgramWeightsTheBonesOfTheColourBytes)
{
    // Bones in registers 16, 19 and 22: each moves the quad by its own x offset; weights 0.25,
    // 0.25 and 0.5 put it at 0.25 × 0 + 0.25 × 0 + 0.5 × 2 = 1 to the right: the left half stays clear.
    struct Vertex {
        // The members' order fixes the byte offsets used in the declaration below: bones at 12,
        // weights at 16, normal at 24, texture coordinate at 36, 44 bytes in all. A member moved
        // here has to move there too.
        float    x, y, z;
        D3DCOLOR bones;
        float    w1, w2;
        float    nx, ny, nz;
        float    u, v;
    };
    Vertex vertices[4];
    // The bone bytes 0x10, 0x13 and 0x16 are the registers 16, 19 and 22. Only two weights are
    // stored: the third bone gets the rest, 1 - 0.25 - 0.25 = 0.5.
    for (int i = 0; i < 4; ++i)
        vertices[i] = {kQuad[i][0], kQuad[i][1], kQuad[i][2], 0x00101316u, 0.25f, 0.25f, 0, 0, 1, 0, 0};
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                          {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                          {0, 24, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                          {0, 36, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}, D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    IDirect3DVertexShader9*      shader = nullptr;
    const DWORD code[] = {D3DVS_VERSION(1, 1), d3dProgramLitSkinned3, D3DSIO_END};
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    ASSERT_EQ(device->CreateVertexShader(code, &shader), D3D_OK);
    Own(declaration);
    Own(shader);
    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // Registers 4 to 7 hold the clip transform. With the identity, the skinned position is the
    // clip position, and the bones alone move the quad.
    device->SetVertexShaderConstantF(4, &identity[0][0], 4);
    // With the lights at zero the colour is ambient × material: 0.2, 0.6 and 1.0 of 255 give 0x33,
    // 0x99 and 0xFF, the colour expected at the end.
    const float ambient[4] = {1, 1, 1, 1}, material[4] = {0.2f, 0.6f, 1.0f, 1.0f}, zero[4] = {};
    device->SetVertexShaderConstantF(3, ambient, 1);
    device->SetVertexShaderConstantF(11, material, 1);
    // Each light has a register in 0 to 2 and another in 12 to 14. Both are zeroed so that no
    // light adds to the ambient term.
    for (int light = 0; light < 3; ++light) {
        device->SetVertexShaderConstantF(light, zero, 1);
        device->SetVertexShaderConstantF(12 + light, zero, 1);
    }
    // A bone takes three registers, one per matrix row, with its translation in the fourth column,
    // hence the step of 3 from register 16. Only the last bone moves anything, by 2 along x.
    for (int bone = 0; bone < 3; ++bone) {
        const float rows[3][4] = {{1, 0, 0, bone == 2 ? 2.0f : 0.0f}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        device->SetVertexShaderConstantF(16 + 3 * bone, &rows[0][0], 3);
    }
    device->SetVertexDeclaration(declaration);
    device->SetVertexShader(shader);
    device->SetStreamSource(0, Buffer(vertices, sizeof vertices), 0, sizeof(Vertex));
    device->SetIndices(Indices(kQuadIndices, 6));
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    if (!Gl())
        return;
    // The quad's left edge should be at x = 0, pixel 32. Had the third bone been weighted 0.25
    // instead of 0.5, the edge would be at -0.5 and this pixel would be covered. The clear colour
    // is compared exactly, as nothing was drawn over it.
    EXPECT_EQ(Pixel(16, 24), 0xFF000000u);
    EXPECT_TRUE(Near(Pixel(48, 24), 0xFF3399FFu)) << std::hex << Pixel(48, 24);
}

// The target is 16 x 8, smaller than the back buffer, so the two can't be mistaken for each other
// by size.
TEST_P(DrawingTest, RenderTargetTextureTakesClearsAndSetsTheViewport)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture, nullptr),
              D3D_OK);
    Own(texture);
    IDirect3DSurface9* level = nullptr;
    IDirect3DSurface9* back = nullptr;
    texture->GetSurfaceLevel(0, &level);
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    ASSERT_EQ(device->SetRenderTarget(0, level), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456u, 1.0f, 0);
    // The memory driver keeps the texels where LevelBits can reach them, so there the clear is
    // checked in the texture itself.
    if (!Gl()) {
        D3DCOLOR first;
        std::memcpy(&first, texture->LevelBits(0), 4);
        EXPECT_EQ(first, 0xFF123456u);
    }
    ASSERT_EQ(device->SetRenderTarget(0, back), D3D_OK);
    // Still the black from SetUp: the clear above went to the texture and left the back buffer
    // alone.
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
    IDirect3DSurface9* current = nullptr;
    device->GetRenderTarget(0, &current);
    EXPECT_EQ(current, back);
    // GetRenderTarget hands out a reference of its own, so `current` is released as well as
    // `back`, though both point to the same surface.
    current->Release();
    level->Release();
    back->Release();
}

TEST_P(DrawingTest, TargetsDrawnWithOneDepthSurfaceShareItsDepthsAndNoneTestsNothing)
{
    IDirect3DTexture9* targets[2] = {};
    IDirect3DSurface9* levels[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &targets[i],
                                        nullptr),
                  D3D_OK);
        Own(targets[i]);
        targets[i]->GetSurfaceLevel(0, &levels[i]);
        Own(levels[i]);
    }
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device->CreateDepthStencilSurface(16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE, &depth, nullptr),
              D3D_OK);
    Own(depth);
    // The device's own depth surface is kept so that it can be put back once the test has swapped
    // it for others.
    IDirect3DSurface9* automatic = nullptr;
    ASSERT_EQ(device->GetDepthStencilSurface(&automatic), D3D_OK);
    Own(automatic);
    struct Vertex {
        float    x, y, z;
        D3DCOLOR colour;
    };
    // kQuad's corner order, top left, top right, bottom left, bottom right, also works as a
    // triangle strip, so no indices are needed.
    auto quad = [&](float z, D3DCOLOR colour) {
        Vertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = {kQuad[i][0], kQuad[i][1], z, colour};
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex));
    };
    // SetUp turned the depth test off. With LESS, a quad is drawn only where it is nearer than the
    // stored depth.
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    // A near quad into the first target fills the shared depths ...
    device->SetRenderTarget(0, levels[0]);
    ASSERT_EQ(device->SetDepthStencilSurface(depth), D3D_OK);
    // Depths start at 1.0, so the quad at 0.2 passes everywhere and leaves 0.2 behind.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    quad(0.2f, 0xFFFF0000u);
    // ... which hide a far quad in the second; without a depth surface nothing is hidden.
    device->SetRenderTarget(0, levels[1]);
    // Only the colour is cleared. Clearing the depths too would remove the 0.2 left by the first
    // target, and the quad at 0.8 would pass.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    quad(0.8f, 0xFF00FF00u);
    IDirect3DSurface9* current = nullptr;
    ASSERT_EQ(device->GetDepthStencilSurface(&current), D3D_OK);
    EXPECT_EQ(current, depth);
    current->Release();
    ASSERT_EQ(device->SetDepthStencilSurface(nullptr), D3D_OK);
    // `current` still holds the pointer released above, so the null check after this shows that
    // the failing call overwrites it.
    EXPECT_EQ(device->GetDepthStencilSurface(&current), D3DERR_NOTFOUND);
    EXPECT_EQ(current, nullptr);
    device->SetRenderTarget(0, levels[0]);
    // The depth test is still enabled, but with no depth surface the quad at 0.8 covers the red
    // one drawn at 0.2.
    quad(0.8f, 0xFF0000FFu);
    EXPECT_EQ(device->SetDepthStencilSurface(levels[0]), D3DERR_INVALIDCALL);   // not a depth surface

    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    Own(back);
    // The back buffer and its depth surface are set again as a pair before the targets are sampled
    // as textures, so that neither is read while it is being drawn to.
    device->SetRenderTarget(0, back);
    ASSERT_EQ(device->SetDepthStencilSurface(automatic), D3D_OK);
    ASSERT_EQ(device->GetDepthStencilSurface(&current), D3D_OK);
    EXPECT_EQ(current, automatic);
    current->Release();
    if (!Gl())
        return;
    // Each target shown in its own half of the back buffer.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    struct Textured {
        float x, y, z, rhw, u, v;
    };
    // Target 0 fills x from 0 to 32 and target 1 from 32 to 64, both over the full height of 48.
    // The vertices are already in screen coordinates.
    for (int i = 0; i < 2; ++i) {
        const float left = float(32 * i);
        const Textured v[4] = {{left, 0, 0, 1, 0, 0}, {left + 32, 0, 0, 1, 1, 0}, {left, 48, 0, 1, 0, 1}, {left + 32, 48, 0, 1, 1, 1}};
        device->SetTexture(0, targets[i]);
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Textured));
    }
    device->SetTexture(0, static_cast<IDirect3DTexture9*>(nullptr));
    // (16, 24) is the middle of the first target's half, blue from the draw without depths. (48,
    // 24) is the middle of the second's, black because its green quad was hidden.
    EXPECT_TRUE(Near(Pixel(16, 24), 0xFF0000FFu)) << std::hex << Pixel(16, 24);
    EXPECT_TRUE(Near(Pixel(48, 24), 0xFF000000u)) << std::hex << Pixel(48, 24);
}

TEST_P(DrawingTest, UpdateSurfaceCopiesASystemSurfaceIntoTheBackBuffer)
{
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // Writes one after another, growing and shrinking: each lands whole where it is put and
    // nothing of an earlier, larger one comes along.
    const struct {
        // The three rectangles don't overlap, so the pixels just outside each one should still
        // have SetUp's black.
        UINT     width, height;
        LONG     x, y;
        D3DCOLOR colour;
    } writes[] = {
        {4, 2, 10, 20, 0xFF405060u},
        {8, 6, 30, 10, 0xFF102030u},
        {3, 1, 2, 2, 0xFF708090u},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(testing::Message() << w.width << " x " << w.height << " at " << w.x << ", " << w.y);
        IDirect3DSurface9* source = nullptr;
        device->CreateOffscreenPlainSurface(w.width, w.height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &source, nullptr);
        // The surface is filled as one run of 32-bit pixels, width × height of them, without a gap
        // between rows.
        for (UINT i = 0; i < w.width * w.height; ++i)
            reinterpret_cast<D3DCOLOR*>(source->Bits())[i] = w.colour;
        const POINT at{w.x, w.y};
        EXPECT_EQ(device->UpdateSurface(source, nullptr, back, &at), D3D_OK);
        // A copy involves no blending or filtering, so the colours are compared exactly, and on
        // both drivers.
        EXPECT_EQ(Pixel(w.x, w.y), w.colour);
        // The opposite corner: for the 8 x 6 write at (30, 10) that is (37, 15). The next two
        // checks look one pixel to the right of the rectangle and one below it, (38, 10) and (30,
        // 16).
        EXPECT_EQ(Pixel(w.x + LONG(w.width) - 1, w.y + LONG(w.height) - 1), w.colour);
        EXPECT_EQ(Pixel(w.x + LONG(w.width), w.y), 0xFF000000u);
        EXPECT_EQ(Pixel(w.x, w.y + LONG(w.height)), 0xFF000000u);
        source->Release();
    }
    IDirect3DSurface9* source = nullptr;
    device->CreateOffscreenPlainSurface(4, 2, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &source, nullptr);
    // Four pixels from x = 62 would reach 66 in a back buffer 64 wide. The copy is refused as a
    // whole, not clipped.
    const POINT outside{62, 20};
    EXPECT_EQ(device->UpdateSurface(source, nullptr, back, &outside), D3DERR_INVALIDCALL);
    source->Release();
    back->Release();
}

// Two invisible strips change the stencil in two of four 16-pixel bands, then a full-width strip
// darkens only the bands whose count isn't 0.
TEST_P(DrawingTest, StencilCountsWrapAroundAndGatesTheDarkening)
{
    struct Vertex {
        float    x, y, z;
        D3DCOLOR colour;
    };
    // A full-height strip of clip space from x0 to x1.
    const auto strip = [&](float x0, float x1, D3DCOLOR colour) {
        const Vertex v[4] = {{x0, 1, 0.5f, colour}, {x1, 1, 0.5f, colour}, {x0, -1, 0.5f, colour}, {x1, -1, 0.5f, colour}};
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex)), D3D_OK);
    };
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // The stencil starts at 0 and the colour at white, so both a count and a darkened pixel stand
    // out.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, 0xFFFFFFFFu, 1.0f, 0);
    device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    // The counting strips are red but must not show: with colour writes off they change only the
    // stencil.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCR);
    // Clip x from 0 to 0.5 is pixels 32 to 47, whose count becomes 1.
    strip(0.0f, 0.5f, 0xFFFF0000u);
    // Decrementing 0 wraps round to 255, which still passes "1 <= stencil".
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_DECR);
    strip(-1.0f, -0.5f, 0xFFFF0000u);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    // The reference is the left side of the comparison: 1 <= 1 and 1 <= 255 pass, 1 <= 0 fails.
    device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_STENCILREF, 1);
    // Drawing the darkening strip must leave the counts as they are.
    device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT);
    // Reverse subtraction takes the alpha down too: the darkened pixels end with alpha 0.
    strip(-1.0f, 1.0f, 0xFF404040u);
    if (!Gl())
        return;
    // The four pixels sit in the middle of the bands. Counts of 255 and 1 are darkened, 0xFF -
    // 0x40 = 0xBF. The second and fourth bands have a count of 0 and stay white.
    EXPECT_TRUE(Near(Pixel(8, 24), 0x00BFBFBFu)) << std::hex << Pixel(8, 24);
    EXPECT_TRUE(Near(Pixel(24, 24), 0xFFFFFFFFu)) << std::hex << Pixel(24, 24);
    EXPECT_TRUE(Near(Pixel(40, 24), 0x00BFBFBFu)) << std::hex << Pixel(40, 24);
    EXPECT_TRUE(Near(Pixel(56, 24), 0xFFFFFFFFu)) << std::hex << Pixel(56, 24);
}

TEST_P(DrawingTest, FresnelProgramSamplesTheFaceOfStageOnesCubeMapThatItsReflectionPoints)
{
    // A cube whose faces were cleared as render targets, each its own colour; the reflection
    // vector is the eye vector (normals zero), which registers 17 - 19 point along an axis, and
    // the fresnel weight is 1: the screen shows the face that axis picks.
    IDirect3DCubeTexture9* cube = Cube();
    // Cube only reports a failed creation and goes on, so the pointer is checked here before
    // PaintFace uses it.
    ASSERT_NE(cube, nullptr);
    const D3DCOLOR colours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    for (int face = 0; face < 6; ++face)
        PaintFace(cube, face, colours[face]);
    ASSERT_TRUE(UseFresnelPrograms());
    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const float fresnel[4] = {1, 1, 1, 0}, zero[3][4] = {};
    device->SetVertexShaderConstantF(4, &identity[0][0], 4);
    device->SetVertexShaderConstantF(16, fresnel, 1);
    // The vertices carry the normal (0, 0, 1). These zero rows are what turns it into zero and
    // leaves the eye vector as the reflection.
    device->SetVertexShaderConstantF(20, &zero[0][0], 3);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    EXPECT_EQ(device->SetTexture(1, cube), D3D_OK);
    const std::array<SNormalVertex, 4> quad = NormalQuad(1, 0, 0);
    const auto drawLookingAlong = [&](int axis, float sign) {
        // The rows' first three columns stay zero, so the position drops out and every vertex gets
        // the same eye vector.
        float eye[3][4] = {};
        eye[axis][3] = sign;   // the eye vector is (0, 0, 0) plus w × sign along the axis
        device->SetVertexShaderConstantF(17, &eye[0][0], 3);
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(SNormalVertex)), D3D_OK);
    };
    // Faces come in pairs, positive then negative, along x, y and z. Face 3 gives axis 1 and sign
    // -1, so it should show the fourth colour.
    for (int face = 0; face < 6 && Gl(); ++face) {
        drawLookingAlong(face / 2, face % 2 ? -1.0f : 1.0f);
        EXPECT_TRUE(Near(Pixel(32, 24) | 0xFF000000u, colours[face])) << face << ": " << std::hex << Pixel(32, 24);
    }
    // Drawing into a face again reaches the next draw that samples it.
    PaintFace(cube, 0, 0xFF808080u);
    // The cube stays bound to stage 1 while its face is repainted, so the new colour has to arrive
    // without another SetTexture.
    if (Gl()) {
        drawLookingAlong(0, 1.0f);
        EXPECT_TRUE(Near(Pixel(32, 24) | 0xFF000000u, 0xFF808080u)) << std::hex << Pixel(32, 24);
    }
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
}

TEST_P(DrawingTest, FresnelProgramReadsAnUntexturedBaseAsWhiteNotWhatAnEarlierDrawLeftBound)
{
    // A red texture drawn first stays on the OpenGL texture unit; the fresnel draw after it has
    // no texture on stage 0, full ambient light, a white material and no reflection weight.
    IDirect3DTexture9* red = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &red, nullptr), D3D_OK);
    Own(red);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(red->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // In memory a pixel of this format is blue, green, red, alpha, so these bytes are opaque red.
    // Rows are stepped by Pitch, which may be larger than the 8 bytes of pixels in a row.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, "\0\0\xFF\xFF", 4);
    red->UnlockRect(0);
    const std::array<SNormalVertex, 4> quad = NormalQuad(1, 0.5f, 0.5f);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTexture(0, red);
    // This draw has to come out red first, as it shows that the texture really was in use before
    // the fresnel draw.
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(SNormalVertex)), D3D_OK);
    if (Gl()) {
        EXPECT_TRUE(Near(Pixel(32, 24), 0xFFFF0000u)) << std::hex << Pixel(32, 24);
    }

    ASSERT_TRUE(UseFresnelPrograms());
    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const float ambient[4] = {1, 1, 1, 0}, white[4] = {1, 1, 1, 1}, noReflection[4] = {0, 0, 0, 0};
    device->SetVertexShaderConstantF(3, ambient, 1);
    device->SetVertexShaderConstantF(4, &identity[0][0], 4);
    device->SetVertexShaderConstantF(11, white, 1);
    device->SetVertexShaderConstantF(16, noReflection, 1);
    // If the earlier texture were still sampled, white light times red would give red, so a white
    // result tells the two apart.
    device->SetTexture(0, static_cast<IDirect3DTexture9*>(nullptr));
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(SNormalVertex)), D3D_OK);
    if (Gl()) {
        EXPECT_TRUE(Near(Pixel(32, 24), 0xFFFFFFFFu)) << std::hex << Pixel(32, 24);
    }
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
}

TEST_P(DrawingTest, FogBlendsTowardsItsColourByCameraDepthInEachMode)
{
    struct Vertex {
        float    x, y, z;
        D3DCOLOR colour;
    };
    // A red quad at camera depth 0.5 (identity transforms), fogged towards blue.
    const Vertex quad[4] = {{-1, 1, 0.5f, 0xFFFF0000u}, {1, 1, 0.5f, 0xFFFF0000u}, {-1, -1, 0.5f, 0xFFFF0000u},
                            {1, -1, 0.5f, 0xFFFF0000u}};
    // Render states are DWORDs, so a float setting is passed as its bit pattern, not converted to
    // an integer.
    const auto bits = [](float value) {
        DWORD word;
        std::memcpy(&word, &value, 4);
        return word;
    };
    // At depth 0.5 the linear mode keeps (end - 0.5) / (end - start) of the quad's colour, clamped
    // to 0 to 1: a start of 0.75 gives 2, so no fog, and an end of 0.25 gives -1, so fog alone.
    // For the exponential modes depth × density is 0.5 × 2 = 1.
    const struct {
        const char* what;
        DWORD       enable, vertexMode, tableMode;
        float       start, end, density;
        int         blue;   // the fog's share, of 255
    } cases[] = {
        {"off", FALSE, D3DFOG_LINEAR, D3DFOG_NONE, 0.0f, 1.0f, 1.0f, 0},
        {"linear halfway", TRUE, D3DFOG_LINEAR, D3DFOG_NONE, 0.0f, 1.0f, 1.0f, 128},
        {"linear before its start", TRUE, D3DFOG_LINEAR, D3DFOG_NONE, 0.75f, 1.0f, 1.0f, 0},
        {"linear beyond its end", TRUE, D3DFOG_LINEAR, D3DFOG_NONE, 0.0f, 0.25f, 1.0f, 255},
        {"exp", TRUE, D3DFOG_EXP, D3DFOG_NONE, 0.0f, 1.0f, 2.0f, 161},        // 1 - e^-1
        {"exp2", TRUE, D3DFOG_EXP2, D3DFOG_NONE, 0.0f, 1.0f, 2.0f, 161},      // 1 - e^-(1^2)
        {"table mode wins", TRUE, D3DFOG_NONE, D3DFOG_LINEAR, 0.0f, 1.0f, 1.0f, 128},
    };
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FFu);
    // Each case sets all the fog states that vary and covers the whole screen, so the cases don't
    // depend on their order and need no clear between them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device->SetRenderState(D3DRS_FOGENABLE, c.enable);
        device->SetRenderState(D3DRS_FOGVERTEXMODE, c.vertexMode);
        device->SetRenderState(D3DRS_FOGTABLEMODE, c.tableMode);
        device->SetRenderState(D3DRS_FOGSTART, bits(c.start));
        device->SetRenderState(D3DRS_FOGEND, bits(c.end));
        device->SetRenderState(D3DRS_FOGDENSITY, bits(c.density));
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
        if (!Gl())
            continue;
        // Red loses what blue gains: a share of 161 leaves 94 of red, 0xFF5E00A1.
        const D3DCOLOR expected = 0xFF000000u | D3DCOLOR(255 - c.blue) << 16 | D3DCOLOR(c.blue);
        EXPECT_TRUE(Near(Pixel(32, 24), expected)) << std::hex << Pixel(32, 24) << " for " << expected;
    }
}

// Each DrawingTest case runs once per driver name. GoogleTest matches by suite when the tests are
// registered, so this also covers cases defined after this line and in other source files of the
// same program.
INSTANTIATE_TEST_SUITE_P(Drivers, DrawingTest, ::testing::Values("gl", "memory"));

} // namespace

TEST_P(DrawingTest, ProjectedMaskProgramLightsTheBaseByPatternAndMask)
{
    // Without a vertex program: the colour is diffuse × (pattern × mask.a + mask) × 4, the mask
    // from stage 2 through its texture matrix, the pattern from stage 3 through its projective one.
    ASSERT_TRUE(UsePrograms(0, d3dProgramProjectedMask));
    // Only the last row is filled, so an input whose fourth component is 1 lands on (0.5, 0.5)
    // wherever the vertex is. The projective matrix also sets the third component to 1, so
    // dividing by it changes nothing.
    D3DMATRIX toCentre{}, projective{};
    toCentre.m[3][0] = toCentre.m[3][1] = 0.5f;
    toCentre.m[3][3] = 1.0f;
    projective = toCentre;
    projective.m[3][2] = 1.0f;
    device->SetTransform(D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + 2), &toCentre);
    device->SetTransform(D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + 3), &projective);
    // 0x20 is about 1/8 of full brightness, the pattern's share in the sums below.
    device->SetTexture(3, Solid(0xFF202020u));
    struct Vertex {
        float    x, y, z;
        D3DCOLOR diffuse;
    };
    Vertex quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = {kQuad[i][0], kQuad[i][1], kQuad[i][2], 0xFF804020u};
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // With 0x10 as about 1/16, the second case gives (1/8 × 1 + 1/16) × 4 = 3/4, which turns the
    // diffuse 0x80, 0x40, 0x20 into 0x60, 0x30, 0x18.
    const struct {
        D3DCOLOR mask, expected;
    } cases[] = {
        {0x00101010u, 0xFF201008u},   // no pattern through a clear mask: 4 × 1/16 of the colour
        {0xFF101010u, 0xFF603018u},   // the pattern's 1/8 added: 3/4 of the colour
    };
    for (const auto& c : cases) {
        device->SetTexture(2, Solid(c.mask));
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
        if (Gl()) {
            // The alpha is forced to 0xFF on the read pixel, so only the colour channels are
            // compared.
            EXPECT_TRUE(Near(Pixel(32, 24) | 0xFF000000u, c.expected)) << std::hex << Pixel(32, 24);
        }
    }
}
