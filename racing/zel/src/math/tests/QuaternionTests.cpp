/*
 * Tests the rotation types against one another: where two routes lead to the same result, such as
 * a quaternion and a matrix, both are run on the same vectors and compared. Fixed cases with
 * answers known by hand cover identity, zero and half-turn input, while loops over random input
 * cover the general case. The order in which a product applies its operands is pinned down for
 * each type, since Multiply does not mean the same order in all of them. A tolerance of 0 marks
 * results that must agree exactly.
 */
#include "racing/zel/src/math/Quaternion.h"

#include <gtest/gtest.h>

#include <numbers>

#include "racing/zel/src/math/Matrix44.h"
#include "racing/zel/src/math/QuatTransform.h"
#include "racing/zel/src/math/tests/MathTestSupport.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

::testing::AssertionResult Near44(const Matrix44& got, const Matrix44& want, float tol) {
    // The test is a negated <= so that a NaN element, for which the comparison is false, fails
    // instead of slipping through.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!(std::fabs(got.m[i][j] - want.m[i][j]) <= tol))
                return ::testing::AssertionFailure()
                       << "element (" << i << ", " << j << "): " << got.m[i][j] << " vs " << want.m[i][j];
    return ::testing::AssertionSuccess();
}

Matrix44 Identity44() {
    Matrix44 m;
    m.Identity();
    return m;
}

TEST(Quaternion, AxisAngleAgreesWithTheMatrixRotation) {
    Quaternion q;
    q.FromAxisAngle({0, 0, 1}, kPi / 2);
    Matrix34 fromQ, rz;
    fromQ.FromQuaternion(q);
    rz.MakeRotateZ(kPi / 2);
    // Both d members get the same value, so whatever the two builders leave there cannot decide
    // the comparison.
    fromQ.d = rz.d = VEC3_ZERO;
    EXPECT_TRUE(Near34(fromQ, rz, 1e-6f));

    Vector3 out;
    q.Transform({1, 0, 0}, out);
    EXPECT_TRUE(Near3(out, {0, 1, 0}, 1e-6f));
    q.InverseTransform({0, 1, 0}, out);
    EXPECT_TRUE(Near3(out, {1, 0, 0}, 1e-6f));

    // A zero rotation vector has no axis to normalise; the answer must be the exact identity, not
    // NaN.
    q.FromRotationVector({0, 0, 0});
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.x, 0.0f);
}

TEST(Quaternion, FromMatrixCases) {
    Matrix34 m;
    m.Identity();
    Quaternion q;
    EXPECT_EQ(q.FromMatrix34(m), 0);
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.x, 0.0f);

    // A half turn about x has trace 1 - 1 - 1 = -1, so w = sqrt(1 + trace) / 2 = 0 and cannot
    // serve as a divisor. The conversion must start from x instead, which it reports as case 1.
    m = Matrix34({1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 0});
    EXPECT_EQ(q.FromMatrix34(m), 1);
    EXPECT_EQ(q.x, 1.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 0.0f);
}

TEST(Quaternion, MatrixRoundTripsAndTransforms) {
    MathRandom rnd(31);
    int casesSeen[4] = {};
    for (int i = 0; i < 2000; ++i) {
        Quaternion q;
        q.FromAxisAngle(rnd.UnitVector(), rnd.Uniform(-kPi, kPi));
        Matrix34 m;
        m.FromQuaternion(q);
        m.d = VEC3_ZERO;
        Quaternion back;
        // The returned case is used as an index, so it has to stay within 0 to 3.
        ++casesSeen[back.FromMatrix34(m)];
        // q and -q are one rotation.
        const float sign = back.Dot(q) < 0.0f ? -1.0f : 1.0f;
        ASSERT_NEAR(back.x * sign, q.x, 1e-5f);
        ASSERT_NEAR(back.y * sign, q.y, 1e-5f);
        ASSERT_NEAR(back.z * sign, q.z, 1e-5f);
        ASSERT_NEAR(back.w * sign, q.w, 1e-5f);

        const Vector3 v = rnd.InBox(10.0f);
        Vector3 byQ, byM;
        q.Transform(v, byQ);
        m.Transform3x3(v, byM);
        ASSERT_TRUE(Near3(byQ, byM, 1e-4f));
        Vector3 back2 = byQ;
        q.InverseTransformInPlace(back2);
        ASSERT_TRUE(Near3(back2, v, 1e-4f));
    }
    // Shows that the random rotations reached all four cases; without this the loop could pass
    // with one of them untested.
    for (int k = 0; k < 4; ++k)
        EXPECT_GT(casesSeen[k], 0) << "case " << k;
}

TEST(Quaternion, ProductComposesRotations) {
    MathRandom rnd(8);
    Quaternion a, b, ab;
    a.FromAxisAngle(rnd.UnitVector(), 0.7f);
    b.FromAxisAngle(rnd.UnitVector(), -1.3f);
    // Product(a, b) applies b first and a second, which is why the two-step path goes through
    // b.Transform before a.Transform.
    ab.Product(a, b);
    const Vector3 v(1, 2, 3);
    Vector3 viaB, twoSteps, oneStep;
    b.Transform(v, viaB);
    a.Transform(viaB, twoSteps);
    ab.Transform(v, oneStep);
    EXPECT_TRUE(Near3(oneStep, twoSteps, 1e-5f));
    // Multiply puts its argument on the right and MultiplyLeft on the left, so both must equal
    // Product(a, b). They are compared exactly, which holds only if the arithmetic is the same.
    Quaternion m = a;
    m.Multiply(b);
    EXPECT_EQ(m.x, ab.x);
    Quaternion left = b;
    left.MultiplyLeft(a);
    EXPECT_EQ(left.w, ab.w);
}

TEST(Quaternion, SlerpEndsAndMidpoint) {
    Quaternion q1, q2, r;
    q1.FromAxisAngle({0, 1, 0}, 0.2f);
    q2.FromAxisAngle({0, 1, 0}, 1.0f);
    // Equal inputs have no angle between them, where the usual division by its sine would be 0 /
    // 0.
    r.Slerp(0.3f, q1, q1);
    EXPECT_EQ(r.y, q1.y);
    r.Slerp(0.0f, q1, q2);
    EXPECT_NEAR(r.y, q1.y, 1e-6f);
    r.Slerp(1.0f, q1, q2);
    EXPECT_NEAR(r.w, q2.w, 1e-6f);
    r.Slerp(0.5f, q1, q2);
    // Halfway from 0.2 to 1.0 about one axis is 0.2 + 0.5 * 0.8 = 0.6.
    Quaternion mid;
    mid.FromAxisAngle({0, 1, 0}, 0.6f);
    EXPECT_NEAR(r.y, mid.y, 1e-6f);
    EXPECT_NEAR(r.w, mid.w, 1e-6f);
    // Angle gives the angle of the rotation between them, 1.0 - 0.2 = 0.8, not the half angle 0.4
    // that the quaternion components carry.
    EXPECT_NEAR(q1.Angle(q2), 0.8f, 1e-5f);
}

TEST(QuatTransform, ProductAndInverseFollowThePointMap) {
    MathRandom rnd(17);
    for (int i = 0; i < 200; ++i) {
        QuatTransform a, b, ab, inv, round;
        a.q.FromAxisAngle(rnd.UnitVector(), rnd.Uniform(-3, 3));
        a.p = rnd.InBox(20);
        b.q.FromAxisAngle(rnd.UnitVector(), rnd.Uniform(-3, 3));
        b.p = rnd.InBox(20);
        ab.Product(a, b);
        const Vector3 v = rnd.InBox(5);
        Vector3 viaB, twoSteps, oneStep;
        b.Transform(v, viaB);
        a.Transform(viaB, twoSteps);
        ab.Transform(v, oneStep);
        ASSERT_TRUE(Near3(oneStep, twoSteps, 1e-4f));

        inv.Inverse(a);
        // An inverse applied after its transform must bring the point back, rotation and offset
        // together.
        round.Product(inv, a);
        Vector3 same;
        round.Transform(v, same);
        ASSERT_TRUE(Near3(same, v, 1e-4f));

        Matrix34 m;
        a.ToMatrix34(m);
        Vector3 byM;
        m.Transform(v, byM);
        a.Transform(v, oneStep);
        ASSERT_TRUE(Near3(byM, oneStep, 1e-4f));

        QuatTransform multiplied = a;
        multiplied.Multiply(b);
        multiplied.Transform(v, oneStep);
        ASSERT_TRUE(Near3(oneStep, twoSteps, 1e-4f));
    }
}

TEST(Matrix44, ProductTakesTheSecondArgumentFirst) {
    Matrix34 shift, turn;
    shift.Identity();
    shift.d.Set(1, 0, 0);
    turn.Identity();
    turn.MakeRotateZ(kPi / 2);
    Matrix44 n, m, r;
    n.FromMatrix34(shift);
    m.FromMatrix34(turn);
    r.Product(m, n);
    Vector4 p, out;
    p.Set(0, 0, 0, 1);
    out.Transform(p, r);
    // Translated to (1, 0, 0) first, then turned to (0, 1, 0).
    EXPECT_NEAR(out.x, 0.0f, 1e-6f);
    EXPECT_NEAR(out.y, 1.0f, 1e-6f);

    // Here n.Multiply(m) equals Product(m, n), so the argument acts last. Quaternion::Multiply is
    // the other way round: its argument acts first.
    Matrix44 mult = n;
    mult.Multiply(m);
    EXPECT_TRUE(Near44(mult, r, 0.0f));
}

TEST(Matrix44, InversesAndDeterminant) {
    EXPECT_EQ(Identity44().Determinant(), 1.0f);
    Matrix44 id = Identity44();
    id.Invert();
    EXPECT_TRUE(Near44(id, Identity44(), 0.0f));

    MathRandom rnd(3);
    for (int i = 0; i < 200; ++i) {
        const Matrix34 rigid = rnd.Rigid(30);
        Matrix34 fast34;
        fast34.FastInverse(rigid);
        Matrix44 m, fast, want;
        m.FromMatrix34(rigid);
        fast.FastInverse(m);
        want.FromMatrix34(fast34);
        ASSERT_TRUE(Near44(fast, want, 1e-5f));

        Matrix44 g;
        for (int r = 0; r < 4; ++r)
            g.SetRow(r, {rnd.Uniform(-2, 2), rnd.Uniform(-2, 2), rnd.Uniform(-2, 2), rnd.Uniform(-2, 2)});
        // The inverse grows as the determinant shrinks, and rounding errors with it, so matrices
        // near singular are left out of the 5e-4 check.
        if (std::fabs(g.Determinant()) < 0.5f)
            continue;
        Matrix44 inv = g, prod;
        inv.Invert();
        prod.Product(inv, g);
        ASSERT_TRUE(Near44(prod, Identity44(), 5e-4f));
    }

    Matrix44 rx, ry, t;
    rx.MakeRotateX(0.4f);
    Matrix34 r34;
    r34.Identity();
    r34.MakeRotateX(0.4f);
    t.FromMatrix34(r34);
    EXPECT_TRUE(Near44(rx, t, 0.0f));
    ry.MakeRotateY(0.4f);
    r34.MakeRotateY(0.4f);
    t.FromMatrix34(r34);
    EXPECT_TRUE(Near44(ry, t, 0.0f));
    ry.Transpose();
    // Before the transpose ry equalled t, so its element (0, 2) must now be t's (2, 0).
    EXPECT_EQ(ry.m[0][2], t.m[2][0]);
    Matrix34 back;
    t.ToMatrix34(back);
    EXPECT_TRUE(Near34(back, r34, 0.0f));
}

} // namespace
