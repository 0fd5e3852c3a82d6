#include "racing/zel/src/math/PrimitiveIntersection.h"

#include <gtest/gtest.h>

#include "racing/zel/src/math/tests/MathTestSupport.h"

namespace {

const Vector3 kUp(0, 1, 0);
const Vector3 kQ(0, 0, 0), kQ1(0, 0, 1), kQ2(1, 0, 0);

TEST(SegmentTriangle, FrontCrossingCodes) {
    const Vector3 start(0.2f, 1, 0.2f), end(0.2f, -1, 0.2f);
    float ds, de, t;
    EXPECT_EQ(SegmentTriangleFront(start, end - start, end, kUp, kQ, kQ1, kQ2, ds, de, t), 0);
    EXPECT_EQ(t, 0.5f);
    EXPECT_EQ(SegmentTriangleFront(end, start - end, start, kUp, kQ, kQ1, kQ2, ds, de, t), 2);
    EXPECT_EQ(SegmentTriangleFront(start, end - start, end, kUp, kQ, kQ2, kQ1, ds, de, t), 1);
    const Vector3 farStart(0.2f, 1, 2), farEnd(0.2f, -1, 2);
    EXPECT_EQ(SegmentTriangleFront(farStart, farEnd - farStart, farEnd, kUp, kQ, kQ1, kQ2, ds, de, t), 4);
    const Vector3 sideStart(2, 1, 0.2f), sideEnd(2, -1, 0.2f);
    EXPECT_EQ(SegmentTriangleFront(sideStart, sideEnd - sideStart, sideEnd, kUp, kQ, kQ1, kQ2, ds, de, t), 5);
}

TEST(SegmentTriangle, TwoSidedAndQuad) {
    const Vector3 start(0.2f, 1, 0.2f), end(0.2f, -1, 0.2f);
    float ds, de, t;
    EXPECT_EQ(SegmentTriangleOrQuad(end, start - end, start, kUp, kQ, kQ1, kQ2, nullptr, ds, de, t), 0);
    const Vector3 high(0.2f, 2, 0.2f);
    EXPECT_EQ(SegmentTriangleOrQuad(start, high - start, high, kUp, kQ, kQ1, kQ2, nullptr, ds, de, t), 3);
    // A point in the second half of the quad (1,0,0)-(1,0,1)-(0,0,1).
    const Vector3 s2(0.8f, 1, 0.8f), e2(0.8f, -1, 0.8f);
    EXPECT_NE(SegmentTriangleOrQuad(s2, e2 - s2, e2, kUp, kQ, kQ1, kQ2, nullptr, ds, de, t), 0);
    // The quad (q, q1, q2, q3) = ((0,0,0), (1,0,0), (1,0,1), (0,0,1)).
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(1, 0, 1), d(0, 0, 1);
    EXPECT_EQ(SegmentTriangleOrQuad(s2, e2 - s2, e2, kUp, a, b, c, &d, ds, de, t), 0);
    const Vector3 s3(0.2f, 1, 0.8f), e3(0.2f, -1, 0.8f);
    EXPECT_EQ(SegmentTriangleOrQuad(s3, e3 - s3, e3, kUp, a, b, c, &d, ds, de, t), 0);
    const Vector3 s4(1.5f, 1, 0.5f), e4(1.5f, -1, 0.5f);
    EXPECT_EQ(SegmentTriangleOrQuad(s4, e4 - s4, e4, kUp, a, b, c, &d, ds, de, t), 7);
}

// Vertical segments through points of the triangle (0,0,0), (0,0,1), (1,0,0), down through its
// front and up through its back: points on an edge or a corner hit from both sides, points just
// past one miss from both sides with the code of the test that fails.
TEST(SegmentTriangle, EdgesAndCornersFromBothSides) {
    struct Case {
        float x, z;
        int code;
    };
    const Case cases[] = {
        {0.25f, 0.25f, 0}, {0, 0.5f, 0},  {0.5f, 0, 0},   {0.5f, 0.5f, 0}, {0, 0, 0},         {1, 0, 0},
        {0, 1, 0},         {-0.25f, 0.5f, 6}, {0.5f, -0.25f, 5}, {0.75f, 0.5f, 6}, {0.25f, 1.25f, 5},
    };
    for (const Case& c : cases) {
        for (const float from : {1.0f, -1.0f}) {
            const Vector3 start(c.x, from, c.z), end(c.x, -from, c.z);
            float ds, de, t = -1;
            EXPECT_EQ(SegmentTriangleOrQuad(start, end - start, end, kUp, kQ, kQ1, kQ2, nullptr, ds, de, t), c.code)
                << c.x << ", " << c.z << " from " << from;
            EXPECT_EQ(t, 0.5f);
        }
    }
}

// An end on the plane: lying on the far side of it from the other end, it is crossed at t = 0 or
// 1; lying on the same side (+0 counts as in front), nothing is crossed and t is not written.
TEST(SegmentTriangle, EndOnThePlane) {
    struct Case {
        float startY, endY;
        int code;
        float t;
    };
    const Case cases[] = {{-1, 0, 0, 1.0f}, {0, -1, 0, 0.0f}, {1, 0, 3, -7.0f}, {0, 1, 3, -7.0f}};
    for (const Case& c : cases) {
        const Vector3 start(0.2f, c.startY, 0.2f), end(0.2f, c.endY, 0.2f);
        float ds, de, t = -7.0f;
        EXPECT_EQ(SegmentTriangleOrQuad(start, end - start, end, kUp, kQ, kQ1, kQ2, nullptr, ds, de, t), c.code)
            << c.startY << " to " << c.endY;
        EXPECT_EQ(t, c.t);
        EXPECT_EQ(ds, c.startY);
        EXPECT_EQ(de, c.endY);
    }
}

// Moller-Trumbore in double as the reference: where the line s -> e meets the plane of a, b, c,
// as weights u, v of b and c and the fraction t of the way from s to e.
struct ReferenceCrossing {
    double u, v, t;
};

ReferenceCrossing CrossInDouble(const Vector3& s, const Vector3& e, const Vector3& a, const Vector3& b, const Vector3& c) {
    const double dx = double(e.x) - s.x, dy = double(e.y) - s.y, dz = double(e.z) - s.z;
    const double e1[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
    const double e2[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
    const double p[3] = {dy * e2[2] - dz * e2[1], dz * e2[0] - dx * e2[2], dx * e2[1] - dy * e2[0]};
    const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    const double w[3] = {double(s.x) - a.x, double(s.y) - a.y, double(s.z) - a.z};
    const double u = (w[0] * p[0] + w[1] * p[1] + w[2] * p[2]) / det;
    const double q[3] = {w[1] * e1[2] - w[2] * e1[1], w[2] * e1[0] - w[0] * e1[2], w[0] * e1[1] - w[1] * e1[0]};
    const double v = (dx * q[0] + dy * q[1] + dz * q[2]) / det;
    const double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
    return {u, v, t};
}

bool ReferenceHit(const Vector3& s, const Vector3& e, const Vector3& a, const Vector3& b, const Vector3& c) {
    const ReferenceCrossing x = CrossInDouble(s, e, a, b, c);
    // Keep away from the borders, where float and double may disagree.
    return x.u > 1e-3 && x.v > 1e-3 && x.u + x.v < 1 - 1e-3 && x.t > 1e-3 && x.t < 1 - 1e-3;
}

bool ReferenceClearMiss(const Vector3& s, const Vector3& e, const Vector3& a, const Vector3& b, const Vector3& c) {
    const ReferenceCrossing x = CrossInDouble(s, e, a, b, c);
    // Far from every border: reverse the margins.
    return x.u < -1e-3 || x.v < -1e-3 || x.u + x.v > 1 + 1e-3 || x.t < -1e-3 || x.t > 1 + 1e-3;
}

TEST(SegmentTriangle, AgreesWithADoubleReference) {
    MathRandom rnd(21);
    int hits = 0;
    for (int i = 0; i < 5000; ++i) {
        const Vector3 a = rnd.InBox(3), b = rnd.InBox(3), c = rnd.InBox(3);
        const Vector3 s = rnd.InBox(4), e = rnd.InBox(4);
        Vector3 n = Cross(b - a, c - a);
        if (n.Mag2() < 1e-2f)
            continue;
        n.Normalize();
        float ds, de, t;
        const int code = SegmentTriangleOrQuad(s, e - s, e, n, a, b, c, nullptr, ds, de, t);
        if (ReferenceHit(s, e, a, b, c)) {
            ASSERT_EQ(code, 0) << i;
            ++hits;
            // The one-sided test agrees when the segment runs from front to back.
            const int front = SegmentTriangleFront(s, e - s, e, n, a, b, c, ds, de, t);
            ASSERT_EQ(front == 0, (s - a).Dot(n) >= 0.0f) << i;
        } else if (ReferenceClearMiss(s, e, a, b, c)) {
            ASSERT_NE(code, 0) << i;
        }
    }
    EXPECT_GT(hits, 50);
}

TEST(PointInTriangle, WeightsAndDegenerate) {
    const Vector3 a(1, 0, 1), b(3, 0, 1), c(1, 0, 4);
    EXPECT_TRUE(PointInTriangleXZ(b - a, a, b, c));
    EXPECT_TRUE(PointInTriangleXZ({0.5f, 7, 0.5f}, a, b, c));
    EXPECT_FALSE(PointInTriangleXZ({-0.1f, 0, 0.5f}, a, b, c));
    EXPECT_FALSE(PointInTriangleXZ({0, 0, 0}, a, {2, 5, 1}, {3, 0, 1}));  // zero area in xz
}

TEST(SegmentSphere, EntryAndExit) {
    float t0 = -1, t1 = -1;
    EXPECT_EQ(SegmentSphere({-2, 0, 0}, {4, 0, 0}, 1, t0, t1), 2);
    EXPECT_FLOAT_EQ(t0, 0.25f);
    EXPECT_FLOAT_EQ(t1, 0.75f);
    EXPECT_EQ(SegmentSphere({0, 0, 0}, {4, 0, 0}, 1, t0, t1), 1);
    EXPECT_FLOAT_EQ(t0, 0.25f);
    EXPECT_EQ(SegmentSphere({0, 0, 0}, {0.5f, 0, 0}, 1, t0, t1), 0);
    EXPECT_EQ(SegmentSphere({-2, 0, 0}, {1.5f, 0, 0}, 1, t0, t1), 1);  // ends inside: entry only
    EXPECT_FLOAT_EQ(t0, 2.0f / 3.0f);
    EXPECT_EQ(SegmentSphere({-2, 5, 0}, {4, 0, 0}, 1, t0, t1), 0);
    // A zero-length segment outside the sphere crosses nothing (instead of a NaN crossing).
    EXPECT_EQ(SegmentSphere({-2, 0, 0}, {0, 0, 0}, 1, t0, t1), 0);
}

TEST(SegmentSphere, AgreesWithADoubleReference) {
    MathRandom rnd(33);
    for (int i = 0; i < 3000; ++i) {
        const Vector3 s = rnd.InBox(4), d = rnd.InBox(4);
        const float r2 = rnd.Uniform(0.5f, 4.0f);
        const double A = double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z;
        const double B = double(s.x) * d.x + double(s.y) * d.y + double(s.z) * d.z;
        const double C = double(s.x) * s.x + double(s.y) * s.y + double(s.z) * s.z - r2;
        const double disc = B * B - A * C;
        float t0, t1;
        const int code = SegmentSphere(s, d, r2, t0, t1);
        if (disc < 0 || A < 1e-3)
            continue;
        const double enter = (-B - std::sqrt(disc)) / A, leave = (-B + std::sqrt(disc)) / A;
        if (C > 1e-3 && enter > 1e-3 && enter < 1 - 1e-3) {
            ASSERT_GE(code, 1) << i;
            ASSERT_NEAR(t0, enter, 1e-3) << i;
            if (leave < 1 - 1e-3) {
                ASSERT_EQ(code, 2);
                ASSERT_NEAR(t1, leave, 1e-3);
            }
        } else if (C < -1e-3 && leave > 1e-3 && leave < 1 - 1e-3) {
            ASSERT_EQ(code, 1) << i;
            ASSERT_NEAR(t0, leave, 1e-3) << i;
        }
    }
}

TEST(SpherePolygon, FaceEdgeAndVertexContacts) {
    const Vector3 square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Vector3 n(0, 0, 1);
    Vector3 sp, cp, cn;
    int feature = -1;
    float depth = 0;
    EXPECT_EQ(SpherePolygonContact({0.5f, 0.5f, 0.5f}, 1, square, 4, n, sp, cp, feature, cn, depth), 2);
    EXPECT_FLOAT_EQ(depth, 0.5f);
    EXPECT_TRUE(Near3(cp, {0.5f, 0.5f, 0}, 0));
    EXPECT_TRUE(Near3(sp, {0.5f, 0.5f, -0.5f}, 0));

    EXPECT_EQ(SpherePolygonContact({1.3f, 0.5f, 0.2f}, 1, square, 4, n, sp, cp, feature, cn, depth), 1);
    EXPECT_EQ(feature, 1);
    EXPECT_TRUE(Near3(cp, {1, 0.5f, 0}, 1e-6f));
    EXPECT_NEAR(depth, 1 - std::sqrt(0.13f), 1e-6f);

    EXPECT_EQ(SpherePolygonContact({1.2f, 1.2f, 0.1f}, 1, square, 4, n, sp, cp, feature, cn, depth), 0);
    EXPECT_EQ(feature, 2);
    EXPECT_TRUE(Near3(cp, {1, 1, 0}, 0));
    EXPECT_NEAR(depth, 0.7f, 1e-6f);

    EXPECT_EQ(SpherePolygonContact({0.5f, 0.5f, 2}, 1, square, 4, n, sp, cp, feature, cn, depth), 3);
    EXPECT_EQ(SpherePolygonContact({2.5f, 0.5f, 0.2f}, 1, square, 4, n, sp, cp, feature, cn, depth), 3);
    EXPECT_EQ(SpherePolygonContact({2, 2, 0.1f}, 1, square, 4, n, sp, cp, feature, cn, depth), 3);
    // No vertices: nothing to touch (and nothing is read).
    EXPECT_EQ(SpherePolygonContact({0, 0, 0}, 1, nullptr, 0, n, sp, cp, feature, cn, depth), 3);
}

TEST(SweptEdge, CrossingAndMisses) {
    // The segment x = 0..1 at y = 0, swept along +z by 2; an edge pierces it vertically.
    const Vector3 p(0, 0, 0), q(1, 0, 0), s(0, 0, 2);
    const Vector3 a(0.5f, -1, 1), b(0.5f, 1, 1);
    Vector3 onSeg, onEdge;
    float dist;
    EXPECT_TRUE(SweptSegmentEdge(p, q, q - p, a, b, b - a, s, onSeg, onEdge, dist));
    EXPECT_TRUE(Near3(onEdge, {0.5f, 0, 1}, 1e-6f));
    EXPECT_TRUE(Near3(onSeg, {0.5f, 0, 0}, 1e-6f));
    EXPECT_FLOAT_EQ(dist, 1.0f);

    const Vector3 a2(1.5f, -1, 1), b2(1.5f, 1, 1);  // beside the swept area
    EXPECT_FALSE(SweptSegmentEdge(p, q, q - p, a2, b2, b2 - a2, s, onSeg, onEdge, dist));
    const Vector3 a3(0.5f, 1, 1), b3(0.5f, 2, 1);  // does not cross its plane
    EXPECT_FALSE(SweptSegmentEdge(p, q, q - p, a3, b3, b3 - a3, s, onSeg, onEdge, dist));
    EXPECT_FALSE(SweptSegmentEdge(p, q, q - p, a, b, b - a, {2, 0, 0}, onSeg, onEdge, dist));  // no area
}

TEST(Capsule, InteriorEndAndNoContact) {
    int feature = -1;
    Vector3 normal, point;
    float depth = 0, t = 0;
    const Vector3 a0(-1, 0, 0), a1(1, 0, 0), b0(0, -1, 0.5f), b1(0, 1, 0.5f);
    EXPECT_EQ(CapsuleSegmentContact(a0, a1, b0, b1, 1, feature, normal, depth, point, t), 1);
    EXPECT_FLOAT_EQ(depth, 0.5f);
    EXPECT_EQ(feature, 0);
    EXPECT_TRUE(Near3(normal, {0, 0, -1}, 1e-6f));
    EXPECT_TRUE(Near3(point, {0, 0, 0}, 1e-6f));
    EXPECT_EQ(CapsuleSegmentContact(a0, a1, b0, b1, 0.4f, feature, normal, depth, point, t), 3);

    // B ends just above A's middle: contact at B's start.
    const Vector3 c0(0, 0.5f, 0), c1(0, 3, 0);
    EXPECT_EQ(CapsuleSegmentContact(a0, a1, c0, c1, 1, feature, normal, depth, point, t), 0);
    EXPECT_EQ(feature, 1);
    EXPECT_FLOAT_EQ(depth, 0.5f);
    EXPECT_TRUE(Near3(normal, {0, -1, 0}, 1e-6f));

    // B beyond A's end: only t and point.
    const Vector3 e0(3, -1, 0.2f), e1(3, 1, 0.2f);
    EXPECT_EQ(CapsuleSegmentContact(a0, a1, e0, e1, 1, feature, normal, depth, point, t), 4);
    EXPECT_EQ(t, 1.0f);
    EXPECT_TRUE(Near3(point, a1, 0));
}

} // namespace
