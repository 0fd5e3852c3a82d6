/*
 * Tests the vector operations, the packing of floats and angles into bits, the index helpers and
 * the plane builders against answers worked out by hand. Much of it concerns the edges: zero
 * vectors, ties, NaN, infinities and values outside the range. The rotation test instead compares
 * each vector method with the matrix for the same axis.
 */
#include "racing/zel/src/math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "racing/zel/src/math/Packing.h"
#include "racing/zel/src/math/Scalar.h"
#include "racing/zel/src/math/tests/MathTestSupport.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(Vector3Ops, NormalizeKeepsZeroAndInvScaleTakesOneReciprocal) {
    Vector3 v(0.0f, 0.0f, 0.0f);
    v.Normalize();
    EXPECT_TRUE(Near3(v, {0, 0, 0}, 0.0f));
    v.NormalizeFrom({3.0f, 0.0f, 4.0f});
    EXPECT_TRUE(Near3(v, {0.6f, 0.0f, 0.8f}, 1e-7f));
    // InvScale has no guard for zero as Normalize does: 0.6 over 0 is infinity.
    v.InvScale(0.0f);
    EXPECT_TRUE(std::isinf(v.x));
}

TEST(Vector3Ops, AngleCases) {
    EXPECT_FLOAT_EQ(Vector3(1, 0, 0).Angle({-1, 0, 0}), kPi);
    // Rounding can push the cosine of equal vectors just past 1, where acos gives NaN; the answer
    // must be exactly 0.
    EXPECT_EQ(Vector3(0.3f, 0.4f, 0.5f).Angle({0.3f, 0.4f, 0.5f}), 0.0f);
    EXPECT_EQ(Vector3(1, 2, 3).Angle({0, 0, 0}), 0.0f);
    EXPECT_FLOAT_EQ(Vector3(1, 0, 0).Angle({0, 5, 0}), kPi / 2);
}

TEST(Vector3Ops, AddLimitedNeverPassesTheLimit) {
    // The limit is 2 along x. From 1 the sum 3 is cut to 2, a start of 3 is already past and
    // stays, and -1 takes the full step to 1. The y part is never touched.
    struct Case { Vector3 start, want; } cases[] = {
        {{1, 5, 0}, {2, 5, 0}}, {{3, 5, 0}, {3, 5, 0}}, {{-1, 5, 0}, {1, 5, 0}}};
    for (const Case& c : cases) {
        Vector3 v = c.start;
        v.AddLimited({2, 0, 0});
        EXPECT_TRUE(Near3(v, c.want, 0.0f));
    }
}

TEST(Vector3Ops, RotationsMatchTheAxisMatrices) {
    const Vector3 p(0.3f, -1.2f, 2.0f);
    for (int axis = 0; axis < 3; ++axis) {
        Matrix34 m;
        Vector3 v = p, want;
        if (axis == 0) { m.MakeRotateX(0.9f); v.RotateX(0.9f); }
        if (axis == 1) { m.MakeRotateY(0.9f); v.RotateY(0.9f); }
        if (axis == 2) { m.MakeRotateZ(0.9f); v.RotateZ(0.9f); }
        m.Transform3x3(p, want);
        EXPECT_TRUE(Near3(v, want, 1e-6f)) << axis;
    }
}

TEST(Vector3Ops, ApproachMovesEveryComponent) {
    Vector3 v(0, 0, 0);
    // The step is rate times time, 2 * 0.5 = 1. x and z arrive but y gets only to -1, so the
    // answer is false until the next call closes the gap.
    EXPECT_FALSE(v.ApproachTo({1.0f, -3.0f, 0.5f}, 2.0f, 0.5f));
    EXPECT_TRUE(Near3(v, {1.0f, -1.0f, 0.5f}, 0.0f));
    EXPECT_TRUE(v.ApproachTo({1.0f, -2.0f, 0.5f}, 2.0f, 0.5f));

    float s = 5.0f;
    EXPECT_TRUE(Approach(s, 4.5f, 1.0f, 1.0f));
    EXPECT_EQ(s, 4.5f);
}

TEST(Vector3Ops, PlaneCoords) {
    const Vector3 v(1, 2, 3);
    const Vector2 want[6] = {{2, 3}, {3, 2}, {3, 1}, {1, 3}, {1, 2}, {2, 1}};
    for (int i = 0; i < 6; ++i) {
        Vector2 out(0, 0);
        v.GetPlaneCoords(i, out);
        EXPECT_EQ(out.x, want[i].x);
        EXPECT_EQ(out.y, want[i].y);
    }
    // An index outside 0 to 5 must leave the output as it was.
    Vector2 out(9, 9);
    v.GetPlaneCoords(6, out);
    EXPECT_EQ(out.x, 9.0f);
}

TEST(Packing, UnitFloatsAndAngles) {
    // Zero lies midway, at 32767.5, and is wanted as 32768. Input beyond the range clamps and NaN
    // becomes 0.
    struct Case { float f; std::uint16_t want; } floats[] = {
        {-1.0f, 0}, {0.0f, 32768}, {1.0f, 65535}, {2.0f, 65535}, {-5.0f, 0},
        {std::nanf(""), 0}, {INFINITY, 65535}, {-INFINITY, 0}};
    for (const Case& c : floats)
        EXPECT_EQ(PackUnitFloat16(c.f), c.want) << c.f;

    // The scale runs downwards: pi packs to 0 and -pi to the largest value.
    struct AngleCase { float t; std::uint32_t want11, want10; } angles[] = {
        {0.0f, 1024, 512}, {kPi, 0, 0}, {-kPi, 2047, 1023}, {100.0f, 0, 0}, {-100.0f, 2047, 1023},
        {std::nanf(""), 0, 0}};
    for (const AngleCase& c : angles) {
        EXPECT_EQ(PackAngle11(c.t), c.want11) << c.t;
        EXPECT_EQ(PackAngle10(c.t), c.want10) << c.t;
    }
    // The fields take 11, 11 and 10 bits from the bottom up, filling 32.
    EXPECT_EQ(PackEulerAngles32({0.0f, kPi, -kPi}), 1024u | (0u << 11) | (1023u << 22));
}

TEST(ScalarIndex, TiesGoToTheLowerIndex) {
    EXPECT_EQ(MaxIndex4(1, 1, 1, 1), 0);
    EXPECT_EQ(MinIndex3(2, 2, 1), 2);
    EXPECT_EQ(MaxIndex3(1, 3, 3), 1);
    EXPECT_EQ(MaxIndex4(1, 2, 3, 4), 3);
    EXPECT_EQ(MinIndex4(4, 3, 2, 1), 3);
    EXPECT_EQ(MinIndex4(1, 2, 3, 1), 0);
    EXPECT_EQ(Det3x3(2, 0, 0, 0, 3, 0, 0, 0, 4), 24.0f);
}

TEST(Planes, FromPointsFollowsTheCrossProduct) {
    Vector4 p;
    p.PlaneFromPoints({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(Near3(p.XYZ(), {0, -1, 0}, 0.0f));
    EXPECT_EQ(p.w, 0.0f);
    // Three equal points span no plane; the normal must stay zero rather than become NaN.
    p.PlaneFromPoints({1, 1, 1}, {1, 1, 1}, {1, 1, 1});
    EXPECT_TRUE(Near3(p.XYZ(), {0, 0, 0}, 0.0f));
    // The normal is used unscaled, so w is the dot product 3 * 2 = 6.
    p.PlaneFromPointNormal({0, 3, 0}, {0, 2, 0});
    EXPECT_EQ(p.w, 6.0f);
}

} // namespace
