// Cube maps: face cameras, the render-target bracket that puts the frame back, a failed
// creation that leaves the bracket inert, and the reflection mode's two paths with the
// material's power in the fresnel register.

#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/zel/src/gfx/image/MipChain.h"
#include "racing/zel/src/gfx/material/Material.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/ShaderRecord.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/CubeMap.h"
#include "racing/zel/src/gfx/view/CubeMapReflection.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include "platform/direct3d9/Control.h"

#include <cstring>

namespace {

class CubeMaps : public GfxTest {
protected:
    void SetUp() override { Start("memory"); }
    static int Recorded(const char* name, std::uint64_t a, std::uint64_t b)
    {
        int n = 0;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            n += std::strcmp(call.name, name) == 0 && call.args[0] == a && call.args[1] == b;
        return n;
    }
    static void ExpectRow(const Matrix44& m, int row, float x, float y, float z)
    {
        EXPECT_NEAR(m.m[row][0], x, 1e-6f) << row;
        EXPECT_NEAR(m.m[row][1], y, 1e-6f) << row;
        EXPECT_NEAR(m.m[row][2], z, 1e-6f) << row;
    }
};

TEST_F(CubeMaps, FacesRenderInTurnAndTheFrameComesBack)
{
    gfxViewport* screen = gfxCreateViewport();
    screen->SetWindow(0, 0, 640, 480, 0.0f, 1.0f);
    gfxSetViewport(screen);
    Matrix44 camera;
    camera.Identity();
    camera.m[3][2] = 7.0f;
    gfxSetCameraMatrix44(camera);

    d3dGetRecorder().Start();
    gfxCubeMap cube;
    cube.Init(64, 0.5f, 300.0f);
    EXPECT_EQ(d3dGetRecorder().Count("CreateCubeTexture"), 1);
    EXPECT_EQ(d3dGetRecorder().Count("CreateDepthStencilSurface"), gfxCubeMap::kFaces);
    ASSERT_NE(cube.Texture(), nullptr);
    EXPECT_EQ(cube.Viewport()->width, 64);
    EXPECT_FLOAT_EQ(cube.Viewport()->fieldOfView, 90.0f);
    ASSERT_NE(gfxCubeMapWhiteTexture(), nullptr);
    cube.Init(64, 0.5f, 300.0f);
    EXPECT_TRUE(Printed("CubeMap already initialized, returning"));

    cube.Begin();
    Matrix44 placement;
    placement.Identity();
    cube.SetFace(placement, 2);
    EXPECT_EQ(gfxGetCurrentViewport(), cube.Viewport());
    const Matrix44& faceCamera = gfxTransforms().camera;
    ExpectRow(faceCamera, 1, 0.0f, 0.0f, -1.0f);   // up
    ExpectRow(faceCamera, 2, 0.0f, -1.0f, 0.0f);   // back
    // With x = back x up the basis is mirrored: +Z looks down -z's opposite with an unturned x.
    const Matrix44 plusZ = gfxCubeMap::FaceMatrix(4);
    ExpectRow(plusZ, 0, 1.0f, 0.0f, 0.0f);
    ExpectRow(plusZ, 1, 0.0f, 1.0f, 0.0f);
    ExpectRow(plusZ, 2, 0.0f, 0.0f, -1.0f);
    cube.End();
    EXPECT_EQ(gfxGetCurrentViewport(), screen);
    EXPECT_FLOAT_EQ(gfxTransforms().camera.m[3][2], 7.0f);
    IDirect3DSurface9* target = nullptr;
    PIPE.Device()->GetRenderTarget(0, &target);
    EXPECT_EQ(target, PIPE.BackBuffer());
    target->Release();
    d3dGetRecorder().Stop();
}

TEST_F(CubeMaps, FailedInitReportsAndLeavesTheBracketInert)
{
    d3dFailCreationsAfter(0);
    gfxCubeMap cube;
    cube.Init(64, 0.5f, 300.0f);
    d3dFailCreationsAfter(-1);
    EXPECT_TRUE(Printed("Could not create cubemap texture"));
    EXPECT_EQ(cube.Texture(), nullptr);
    d3dGetRecorder().Start();
    cube.Begin();
    Matrix44 placement;
    placement.Identity();
    cube.SetFace(placement, 0);
    cube.End();
    d3dGetRecorder().Stop();
    EXPECT_EQ(d3dGetRecorder().Count("SetRenderTarget"), 0);
}

TEST_F(CubeMaps, ReflectionModeTakesThePowerIntoTheFresnelRegister)
{
    gfxCubeMap cube;
    cube.Init(16, 0.5f, 100.0f);
    gfxMaterial shiny;
    shiny.Power = 0.5f;
    gfxShader record;
    record.material = &shiny;

    ASSERT_FALSE(gfxBeginCubeMapReflection(true));
    EXPECT_TRUE(gfxCubeMapReflectionShaders());
    EXPECT_TRUE(gfxBeginCubeMapReflection(false));   // already on: nothing changes
    EXPECT_TRUE(gfxCubeMapReflectionShaders());
    d3dGetRecorder().Start();
    gfxBindShaderRecord(&record);
    d3dGetRecorder().Stop();
    const float* fresnel = d3dGetVertexConstant(PIPE.Device(), 16);
    EXPECT_FLOAT_EQ(fresnel[0], 1.0f);
    EXPECT_FLOAT_EQ(fresnel[1], 1.25f);
    EXPECT_FLOAT_EQ(fresnel[2], 0.5f);
    EXPECT_FLOAT_EQ(fresnel[3], 0.1f);
    // The untextured material shows the white texture.
    const gfxTexture* white = gfxCubeMapWhiteTexture();
    EXPECT_EQ(Recorded("SetTexture", 0, reinterpret_cast<std::uintptr_t>(white->image->texture)), 1);
    d3dGetRecorder().Start();
    gfxEndCubeMapReflection();
    d3dGetRecorder().Stop();
    EXPECT_FALSE(gfxCubeMapReflectionOn());
    EXPECT_EQ(gfxVertexFormatHook, nullptr);
    // Both programs go, so that the fixed-function draws after it are not run through them.
    EXPECT_EQ(Recorded("SetVertexShader", 0, 0), 1);
    EXPECT_EQ(Recorded("SetPixelShader", 0, 0), 1);

    // Fixed function: the camera-space reflection vector on stage 1 and the power in the
    // texture factor's alpha (0.5 x 64).
    d3dGetRecorder().Start();
    EXPECT_FALSE(gfxBeginCubeMapReflection(false));
    gfxBindShaderRecord(&record);
    gfxEndCubeMapReflection();
    d3dGetRecorder().Stop();
    EXPECT_EQ(Recorded("SetTextureStageState", 1, D3DTSS_TEXCOORDINDEX), 2);   // the generator, then 1 again
    bool factor = false;
    for (const d3dCall& call : d3dGetRecorder().Calls())
        factor |= std::strcmp(call.name, "SetRenderState") == 0 && call.args[0] == D3DRS_TEXTUREFACTOR &&
                  call.args[1] == 0x20FFFFFFu;
    EXPECT_TRUE(factor);
}

}   // namespace
