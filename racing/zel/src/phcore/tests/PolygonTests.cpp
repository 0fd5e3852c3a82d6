/*
 * Checks polygon setup, probes and segment crossings against a polygon, and the small helpers for
 * probe hits, contacts and segment frames. Most polygon tests use the unit square from Quad,
 * facing +z, so the expected fractions and depths can be read straight from the z values of a
 * probe's ends. Quad stores only vertex indices, so kSquare has to be passed again to each query.
 * Tolerances of 0 mark results that must be exact.
 */
#include "racing/zel/src/phcore/collision/Contact.h"
#include "racing/zel/src/phcore/Polygon.h"
#include "racing/zel/src/phcore/ProbeHit.h"
#include "racing/zel/src/phcore/numerics/SegmentFrame.h"

#include "racing/zel/src/math/tests/MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

// The unit square in the z = 0 plane, its normal +z; vertex 0 is a spare so that the quad's
// fourth index is not 0.
const Vector3 kSquare[] = {{9, 9, 9}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

phProbe Probe(const Vector3& start, const Vector3& end)
{
    phProbe probe;
    probe.start = start;
    probe.end = end;
    return probe;
}

phPolygon Quad()
{
    phPolygon quad;
    quad.SetQuad(1, 2, 3, 4, kSquare);
    return quad;
}

// The material index shares storage with the area, so computing an area must put the index back.
// That is why area gets a known value before the index is stored, and why the quad is computed a
// second time after its index is set.
TEST(PolygonTest, NormalAndAreaOfTriangleAndQuadKeepTheMaterialByte)
{
    const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    phPolygon triangle;
    triangle.area = 0.0f;
    triangle.SetMaterialIndex(0xA7);
    triangle.SetTriangle(0, 1, 3, v);
    EXPECT_TRUE(Near3(triangle.normal, {0, 0, 1}, 0));
    EXPECT_NEAR(triangle.Area(), 0.5f, 1e-5f);
    EXPECT_EQ(triangle.MaterialIndex(), 0xA7);
    // A fourth index of 0 marks a triangle.
    EXPECT_FALSE(triangle.IsQuad());

    phPolygon quad = Quad();
    quad.SetMaterialIndex(3);
    quad.ComputeNormalAndArea(kSquare);
    EXPECT_TRUE(Near3(quad.normal, {0, 0, 1}, 0));
    EXPECT_NEAR(quad.Area(), 1.0f, 1e-5f);
    EXPECT_EQ(quad.MaterialIndex(), 3);
}

// The cross product of collinear edges is zero and cannot be normalised, so it is kept as it is
// instead of being divided by a length of 0.
TEST(PolygonTest, DegenerateTriangleKeepsItsRawNormal)
{
    const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    phPolygon line;
    line.area = 0.0f;
    line.SetTriangle(0, 1, 2, v);
    EXPECT_TRUE(Near3(line.normal, {0, 0, 0}, 0));
    EXPECT_EQ(line.MaterialIndex(), 0);
}

TEST(PolygonTest, ConstructionLeavesStoredPolygonsAloneWhileRebuilding)
{
    alignas(phPolygon) unsigned char storage[sizeof(phPolygon)];
    std::memset(storage, 0x5A, sizeof storage);
    // While this global flag is set the constructor writes nothing, so polygons already in memory
    // survive placement new. It must be cleared again before fresh is built, or that polygon and
    // those of later tests would stay uninitialised.
    phPolygonSkipInit = true;
    auto* kept = new (storage) phPolygon;
    phPolygonSkipInit = false;
    // Vertex indices are 16 bits wide, so two untouched 0x5A bytes read as 0x5A5A.
    EXPECT_EQ(kept->vertex[0], 0x5A5A);

    phPolygon fresh;
    EXPECT_TRUE(Near3(fresh.normal, {0, 0, 1}, 0));
    EXPECT_EQ(fresh.vertex[3] | fresh.edge[0], 0);
}

// The fraction is the start's height over the whole drop: from z = 1 to z = -3 it is 1 / 4 = 0.25.
// The quad is split along the diagonal from (0, 0) to (1, 1), so a point with x > y tests the
// first triangle and one with y > x the second; the slanted probe lands on the diagonal itself.
TEST(PolygonTest, ProbeHitsAtTheFractionTheGeometryGives)
{
    struct Case {
        const char* what;
        Vector3 start, end;
        float maxFraction;
        bool hit;
        float fraction;
    } cases[] = {
        {"first triangle", {0.7f, 0.2f, 1}, {0.7f, 0.2f, -3}, 1, true, 0.25f},
        {"second triangle", {0.2f, 0.7f, 2}, {0.2f, 0.7f, -2}, 1, true, 0.5f},
        {"slanted", {0, 0, 1}, {1, 1, -1}, 1, true, 0.5f},
        {"beyond maxFraction", {0.5f, 0.5f, 1}, {0.5f, 0.5f, -1}, 0.4f, false, 0},
        {"from behind", {0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, 1, false, 0},
        {"beside", {1.5f, 0.5f, 1}, {1.5f, 0.5f, -1}, 1, false, 0},
        {"short of the plane", {0.5f, 0.5f, 2}, {0.5f, 0.5f, 1}, 1, false, 0},
    };
    const phPolygon quad = Quad();
    for (const Case& c : cases) {
        phProbeHit hit{};
        // TestProbe must leave this field alone, which the last check of the loop confirms.
        hit.element = 17;
        ASSERT_EQ(quad.TestProbe(kSquare, Probe(c.start, c.end), hit, c.maxFraction), c.hit) << c.what;
        if (!c.hit)
            continue;
        EXPECT_FLOAT_EQ(hit.fraction, c.fraction) << c.what;
        EXPECT_TRUE(Near3(hit.position, c.start + (c.end - c.start) * c.fraction, 1e-6f)) << c.what;
        EXPECT_TRUE(Near3(hit.normal, {0, 0, 1}, 0)) << c.what;
        // Depth is measured at the start and is negative in front of the plane: a start at z = 1
        // gives -1.
        EXPECT_FLOAT_EQ(hit.depth, -c.start.z) << c.what;
        EXPECT_EQ(hit.front, 1) << c.what;
        EXPECT_EQ(hit.element, 17) << c.what;
    }
}

TEST(PolygonTest, ProbeBothWaysTakesDepthAndSideFromTheStart)
{
    const phPolygon quad = Quad();
    phProbeHit hit{};
    // The range 2 to -1 is empty, so a hit at any fraction from 0 to 1 widens it.
    ASSERT_TRUE(quad.TestProbeBothWays(kSquare, Probe({0.5f, 0.5f, -1}, {0.5f, 0.5f, 3}), hit, 2, -1));
    EXPECT_FLOAT_EQ(hit.fraction, 0.25f);
    // Here depth is positive and belongs to whichever end lies behind the plane: 1 for this start
    // at z = -1, and 3 for the end at z = -3 in the next probe.
    EXPECT_FLOAT_EQ(hit.depth, 1.0f);
    EXPECT_EQ(hit.front, 0);

    ASSERT_TRUE(quad.TestProbeBothWays(kSquare, Probe({0.2f, 0.7f, 1}, {0.2f, 0.7f, -3}), hit, 2, -1));
    EXPECT_FLOAT_EQ(hit.fraction, 0.25f);
    EXPECT_FLOAT_EQ(hit.depth, 3.0f);
    EXPECT_EQ(hit.front, 1);

    // Only hits that widen the range [nearest, farthest] already known count.
    const phProbe through = Probe({0.5f, 0.5f, 1}, {0.5f, 0.5f, -1});
    // This probe hits at 0.5, inside 0.2 to 0.8, so it is refused. In the next two calls it equals
    // one end of the range, and a tie still counts.
    EXPECT_FALSE(quad.TestProbeBothWays(kSquare, through, hit, 0.2f, 0.8f));
    EXPECT_TRUE(quad.TestProbeBothWays(kSquare, through, hit, 0.5f, 0.8f));
    EXPECT_TRUE(quad.TestProbeBothWays(kSquare, through, hit, 0.1f, 0.5f));
}

TEST(PolygonTest, DegeneratePolygonsGiveNoHitRatherThanNaN)
{
    const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}};
    phPolygon line;
    line.SetTriangle(0, 1, 2, v);
    phPolygon point;
    // Indices 1 and 3 name equal positions, so all four corners coincide.
    point.SetQuad(1, 1, 3, 3, v);
    // Its normal is usable, so the first probe does reach the plane at 0.5, and only the test
    // against the triangle's zero area can refuse it.
    phPolygon unset;   // never computed: normal (0, 0, 1) over collinear vertices
    unset.vertex[1] = 1;
    unset.vertex[2] = 2;
    // In order: straight through the line, across it within the plane, along it, and a probe of no
    // length on a vertex.
    const phProbe probes[] = {Probe({0.5f, 0, 1}, {0.5f, 0, -1}), Probe({0.5f, 1, 0}, {0.5f, -1, 0}),
                              Probe({0.5f, 0, 0}, {1.5f, 0, 0}), Probe({1, 0, 0}, {1, 0, 0})};
    for (const phPolygon* polygon : {&line, &point, &unset}) {
        for (const phProbe& probe : probes) {
            phProbeHit hit{};
            EXPECT_FALSE(polygon->TestProbe(v, probe, hit, 1));
            EXPECT_FALSE(polygon->TestProbeBothWays(v, probe, hit, 2, -1));
            EXPECT_FALSE(polygon->SegmentCrosses(v, probe.start, probe.end));
        }
    }
}

// These tests extend the segment to a full line: one from z = 1 to z = 0.5 counts as crossing
// although it stops short of the plane, where TestProbe would report a miss. Only a line parallel
// to the plane has no crossing point.
TEST(PolygonTest, CrossingTestsIgnoreTheFractionAndFrontOnlyRefusesTheBack)
{
    const phPolygon quad = Quad();
    struct Case {
        Vector3 start, end;
        bool front, either;
    } cases[] = {
        {{0.7f, 0.2f, 1}, {0.7f, 0.2f, 0.5f}, true, true},     // first triangle, plane not reached
        {{0.2f, 0.7f, 1}, {0.2f, 0.7f, -1}, true, true},       // second triangle
        {{0.2f, 0.7f, -1}, {0.2f, 0.7f, 1}, false, true},      // from behind
        {{1.2f, 0.7f, 1}, {1.2f, 0.7f, -1}, false, false},     // beside
        {{0, 0, 1}, {1, 0, 1}, false, false},                  // parallel to the plane
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quad.SegmentCrossesFront(kSquare, c.start, c.end), c.front);
        EXPECT_EQ(quad.SegmentCrosses(kSquare, c.start, c.end), c.either);
    }
}

TEST(ProbeHitTest, SetStoresEveryFieldAndTransformMovesOnlyThePosition)
{
    phProbeHit hit{};
    hit.leading = 0xC0FFEE;
    hit.Set({1, 0, 0}, {0, 1, 0}, 0.5f, 0.25f, 7, true, 0);
    // Set leaves the leading field as the caller had it.
    EXPECT_EQ(hit.leading, 0xC0FFEEu);
    EXPECT_EQ(hit.element, 7);
    EXPECT_EQ(hit.front, 1);

    Matrix34 m;
    m.MakeRotateZ(static_cast<float>(M_PI / 2));
    m.d.Set(10, 0, 0);
    // The quarter turn takes (1, 0, 0) to (0, 1, 0), and the offset then makes it (10, 1, 0). The
    // normal is turned as well but gets no offset, and the fraction stays.
    hit.Transform(m);
    EXPECT_TRUE(Near3(hit.position, {10, 1, 0}, 1e-6f));
    EXPECT_TRUE(Near3(hit.normal, {-1, 0, 0}, 1e-6f));
    EXPECT_FLOAT_EQ(hit.fraction, 0.5f);
}

TEST(ContactTest, NormalPointsTowardTheAskedPartner)
{
    phContact contact;
    // These addresses serve only as distinct markers to compare; they must never be dereferenced.
    contact.first = reinterpret_cast<phInst*>(0x10);
    contact.second = reinterpret_cast<phInst*>(0x20);
    contact.normal.Set(0, 1, 0);
    Vector3 out;
    EXPECT_EQ(phContactNormalFor(contact, true, out), contact.first);
    EXPECT_TRUE(Near3(out, {0, 1, 0}, 0));
    // The stored normal suits the first partner, so the second gets it negated.
    EXPECT_EQ(phContactNormalFor(contact, false, out), contact.second);
    EXPECT_TRUE(Near3(out, {0, -1, 0}, 0));
}

TEST(SegmentFrameTest, FramesFromSegmentsAndRotationVectors)
{
    Matrix34 frame;
    Vector3 axis;
    // Starts at -1 so that the 0 expected for a segment of no length must have been written.
    float length = -1;
    phFrameFromSegment({1, 2, 3}, {1, 2, 3}, frame, axis, length);
    EXPECT_EQ(length, 0.0f);
    EXPECT_TRUE(Near34(frame, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}}, 0));

    phFrameFromSegment({0, 0, 0}, {1, 0, 0}, frame, axis, length);
    EXPECT_EQ(length, 1.0f);
    // The frame's b axis runs along the segment and its origin is the midpoint, (0.5, 0, 0); a and
    // c complete a right-handed frame, since a x b = (0, 0, -1).
    EXPECT_TRUE(Near34(frame, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}}, 0));

    phFrameFromSegment({0, -1, 0}, {0, 3, 0}, frame, axis, length);
    EXPECT_EQ(length, 4.0f);
    // The axis keeps the segment's full length and is not normalised. The midpoint lies at y = (-1
    // + 3) / 2 = 1.
    EXPECT_TRUE(Near3(axis, {0, 4, 0}, 0));
    EXPECT_TRUE(Near34(frame, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}}, 0));

    // A zero rotation vector has no direction to turn about, so the result is the unrotated frame
    // at the given position.
    EXPECT_TRUE(Near34(phFrameFromRotationVector({4, 5, 6}, {0, 0, 0}),
                       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {4, 5, 6}}, 0));
    // The vector's direction is the axis and its length the angle in radians: a quarter turn about
    // z takes x to y and y to -x.
    const Matrix34 turned = phFrameFromRotationVector({0, 0, 0}, {0, 0, static_cast<float>(M_PI / 2)});
    EXPECT_TRUE(Near3(turned.a, {0, 1, 0}, 1e-6f));
    EXPECT_TRUE(Near3(turned.b, {-1, 0, 0}, 1e-6f));
}

} // namespace
