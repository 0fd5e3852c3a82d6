/*
 * Checks the intersection of two convex polygons through the corner records it writes. Intersect
 * runs the call and trims the records to the returned count, and Describe turns them into one
 * string of kinds and points, so a single comparison covers number, order, kind and position.
 * Tests of separation and limited room call the function directly, because they look at records
 * beyond the returned count.
 */
#include "racing/zel/src/phcore/numerics/ConvexIntersection2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Shape {
    std::vector<Vector2> v;
};

// The corner a record stands for.
Vector2 CornerPoint(const phPolygonCorner& c, const Shape& P, const Shape& Q)
{
    switch (c.kind) {
    case phPolygonCorner::kVertexOfP: return P.v[c.a];
    case phPolygonCorner::kVertexOfQ: return Q.v[c.b];
    default: {
        const Vector2& s = P.v[c.a];
        // The modulo closes the polygon: the edge from the last vertex ends at vertex 0.
        const Vector2& e = P.v[(c.a + 1) % P.v.size()];
        return {s.x + (e.x - s.x) * c.tP, s.y + (e.y - s.y) * c.tP};
    }
    }
}

std::string Describe(const std::vector<phPolygonCorner>& corners, const Shape& P, const Shape& Q)
{
    std::string text;
    char buffer[64];
    for (const auto& c : corners) {
        const Vector2 p = CornerPoint(c, P, Q);
        std::snprintf(buffer, sizeof buffer, "%d(%.3f,%.3f) ", c.kind, p.x, p.y);
        text += buffer;
    }
    return text;
}

// The buffer always holds 8 records, the most corners two quadrilaterals can share, so capacity
// must not exceed 8.
std::vector<phPolygonCorner> Intersect(const Shape& P, const Shape& Q, int capacity = 8)
{
    std::vector<phPolygonCorner> corners(8, phPolygonCorner{99, 99, 99, 0, 0});
    const int count = phIntersectConvexPolygons2D(static_cast<int>(P.v.size()), P.v.data(),
                                                  static_cast<int>(Q.v.size()), Q.v.data(), corners.data(), capacity);
    corners.resize(count);
    return corners;
}

// Listed clockwise, as are the other polygons here.
const Shape kSquare{{{0, 0}, {0, 2}, {2, 2}, {2, 0}}};

TEST(ConvexIntersectionTest, OverlapsGiveTheirCornersInOrder)
{
    const struct {
        Shape P, Q;
        std::string want;
    } cases[] = {
        {kSquare, {{{1, 1}, {1, 3}, {3, 3}, {3, 1}}}, "0(1.000,2.000) 1(2.000,2.000) 0(2.000,1.000) 2(1.000,1.000) "},
        {kSquare, {{{0.5f, 0.5f}, {0.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, 0.5f}}},
         "2(0.500,0.500) 2(0.500,1.500) 2(1.500,1.500) 2(1.500,0.500) "},
        {{{{0.5f, 0.5f}, {0.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, 0.5f}}}, kSquare,
         "1(0.500,0.500) 1(0.500,1.500) 1(1.500,1.500) 1(1.500,0.500) "},
        {kSquare, kSquare, "1(0.000,2.000) 1(2.000,2.000) 1(2.000,0.000) 1(0.000,0.000) "},
        {{{{0, 0}, {2, 3}, {4, 0}}}, {{{0, 2}, {4, 2}, {2, -1}}},
         "0(1.333,2.000) 0(2.667,2.000) 0(3.333,1.000) 0(2.667,0.000) 0(1.333,0.000) 0(0.667,1.000) "},
    };
    // The order is part of the expectation, including the corner the walk starts from. Identical
    // squares must yield each shared corner once, as a vertex of P.
    for (const auto& c : cases)
        EXPECT_EQ(Describe(Intersect(c.P, c.Q), c.P, c.Q), c.want);
}

TEST(ConvexIntersectionTest, CrossingsCarryBothEdgeFractions)
{
    const Shape Q{{{1, 1}, {1, 3}, {3, 3}, {3, 1}}};
    const auto corners = Intersect(kSquare, Q);
    ASSERT_EQ(corners.size(), 4u);
    // Edge 1 of the square runs from (0,2) to (2,2) and edge 0 of Q from (1,1) to (1,3). They meet
    // at (1,2), halfway along both.
    EXPECT_EQ(corners[0].kind, phPolygonCorner::kCrossing);
    EXPECT_EQ(corners[0].a, 1);
    EXPECT_EQ(corners[0].b, 0);
    EXPECT_FLOAT_EQ(corners[0].tP, 0.5f);
    EXPECT_FLOAT_EQ(corners[0].tQ, 0.5f);
}

TEST(ConvexIntersectionTest, SeparatedPolygonsNoteTheEdges)
{
    std::vector<phPolygonCorner> corners(8, phPolygonCorner{99, 99, 99, 0, 0});
    const Shape beside{{{3, 0}, {3, 1}, {4, 1}, {4, 0}}};
    EXPECT_EQ(phIntersectConvexPolygons2D(4, kSquare.v.data(), 4, beside.v.data(), corners.data(), 8), 0);
    // The count is 0, yet the first record is written: it names the facing edges, x = 2 on the
    // square and x = 3 on the other.
    EXPECT_EQ(corners[0].kind, phPolygonCorner::kSeparatedParallel);
    EXPECT_EQ(corners[0].a, 2);
    EXPECT_EQ(corners[0].b, 0);

    const Shape corner{{{2, 2}, {2, 3}, {3, 3}, {3, 2}}};
    // Reset so that the record left by the previous call cannot satisfy the check below. The
    // shapes now touch only at (2,2), which counts as separated.
    corners[0].kind = 99;
    EXPECT_EQ(phIntersectConvexPolygons2D(4, kSquare.v.data(), 4, corner.v.data(), corners.data(), 8), 0);
    EXPECT_EQ(corners[0].kind, phPolygonCorner::kSeparatedParallel);
}

TEST(ConvexIntersectionTest, NeverWritesPastTheRoomGiven)
{
    const Shape Q{{{1, 1}, {1, 3}, {3, 3}, {3, 1}}};
    std::vector<phPolygonCorner> corners(4, phPolygonCorner{99, 99, 99, 0, 0});
    EXPECT_EQ(phIntersectConvexPolygons2D(4, kSquare.v.data(), 4, Q.v.data(), corners.data(), 2), 2);
    // The full answer has four corners. With room for two, the third record must keep its 99.
    EXPECT_EQ(corners[2].kind, 99);
    corners.assign(4, phPolygonCorner{99, 99, 99, 0, 0});
    EXPECT_EQ(phIntersectConvexPolygons2D(4, kSquare.v.data(), 4, kSquare.v.data(), corners.data(), 0), 0);
    EXPECT_EQ(corners[0].kind, 99);
    // Too many or too few vertices for the working record.
    const Vector2 five[5] = {{0, 0}, {0, 1}, {1, 2}, {2, 1}, {2, 0}};
    EXPECT_EQ(phIntersectConvexPolygons2D(5, five, 4, Q.v.data(), corners.data(), 4), 0);
    EXPECT_EQ(phIntersectConvexPolygons2D(4, kSquare.v.data(), 2, Q.v.data(), corners.data(), 4), 0);
    EXPECT_EQ(corners[0].kind, 99);
}

} // namespace
