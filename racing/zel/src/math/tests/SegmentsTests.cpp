/*
 * Tests the closest-point, line-distance and intersection routines for segments given as a start
 * and a direction, so that a parameter of 0 is the start and 1 the end. Small cases worked out by
 * hand fix the return codes, the clamping at the ends and the parallel and zero-length inputs.
 * Random cases are then compared with the same formulas evaluated in double. The 2D tests differ
 * in passing both end points of each segment.
 */
#include "racing/zel/src/math/Segments.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "racing/zel/src/math/tests/MathTestSupport.h"

namespace {

// Double-precision vector for the reference answers, so that their own rounding is far below the
// tolerances. The constructor from Vector3 is implicit to let float inputs mix into the formulas.
struct D3 {
    double x, y, z;
    D3(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
    D3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    D3 operator+(const D3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double Dot(const D3& o) const { return x * o.x + y * o.y + z * o.z; }
};

TEST(ClosestPoint, Codes) {
    // Code 1 is the start, 2 the end and 0 a point between. In the last case t = -(s.d) / (d.d) =
    // 2 / 4 = 0.5, which gives (-1, 1, 0) + 0.5 * (2, 0, 0) = (0, 1, 0).
    struct Case { Vector3 s, d; int code; Vector3 point; } cases[] = {
        {{1, 0, 0}, {1, 0, 0}, 1, {1, 0, 0}},
        {{-2, 1, 0}, {1, 0, 0}, 2, {-1, 1, 0}},
        {{-1, 1, 0}, {2, 0, 0}, 0, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Vector3 p;
        float k;
        EXPECT_EQ(ClosestPointOnSegmentToOrigin(c.s, c.d, p, k), c.code);
        EXPECT_TRUE(Near3(p, c.point, 0.0f));
    }
    Vector3 p;
    float k;
    ClosestPointOnSegmentToOrigin({-1, 1, 0}, {2, 0, 0}, p, k);
    // k comes back as -(s.d) = 2, not as the quotient 2 / 4 = 0.5.
    EXPECT_EQ(k, 2.0f);
    EXPECT_EQ(ClosestPointOnSegment({0, 0, 0}, {2, 0, 0}, {1, 5, 0}, p), 0);
    EXPECT_TRUE(Near3(p, {1, 0, 0}, 0.0f));
    // The nearest point is the end (2, 0, 0), so the offset is (1, 1, 0) and its square 2.
    EXPECT_EQ(DistanceSquaredToSegment({0, 0, 0}, {2, 0, 0}, {3, 1, 0}), 2.0f);
}

TEST(ClosestPoint, AgreesWithADoubleReference) {
    MathRandom rnd(4);
    for (int i = 0; i < 2000; ++i) {
        const Vector3 s = rnd.InBox(10), d = rnd.InBox(10), q = rnd.InBox(10);
        double t = -(D3(s) - D3(q)).Dot(D3(d)) / D3(d).Dot(D3(d));
        // fmax returns the other operand when one is NaN, so a zero d, which makes t 0 / 0, would
        // settle at the start.
        t = std::fmin(1.0, std::fmax(0.0, t));
        const D3 want = D3(s) + D3(d) * t;
        Vector3 p;
        ClosestPointOnSegment(s, d, q, p);
        ASSERT_TRUE(Near3(p, {float(want.x), float(want.y), float(want.z)}, 1e-4f));
        ASSERT_NEAR(SegmentParam(s, d, q), t, 1e-4);
    }
}

TEST(Params, ClampingAndZeroDirection) {
    EXPECT_EQ(SegmentParam({0, 0, 0}, {1, 0, 0}, {-3, 0, 0}), 0.0f);
    EXPECT_EQ(SegmentParam({0, 0, 0}, {1, 0, 0}, {3, 0, 0}), 1.0f);
    EXPECT_EQ(LineParam({0, 0, 0}, {1, 0, 0}, {3, 0, 0}), 3.0f);
    // With a zero direction the quotient would be 0 / 0; both forms must answer 0 instead.
    EXPECT_EQ(LineParamFromOrigin({1, 2, 3}, {0, 0, 0}), 0.0f);
    EXPECT_EQ(SegmentParamFromOrigin({1, 2, 3}, {0, 0, 0}), 0.0f);
    EXPECT_EQ(DistanceSquaredToLine({0, 0, 0}, {1, 0, 0}, {7, 3, 4}), 25.0f);
    // The distance is the same whichever of the two points the line runs through, so the swapped
    // arguments still give sqrt(9 + 16) = 5.
    EXPECT_EQ(DistanceToLine({7, 3, 4}, {1, 0, 0}, {0, 0, 0}), 5.0f);
    // The last argument is slack below the plane: 0.05 under it still counts as above, 0.2 does
    // not.
    EXPECT_TRUE(PointAbovePlane({0, -0.05f, 0}, {0, 0, 0}, {0, 1, 0}, 0.1f));
    EXPECT_FALSE(PointAbovePlane({0, -0.2f, 0}, {0, 0, 0}, {0, 1, 0}, 0.1f));
}

TEST(LineLine, DistanceAndNormalDirection) {
    // n points from the second line towards the first, so swapping the lines in the second case
    // turns its sign.
    struct Case { Vector3 s0, d0, s1, d1; float dist; Vector3 n; } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 5, 0}, {0, 0, 1}, 5, {0, -1, 0}},
        {{0, 5, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, 5, {0, 1, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 3, 0}, {1, 0, 0}, 3, {0, -1, 0}},  // parallel branch
    };
    for (const Case& c : cases) {
        Vector3 n;
        EXPECT_FLOAT_EQ(LineLineDistance(c.s0, c.d0, c.s1, c.d1, n, 1e-6f), c.dist);
        EXPECT_TRUE(Near3(n, c.n, 1e-6f));
    }
    // A zero direction measures from the point to the other line; n stays the zero cross product.
    Vector3 n;
    EXPECT_FLOAT_EQ(LineLineDistance({0, 4, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, n, 0.0f), 4.0f);
    EXPECT_TRUE(Near3(n, {0, 0, 0}, 0.0f));
}

TEST(SegmentPairs, CrossingBeyondAndCollinear) {
    float t0, t1;
    // The segments pass one unit apart in z and are nearest at both midpoints. True means that the
    // nearest points lie within both segments.
    EXPECT_TRUE(SegmentSegmentParams({-1, 0, 0}, {2, 0, 0}, {0, -1, 1}, {0, 2, 0}, t0, t1));
    EXPECT_FLOAT_EQ(t0, 0.5f);
    EXPECT_FLOAT_EQ(t1, 0.5f);
    // The second segment now starts at y = 2, so its line reaches y = 0 at parameter -1, outside
    // the segment.
    EXPECT_FALSE(SegmentSegmentParams({-1, 0, 0}, {2, 0, 0}, {0, 2, 1}, {0, 2, 0}, t0, t1));

    // The segments cover 0 to 1 and 2 to 3 on the x axis, so the nearest pair is the end of the
    // first and the start of the second.
    EXPECT_FALSE(ClosestSegmentParams({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}, t0, t1));
    EXPECT_EQ(t0, 1.0f);
    EXPECT_EQ(t1, 0.0f);

    // A point-like second segment.
    EXPECT_TRUE(SegmentSegmentParams({0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {0, 0, 0}, t0, t1));
    EXPECT_EQ(t1, 0.5f);
    EXPECT_FLOAT_EQ(t0, 0.5f);
}

TEST(SegmentPairs, InteriorAnswersAgreeWithADoubleReference) {
    MathRandom rnd(12);
    int checked = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vector3 s0 = rnd.InBox(5), d0 = rnd.InBox(5), s1 = rnd.InBox(5), d1 = rnd.InBox(5);
        // Closed form of the closest points of two lines, in double.
        const D3 a(d0), b(d1), w = D3(s0) - D3(s1);
        const double A = a.Dot(a), B = a.Dot(b), C = b.Dot(b), Dd = a.Dot(w), E = b.Dot(w);
        const double den = A * C - B * B;
        // den / (A * C) is the squared sine of the angle between the lines; under 1e-3, about 1.8
        // degrees, the quotients are too sensitive to compare with float results.
        if (den < 1e-3 * A * C)
            continue;
        const double u0 = (B * E - C * Dd) / den, u1 = (A * E - B * Dd) / den;
        float t0, t1;
        const bool inside = SegmentSegmentParams(s0, d0, s1, d1, t0, t1);
        // Answers within 1e-3 of an end are not judged, since float rounding may put them on
        // either side.
        const bool wantInside = u0 > 1e-3 && u0 < 1 - 1e-3 && u1 > 1e-3 && u1 < 1 - 1e-3;
        if (wantInside) {
            ASSERT_TRUE(inside) << i;
            ASSERT_NEAR(t0, u0, 1e-3) << i;
            ASSERT_NEAR(t1, u1, 1e-3) << i;
            ++checked;
        }
        // Whatever the case, the parameters of the fallback are on the segments.
        ClosestSegmentParams(s0, d0, s1, d1, t0, t1);
        ASSERT_TRUE(t0 >= 0.0f && t0 <= 1.0f && t1 >= 0.0f && t1 <= 1.0f) << i;
    }
    // Guards against a loop that skipped nearly all of its cases and so proved nothing.
    EXPECT_GT(checked, 100);
}

TEST(Segments2D, CrossingTouchingAndParallel) {
    float t = 0, u = 0;
    EXPECT_TRUE(SegmentsIntersect2D(0, 0, 2, 0, t, 1, -1, 1, 1, u, false));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FLOAT_EQ(u, 0.5f);
    EXPECT_FALSE(SegmentsIntersect2D(0, 0, 2, 0, t, 0, 1, 2, 1, u, false));
    // Parallel segments overwrite both parameters with FLT_MAX, so earlier values do not survive a
    // miss of this kind.
    EXPECT_EQ(t, FLT_MAX);
    EXPECT_EQ(u, FLT_MAX);
    // Touching at an end counts; the one-sided form refuses the other winding.
    EXPECT_TRUE(SegmentsIntersect2D(0, 0, 2, 0, t, 2, -1, 2, 1, u, false));
    EXPECT_TRUE(SegmentsIntersect2D(0, 0, 2, 0, t, 1, -1, 1, 1, u, true));
    EXPECT_FALSE(SegmentsIntersect2D(0, 0, 2, 0, t, 1, 1, 1, -1, u, true));
    // A general crossing and a miss beyond an end.
    EXPECT_TRUE(SegmentsIntersect2D(0, 0, 4, 4, t, 0, 4, 4, 0, u, false));
    EXPECT_FLOAT_EQ(t, 0.5f);
    // The lines meet at (2, 2), which is parameter 2 on the first segment and so beyond its end.
    EXPECT_FALSE(SegmentsIntersect2D(0, 0, 1, 1, t, 0, 4, 4, 0, u, false));
}

} // namespace
