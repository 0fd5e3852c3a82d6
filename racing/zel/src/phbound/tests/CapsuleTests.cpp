/*
 * Checks the capsule's extents, mass values, probes, overlap and sweep queries, then its contacts
 * with a sphere and with other capsules through phImpactList. The axis runs along y and the length
 * is measured between the cap centres, so radius 1 and length 2 reach from y = -2 to y = 2. Hit
 * elements and impact parts share one numbering: 0 is the lower cap, 1 the upper cap and 2 the
 * side. The contact tests place two instances, pass them to InitInstances and run TestCollision
 * before they read any impact. The impact normals checked by direction point from B towards A.
 */
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/numerics/MassProperties.h"
#include "racing/zel/src/phcore/ProbeHit.h"

#include <cmath>

namespace {

using CapsuleTest = PhysicsFixture;

// A capsule of the radius and length about the origin.
struct Capsule : phBoundHotdog {
    Capsule(float radius, float length) { SetRadiusAndLength(radius, length); }
};

TEST_F(CapsuleTest, ExtentsFollowTheOffsetAndShiftAdds)
{
    phBoundHotdog capsule;
    capsule.SetRadiusAndLength(1.0f, 2.0f);
    ExpectVector(capsule.GetBoxMax(), 1.0f, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(capsule.GetRadiusAroundOrigin(), 2.0f);
    capsule.SetCentroidOffset(Vector3{3.0f, -1.0f, 0.0f});
    // The shift is added to the offset already set, giving (3, -1, 4); the box minimum is that
    // less the half extents (1, 2, 1).
    capsule.ShiftOffset(Vector3{0.0f, 0.0f, 4.0f});
    ExpectVector(capsule.GetCentroidOffset(), 3.0f, -1.0f, 4.0f);
    ExpectVector(capsule.GetBoxMin(), 2.0f, -3.0f, 3.0f);
    // The farthest point lies beyond the cap centre farther from the origin. That is the lower
    // one, at y = -1 - 1 = -2, so the distance is the length of (3, -2, 4) plus the radius.
    EXPECT_FLOAT_EQ(capsule.GetRadiusAroundOrigin(), std::sqrt(9.0f + 4.0f + 16.0f) + 1.0f);
    // Measured from the centroid, so moving the capsule leaves it at 1 + 2 / 2.
    EXPECT_FLOAT_EQ(capsule.GetRadiusAroundCentroid(), 2.0f);
}

TEST_F(CapsuleTest, VolumeAndInertiaAreTheCapsuleFormulas)
{
    const Capsule capsule(0.5f, 2.0f);
    // Two half spheres and a cylinder, with the common factor pi r squared taken out: 4r / 3 for
    // the caps plus the length, here about 2.094.
    EXPECT_FLOAT_EQ(capsule.GetVolume(), 3.1415927f * 0.25f * (4.0f * 0.5f / 3.0f + 2.0f));
    Vector3 inertia;
    capsule.ComputeAngularInertia(inertia, 10.0f);
    Vector3 expected;
    // Compares against the shared helper, so this shows that radius, length and the 10 are passed
    // on correctly, not that the helper's own formula is right.
    phCapsuleInertia(10.0f, 0.5f, 2.0f, expected);
    ExpectVector(inertia, expected.x, expected.y, expected.z);
}

TEST_F(CapsuleTest, ProbesAlongTheAxisCrossBothCaps)
{
    const Capsule capsule(1.0f, 2.0f);
    phProbeHit near{};
    phProbeHit far{};
    // At 0.6 from the axis the cap rises sqrt(1 - 0.36) = 0.8 above its centre, so the crossings
    // are at y = -1.8 and y = 1.8.
    const float d = 0.6f;
    const float cap = std::sqrt(1.0f - d * d);
    phProbe along{0, {d, -5.0f, 0.0f}, {d, 5.0f, 0.0f}};
    ASSERT_EQ(capsule.TestCrossing(along, &near, &far), 2);
    EXPECT_NEAR(near.position.y, -1.0f - cap, 1e-5f);
    EXPECT_NEAR(far.position.y, 1.0f + cap, 1e-5f);
    EXPECT_EQ(near.element, 0);
    EXPECT_EQ(far.element, 1);
    // With two crossings, front is 1 where the probe enters and 0 where it leaves.
    EXPECT_EQ(near.front, 1);
    EXPECT_EQ(far.front, 0);

    // The probe runs exactly one radius from the axis, and touching the side without going in
    // counts as no crossing.
    phProbe grazing{0, {1.0f, -5.0f, 0.0f}, {1.0f, 5.0f, 0.0f}};
    EXPECT_EQ(capsule.TestCrossing(grazing, &near, &far), 0);
}

TEST_F(CapsuleTest, ProbesFromInsideAndAcrossTheSide)
{
    const Capsule capsule(1.0f, 2.0f);
    phProbeHit hit{};
    phProbeHit far{};
    phProbe across{0, {-3.0f, 0.5f, 0.0f}, {3.0f, 0.5f, 0.0f}};
    ASSERT_TRUE(capsule.TestProbe(across, &hit, 1.0f));
    // The probe is 6 long and meets the side at x = -1 after 2 of them.
    EXPECT_FLOAT_EQ(hit.fraction, 2.0f / 6.0f);
    EXPECT_EQ(hit.element, 2);
    ExpectVector(hit.normal, -1.0f, 0.0f, 0.0f);
    // The way from the entry at x = -1 to the probe's end at x = 3.
    EXPECT_FLOAT_EQ(hit.depth, 4.0f);

    phProbe outward{0, {0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}};
    // TestProbe reports entries, and a probe that starts inside has none. TestCrossing also
    // reports exits, so it finds the one at x = 1.
    EXPECT_FALSE(capsule.TestProbe(outward, &hit, 1.0f));
    ASSERT_EQ(capsule.TestCrossing(outward, &hit, &far), 1);
    EXPECT_FLOAT_EQ(hit.fraction, 1.0f / 3.0f);
    // A lone crossing goes into the first record with front 1, even though the probe is leaving
    // here; front tells entry from exit just when both were found.
    EXPECT_EQ(hit.front, 1);
    // Both ends are inside, so the surface is never crossed.
    phProbe inside{0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}};
    EXPECT_EQ(capsule.TestCrossing(inside, &hit, &far), 0);
}

TEST_F(CapsuleTest, PointAndSphereTests)
{
    const Capsule capsule(1.0f, 2.0f);
    phProbeHit hit{};
    ASSERT_TRUE(capsule.TestPoint(Vector3{0.5f, 1.0f, 0.0f}, &hit));
    EXPECT_EQ(hit.element, 2) << "a point at the top of the side belongs to the side";
    EXPECT_FLOAT_EQ(hit.depth, 0.5f);
    // Inside the bounding box but outside the cap: from the cap centre at y = 1 the point is (0.8,
    // 0.8) away, about 1.13 against a radius of 1.
    EXPECT_FALSE(capsule.TestPoint(Vector3{0.8f, 1.8f, 0.0f}, &hit));

    Vector3 position;
    Vector3 normal;
    float depth;
    ASSERT_TRUE(capsule.TestSphere(Vector3{1.2f, 1.0f, 0.0f}, 0.5f, position, normal, depth));
    ExpectVector(normal, 1.0f, 0.0f, 0.0f);
    // Both radii less the distance from the axis: 1 + 0.5 - 1.2. The position is on the capsule's
    // surface, not the sphere's.
    EXPECT_FLOAT_EQ(depth, 0.3f);
    ExpectVector(position, 1.0f, 1.0f, 0.0f);
    // A centre on the axis: out through the side, +x standing in for every side direction.
    ASSERT_TRUE(capsule.TestSphere(Vector3{0.0f, 0.5f, 0.0f}, 0.5f, position, normal, depth));
    ExpectVector(normal, 1.0f, 0.0f, 0.0f);
    // The distance from the axis is 0 here, so the depth is the sum of both radii.
    EXPECT_FLOAT_EQ(depth, 1.5f);
    ExpectVector(position, 1.0f, 0.5f, 0.0f);
}

TEST_F(CapsuleTest, CapsuleQueriesStaticAndSwept)
{
    // In the TestHotdog calls below the second vector is the whole way from the first point, not
    // an end point, and the float after the radius is that vector's length. The last argument
    // chooses between a resting capsule and a sphere swept along the vector.
    const Capsule capsule(1.0f, 2.0f);
    Vector3 position;
    Vector3 normal;
    float depth;
    // A crossing capsule through the axis: depth of both radii, a sideways normal.
    ASSERT_TRUE(capsule.TestHotdog(Vector3{0.0f, 0.0f, -3.0f}, Vector3{0.0f, 0.0f, 6.0f}, 0.5f, 6.0f, position,
                                   normal, depth, false));
    EXPECT_FLOAT_EQ(depth, 1.5f);
    ExpectVector(normal, 1.0f, 0.0f, 0.0f);
    // A sphere moving towards the side hits it one radius out.
    ASSERT_TRUE(capsule.TestHotdog(Vector3{4.0f, 0.0f, 0.0f}, Vector3{-3.0f, 0.0f, 0.0f}, 0.5f, 3.0f, position,
                                   normal, depth, true));
    ExpectVector(normal, 1.0f, 0.0f, 0.0f);
    ExpectVector(position, 1.0f, 0.0f, 0.0f);
    // The sphere's centre ends at x = 4 - 3 = 1, where the overlap is 1 + 0.5 - 1. Depth is thus
    // taken at the end of the sweep, not at first touch.
    EXPECT_FLOAT_EQ(depth, 0.5f);
    // Moving away from the surface is no swept contact.
    EXPECT_FALSE(capsule.TestHotdog(Vector3{1.2f, 0.0f, 0.0f}, Vector3{3.0f, 0.0f, 0.0f}, 0.5f, 3.0f, position,
                                    normal, depth, true));
    // A point swept through a capsule of radius 0 meets its axis, where +x stands in for the
    // side's normal.
    const Capsule line(0.0f, 2.0f);
    ASSERT_TRUE(line.TestHotdog(Vector3{4.0f, 0.0f, 0.0f}, Vector3{-8.0f, 0.0f, 0.0f}, 0.0f, 8.0f, position, normal,
                                depth, true));
    ExpectVector(normal, 1.0f, 0.0f, 0.0f);
}

// Places a bound for the contact tests. With no turn given, a capsule's axis stays along the
// world's y.
struct Placed {
    phInst instance;
    Placed(const Vector3& at, float turnAboutZ = 0.0f)
    {
        instance.OwnMatrix().MakeRotateZ(turnAboutZ);
        instance.OwnMatrix().d = at;
    }
};

TEST_F(CapsuleTest, SpherePartnerGivesOneImpactOnTheSide)
{
    Capsule capsule(1.0f, 2.0f);
    phBoundSphere sphere(0.5f);
    Placed a({0.0f, 0.0f, 0.0f});
    Placed b({1.25f, 0.5f, 0.0f});
    phImpactList list;
    list.InitInstances(&a.instance, &capsule, &b.instance, &sphere);
    ASSERT_EQ(list.BoundA(), &capsule) << "the higher kind acts";
    ASSERT_TRUE(list.TestCollision());
    ASSERT_EQ(list.Count(), 1);
    const phImpact& impact = list.Impact(0);
    // The radii add up to 1.5 and the centre is 1.25 from the axis. Each position lies on its own
    // bound's surface, x = 1 for the capsule and 1.25 - 0.5 = 0.75 for the sphere, so they are
    // 0.25 apart along the normal.
    EXPECT_FLOAT_EQ(impact.depth, 0.25f);
    ExpectVector(impact.normal, -1.0f, 0.0f, 0.0f);
    ExpectVector(impact.positionA, 1.0f, 0.5f, 0.0f);
    ExpectVector(impact.positionB, 0.75f, 0.5f, 0.0f);
    EXPECT_EQ(impact.partA, 2);
}

TEST_F(CapsuleTest, CrossingCapsulesTouchWithBothRadii)
{
    Capsule a(0.5f, 2.0f);
    Capsule b(0.25f, 2.0f);
    Placed placedA({0.0f, 0.0f, 0.0f});
    Placed placedB({0.0f, 0.0f, 0.0f}, 1.5707964f);   // lying along x through A's axis
    phImpactList list;
    list.InitInstances(&placedA.instance, &a, &placedB.instance, &b);
    ASSERT_TRUE(list.TestCollision());
    ASSERT_EQ(list.Count(), 1);
    // The axes meet at the origin, so the whole 0.5 + 0.25 is depth.
    EXPECT_FLOAT_EQ(list.Impact(0).depth, 0.75f);
    EXPECT_EQ(list.Impact(0).partA, 2);
    EXPECT_EQ(list.Impact(0).partB, 2);
    // Just the length is checked: with the axes meeting, either direction along z separates the
    // capsules equally well.
    EXPECT_NEAR(list.Impact(0).normal.Mag(), 1.0f, 1e-5f);
}

TEST_F(CapsuleTest, ParallelCapsulesSideBySideTouchAtBothEndsOfTheOverlap)
{
    Capsule a(0.5f, 2.0f);
    Capsule b(0.5f, 2.0f);
    Placed placedA({0.0f, 0.0f, 0.0f});
    // B's axis spans y = -0.5 to 1.5 and A's -1 to 1, so they overlap from -0.5 to 1. The axes are
    // 0.8 apart, which leaves a depth of 0.5 + 0.5 - 0.8 = 0.2 along that stretch.
    Placed placedB({0.8f, 0.5f, 0.0f});
    phImpactList list;
    list.InitInstances(&placedA.instance, &a, &placedB.instance, &b);
    ASSERT_TRUE(list.TestCollision());
    ASSERT_EQ(list.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(list.Impact(i).depth, 0.2f, 1e-5f);
        ExpectVector(list.Impact(i).normal, -1.0f, 0.0f, 0.0f);
    }
    EXPECT_NEAR(list.Impact(0).positionA.y, -0.5f, 1e-5f);   // where B's extent begins along A
    EXPECT_NEAR(list.Impact(1).positionA.y, 1.0f, 1e-5f);    // and A's top end
    // Each contact sits where one capsule's straight part ends, so that capsule reports a cap: B
    // its lower one, A its upper one.
    EXPECT_EQ(list.Impact(0).partB, 0);
    EXPECT_EQ(list.Impact(1).partA, 1);
}

TEST_F(CapsuleTest, ACloneCopiesTheShape)
{
    const Capsule capsule(0.3f, 1.7f);
    // The caller owns the clone. The casts below are unchecked and rely on Clone returning the
    // same kind of bound.
    std::unique_ptr<phBound> clone(capsule.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(static_cast<phBoundHotdog&>(*clone).GetRadius(), 0.3f);
    EXPECT_FLOAT_EQ(static_cast<phBoundHotdog&>(*clone).GetLength(), 1.7f);
}

}   // namespace
