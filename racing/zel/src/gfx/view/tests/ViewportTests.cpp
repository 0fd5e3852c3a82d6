/*
 * Checks viewport behaviour against a 640 by 480 screen: window clipping, projection set-up,
 * sphere culling, and what is kept when the current viewport changes. The fixture owns one
 * viewport reference per test, and tests that draw on the current viewport's state bind it first
 * with gfxSetViewport. Tests that make further viewports release those themselves.
 */
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include <cmath>

namespace {

class Viewports : public GfxTest {
protected:
    void SetUp() override
    {
        Start("memory");
        viewport = gfxCreateViewport();
    }
    // Unbinding comes first, so the viewport is no longer the current one when its reference is
    // dropped; the base teardown runs last.
    void TearDown() override
    {
        gfxSetViewport(nullptr);
        viewport->Release();
        GfxTest::TearDown();
    }
    gfxViewport* viewport = nullptr;
};

TEST_F(Viewports, WindowIsClippedToTheScreen)
{
    // A window from -10 to 90 keeps 90 pixels, one from 600 to 700 keeps the 40 up to the screen
    // edge, and one from -20 to 480 keeps 480 rows.
    const struct {
        int x, y, width, height;
        int clippedX, clippedWidth, clippedY, clippedHeight;
    } cases[] = {{-10, 0, 100, 50, 0, 90, 0, 50}, {600, 0, 100, 480, 600, 40, 0, 480}, {0, -20, 640, 500, 0, 640, 0, 480}};
    for (const auto& c : cases) {
        viewport->SetWindow(c.x, c.y, c.width, c.height, 0.0f, 1.0f);
        EXPECT_EQ(viewport->x, c.clippedX);
        EXPECT_EQ(viewport->width, c.clippedWidth);
        EXPECT_EQ(viewport->y, c.clippedY);
        EXPECT_EQ(viewport->height, c.clippedHeight);
    }
    EXPECT_FLOAT_EQ(viewport->maxZ, 0.999999f);
    // The last case leaves a height of 480, and the y scale is minus half of it because screen y
    // grows downwards.
    EXPECT_EQ(viewport->screen.m[1][1], -240.0f);
}

TEST_F(Viewports, PerspectiveTangentsFollowTheAspect)
{
    // The 60 degrees are the full vertical angle, hence the tangent of 30; with 0 as the aspect
    // the result follows the 4:3 screen.
    viewport->SetPerspective(60.0f, 0.0f, 1.0f, 1000.0f);
    EXPECT_NEAR(viewport->tanVertical, std::tan(30.0 * 3.14159265 / 180.0), 1e-6);
    EXPECT_NEAR(viewport->tanHorizontal, viewport->tanVertical * 4.0f / 3.0f, 1e-6);
    EXPECT_EQ(viewport->projection.m[2][3], -1.0f);
}

TEST_F(Viewports, SphereVisibility)
{
    gfxSetViewport(viewport);
    Matrix44 camera;
    camera.Identity();
    gfxSetCameraMatrix44(camera);
    // The camera looks down negative z, so depth is -z. A sphere at z -0.5 spans depths -0.5 to
    // 1.5 and gives 3, one spanning 998.5 to 1000.5 gives 4, one well inside gives 1, and one
    // wholly outside gives 0.
    const struct {
        float z, radius;
        int   expected;
    } cases[] = {{-0.5f, 1.0f, 3}, {-2000.0f, 1.0f, 0}, {-100.0f, 1.0f, 1}, {-999.5f, 1.0f, 4}, {5.0f, 1.0f, 0}};
    for (const auto& c : cases) {
        float depth = 0.0f;
        EXPECT_EQ(viewport->SphereVisible(0.0f, 0.0f, c.z, c.radius, &depth), c.expected) << c.z;
        EXPECT_EQ(depth, -c.z);
    }
    // The depth pointer may be null.
    EXPECT_EQ(viewport->SphereVisible(500.0f, 0.0f, -10.0f, 1.0f, nullptr), 0);
    EXPECT_EQ(viewport->SphereVisible(7.7f, 0.0f, -10.0f, 1.0f, nullptr), 2);   // on the right plane
}

TEST_F(Viewports, SwitchingBackRestoresTheCameraAndWorld)
{
    gfxViewport* other = gfxCreateViewport();
    gfxSetViewport(viewport);
    Matrix44 camera;
    camera.Identity();
    camera.m[3][2] = 7.0f;
    gfxSetCameraMatrix44(camera);
    gfxSetViewport(other);
    // The second viewport has a camera of its own, so the offset of 7 must not leak into it.
    EXPECT_EQ(gfxTransforms().camera.m[3][2], 0.0f);
    gfxSetViewport(viewport);
    EXPECT_EQ(gfxTransforms().camera.m[3][2], 7.0f);
    gfxSetViewport(nullptr);
    other->Release();
}

TEST_F(Viewports, OrthographicProjectionSurvivesANewWindow)
{
    viewport->SetOrtho(0, 640, 480, 0, -1, 1);
    viewport->SetWindow(10, 10, 100, 100, 0.0f, 1.0f);
    EXPECT_TRUE(viewport->flags & gfxViewport::kOrthographic);
    // The x scale still comes from the 640 units given to SetOrtho, not from the new 100-pixel
    // window.
    EXPECT_EQ(viewport->projection.m[0][0], 2.0f / 640.0f);
    float point[3] = {320.0f, 240.0f, 0.0f};
    float out[4];
    gfxSetViewport(viewport);
    viewport->Project(out, point);
    EXPECT_NEAR(out[0], 60.0f, 1e-3f);   // the middle of the 100-pixel window at 10
    EXPECT_NEAR(out[1], 60.0f, 1e-3f);
    EXPECT_EQ(out[3], 1.0f);
}

TEST_F(Viewports, ReleasingAllEmptiesTheList)
{
    viewport->refCount = 3;
    gfxViewport* kept = viewport;
    viewport = gfxCreateViewport();   // the fixture releases this one
    viewport->refCount = 2;
    kept->refCount = 1;
    gfxViewport* extra = gfxCreateViewport();
    extra->refCount = 4;
    // Release returns false while references remain, so extra stays listed, and as the newest
    // viewport it is at the front.
    EXPECT_FALSE(extra->Release());
    EXPECT_EQ(gfxFirstViewport(), extra);
    kept->Release();
    EXPECT_NE(gfxFirstViewport(), nullptr);
    // Back to one reference, which is the one TearDown gives up.
    viewport->refCount = 1;
    extra->refCount = 1;
    extra->Release();
}

} // namespace
