/*
 * Checks the arithmetic under the sweeps without a layer: the query's cost, segment setup and
 * rectangle widening, a circle against a segment, and the reversal of a hit. Expected values are
 * worked out by hand, mostly in tables that include the borderline inputs.
 */
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/collision/SweepGeometry.h"

#include <gtest/gtest.h>

TEST(LineCollisionQuery, PassThroughCostOnlyRisesUntilTaken)
{
    CLineCollisionQuery query;
    EXPECT_FLOAT_EQ(query.GetPassThroughCost(), 1.0f);
    EXPECT_FLOAT_EQ(query.GetSecondValue(), 0.0f);
    EXPECT_FLOAT_EQ(query.GetThirdValue(), 1.0f);
    EXPECT_TRUE(query.SendsCollisionMessages());
    EXPECT_FALSE(query.IsPathTest());
    query.RaiseFraction(5.0f);
    // The smaller value must not lower the cost: it stays at 5. Taking it returns 5 and puts it
    // back to 1.
    query.RaiseFraction(2.0f);
    EXPECT_FLOAT_EQ(query.TakePassThroughCost(), 5.0f);
    EXPECT_FLOAT_EQ(query.GetPassThroughCost(), 1.0f);
}

TEST(SweepSegment, SegmentsAndRectangleWidening)
{
    CSweepSegment segment;
    // Equal points have no direction. The call returns false and leaves zeros, not the result of a
    // division by zero.
    EXPECT_FALSE(segment.SetFromPointsChecked({2, 2}, {2, 2}));
    EXPECT_EQ(segment.length, 0.0f);
    EXPECT_EQ(segment.direction.x, 0.0f);
    EXPECT_EQ(segment.direction.y, 0.0f);
    ASSERT_TRUE(segment.SetFromPointsChecked({0, 0}, {3, 4}));
    EXPECT_FLOAT_EQ(segment.displacement.x, 3.0f);
    EXPECT_FLOAT_EQ(segment.direction.x, 0.6f);
    EXPECT_FLOAT_EQ(segment.direction.y, 0.8f);
    EXPECT_FLOAT_EQ(segment.length, 5.0f);

    struct SCase { SVector2 vector; RECT expected; };
    // The rectangle grows by 1 on every side and by the movement on the side it heads for: 20 + 5
    // + 1 = 26 on the right, or 10 - 5 - 1 = 4 on the left.
    const SCase cases[] = {
        {{5, 0}, {9, 9, 26, 21}},
        {{-5, 0}, {4, 9, 21, 21}},
        {{0, 5}, {9, 9, 21, 26}},
        // A runaway velocity's sweep widens by the most an integer holds, never wrapping round.
        {{1e18f, 0}, {9, 9, 2147483647, 21}},
        {{-1e18f, -1e18f}, {10 - 2147483647, 10 - 2147483647, 21, 21}},
    };
    for (const SCase& c : cases) {
        segment.SetFromVector(c.vector);
        RECT rect{10, 10, 20, 20};
        segment.ExtendRect(rect);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
}

TEST(SweepSegment, CircleAgainstSegment)
{
    const SVector2 p{0, 0}, d{1, 0};
    struct STouch { SVector2 q; bool touches; };
    // A distance equal to the radius, as at (5, 1), is no touch. The point (10.9, 0.9) counts
    // although it is about 1.27 from the segment's end, because this test keeps square corners.
    const STouch touches[] = {{{5, 0.5f}, true}, {{5, 1}, false}, {{10.9f, 0.9f}, true}, {{-1, 0}, false}};
    for (const STouch& c : touches)
        EXPECT_EQ(CircleTouchesSegment(p, 10, d, c.q, 1), c.touches) << c.q.x << "," << c.q.y;

    struct SContact { SVector2 q; bool hits; float distance; SVector2 vector; };
    // The vector points from the segment to the circle's centre. A centre on the line gives no
    // such direction, and (0, -1) is expected, except at the far end, which gives (1, 0).
    const SContact contacts[] = {
        {{5, 0}, true, 0.0f, {0, -1}},     {{5, 0.5f}, true, 0.5f, {0, 1}}, {{0, 0}, true, 0.0f, {0, -1}},
        {{10, 0}, true, 0.0f, {1, 0}},     {{-0.5f, 0}, true, 0.5f, {-1, 0}},
        {{10.9f, 0.9f}, false, 0.0f, {}},  // inside the square corner of the band, outside the round end
    };
    for (const SContact& c : contacts) {
        // The odd starting values make an output that was never written show up in the comparison.
        SVector2 vector{9, 9};
        float distance = -1.0f;
        ASSERT_EQ(CircleSegmentContact(p, 10, d, c.q, 1, &vector, &distance), c.hits) << c.q.x << "," << c.q.y;
        if (!c.hits) continue;
        EXPECT_NEAR(distance, c.distance, 1e-6f) << c.q.x;
        EXPECT_NEAR(vector.x, c.vector.x, 1e-6f) << c.q.x;
        EXPECT_NEAR(vector.y, c.vector.y, 1e-6f) << c.q.x;
    }
}

TEST(SweepSegment, ReversedHitSeesTheOtherSide)
{
    SCollisionHit hit;
    hit.fraction = 0.25f;
    hit.travel = {2, 3};
    hit.normal = {0, -1};
    hit.stopPoint = {10, 10};
    ReverseHit(hit);
    EXPECT_FLOAT_EQ(hit.travel.x, -2.0f);
    EXPECT_FLOAT_EQ(hit.normal.y, 1.0f);
    // The expected 8s agree with 10 - 2 + 0 and 10 - 3 + 1: the old stop point less the old travel
    // plus the reversed normal.
    EXPECT_FLOAT_EQ(hit.stopPoint.x, 8.0f);
    EXPECT_FLOAT_EQ(hit.stopPoint.y, 8.0f);
    EXPECT_FLOAT_EQ(hit.fraction, 0.25f);
    ResetHit(hit);
    EXPECT_FLOAT_EQ(hit.fraction, 1.0f);
}
