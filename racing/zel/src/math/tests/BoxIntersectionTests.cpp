/*
 * Checks the box, rectangle and bounds routines against cases worked out by hand and against
 * random input. The face-reporting segment test gets the closest look: plain crossings first, then
 * ties and touches, then a comparison with a slab test in double precision. Random cases too close
 * to a decision are left unjudged, since rounding may tip them either way. The remaining tests
 * cover line, triangle, sphere and ground-plane queries, and bounds that must hold every point
 * given.
 */
#include "racing/zel/src/math/BoxIntersection.h"

#include <gtest/gtest.h>

#include "racing/zel/src/math/Bounds.h"
#include "racing/zel/src/math/tests/MathTestSupport.h"

namespace {

// Half extents, not a size: the box runs from -1 to 1 on each axis.
const Vector3 kUnit(1, 1, 1);

TEST(SegmentBox, FacesCrossed) {
    float tIn = -9, tOut = -9;
    Vector3 nIn, nOut;
    int fIn = -9, fOut = -9;
    // The segment runs from x = -3 to 3, so it meets x = -1 after 2 of 6 units and x = 1 after 4.
    // Faces are numbered 2 * axis for the + side and one more for the - side, hence 1 going in and
    // 0 coming out.
    EXPECT_EQ(SegmentBoxFaces({-3, 0, 0}, {6, 0, 0}, kUnit, tIn, tOut, nIn, nOut, fIn, fOut), 2);
    EXPECT_FLOAT_EQ(tIn, 1.0f / 3);
    EXPECT_EQ(fIn, 1);
    EXPECT_TRUE(Near3(nIn, {-1, 0, 0}, 0));
    EXPECT_FLOAT_EQ(tOut, 2.0f / 3);
    EXPECT_EQ(fOut, 0);

    // From inside there is no entry, so the exit takes the first set of outputs and the count is
    // 1.
    EXPECT_EQ(SegmentBoxFaces({0, 0, 0}, {6, 0, 0}, kUnit, tIn, tOut, nIn, nOut, fIn, fOut), 1);
    EXPECT_FLOAT_EQ(tIn, 1.0f / 6);
    EXPECT_EQ(fIn, 0);
    // A segment wholly inside crosses no face and returns 0, the same as a miss.
    EXPECT_EQ(SegmentBoxFaces({0, 0, 0}, {0.5f, 0, 0}, kUnit, tIn, tOut, nIn, nOut, fIn, fOut), 0);
    // Running exactly along the y = 1 face counts as crossing the box; at 1.01 it is a miss.
    EXPECT_EQ(SegmentBoxFaces({-3, 1, 0}, {6, 0, 0}, kUnit, tIn, tOut, nIn, nOut, fIn, fOut), 2);
    EXPECT_EQ(SegmentBoxFaces({-3, 1.01f, 0}, {6, 0, 0}, kUnit, tIn, tOut, nIn, nOut, fIn, fOut), 0);
    EXPECT_EQ(SegmentBoxFaces({-3, 0, 0}, {1, 0, 0}, kUnit, tIn, tOut, nIn, nOut, fIn, fOut), 0);

    // This form takes the box by its corners. From x = 7 moving -4, the segment reaches the face
    // at 6 after 1 of 4 units.
    EXPECT_EQ(SegmentBoxFacesMinMax({7, 5, 5}, {-4, 0, 0}, {4, 4, 4}, {6, 6, 6}, tIn, tOut, nIn, nOut, fIn, fOut), 2);
    EXPECT_EQ(fIn, 0);
    EXPECT_FLOAT_EQ(tIn, 0.25f);
}

// Segments that touch faces, run along them, cross edges or corners exactly, or have zero or
// subnormal direction components; against the unit box unless h is given.
TEST(SegmentBox, FacesAtTouchesTiesAndZeroDirections) {
    constexpr float kTiny = 1e-40f;   // subnormal: its reciprocal overflows
    // The code field is the expected number of crossings. Times and faces in a row count only as
    // far as that number reaches, so the zeros after it are fillers. Where axes tie, the lowest
    // axis names the face: through the corner from (2,2,2), x gives face 0 going in and 1 coming
    // out.
    struct Case {
        const char* what;
        Vector3 s, d, h;
        int code;
        float tIn;
        int faceIn;
        float tOut;
        int faceOut;
    } cases[] = {
        {"along -z", {0, 0, 3}, {0, 0, -6}, kUnit, 2, 1.0f / 3, 4, 2.0f / 3, 5},
        {"ends on the -x face", {-3, 0, 0}, {2, 0, 0}, kUnit, 1, 1.0f, 1, 0, 0},
        {"starts on the -x face going in", {-1, 0, 0}, {4, 0, 0}, kUnit, 2, 0.0f, 1, 0.5f, 0},
        {"starts on the +x face going out", {1, 0, 0}, {2, 0, 0}, kUnit, 1, 0.0f, 0, 0, 0},
        {"through the x-y edge: x names the faces", {-2, -2, 0}, {4, 4, 0}, kUnit, 2, 0.25f, 1, 0.75f, 0},
        {"through the y-z edge: y names the faces", {0, -2, -2}, {0, 4, 4}, kUnit, 2, 0.25f, 3, 0.75f, 2},
        {"through a corner", {2, 2, 2}, {-4, -4, -4}, kUnit, 2, 0.25f, 0, 0.75f, 1},
        {"across a flat box", {0, -1, 0}, {0, 2, 0}, {1, 0, 1}, 2, 0.5f, 3, 0.5f, 2},
        {"along the top face, leaving it by a subnormal step up", {-3, 1, 0}, {6, kTiny, 0}, kUnit, 0, 0, 0, 0, 0},
        {"along the top face, a subnormal step down", {-3, 1, 0}, {6, -kTiny, 0}, kUnit, 2, 1.0f / 3, 1, 2.0f / 3, 0},
        {"subnormal step beside the box", {-3, 2, 0}, {6, kTiny, 0}, kUnit, 0, 0, 0, 0, 0},
        {"zero direction inside", {0.5f, 0, 0}, {0, 0, 0}, kUnit, 0, 0, 0, 0, 0},
        {"zero direction outside", {2, 0, 0}, {0, 0, 0}, kUnit, 0, 0, 0, 0, 0},
        {"an inverted box (negative half extent) holds nothing", {-3, 0, 0}, {6, 0, 0}, {-1, 1, 1}, 0, 0, 0, 0, 0},
        {"down from a corner, -0 across", {1, 1, 1}, {-0.0f, -0.0f, -4}, kUnit, 2, 0.0f, 4, 0.5f, 5},
    };
    for (const Case& c : cases) {
        // The -9 values are no valid result, so an output that was wrongly written shows up below.
        float tIn = -9, tOut = -9;
        Vector3 nIn, nOut;
        int fIn = -9, fOut = -9;
        EXPECT_EQ(SegmentBoxFaces(c.s, c.d, c.h, tIn, tOut, nIn, nOut, fIn, fOut), c.code) << c.what;
        if (c.code >= 1) {
            EXPECT_FLOAT_EQ(tIn, c.tIn) << c.what;
            EXPECT_EQ(fIn, c.faceIn) << c.what;
            EXPECT_TRUE(Near3(nIn, BOX_FACE_NORMALS[c.faceIn], 0)) << c.what;
        } else {
            EXPECT_EQ(fIn, -9) << c.what << ": nothing is written for a miss";
        }
        // With a single crossing the second set of outputs must stay untouched, so callers may
        // read it only when the count is 2.
        if (c.code == 2) {
            EXPECT_FLOAT_EQ(tOut, c.tOut) << c.what;
            EXPECT_EQ(fOut, c.faceOut) << c.what;
            EXPECT_TRUE(Near3(nOut, BOX_FACE_NORMALS[c.faceOut], 0)) << c.what;
        } else {
            EXPECT_EQ(fOut, -9) << c.what;
        }
    }
}

// The reference keeps the latest entry (lo) and the earliest exit (hi) over the three axes. The
// segment meets the box when lo <= hi and that span overlaps 0 to 1.
TEST(SegmentBox, FacesAgreeWithADoubleSlabTest) {
    MathRandom rnd(55);
    for (int i = 0; i < 4000; ++i) {
        // Half extents stay at 0.2 or more, so flat and inverted boxes are left to the table of
        // cases above.
        const Vector3 s = rnd.InBox(3), d = rnd.InBox(6), h(rnd.Uniform(0.2f, 2), rnd.Uniform(0.2f, 2), rnd.Uniform(0.2f, 2));
        double lo = -1e30, hi = 1e30, loRunnerUp = -1e30, hiRunnerUp = 1e30;
        int loFace = -1, hiFace = -1;
        const double sv[3] = {s.x, s.y, s.z}, dv[3] = {d.x, d.y, d.z}, hv[3] = {h.x, h.y, h.z};
        for (int k = 0; k < 3; ++k) {
            const double a = (-hv[k] - sv[k]) / dv[k], b = (hv[k] - sv[k]) / dv[k];
            const double enter = std::min(a, b), leave = std::max(a, b);
            // The runner-up must be updated before lo changes, as it takes the loser of each
            // comparison. Entries of 0.2, 0.5 and 0.3 leave lo = 0.5 and a runner-up of 0.3.
            loRunnerUp = std::max(loRunnerUp, std::min(lo, enter));
            hiRunnerUp = std::min(hiRunnerUp, std::max(hi, leave));
            if (enter > lo) {
                lo = enter;
                // The comparison adds 0 or 1: moving toward + enters by the - face, which has the
                // odd number. The exit below is the mirror image.
                loFace = 2 * k + (dv[k] > 0);
            }
            if (leave < hi) {
                hi = leave;
                hiFace = 2 * k + (dv[k] < 0);
            }
        }
        // Faces are checked where no other axis comes close to deciding the crossing.
        const bool clearIn = lo - loRunnerUp > 1e-4, clearOut = hiRunnerUp - hi > 1e-4;
        float tIn, tOut;
        Vector3 nIn, nOut;
        int fIn, fOut;
        const int code = SegmentBoxFaces(s, d, h, tIn, tOut, nIn, nOut, fIn, fOut);
        // Both flags demand a clear margin of 1e-4. Cases between a clear hit and a clear miss
        // satisfy neither branch and go unchecked.
        const bool crosses = lo < hi - 1e-4 && hi > 1e-4 && lo < 1 - 1e-4;
        const bool startsInside = lo < -1e-4 && hi > 1e-4;
        if (!crosses && (lo > hi + 1e-4 || hi < -1e-4 || lo > 1 + 1e-4)) {
            ASSERT_EQ(code, 0) << i;
        } else if (crosses && !startsInside && lo > 1e-4) {
            ASSERT_GE(code, 1) << i;
            ASSERT_NEAR(tIn, lo, 1e-4) << i;
            if (clearIn) {
                ASSERT_EQ(fIn, loFace) << i;
            }
            // The second crossing is required only when the exit lies clearly before the segment's
            // end.
            if (hi < 1 - 1e-4) {
                ASSERT_EQ(code, 2) << i;
                ASSERT_NEAR(tOut, hi, 1e-4) << i;
                if (clearOut) {
                    ASSERT_EQ(fOut, hiFace) << i;
                }
            }
        } else if (startsInside && hi < 1 - 1e-4) {
            // Starting inside, the first outputs must describe the exit, so they are compared with
            // hi and hiFace.
            ASSERT_EQ(code, 1) << i;
            ASSERT_NEAR(tIn, hi, 1e-4) << i;
            if (clearOut) {
                ASSERT_EQ(fIn, hiFace) << i;
            }
        }
        // The separating-axis form agrees with the slab test away from touching.
        if (crosses) {
            // This query asks for overlap, not for faces crossed, so a segment wholly inside must
            // give true here although the face test returns 0 for it.
            ASSERT_TRUE(SegmentBoxSeparatingAxes(s, s + d, h)) << i;
        } else if (lo > hi + 1e-3 || hi < -1e-3 || lo > 1 + 1e-3) {
            ASSERT_FALSE(SegmentBoxSeparatingAxes(s, s + d, h)) << i;
        }
    }
}

TEST(SegmentBox, LineSlabsAndSeparatingAxes) {
    float tIn, tOut;
    // A zero direction gives no line and fails, even from a point inside the box.
    EXPECT_FALSE(LineBoxSlabs({0, 0, 0}, {0, 0, 0}, kUnit, &tIn, &tOut));
    EXPECT_TRUE(LineBoxSlabs({5, 0, 0}, {1, 0, 0}, kUnit, &tIn, &tOut));
    // The line extends both ways, so a box behind the start still counts: from x = 5, the planes
    // at -1 and 1 lie at -6 and -4.
    EXPECT_EQ(tIn, -6.0f);
    EXPECT_EQ(tOut, -4.0f);
    EXPECT_FALSE(LineBoxSlabs({5, 2, 0}, {1, 0, 0}, kUnit, nullptr, nullptr));
    EXPECT_TRUE(LineBoxSlabs({5, 3, 0}, {1, 1, 0}, kUnit, nullptr, nullptr));  // through a corner
    EXPECT_FALSE(LineBoxSlabs({5, 8, 0}, {1, 1, 0}, kUnit, nullptr, nullptr));

    EXPECT_TRUE(SegmentBoxSeparatingAxes({-2, 1, 1}, {2, 1, 1}, kUnit));  // along an edge
    EXPECT_FALSE(SegmentBoxSeparatingAxes({-2, 1.1f, 1}, {2, 1.1f, 1}, kUnit));
    // The segment's x and y ranges both overlap the box, so the box axes alone cannot separate
    // them; that takes the axis perpendicular to the segment. At the corner (1,1), 1/2.5 + 1/2.6
    // is about 0.78, below 1, so the line passes outside. In the next case the sum is about 1.29
    // and it cuts through.
    EXPECT_FALSE(SegmentBoxSeparatingAxes({2.5f, 0, 0}, {0, 2.6f, 0}, kUnit));  // passes a corner
    EXPECT_TRUE(SegmentBoxSeparatingAxes({1.5f, 0, 0}, {0, 1.6f, 0}, kUnit));   // cuts the corner
    // The margin of 0.1 lowers the box's bottom from z = 4.1 to 4.0: a start at 4.05 reaches it
    // and one at 3.9 does not.
    EXPECT_TRUE(SegmentBoxMargin({5.5f, 5.5f, 4.05f}, {5.5f, 5.5f, 3}, 0.1f, {4, 4, 4.1f}, {6, 6, 6}));
    EXPECT_FALSE(SegmentBoxMargin({5.5f, 5.5f, 3.9f}, {5.5f, 5.5f, 3}, 0.1f, {4, 4, 4.1f}, {6, 6, 6}));
}

TEST(TriangleBox, PlaneAndAxisTests) {
    Matrix34 axes;
    axes.Identity();
    const Vector3 n(0, 1, 0);
    EXPECT_TRUE(TriangleBoxOverlap({-5, 0.5f, -5}, {5, 0.5f, -5}, {0, 0.5f, 5}, nullptr, n, {0, 0, 0}, axes, kUnit));
    EXPECT_FALSE(TriangleBoxOverlap({-5, 1.5f, -5}, {5, 1.5f, -5}, {0, 1.5f, 5}, nullptr, n, {0, 0, 0}, axes, kUnit));
    // The triangle's plane cuts the box, but its points all have x and z of at least 2, so only
    // the box's own axes tell them apart.
    EXPECT_FALSE(TriangleBoxOverlap({2, 0, 2}, {3, 0, 2}, {2, 0, 3}, nullptr, n, {0, 0, 0}, axes, kUnit));
    // A fourth point turns the triangle into a quad; this one lies inside the box, so the answer
    // flips.
    const Vector3 q3(0.5f, 0, 0.5f);
    EXPECT_TRUE(TriangleBoxOverlap({2, 0, 2}, {3, 0, 2}, {2, 0, 3}, &q3, n, {0, 0, 0}, axes, kUnit));
}

TEST(SphereBox, DistanceInTheBoxFrame) {
    Matrix34 frame;
    frame.Identity();
    frame.MakeRotateY(0.5f);
    frame.d.Set(10, 0, 0);
    float dd = -1;
    EXPECT_TRUE(SphereBoxDistanceSquared({10, 0, 0}, 0.0f, {-1, -1, -1}, {1, 1, 1}, frame, &dd));
    EXPECT_EQ(dd, 0.0f);
    // The centre is 4 up and the box top is at 1, which the turn about y does not alter. The
    // distance is 3, so dd is 9 and is written even on a miss. A radius of exactly 3 touches and
    // counts.
    EXPECT_FALSE(SphereBoxDistanceSquared({10, 4, 0}, 2.9f, {-1, -1, -1}, {1, 1, 1}, frame, &dd));
    EXPECT_FLOAT_EQ(dd, 9.0f);
    EXPECT_TRUE(SphereBoxDistanceSquared({10, 4, 0}, 3.0f, {-1, -1, -1}, {1, 1, 1}, frame, nullptr));

    Matrix34 a, b, m;
    a.Identity();
    b.Identity();
    m.Identity();
    a.d.Set(3, 0, 0);
    m.MakeRotateZ(1.5707964f);
    Vector3 p;
    // From b to a is (3,0,0), which the quarter turn about z carries to (0,3,0). The offset lies
    // on the turning axis, so it adds its 1 in z unchanged.
    RelativeOffset(m, a, b, {0, 0, 1}, p);
    EXPECT_TRUE(Near3(p, {0, 3, 1}, 1e-6f));
}

TEST(GroundPlane, SegmentsAndRectangles) {
    const Vector3 h(1, 5, 1);
    EXPECT_TRUE(SegmentBoxXZ({-3, 0, 0}, {3, 0, 0}, h));
    EXPECT_FALSE(SegmentBoxXZ({0, 0, 0}, {3, 0, 0}, h));      // starts inside
    EXPECT_FALSE(SegmentBoxXZ({-3, 0, 2}, {3, 0, 2}, h));     // beside
    EXPECT_FALSE(SegmentBoxXZ({-3, 0, 0}, {-2, 0, 0}, h));    // stops short
    EXPECT_FALSE(SegmentBoxXZ({-3, 0, 3}, {3, 0, 1.5f}, h));  // each slab, at different times
    EXPECT_FALSE(SegmentBoxXZ({0, 0, 0}, {0, 9, 0}, h));      // no ground direction

    const Vector3 x(1, 0, 0), z(0, 0, 1);
    // The two form a plus sign: they overlap although neither has a corner inside the other, so
    // testing corners alone would miss this.
    EXPECT_TRUE(RectanglesOverlapXZ({0, 0, 0}, x, 4, 1, {0, 0, 0}, z, 4, 1));
    EXPECT_FALSE(RectanglesOverlapXZ({0, 0, 0}, x, 4, 1, {10, 0, 0}, z, 4, 1));
    EXPECT_TRUE(RectanglesOverlapXZ({0, 0, 0}, x, 4, 1, {2.4f, 0, 0}, x, 1, 1));  // corner inside
}

TEST(GroundPlane, RectangleEdges) {
    float tMin, tMax;
    int eMin = -1, eMax = -1;
    // The rectangle lies across the given normal. The segment reaches x = -1 after 1 of 4 units,
    // by edge 3, and x = 1 after 3, by edge 1.
    EXPECT_TRUE(SegmentRectangleEdges({-2, 0, 0}, {4, 0, 0}, {0, 1, 0}, kUnit, tMin, tMax, eMin, eMax));
    EXPECT_FLOAT_EQ(tMin, 0.25f);
    EXPECT_EQ(eMin, 3);
    EXPECT_FLOAT_EQ(tMax, 0.75f);
    EXPECT_EQ(eMax, 1);
    EXPECT_FALSE(SegmentRectangleEdges({-2, 0, 0}, {4, 0, 0}, {0, 0, 0}, kUnit, tMin, tMax, eMin, eMax));
    // A zero normal fails, yet tMin no longer holds the 0.25 of the call before: outputs may
    // change on a false return.
    EXPECT_EQ(tMin, 0.5f);
    EXPECT_FALSE(SegmentRectangleEdges({-2, 0, 5}, {4, 0, 0}, {0, 1, 0}, kUnit, tMin, tMax, eMin, eMax));
    EXPECT_EQ(tMax, 0.5f);
    EXPECT_FALSE(SegmentRectangleEdges({-5, 0, 0}, {1, 0, 0}, {0, 1, 0}, kUnit, tMin, tMax, eMin, eMax));
}

TEST(Bounds, FourPointExampleAndEmptySet) {
    const Vector3 pts[4] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 lo, hi, c;
    float r;
    // The x pair is the widest and gives a sphere around (1,0,0) of radius 1. The point (0,1,0) is
    // about 1.41 away, so the sphere has to grow.
    ComputeBounds(4, pts, sizeof(Vector3), &lo, &hi, &c, &r);
    EXPECT_TRUE(Near3(lo, {0, 0, 0}, 0));
    EXPECT_TRUE(Near3(hi, {2, 1, 1}, 0));
    EXPECT_GT(r, 1.0f);  // grown from the x pair's radius 1
    for (const Vector3& p : pts)
        EXPECT_LE(std::sqrt(p.Dist2(c)), r * (1 + 1e-6f));
    // Only the first pair: the sphere before growing.
    ComputeBounds(2, pts, sizeof(Vector3), nullptr, nullptr, &c, &r);
    EXPECT_TRUE(Near3(c, {1, 0, 0}, 0));
    EXPECT_EQ(r, 1.0f);

    // Stale values go in first to prove that an empty set writes zeros rather than leaving the
    // outputs alone; null outputs are skipped.
    lo.Set(5, 5, 5);
    r = 5;
    ComputeBounds(0, pts, sizeof(Vector3), &lo, nullptr, nullptr, &r);
    EXPECT_TRUE(Near3(lo, {0, 0, 0}, 0));
    EXPECT_EQ(r, 0.0f);
}

TEST(Bounds, HoldEveryPointOfRandomSets) {
    struct Vertex { Vector3 p; float uv[2]; };  // a stride other than 12 bytes
    MathRandom rnd(66);
    for (int set = 0; set < 100; ++set) {
        Vertex v[200];
        // The % binds before the +, so the counts run 1, 3, 5 up to 199 and stay within the array.
        const int count = 1 + set * 2 % 200;
        for (int i = 0; i < count; ++i)
            v[i].p = rnd.InBox(rnd.Uniform(0.1f, 100));
        Vector3 lo, hi, c;
        float r;
        ComputeBounds(count, v, sizeof(Vertex), &lo, &hi, &c, &r);
        for (int i = 0; i < count; ++i) {
            const Vector3& p = v[i].p;
            // The box is compared without tolerance because its limits should be coordinates of
            // the points themselves; the sphere's radius is computed and gets a small relative
            // allowance.
            ASSERT_TRUE(p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z);
            ASSERT_LE(std::sqrt(p.Dist2(c)), r * (1 + 1e-5f)) << set << " " << i;
        }
    }
}

} // namespace
