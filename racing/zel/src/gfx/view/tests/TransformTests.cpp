/*
 * Checks that the gfx setters for camera, lights and world keep the library's own transforms and
 * the Direct3D device in step. Each test runs on the "memory" device that the fixture starts, sets
 * something through a gfx call, then reads it back from gfxTransforms(), gfxState(), the device
 * state or the vertex shader registers.
 */
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"

namespace {

class Transforms : public GfxTest {
protected:
    void SetUp() override { Start("memory"); }
    static const float* Register(int index) { return d3dGetVertexConstant(PIPE.Device(), UINT(index)); }
};

TEST_F(Transforms, CameraGivesItsRigidInverseAsTheView)
{
    Matrix34 camera;
    // A quarter turn plus an offset: the camera's own position must land on the origin in view
    // space, which fails if the rotation or the translation is not inverted.
    camera.MakeRotateY(1.5707964f);
    camera.d = {10.0f, 0.0f, 0.0f};
    gfxSetCameraMatrix(camera);
    Vector4 out;
    TransformVector4(out, Vector4{10.0f, 0.0f, 0.0f, 1.0f}, gfxTransforms().view);
    EXPECT_NEAR(out.x, 0.0f, 1e-5f);
    EXPECT_NEAR(out.y, 0.0f, 1e-5f);
    EXPECT_NEAR(out.z, 0.0f, 1e-5f);
    const D3DMATRIX& sent = d3dGetTransform(PIPE.Device(), D3DTS_VIEW);
    EXPECT_EQ(sent.m[3][0], gfxTransforms().view.m[3][0]);
}

TEST_F(Transforms, LightsFillTheirRegistersAndTheDeviceLightHasNoAmbient)
{
    gfxLight light;
    light.diffuse = {0.5f, 0.25f, 1.0f, 1.0f};
    light.direction = {0.0f, -1.0f, 0.0f};
    const float fifteen = Register(15)[0];
    gfxSetLight(1, light);
    // The direction arrives negated, so (0, -1, 0) reads back as y = 1 with w = 1, while the
    // diffuse colour of light 1 sits in register 1.
    EXPECT_EQ(Register(13)[0], 0.0f);
    EXPECT_EQ(Register(13)[1], 1.0f);
    EXPECT_EQ(Register(13)[3], 1.0f);
    EXPECT_EQ(Register(1)[0], 0.5f);
    EXPECT_EQ(Register(1)[2], 1.0f);
    EXPECT_EQ(d3dGetLight(PIPE.Device(), 1).Ambient.r, 0.0f);
    gfxSetLight(3, light);
    EXPECT_EQ(Register(3)[1], 0.25f);
    // Light 3 fills its colour register but must leave register 15 as it was.
    EXPECT_EQ(Register(15)[0], fifteen);
    gfxDisableLights();
    EXPECT_EQ(gfxState().lights, 0u);
    EXPECT_FALSE(d3dIsLightOn(PIPE.Device(), 0));
}

TEST_F(Transforms, WorldChangeIsFlaggedUntilTheMatricesAreUpdated)
{
    Matrix44 world;
    world.Identity();
    gfxSetCameraMatrix44(world);
    world.m[3][0] = 5.0f;
    gfxSetWorldMatrix44(world);
    EXPECT_TRUE(gfxState().worldChanged);
    gfxUpdateMatrices();
    EXPECT_FALSE(gfxState().worldChanged);
    EXPECT_EQ(gfxTransforms().worldView.m[3][0], 5.0f);
    // The shader matrix is the transpose, so row 0, column 3 holds the x translation found at
    // [3][0].
    EXPECT_EQ(gfxTransforms().shaderMatrix.m[0][3], gfxTransforms().worldViewProjection.m[3][0]);
}

} // namespace
