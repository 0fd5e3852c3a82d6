// A textured cube model loaded, shared, drawn before a perspective camera, captured as a
// screenshot and read back with the bitmap loader, on OpenGL (colours with a tolerance).

#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/model/Geometry.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/screenshot/ScreenShot.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/tests/TextureTestSupport.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/math/Matrix44.h"

#include <cstdlib>

namespace {

constexpr D3DCOLOR kClear = 0xFF102030u;
// The checker's two colours as Targa stores them (blue, green, red) and as A8R8G8B8.
constexpr D3DCOLOR kLight = 0xFFE0C040u, kDark = 0xFF2060A0u;

// Compares blue, green and red separately and allows a difference of up to 8 in each. The loop
// ends before bit 24, so alpha is ignored. For example, 0xFFE0C040 is near 0xFFE8C040 but not
// 0xFFE9C040.
bool Near(D3DCOLOR a, D3DCOLOR b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 8)
            return false;
    return true;
}

// A text cube of side 1 around the origin, its six faces textured 0 .. 0.7 with "checker".
std::string CubeText()
{
    // The counts are written by hand and have to follow the loops below: 24 adjuncts are 6 faces
    // of 4 corners, and 12 primitives are 2 triangles a face.
    std::string text = "version: 1.10\nverts: 8\nnormals: 0\ncolors: 0\ntex1s: 4\ntex2s: 0\ntangents: 0\n"
                       "materials: 1\nadjuncts: 24\nprimitives: 12\nmatrices: 0\nreskins: 0\n";
    // Bits 0, 1 and 2 of the vertex number pick the sign of x, y and z, so vertex 5 (binary 101)
    // is at 0.5 -0.5 0.5.
    for (int i = 0; i < 8; ++i)
        text += std::string("v ") + (i & 1 ? "0.5 " : "-0.5 ") + (i & 2 ? "0.5 " : "-0.5 ") + (i & 4 ? "0.5\n" : "-0.5\n");
    text += "t1 0 0\nt1 0.7 0\nt1 0 0.7\nt1 0.7 0.7\n";
    text += "mtl checkered {\npackets: 1\nprimitives: 12\ntextures: 1\nillum: diffuse\nambient: 1 1 1\n"
            "diffuse: 1 1 1\nspecular: 0 0 0\ntexture: 0 checker\nattributes: 0\n}\n";
    // Faces as four corners (bits of the vertex number) each.
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5}, {2, 3, 6, 7}, {0, 2, 4, 6}, {1, 3, 5, 7}};
    text += "packet 24 12 1 {\n";
    // Faces do not share adjuncts, because one position needs different texture coordinates on
    // different faces: vertex 1 is corner 1 of the first face but corner 0 of the last.
    for (const auto& face : faces)
        for (int corner = 0; corner < 4; ++corner)
            text += "adj " + std::to_string(face[corner]) + " 0 0 " + std::to_string(corner) + " 0 0\n";
    // Face f owns adjuncts 4f to 4f + 3 and is split along the diagonal between its second and
    // third corners. Face 2 gives "tri 8 9 10" and "tri 10 9 11".
    for (int f = 0; f < 6; ++f) {
        const int b = 4 * f;
        text += "tri " + std::to_string(b) + " " + std::to_string(b + 1) + " " + std::to_string(b + 2) + "\n";
        text += "tri " + std::to_string(b + 2) + " " + std::to_string(b + 1) + " " + std::to_string(b + 3) + "\n";
    }
    return text + "mtx 0\n}\n";
}

// Starts the pipeline itself rather than through TextureTest::SetUp, since it needs the "gl"
// driver and a 320 × 240 window. Picture and the test's loops rely on exactly that size.
class CubeScreenShotTest : public TextureTest {
protected:
    void SetUp() override
    {
        // No mode of at least 640 × 480: the window keeps the configured size.
        d3dSetAdapterModes({D3DDISPLAYMODE{320, 240, 60, D3DFMT_X8R8G8B8}});
        Start("gl", "vl2 -window", 320, 240);
        datAssetManager::SetBasePath((scratch.Path().string() + "/").c_str());
        gfxSetTextureFolder("texture_x");
        gfxForcePalettedTextures(0);
        gfxModelInitTable();
        folder = (scratch.Path() / "texture_x").string();
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(scratch.Path() / "model");
        // Screenshots go to the texture folder, so the bitmap loader can find the captured file by
        // its bare name. The string is a member, which keeps the pointer passed here valid while
        // the test runs.
        gfxSetScreenShotFolder(folder.c_str());
        gfxModelExtension = "xmod";
    }
    // Undoes the global settings made in SetUp so that they do not leak into later tests. It calls
    // GfxTest::TearDown directly, matching a SetUp that bypassed TextureTest.
    void TearDown() override
    {
        gfxModelExtension = "mod";
        gfxSetScreenShotFolder(".");
        gfxForcePalettedTextures(-1);
        GfxTest::TearDown();
        d3dSetAdapterModes(d3dDefaultAdapterModes());
    }
    // The whole back buffer as A8R8G8B8, rows top first.
    static std::vector<D3DCOLOR> Picture()
    {
        IDirect3DSurface9* copy = nullptr;
        // GetRenderTargetData copies into a system memory surface of the render target's size and
        // format, so the pixels are read from this copy and not from the back buffer itself.
        PIPE.Device()->CreateOffscreenPlainSurface(320, 240, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
        PIPE.Device()->GetRenderTargetData(PIPE.BackBuffer(), copy);
        std::vector<D3DCOLOR> picture(320 * 240);
        // One copy of 320 × 240 × 4 bytes takes the rows as packed, with no padding between them.
        std::memcpy(picture.data(), copy->Bits(), picture.size() * 4);
        copy->Release();
        return picture;
    }
    std::string folder;
};

} // namespace

TEST_F(CubeScreenShotTest, TheCheckerCubeIsCapturedAndReadBackEqual)
{
    if (!DrawsPixels())
        GTEST_SKIP() << "no OpenGL context";
    Bytes checker = TgaHeader(8, 8, 24);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            (x + y) % 2 ? checker.u8({0x40, 0xC0, 0xE0}) : checker.u8({0xA0, 0x60, 0x20});
    scratch.WriteFile("texture_x/checker.tga", checker.data(), checker.size());
    const std::string cube = CubeText();
    scratch.WriteFile("model/cube.xmod", cube.data(), cube.size());

    gfxModel* model = gfxModel::Get("cube");
    ASSERT_NE(model, nullptr) << console;
    // The second Get must return the same object and raise its count to 2, which is why the test
    // ends with two releases.
    EXPECT_EQ(gfxModel::Get("cube"), model);
    EXPECT_EQ(model->refCount, 2);
    ASSERT_NE(model->shaders[0]->texture0, nullptr);
    // With linear filtering, a sampled pixel could be a blend of both colours and match neither
    // kLight nor kDark below.
    model->shaders[0]->texture0->flags &= ~gfxTexture::kLinear;   // crisp checker squares

    gfxViewport* viewport = gfxCreateViewport();
    viewport->SetPerspective(60.0f, 0.0f, 0.1f, 100.0f);
    Matrix44 camera, world;
    camera.Identity();
    world.Identity();
    world.m[3][2] = -3.0f;   // 3 units ahead: the camera looks down -z
    RequestScreenShot("c:\\cube.bmp");
    // Each frame clears and draws the same scene, so the picture does not depend on which of them
    // the screenshot is taken from.
    for (int frame = 0; frame < 3; ++frame) {
        PIPE.BeginFrame();
        gfxSetViewport(viewport);
        gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        gfxSetLighting(false);
        // CubeText gives all faces the same corner order, so the faces at z = -0.5 and z = 0.5
        // wind the same way although they look in opposite directions. Culling would drop some of
        // them.
        gfxSetCullMode(D3DCULL_NONE);
        gfxSetCameraMatrix44(camera);
        gfxSetWorldMatrix44(world);
        model->Draw(model->shaders);
        PIPE.EndFrame();
    }
    const D3DCOLOR centre = Pixel(160, 120);
    EXPECT_TRUE(Near(centre, kLight) || Near(centre, kDark)) << std::hex << centre;
    EXPECT_TRUE(Near(Pixel(2, 2), kClear)) << std::hex << Pixel(2, 2);

    gfxImage* shot = gfxLoadBmp("cube", false);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width, 320);
    ASSERT_EQ(shot->height, 240);
    const std::vector<D3DCOLOR> picture = Picture();
    int differing = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            // The loaded image is stored bottom row first and the picture top row first, hence 239
            // - y. Its bytes run red, green, blue: E0 C0 40 becomes 0xFFE0C040. Alpha is forced to
            // 255 on both sides because the image has none.
            const std::uint8_t* rgb = shot->pixels + std::size_t(239 - y) * shot->stride + std::size_t(x) * 3;
            const D3DCOLOR read = 0xFF000000u | std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
            differing += read != (picture[std::size_t(y) * 320 + std::size_t(x)] | 0xFF000000u);
        }
    // No tolerance here: both sides come from the same drawn pixels, so the capture and the loader
    // must keep every bit.
    EXPECT_EQ(differing, 0);
    shot->Release();
    gfxModel::Release(model);
    gfxModel::Release(model);
    EXPECT_EQ(gfxLiveModelVertexBuffers(), 0);
}
