/*
 * Checks polygon geometry: the data derived from the points, point and vertex queries, overlap of
 * placed polygons and sweeps along a motion. Shapes are built once around simple coordinates and
 * then placed by offsets passed to the call, so expected values can be worked out by hand. Wide
 * intersection is a static switch outside any one polygon, and the test that turns it on has to
 * turn it off again.
 */
#include "rpg/graphics2d/polygons/Poly2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

// Points go through AddPoint, so its handling of repeats and its limit apply here too. Closing
// adds the first point again at the end, which gives a list of four corners four edges.
CPoly2D MakePolygon(std::initializer_list<Poly2DPoint> points, bool close = true)
{
    CPoly2D polygon;
    for (const Poly2DPoint& p : points)
        polygon.AddPoint(p.x, p.y);
    if (close)
        polygon.Close();
    return polygon;
}

// Corners run left-top, right-top, right-bottom, left-bottom. The tests rely on this order: vertex
// 1 is the right-top corner and edge 0 is the top side.
CPoly2D Square(float left, float top, float side)
{
    return MakePolygon({{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}});
}

// Fills in the length and unit direction that go with the vector: (20, 0) gives length 20 and
// direction (1, 0). No motion gives direction 0, which avoids dividing by zero.
Poly2DMotion MotionOf(float x, float y)
{
    Poly2DMotion m;
    m.x = x;
    m.y = y;
    m.length = std::sqrt(x * x + y * y);
    m.directionX = m.length > 0 ? x / m.length : 0;
    m.directionY = m.length > 0 ? y / m.length : 0;
    return m;
}

}  // namespace

TEST(Poly2D, AddPointCollapsesRepeatsInsertsAndStopsAtTheLimit)
{
    CPoly2D polygon;
    polygon.AddPoint(1, 2);
    polygon.AddPoint(1, 2);
    EXPECT_EQ(polygon.GetCount(), 1u);
    polygon.AddPoint(5, 2);
    polygon.AddPoint(3, 9, 0);  // after point 0
    ASSERT_EQ(polygon.GetCount(), 3u);
    EXPECT_EQ(polygon.GetPoints()[1], (Poly2DPoint{3, 9}));
    polygon.AddPoint(7, 7, 99);  // past the end appends
    EXPECT_EQ(polygon.GetPoints().back(), (Poly2DPoint{7, 7}));

    CPoly2D full;
    for (int i = 0; i < 30; ++i)
        full.AddPoint(static_cast<float>(i), 0);
    EXPECT_EQ(full.GetCount(), CPoly2D::kMaxAddedPoints);
    // The polygon is not closed, so it has one edge fewer than points.
    EXPECT_EQ(full.GetEdges().size(), CPoly2D::kMaxAddedPoints - 1);
}

TEST(Poly2D, BoundsCentroidEdgesAndFlags)
{
    // A lone point still gets bounds one unit wide and high instead of an empty rectangle.
    CPoly2D point;
    point.AddPoint(3, 4);
    EXPECT_EQ(point.GetBounds().left, 3);
    EXPECT_EQ(point.GetBounds().top, 4);
    EXPECT_EQ(point.GetBounds().right, 4);
    EXPECT_EQ(point.GetBounds().bottom, 5);

    // Spans 0.5 to 2.5 across and -1.5 to 0.5 down. Bounds are rounded outwards: 0.5 goes down to
    // 0, -1.5 down to -2, and 2.5 up to 3.
    const CPoly2D square = Square(0.5f, -1.5f, 2);
    EXPECT_EQ(square.GetBounds().left, 0);
    EXPECT_EQ(square.GetBounds().top, -2);
    EXPECT_EQ(square.GetBounds().right, 3);
    EXPECT_EQ(square.GetBounds().bottom, 1);
    // The four corners average (0.5 + 2.5 + 2.5 + 0.5) / 4 = 1.5; with the closing point included
    // it would be 1.3.
    EXPECT_FLOAT_EQ(square.GetCentroidX(), 1.5f);  // the closing point is not counted
    EXPECT_FLOAT_EQ(square.GetCentroidY(), -0.5f);
    ASSERT_EQ(square.GetEdges().size(), 4u);
    EXPECT_FLOAT_EQ(square.GetEdges()[0].normalX, 0);  // (dy, -dx) / length of a rightward edge
    EXPECT_FLOAT_EQ(square.GetEdges()[0].normalY, -1);
    EXPECT_FLOAT_EQ(square.GetEdges()[0].length, 2);
    EXPECT_EQ(square.GetFlags(), CPoly2D::kTurnsOnce);

    // The corner at (2, 1) turns the opposite way from the others. Only this flag is tested, as
    // others may be set beside it.
    const CPoly2D arrow = MakePolygon({{0, 0}, {4, 0}, {2, 1}, {4, 4}, {0, 4}});
    EXPECT_TRUE(arrow.GetFlags() & CPoly2D::kConcave);

    // Centroid x within 0.05 of 0 is stored as 0; y is not.
    const CPoly2D nearZero = MakePolygon({{0.04f, 0.04f}, {0.08f, 0.04f}, {0.0f, 0.04f}});
    EXPECT_EQ(nearZero.GetCentroidX(), 0.0f);
    EXPECT_FLOAT_EQ(nearZero.GetCentroidY(), 0.04f);

    CPoly2D moved = square;
    moved.Translate(10, 0);
    EXPECT_EQ(moved.GetBounds().left, 10);
    EXPECT_FLOAT_EQ(moved.GetCentroidX(), 11.5f);
    EXPECT_EQ(square.GetBounds().left, 0);  // copies are deep
}

TEST(Poly2D, ContainsPointByQuadrantWinding)
{
    const CPoly2D square = Square(0, 0, 10);
    // The slanted side is x + y = 10: (6, 3) lies inside it and (3, 8) outside, while (8, 8) is
    // outside despite being within the bounds.
    const CPoly2D triangle = MakePolygon({{0, 0}, {10, 0}, {0, 10}});
    const struct {
        const CPoly2D* polygon;
        float          x, y;
        bool           inside;
    } cases[] = {
        {&square, 5, 5, true},    {&square, 0.5f, 9.5f, true}, {&square, 11, 5, false}, {&square, -0.1f, 5, false},
        {&triangle, 2, 2, true},  {&triangle, 8, 8, false},    {&triangle, 6, 3, true}, {&triangle, 3, 8, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.polygon->ContainsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_FALSE(CPoly2D().ContainsPoint(0, 0));
}

TEST(Poly2D, NearestVertexEdgeAndNearness)
{
    const CPoly2D square = Square(0, 0, 10);
    float distance = 0;
    // The nearest corner is (10, 0), one unit away on each axis. The distance reported is 1 + 1 =
    // 2, not the square root.
    EXPECT_EQ(square.FindNearestVertex({9, 1}, &distance, -1), 1);
    EXPECT_FLOAT_EQ(distance, 2);
    // The last argument leaves out vertex 1. Corners 0 and 2 are then equally far from (9, 1),
    // each 9 units away on one axis and 1 on the other.
    EXPECT_EQ(square.FindNearestVertex({9, 1}, nullptr, 1), 0);  // ties go to the lower index
    // The point lies half a unit above the top side, within the limit of 1. At y = -3 it is beyond
    // the limit, and the result is -1.
    EXPECT_EQ(square.FindNearestEdge({5, -0.5f}, 1, &distance), 0);
    EXPECT_FLOAT_EQ(distance, 0.5f);
    EXPECT_EQ(square.FindNearestEdge({5, -3}, 1, nullptr), -1);
    EXPECT_TRUE(square.IsPointNear(10.5f, 5, 1));
    EXPECT_FALSE(square.IsPointNear(12, 5, 1));
    EXPECT_FLOAT_EQ(square.GetMeanHalfExtent(), 5);
}

TEST(Poly2D, IntersectsPlacedPolygons)
{
    const CPoly2D big = Square(0, 0, 10);
    const CPoly2D small = Square(0, 0, 2);
    const CPoly2D thin = MakePolygon({{-5, 4}, {15, 4}, {15, 6}, {-5, 6}});  // crosses without a vertex inside
    // Each polygon is moved by the position next to it: the small square at {4, 4} covers 4 to 6
    // on both axes.
    const struct {
        const CPoly2D* a;
        Poly2DPoint    at;
        const CPoly2D* b;
        Poly2DPoint    bAt;
        bool           meets;
    } cases[] = {
        {&small, {4, 4}, &big, {0, 0}, true},     // wholly inside
        {&big, {0, 0}, &small, {4, 4}, true},     // the other way round
        {&small, {20, 20}, &big, {0, 0}, false},  // bounds apart
        {&thin, {0, 0}, &big, {0, 0}, true},      // no vertex inside either way: the edges cross
        {&small, {11, 4}, &big, {0, 0}, false},   // one unit apart
        {&small, {0, 0}, &big, {0, 0}, true},     // edges start at the same point
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].a->Intersects(cases[i].at, cases[i].b, cases[i].bAt), cases[i].meets) << i;
    EXPECT_FALSE(small.Intersects({0, 0}, nullptr, {0, 0}));
    EXPECT_FALSE(CPoly2D().Intersects({0, 0}, &big, {0, 0}));

    // Wide intersection takes vertices within 4 units as touching.
    CPoly2D::EnableWideIntersection();
    EXPECT_TRUE(small.Intersects({12, 4}, &big, {0, 0}));
    CPoly2D::DisableWideIntersection();
    EXPECT_FALSE(small.Intersects({12, 4}, &big, {0, 0}));
}

TEST(Poly2D, SweepFindsTheFirstContact)
{
    const CPoly2D wall = Square(0, 0, 10);
    const CPoly2D box  = Square(0, 0, 2);

    // Moving right by 20 from x = -12: the box's right side (x = -10) reaches the wall's left
    // side less one unit of clearance after 9 units.
    Poly2DContact contact;
    ASSERT_TRUE(box.Sweep({-12, 4}, wall, {0, 0}, MotionOf(20, 0), &contact));
    // Time is a fraction of the whole motion, here 9 of 20 units, and the normal points back
    // against the motion.
    EXPECT_NEAR(contact.time, 9.0f / 20.0f, 1e-4);
    EXPECT_NEAR(contact.displacementX, 9, 1e-3);
    EXPECT_NEAR(contact.normalX, -1, 1e-5);

    // Moving away never touches.
    Poly2DContact away;
    EXPECT_FALSE(box.Sweep({-12, 4}, wall, {0, 0}, MotionOf(-20, 0), &away));
    // After a miss the time reads 1, which stands for the full motion.
    EXPECT_EQ(away.time, 1.0f);

    // Moving down past the wall's side misses.
    Poly2DContact past;
    EXPECT_FALSE(box.Sweep({-12, 4}, wall, {0, 0}, MotionOf(0, 5), &past));

    // Already touching: contact time at or below 0 and no displacement.
    Poly2DContact touching;
    // The box's right side is at -0.5, already inside the one unit of clearance before the wall at
    // 0.
    ASSERT_TRUE(box.Sweep({-2.5f, 4}, wall, {0, 0}, MotionOf(5, 0), &touching));
    EXPECT_LE(touching.time, 0.0f);
    EXPECT_EQ(touching.displacementX, 0.0f);
}

TEST(Poly2D, PointsFromDataOutsideTheIntegerRangeGiveLimitedBounds)
{
    CPoly2D polygon;
    // Neither the large values nor the infinity fit an int, so the bounds stop at 2^30 on either
    // side.
    const Poly2DPoint points[] = {{1e30f, -1e30f}, {-INFINITY, 2}};
    polygon.SetPoints(points, 2);
    EXPECT_EQ(polygon.GetBounds().left, -(1 << 30));
    EXPECT_EQ(polygon.GetBounds().right, 1 << 30);
    EXPECT_EQ(polygon.GetBounds().top, -(1 << 30));
    const Poly2DPoint unknown[] = {{std::nanf(""), 1}, {3, std::nanf("")}};
    polygon.SetPoints(unknown, 2);
    EXPECT_EQ(TruncateToBoundedInt(std::nanf("")), 0);
    // Truncation goes towards zero, so -2.9 becomes -2 where rounding down would give -3.
    EXPECT_EQ(TruncateToBoundedInt(-2.9f), -2);
    polygon.ContainsPoint(0, 0);  // no undefined conversion on the way
}
