/*
 * Checks Matrix34 by comparing its shortcut operations with slower equivalents or with hand-worked
 * results. Points are row vectors: the axes a, b, c and the position d are the rows, and in a
 * product the left matrix acts first. Randomised tests use fixed seeds and skip matrices unsuited
 * to the check. Where a tolerance of 0 is used, the results must be equal and not merely close.
 * Calls expected to fail get prefilled outputs, which reveal whether they were written.
 */
#include "racing/zel/src/math/Matrix34.h"

#include <cmath>
#include <gtest/gtest.h>

#include <numbers>

#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/math/tests/MathTestSupport.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const char* const kOrders[] = {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx"};

Matrix34 Filled(float v) {
    return Matrix34({v, v, v}, {v, v, v}, {v, v, v}, {v, v, v});
}

Matrix34 Identity() {
    Matrix34 m;
    m.Identity();
    return m;
}

// The product of the axis rotations in the order's sequence, built the slow way.
Matrix34 AxisProduct(const Vector3& angles, const char* order) {
    // Each rotation is multiplied in on the right, so the first letter of the order is the first
    // rotation applied to a point: "xyz" gives X * Y * Z.
    Matrix34 m = Identity();
    for (int i = 0; i < 3; ++i) {
        Matrix34 r;
        switch (order[i]) {
        case 'x': r.MakeRotateX(angles.x); break;
        case 'y': r.MakeRotateY(angles.y); break;
        default: r.MakeRotateZ(angles.z); break;
        }
        m.Multiply3x3(r);
    }
    return m;
}

TEST(Matrix34Eulers, BuildersEqualTheProductOfAxisRotations) {
    const Vector3 angles(0.3f, 0.7f, -1.1f);
    for (const char* order : kOrders) {
        Matrix34 m = Identity();
        m.FromEulers(angles, order);
        EXPECT_TRUE(Near34(m, AxisProduct(angles, order), 1e-6f)) << order;
    }
}

TEST(Matrix34Eulers, RoundTripInEveryOrder) {
    MathRandom rnd(1234);
    for (const char* order : kOrders) {
        Matrix34 m = Identity();
        m.FromEulers({0.3f, 0.7f, -1.1f}, order);
        Vector3 back;
        m.GetEulers(back, order);
        EXPECT_TRUE(Near3(back, {0.3f, 0.7f, -1.1f}, 2e-6f)) << order;

        for (int i = 0; i < 500; ++i) {
            // The middle angle keeps away from +-pi/2, where the outer two are not separable.
            Vector3 a(rnd.Uniform(-3.1f, 3.1f), rnd.Uniform(-3.1f, 3.1f), rnd.Uniform(-3.1f, 3.1f));
            // The limit of 1.4 stays about 0.17 short of pi/2. The next statement puts this value
            // into the angle named by the order's second letter, so "yxz" replaces a.x.
            const float middle = rnd.Uniform(-1.4f, 1.4f);
            (order[1] == 'x' ? a.x : order[1] == 'y' ? a.y : a.z) = middle;
            m.FromEulers(a, order);
            m.GetEulers(back, order);
            // This tolerance is wider than the fixed case's 2e-6 because rounding errors in the
            // outer angles grow as the cosine of the middle one shrinks, down to about 0.17 here.
            ASSERT_TRUE(Near3(back, a, 2e-4f)) << order << " case " << i;
        }
    }
}

TEST(Matrix34Eulers, BadOrdersWarnAndLeaveTheMatrix) {
    ReportCapture capture;
    // These include upper-case letters, an order that is too short and one that repeats an axis.
    for (const char* order : {"XYZ", "xy", "", "xxy"}) {
        Matrix34 m = Filled(7.0f);
        m.FromEulers({0.1f, 0.2f, 0.3f}, order);
        EXPECT_TRUE(Near34(m, Filled(7.0f), 0.0f)) << order;
    }
    EXPECT_NE(capture.console.find("Matrix34::FromEulers()- Bad string 'XYZ'"), std::string::npos);

    Matrix34 m = Identity();
    m.FromEulers({0.1f, 0.2f, 0.3f}, "zyxw");  // extra characters are ignored
    EXPECT_TRUE(Near34(m, AxisProduct({0.1f, 0.2f, 0.3f}, "zyx"), 1e-6f));

    capture.Clear();
    // The fives show that a bad order makes GetEulers write zeros, unlike FromEulers, which leaves
    // its matrix as it was.
    Vector3 out(5.0f, 5.0f, 5.0f);
    m.GetEulers(out, "abc");
    EXPECT_TRUE(Near3(out, {0.0f, 0.0f, 0.0f}, 0.0f));
    EXPECT_NE(capture.console.find("Matrix34::GetEulers() - order variable is invalid"), std::string::npos);
}

TEST(Matrix34Rotate, AxisFormsAndSpecialAxes) {
    Matrix34 m = Identity();
    m.MakeRotateZ(kPi / 2);
    Vector3 p;
    m.Transform({1.0f, 0.0f, 0.0f}, p);
    EXPECT_TRUE(Near3(p, {0.0f, 1.0f, 0.0f}, 1e-7f));

    Matrix34 want = Identity(), got = Identity();
    want.MakeRotateY(-0.4f);
    // The axis length does not matter, and its negative sign turns 0.4 into -0.4. Tolerance 0
    // requires the same values as MakeRotateY gives.
    got.MakeRotate({0.0f, -2.0f, 0.0f}, 0.4f);
    EXPECT_TRUE(Near34(got, want, 0.0f));
    want.MakeRotateZ(-0.4f);
    // A zero axis has no direction to normalise; the pinned result is a rotation about z by the
    // negated angle.
    got.MakeRotate({0.0f, 0.0f, 0.0f}, 0.4f);
    EXPECT_TRUE(Near34(got, want, 0.0f));
    got.MakeRotate({0.3f, 0.2f, 0.1f}, 0.0f);
    EXPECT_TRUE(Near34(got, Identity(), 0.0f));

    // Any axis equals the quaternion-style unit-axis form of the normalised axis.
    Vector3 u;
    // The vector has length 3, so u is (1/3, 2/3, -2/3).
    u.NormalizeFrom({1.0f, 2.0f, -2.0f});
    want.MakeRotateUnitAxis(u, 0.8f);
    got.MakeRotate({1.0f, 2.0f, -2.0f}, 0.8f);
    EXPECT_TRUE(Near34(got, want, 1e-7f));

    // RotateLocalY turns about the frame's own b axis; RotateFull moves the position too.
    Matrix34 frame = Identity();
    frame.MakeRotateX(0.5f);
    Matrix34 local = frame;
    local.RotateLocalY(0.3f);
    Matrix34 ry = Identity();
    ry.MakeRotateY(0.3f);
    Matrix34 expected = ry;
    // With the Y rotation on the left it acts before the frame does, which makes it a turn about
    // the frame's own axis; multiplying on the right would turn about the world axis.
    expected.Multiply3x3(frame);
    expected.d = frame.d;
    EXPECT_TRUE(Near34(local, expected, 1e-6f));

    Matrix34 full = Identity();
    full.d.Set(1.0f, 0.0f, 0.0f);
    full.RotateFull({0.0f, 0.0f, 1.0f}, kPi / 2);
    EXPECT_TRUE(Near3(full.d, {0.0f, 1.0f, 0.0f}, 1e-7f));
}

TEST(Matrix34Inverse, SingularityTestIsRelativeToScale) {
    Matrix34 thin({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1e-8f}, {1.0f, 2.0f, 3.0f});
    // The nines show that a refused inverse writes nothing to its destination; the copy below
    // checks the same for the in-place form.
    Matrix34 result = Filled(9.0f);
    EXPECT_FALSE(result.Inverse(thin));
    EXPECT_TRUE(Near34(result, Filled(9.0f), 0.0f));
    Matrix34 copy = thin;
    EXPECT_FALSE(copy.Invert());
    EXPECT_TRUE(Near34(copy, thin, 0.0f));

    // Scaling turns c.z from 1e-8 into 1e-5, so the matrix is now accepted and its inverse has 1 /
    // 1e-5 = 1e5 there. The outcome thus depends on the size of the values as well as on the
    // shape.
    thin.ScaleFull(1000.0f);
    EXPECT_TRUE(result.Inverse(thin));
    EXPECT_FLOAT_EQ(result.c.z, 1e5f);

    Matrix34 nan = Identity();
    // Comparisons with NaN are false, so the singularity test has to be phrased in a way that
    // refuses a NaN determinant.
    nan.a.x = std::nanf("");
    EXPECT_FALSE(result.Inverse(nan));
}

TEST(Matrix34Inverse, TimesItselfIsTheIdentity) {
    MathRandom rnd(99);
    for (int i = 0; i < 1000; ++i) {
        Matrix34 m(rnd.InBox(2.0f), rnd.InBox(2.0f), rnd.InBox(2.0f), rnd.InBox(50.0f));
        if (std::fabs(m.Determinant3x3()) < 0.5f)
            continue;  // keep the float error of the check small
        Matrix34 inv;
        ASSERT_TRUE(inv.Inverse(m));
        Matrix34 prod;
        prod.Product(m, inv);
        ASSERT_TRUE(Near34(prod, Identity(), 5e-4f)) << "case " << i;

        // A rigid matrix: the fast inverse, the general one and the rigid products agree.
        const Matrix34 r = rnd.Rigid(50.0f), s = rnd.Rigid(50.0f);
        Matrix34 fast, general;
        fast.FastInverse(r);
        ASSERT_TRUE(general.Inverse(r));
        ASSERT_TRUE(Near34(fast, general, 1e-4f));
        // All three hold s times the inverse of r: through an explicit inverse, in one call, and
        // in place.
        Matrix34 viaInverse, rigid, inPlace = s;
        viaInverse.Product(s, fast);
        rigid.ProductInverseRigid(s, r);
        inPlace.MultiplyInverseRigid(r);
        ASSERT_TRUE(Near34(rigid, viaInverse, 1e-4f));
        ASSERT_TRUE(Near34(inPlace, viaInverse, 1e-4f));
    }
}

TEST(Matrix34Products, CompositionTransformsByTheFirstMatrixFirst) {
    MathRandom rnd(5);
    const Matrix34 a(rnd.InBox(1.0f), rnd.InBox(1.0f), rnd.InBox(1.0f), rnd.InBox(5.0f));
    const Matrix34 b(rnd.InBox(1.0f), rnd.InBox(1.0f), rnd.InBox(1.0f), rnd.InBox(5.0f));
    const Vector3 p = rnd.InBox(3.0f);
    Matrix34 ab;
    ab.Product(a, b);
    Vector3 viaA, twoSteps, oneStep;
    a.Transform(p, viaA);
    b.Transform(viaA, twoSteps);
    ab.Transform(p, oneStep);
    EXPECT_TRUE(Near3(oneStep, twoSteps, 1e-5f));

    Matrix34 inPlace = a;
    inPlace.Multiply(b);
    // Tolerance 0 requires Multiply and Product to give equal results, so a change to the
    // arithmetic order in one must be made in the other.
    EXPECT_TRUE(Near34(inPlace, ab, 0.0f));

    // Transposed products: a x b^T row by row.
    Matrix34 abt = a, bt = b;
    abt.MultiplyTranspose3x3(b);
    bt.Transpose();
    Matrix34 want = a;
    want.Multiply3x3(bt);
    EXPECT_TRUE(Near34(abt, want, 1e-6f));

    // TransformPoints writes w = 0 and handles every point.
    const Vector3 src[2] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    Vector4 dst[2];
    Matrix34 shift = Identity();
    // The first point's x becomes 1 + 1 = 2 and the second point's z becomes 1 + 3 = 4.
    shift.d.Set(1.0f, 2.0f, 3.0f);
    shift.TransformPoints(src, dst, 2);
    EXPECT_EQ(dst[0].x, 2.0f);
    EXPECT_EQ(dst[1].z, 4.0f);
    EXPECT_EQ(dst[1].w, 0.0f);
}

TEST(Matrix34Frames, LookAtOrbitUpright) {
    Matrix34 m = Identity();
    // Looking straight down leaves no horizontal part of the view to derive a from, so this pins
    // the axes chosen for that case. c points from the target back to the eye.
    m.LookAt({0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Near34(m, Matrix34({-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 10, 0}), 0.0f));

    // When eye and target coincide there is no view direction: the axes become zero but the
    // position is still set.
    m.LookAt({1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(Near34(m, Matrix34({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}), 0.0f));

    // A general look-at frame is right-handed, orthonormal and looks along -c.
    m.LookAt({3.0f, 1.0f, -2.0f}, {-1.0f, 0.5f, 4.0f});
    EXPECT_TRUE(Near3(Cross(m.a, m.b), m.c, 1e-6f));
    // A level a axis means that the view has no roll.
    EXPECT_NEAR(m.a.y, 0.0f, 1e-7f);
    Vector3 view;
    view.NormalizeFrom(Vector3(-1.0f, 0.5f, 4.0f) - Vector3(3.0f, 1.0f, -2.0f));
    EXPECT_TRUE(Near3(-m.c, view, 1e-6f));

    m.MakeOrbit(10.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Near34(m, Matrix34({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 10}), 0.0f));
    m.MakeOrbit(10.0f, 0.0f, 0.5f, 0.0f);
    EXPECT_GT(m.d.y, 0.0f);  // positive pitch is above the horizon

    Matrix34 tipped = Identity();
    tipped.MakeRotateX(2.0f);  // b now points downward
    tipped.RotateY(0.7f);
    tipped.d.Set(4.0f, 5.0f, 6.0f);
    tipped.MakeUpright(0.5f);
    EXPECT_TRUE(Near3(tipped.b, {0.0f, 1.0f, 0.0f}, 0.0f));
    EXPECT_EQ(tipped.a.y, 0.0f);
    EXPECT_NEAR(tipped.a.Mag2(), 1.0f, 1e-6f);
    EXPECT_TRUE(Near3(Cross(tipped.a, tipped.b), tipped.c, 1e-6f));
    EXPECT_TRUE(Near3(tipped.d, {4.0f, 5.0f, 6.0f}, 0.0f));

    // Upright about an up axis, facing along a direction made level; a vertical direction (a car
    // falling straight down) takes the fallback, then the world axis most nearly level.
    const Vector3 up{0.0f, 1.0f, 0.0f};
    // The expected c comes from the first usable direction. In row one, dropping the vertical part
    // of (0, -3, 2) leaves (0, 0, 2), normalised to (0, 0, 1). In row two back is vertical, so the
    // fallback is levelled to (-1, 0, 0). In the last two rows neither direction works, one back
    // being NaN, and world x is taken; x and z are equally level here.
    const struct {
        Vector3 back, fallback, c;
    } facings[] = {
        {{0.0f, -3.0f, 2.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, -1.0f, 0.0f}, {-1.0f, 0.5f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
        {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{std::nanf(""), 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
    };
    for (const auto& f : facings) {
        Matrix34 upright = Identity();
        upright.d.Set(1.0f, 2.0f, 3.0f);
        upright.MakeUprightFacing(up, f.back, f.fallback);
        EXPECT_TRUE(Near3(upright.b, up, 0.0f));
        EXPECT_TRUE(Near3(upright.c, f.c, 1e-6f)) << f.back.x << " " << f.back.y;
        EXPECT_NEAR(upright.a.Mag2(), 1.0f, 1e-6f);
        EXPECT_TRUE(Near3(Cross(upright.a, upright.b), upright.c, 1e-6f));
        EXPECT_TRUE(Near3(upright.d, {1.0f, 2.0f, 3.0f}, 0.0f));
    }

    Matrix34 skew({1.0f, 0.1f, 0.0f}, {0.2f, 1.0f, 0.1f}, {0.0f, 0.0f, 2.0f}, {0, 0, 0});
    skew.Orthonormalize();
    // c is only normalised and keeps its direction; a and b are the axes that adjust to it.
    EXPECT_TRUE(Near3(skew.c, {0.0f, 0.0f, 1.0f}, 0.0f));
    EXPECT_TRUE(Near3(Cross(skew.a, skew.b), skew.c, 1e-6f));
}

TEST(Matrix34Print, FiveLinesWithTheFirstRowBesideTheBrace) {
    ReportCapture capture;
    Identity().Print(nullptr);
    // The whole string is compared, so the space before each newline and the six decimals are part
    // of the expected format.
    EXPECT_EQ(capture.debug,
              "matrix { a: 1.000000,0.000000,0.000000 \n"
              " b: 0.000000,1.000000,0.000000 \n"
              " c: 0.000000,0.000000,1.000000 \n"
              " d: 0.000000,0.000000,0.000000 \n"
              "}\n");
}

// The inverse is the transposed cofactors each divided by the determinant, to the bit: a
// reciprocal multiplied in would differ in the last place on some of these.
TEST(Matrix34Inverse, EveryElementIsTheCofactorOverTheDeterminant) {
    MathRandom rnd(5);
    for (int i = 0; i < 2000; ++i) {
        const Matrix34 m(rnd.InBox(2.0f), rnd.InBox(2.0f), rnd.InBox(2.0f), rnd.InBox(50.0f));
        const Vector3 ca = Cross(m.b, m.c), cb = Cross(m.c, m.a), cc = Cross(m.a, m.b);
        // The determinant is a . (b x c), reusing the cofactor vector ca. The order of operations
        // matters in this test, since a different rounding would fail it.
        const float det = m.a.Dot(ca);
        Matrix34 inv;
        if (!inv.Inverse(m))
            continue;
        // Each row takes one component from all three cofactor vectors, which performs the
        // transpose.
        const Vector3 a(ca.x / det, cb.x / det, cc.x / det), b(ca.y / det, cb.y / det, cc.y / det),
            c(ca.z / det, cb.z / det, cc.z / det);
        // The inverse must send m.d back to the origin, so its position is the negated m.d carried
        // through the inverted axes.
        const Vector3 d = -(m.d.x * a + m.d.y * b + m.d.z * c);
        ASSERT_TRUE(Near34(inv, Matrix34(a, b, c, d), 0.0f)) << "case " << i;
    }
}

} // namespace
