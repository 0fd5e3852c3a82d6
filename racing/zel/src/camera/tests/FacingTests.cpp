// Camera-facing quads: the table's angles and wrap, the six vertices of a quad with their
// texture rectangle, and what is dropped.

#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/math/Matrix34.h"

namespace {

// Mirrors the 24 bytes the quad writer puts down per vertex. The tests copy raw bytes into it and
// divide by its size, so order and types must match the writer.
struct Vertex {
    float         x, y, z;
    std::uint32_t colour;
    float         u, v;
};

class Facing : public GfxTest {
protected:
    void SetUp() override
    {
        Start("memory");
        vglEndFrame();
        // A camera turned a quarter about y: right (0, 0, -1), up (0, 1, 0), back (1, 0, 0).
        Matrix34 camera;
        camera.Identity();
        camera.MakeRotateY(1.5707964f);
        gfxSetCameraMatrix(camera);
        // Must follow gfxSetCameraMatrix: the table is built from the camera set at that moment.
        fxBillboardBasis();
        vglFacingUVSet(1);
    }
    // The vertices of one batch of quads.
    std::vector<Vertex> Batch(int begun, const std::function<void()>& quads)
    {
        fxBillboardBegin(begun);
        // The start is taken after Begin and the bytes are copied before End, while the batch is
        // still being written.
        std::uint8_t* start = vglWritePosition();
        quads();
        const std::size_t count = std::size_t(vglWritePosition() - start) / sizeof(Vertex);
        std::vector<Vertex> out(count);
        // A batch whose quads were all dropped has no bytes to copy.
        if (count > 0)
            std::memcpy(out.data(), start, count * sizeof(Vertex));
        fxBillboardEnd();
        return out;
    }
};

TEST_F(Facing, AnglesPickTheirStepAndWrap)
{
    // The table has 128 steps of 2 pi / 128 = 0.0491 rad, and an angle goes to the nearest: 0.03
    // is 0.61 of a step and gives 1, 0.02 is 0.41 and gives 0. One step below zero wraps to 127,
    // and non-finite angles fall back to 0.
    const struct {
        float angle;
        int   entry;
    } cases[] = {{0.0f, 0},   {6.2831855f, 0},  {-6.2831855f, 0},       {0.049f, 1}, {0.03f, 1},
                 {0.02f, 0},  {3.1415927f, 64}, {-0.049f, 127},         {NAN, 0},    {INFINITY, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(vglFacingIndex(c.angle), c.entry) << c.angle;
    // A half rounds to the even neighbour, so 2.5 gives 2.
    EXPECT_EQ(FastRound16(2.5f), 2);
    EXPECT_EQ(FastRound16(-3.4f), -3);
    // Beyond 16 bits only the low bits remain: 70000 - 65536 = 4464.
    EXPECT_EQ(FastRound16(70000.0f), std::int16_t(70000 & 0xFFFF));
}

TEST_F(Facing, TableTurnsTheCameraAxesAboutTheViewAxis)
{
    EXPECT_NEAR(vglFacingRight(0).z, -1.0f, 1e-6f);
    EXPECT_NEAR(vglFacingUp(0).y, 1.0f, 1e-6f);
    // A quarter turn about the back axis (1, 0, 0) takes right onto up.
    EXPECT_NEAR(vglFacingRight(32).y, 1.0f, 1e-5f);
    // The same quarter turn takes up to the opposite of right, (0, 0, 1).
    EXPECT_NEAR(vglFacingUp(32).z, 1.0f, 1e-5f);
    for (int i = 0; i < kFacingSteps; ++i) {
        EXPECT_NEAR(vglFacingRight(i).Mag(), 1.0f, 1e-5f);
        EXPECT_NEAR(vglFacingRight(i).Dot(vglFacingUp(i)), 0.0f, 1e-5f);
        // The view axis is x here, so an x part would tilt the quad out of the plane facing the
        // camera.
        EXPECT_NEAR(vglFacingRight(i).x, 0.0f, 1e-6f);
    }
}

TEST_F(Facing, QuadIsTwoTrianglesWithTheRectangleCorners)
{
    // The quad uses rectangle 1 of slot 2; its corners differ from those of rectangle 0, so a
    // wrong index shows in the texture coordinates.
    const vglFacingRect rects[2] = {{0.0f, 0.0f, 0.5f, 0.5f}, {0.5f, 0.25f, 1.0f, 0.75f}};
    vglFacingUVTable(2, rects, 2);
    vglFacingUVSet(2);
    const std::vector<Vertex> v = Batch(1, [] { fxBillboardQuad(1, 0.0f, 1.0f, 2.0f, 3.0f, 2.0f, 1.0f, 0xFF00FF00u); });
    ASSERT_EQ(v.size(), 6u);
    // A = P - r - u with r = (0, 0, -2), u = (0, 1, 0).
    const float expected[6][5] = {{2, 1, 5, 0.5f, 0.25f}, {2, 1, 1, 1.0f, 0.25f}, {2, 3, 1, 1.0f, 0.75f},
                                  {2, 1, 5, 0.5f, 0.25f}, {2, 3, 1, 1.0f, 0.75f}, {2, 3, 5, 0.5f, 0.75f}};
    // With P = (1, 2, 3), the first corner is (1, 2 - 1, 3 + 2) = (1, 1, 5) and the opposite one,
    // P + r + u, is (1, 3, 1). Both triangles share these two.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(v[i].x, 1.0f, 1e-5f) << i;
        EXPECT_NEAR(v[i].y, expected[i][1], 1e-5f) << i;
        EXPECT_NEAR(v[i].z, expected[i][2], 1e-5f) << i;
        EXPECT_EQ(v[i].u, expected[i][3]) << i;
        EXPECT_EQ(v[i].v, expected[i][4]) << i;
        EXPECT_EQ(v[i].colour, 0xFF00FF00u) << i;
    }
}

TEST_F(Facing, QuadsOutsideTheTableOrTheBatchAreDropped)
{
    vglFacingUVSet(1);   // one rectangle: the whole texture
    const std::vector<Vertex> v = Batch(2, [] {
        fxBillboardQuad(1, 0.0f, 0, 0, 0, 1, 1, 0);    // no rectangle 1 in slot 1
        fxBillboardQuad(-1, 0.0f, 0, 0, 0, 1, 1, 0);
        fxBillboardQuad(0, 0.0f, 0, 0, 0, 1, 1, 0);
        fxBillboardQuad(0, 0.0f, 0, 0, 0, 1, 1, 0);
        fxBillboardQuad(0, 0.0f, 0, 0, 0, 1, 1, 0);    // beyond the two begun
    });
    // Two quads of six vertices. The two with a bad rectangle index come first and do not use up
    // the places begun, or nothing would be left for the valid ones.
    EXPECT_EQ(v.size(), 12u);
    vglFacingUVSet(5);   // a slot nobody filled
    EXPECT_TRUE(Batch(1, [] { fxBillboardQuad(0, 0.0f, 0, 0, 0, 1, 1, 0); }).empty());
    // Back to a filled slot, so that the empty result below can only come from the batch size: one
    // quad too many refuses the whole batch.
    vglFacingUVSet(1);
    EXPECT_TRUE(Batch(kFacingBatch + 1, [] { fxBillboardQuad(0, 0.0f, 0, 0, 0, 1, 1, 0); }).empty());
}

} // namespace
