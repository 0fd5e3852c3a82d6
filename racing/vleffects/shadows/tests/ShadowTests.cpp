/*
 * These tests drive the shadow fade, the shadow pool and the drawing of car and bike shadows. The
 * fixture writes small box models for the shadow code to load and releases them before the base
 * teardown. One drawing test uses the memory driver and inspects recorded Direct3D calls, so it
 * needs no picture. The other renders through OpenGL and reads pixels back, and is skipped when no
 * context can draw. Both look straight down on the origin with the light overhead.
 */
#include "racing/vleffects/shadows/Shadow.h"
#include "racing/vleffects/shadows/ShadowPool.h"
#include "racing/vleffects/tests/ShadowTestSupport.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/math/Matrix34.h"

#include <cstring>

namespace {

class ShadowTest : public GfxTest {
protected:
    void Load()
    {
        // The box spans 1 to 3 in height, so it floats above the ground and its shadow is larger
        // than its own outline.
        const Box box{{-1, 1, -1}, {1, 3, 1}};
        files.Write("model/carshadow_x.em", box.EdgeModelText());
        files.Write("model/bikeshadow_x.em", box.EdgeModelText());
        vlShadow::LoadModels();
    }
    void TearDown() override
    {
        vlShadow::ReleaseModels();
        GfxTest::TearDown();
    }
    // Counts only calls that switch the stencil on, since a call that sets the state to 0 must not
    // pass for stencil use. It reads whatever the recorder holds, so a test starts a new recording
    // before each draw it measures.
    static int StencilEnables()
    {
        int n = 0;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            n += std::strcmp(call.name, "SetRenderState") == 0 && call.args[0] == D3DRS_STENCILENABLE && call.args[1] == 1;
        return n;
    }
    // Its constructor makes the scratch folder the asset base, so it has to exist before Load. As
    // a member it outlives TearDown, where the models are released.
    ShadowFiles files;
};

// Camera 10 units above the origin, looking straight down.
void LookDown(gfxViewport* viewport)
{
    // The camera looks along its own -c axis, here world -y. With b as -z, world +z runs down the
    // screen and +x runs right.
    gfxSetViewport(viewport);
    Matrix34 camera;
    camera.a = {1, 0, 0};
    camera.b = {0, 0, -1};
    camera.c = {0, 1, 0};
    camera.d = {0, 10, 0};
    gfxSetCameraMatrix(camera);
}

} // namespace

TEST(ShadowFade, FullNearTheLightGoneFarFromLightOrCamera)
{
    struct Case {
        float lightDistance, cameraDistance, fade;
    };
    // The light term falls linearly from 1 at 15 units to 0 at 30: 22.5 gives (30 - 22.5) / 15 =
    // 0.5. The camera term falls with the square of the distance and ends at 75: 37.5 gives 1 -
    // 1406.25/5625 = 0.75.
    const Case cases[] = {
        {10, 0, 1.0f}, {15, 0, 1.0f}, {22.5f, 0, 0.5f}, {30, 0, 0.0f}, {40, 0, 0.0f}, {10, 75, 0.0f}, {10, 80, 0.0f},
        {10, 37.5f, 0.75f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(vlShadow::Fade({0, 0, 0}, {c.lightDistance, 0, 0}, {0, c.cameraDistance, 0}), c.fade, 1e-5f)
            << c.lightDistance << ' ' << c.cameraDistance;
}

TEST(ShadowPool, StartsEmptyWithItsLastFourWordsCleared)
{
    vlShadowPool pool;
    EXPECT_EQ(pool.count, 0u);
    EXPECT_EQ(pool.entries[169][6], 0u);
    EXPECT_EQ(pool.entries[0][3], 0u);
}

TEST_F(ShadowTest, CarsNeverUseTheStencilBikesWithRidersDo)
{
    Start("memory");
    Load();
    ASSERT_NE(vlShadow::Model(vlShadow::kCar), nullptr);
    EXPECT_EQ(vlShadow::Model(2), nullptr);
    gfxViewport* viewport = gfxCreateViewport();
    viewport->SetPerspective(60.0f, 0.0f, 0.1f, 100.0f);
    LookDown(viewport);
    Matrix34 world;
    world.Identity();
    vlShadow shadow;
    shadow.SetSize({2.5f, 5, 5});
    d3dGetRecorder().Start();
    shadow.DrawForLight(0, 0, 0, world, 0, {0, 12, 0}, 8.0f, 6.0f, true);
    EXPECT_EQ(StencilEnables(), 0);
    // Without this check, the zero stencil count above would also pass if the car drew nothing.
    EXPECT_GT(d3dGetRecorder().Count("DrawPrimitive"), 0);
    shadow.kind = vlShadow::kMotorbike;
    d3dGetRecorder().Start();
    // The kind alone does not bring in the stencil: the same bike is drawn with the last argument
    // false, then true, and only the second may enable it.
    shadow.Draw(world, {0, 12, 0}, 8.0f, 6.0f, false);
    EXPECT_EQ(StencilEnables(), 0);
    d3dGetRecorder().Start();
    shadow.Draw(world, {0, 12, 0}, 8.0f, 6.0f, true);
    EXPECT_GT(StencilEnables(), 0);
    EXPECT_EQ(d3dGetRecorder().Count("Clear"), 1);
    // 30 units from the light nothing draws at all.
    d3dGetRecorder().Start();
    // At 30 units the light term of the fade has just reached 0. The zero count relies on Start
    // having dropped the calls of the previous draw.
    shadow.Draw(world, {0, 30, 0}, 8.0f, 6.0f, true);
    EXPECT_EQ(d3dGetRecorder().Count("DrawPrimitive"), 0);
    d3dGetRecorder().Stop();
    viewport->Release();
}

TEST_F(ShadowTest, BikeStencilShadowDarkensOnlyTheGroundInItsVolume)
{
    Start("gl");
    // Asked only after Start, because whether pixels can be drawn depends on the driver it has
    // begun.
    if (!DrawsPixels())
        GTEST_SKIP() << "no OpenGL context on this machine";
    Load();
    gfxViewport* viewport = gfxCreateViewport();
    viewport->SetPerspective(60.0f, 0.0f, 0.1f, 100.0f);
    PIPE.BeginFrame();
    LookDown(viewport);
    gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    gfxResetRenderStates();
    // With blending off the ground lands as pure white, so any darker pixel later comes from the
    // shadow.
    gfxSetAlphaBlend(false);
    // White ground at y = 0.
    vglCurrentColor(0xFFFFFFFFu);
    vglBegin(D3DPT_TRIANGLESTRIP, 4);
    vglVertex(-20, 0, -20);
    vglVertex(20, 0, -20);
    vglVertex(-20, 0, 20);
    vglVertex(20, 0, 20);
    vglEnd();
    Matrix34 world;
    world.Identity();
    vlShadow shadow;
    shadow.kind = vlShadow::kMotorbike;
    shadow.Draw(world, {0, 12, 0}, 8.0f, 6.0f, true);
    // Strength 8 with the camera 10 units from the bike: g = trunc(8 x (1 - 100/5625) x 12.75).
    const int g = static_cast<int>(8.0f * (1.0f - 100.0f / 5625.0f) * 12.75f);
    // Here g is trunc(100.19) = 100, which leaves 155 in each channel, or 0x9B9B9B. The
    // multiplication copies the level into red, green and blue.
    const D3DCOLOR dark = static_cast<D3DCOLOR>((255 - g) * 0x010101);
    for (const auto& [x, y] : {std::pair{320, 240}, std::pair{345, 260}})
        EXPECT_EQ(Pixel(x, y) & 0xFFFFFF, dark) << std::hex << Pixel(x, y);
    // The last point is the tight one. The box's top corners, 1 unit out at height 3 under a light
    // at 12, are cast to 12/9 = 1.33 units, while x = 380 lies about 1.44 units out if the 60
    // degrees span 480 rows.
    for (const auto& [x, y] : {std::pair{600, 240}, std::pair{320, 20}, std::pair{40, 460}, std::pair{380, 240}})
        EXPECT_EQ(Pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << ',' << y << ' ' << std::hex << Pixel(x, y);
    PIPE.EndFrame();
    viewport->Release();
}
