/*
 * Checks a sphere bound alone, in pairs and against batches of probes, with expected values that
 * can be worked out by hand. The single-bound tests cover extents, offsets, reference counts,
 * cloning, and probes in the sphere's own frame. The pair tests place two spheres through
 * instances and let the impact list run the collision, once with a previous place so that the path
 * is swept. Reference counting is on when a test starts, because the fixture switches it on, and a
 * test that turns it off has to turn it on again before relying on counts.
 */
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/ProbeHit.h"

namespace {

using SphereTest = PhysicsFixture;

TEST_F(SphereTest, ExtentsMarginsAndVolume)
{
    phBoundSphere sphere(2.0f);
    // The offset moves the box along x to 1 - 2 = -1 and 1 + 2 = 3, and the radius around the
    // origin grows to 1 + 2 = 3. The margin still follows from the box side of 4.
    sphere.SetCentroidOffset(Vector3{1.0f, 0.0f, 0.0f});
    ExpectVector(sphere.GetBoxMin(), -1.0f, -2.0f, -2.0f);
    ExpectVector(sphere.GetBoxMax(), 3.0f, 2.0f, 2.0f);
    EXPECT_FLOAT_EQ(sphere.GetRadiusAroundOrigin(), 3.0f);
    EXPECT_FLOAT_EQ(sphere.GetMargin(), 0.035f * 4.0f);
    EXPECT_FLOAT_EQ(phBoundSphere(1.0f).GetVolume(), 4.1887903f);

    phBoundSphere point(0.0f);   // a flat box takes its margins from 0.01
    EXPECT_FLOAT_EQ(point.GetMargin(), 0.035f * 0.01f);
    EXPECT_FLOAT_EQ(point.GetSmallMargin(), 0.0105f * 0.01f);
}

TEST_F(SphereTest, OffsetFlagsAndWorldCentroid)
{
    phBoundSphere sphere(1.0f);
    // The two setters differ on a zero vector: the centroid flag stays clear, while the centre of
    // gravity flag is set.
    sphere.SetCentroidOffset(Vector3{0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(sphere.HasCentroidOffset());
    sphere.SetCGOffset(Vector3{0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(sphere.HasCGOffset());

    Matrix34 m;
    m.Identity();
    m.d.Set(4.0f, 5.0f, 6.0f);
    ExpectVector(sphere.GetWorldCentroid(m), 4.0f, 5.0f, 6.0f);
    sphere.SetCentroidOffset(Vector3{1.0f, 0.0f, 0.0f});
    // A quarter turn about y carries the local offset (1, 0, 0) to (0, 0, -1), so the world z is 6
    // - 1 = 5.
    m.MakeRotateY(1.5707964f);
    m.d.Set(4.0f, 5.0f, 6.0f);
    ExpectVector(sphere.GetWorldCentroid(m), 4.0f, 5.0f, 5.0f);
}

TEST_F(SphereTest, ReleaseCountsOnlyWhileCountingIsOn)
{
    // Allocated with new because the last Release deletes it. With counting off, AddRef leaves the
    // count at 0 and Release answers 1 without deleting, so the object is still usable when
    // counting returns.
    auto* sphere = new phBoundSphere(1.0f);
    phSetRefCounting(false);
    sphere->AddRef();
    EXPECT_EQ(sphere->Release(), 1);
    EXPECT_EQ(sphere->RefCount(), 0);
    phSetRefCounting(true);
    sphere->AddRef();
    sphere->AddRef();
    EXPECT_EQ(sphere->Release(), 1);
    EXPECT_EQ(sphere->Release(), 0);   // deleted here; the sanitizer sees a double free otherwise
}

TEST_F(SphereTest, ACloneCarriesTheSharedFields)
{
    phBoundSphere sphere(2.0f);
    sphere.SetCentroidOffset(Vector3{0.0f, 1.0f, 0.0f});
    // Gives the source a count of 1, so that the clone's count of 0 proves the count is not
    // carried over.
    sphere.AddRef();
    std::unique_ptr<phBound> clone(sphere.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetKind(), phBound::kSphere);
    EXPECT_FLOAT_EQ(clone->GetRadiusAroundCentroid(), 2.0f);
    EXPECT_TRUE(clone->HasCentroidOffset());
    EXPECT_EQ(clone->RefCount(), 0);
}

TEST_F(SphereTest, ProbesAndCrossings)
{
    phBoundSphere sphere(1.0f);
    phProbeHit hit{};
    phProbeHit second{};
    // The probe is 4 long and meets the unit sphere at x = -1 and x = 1, which gives fractions 1/4
    // and 3/4. A limit of 0.2 lies before the entry, so the same probe then misses.
    phProbe through{0, {-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    ASSERT_TRUE(sphere.TestProbe(through, &hit, 1.0f));
    EXPECT_FLOAT_EQ(hit.fraction, 0.25f);
    ExpectVector(hit.normal, -1.0f, 0.0f, 0.0f);
    EXPECT_FALSE(sphere.TestProbe(through, &hit, 0.2f)) << "beyond the largest fraction";
    EXPECT_EQ(sphere.TestCrossing(through, &hit, &second), 2);
    EXPECT_FLOAT_EQ(second.fraction, 0.75f);
    EXPECT_EQ(second.front, 0);

    // From inside there is no entry for TestProbe to report, but TestCrossing still counts the
    // exit at 1/2. The next probe stops at 0.5, short of the surface, and crosses nothing.
    phProbe fromInside{0, {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    EXPECT_FALSE(sphere.TestProbe(fromInside, &hit, 1.0f));
    ASSERT_EQ(sphere.TestCrossing(fromInside, &hit, &second), 1);
    EXPECT_FLOAT_EQ(hit.fraction, 0.5f);
    phProbe inside{0, {0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}};
    EXPECT_EQ(sphere.TestCrossing(inside, &hit, &second), 0);
}

TEST_F(SphereTest, SphereTestAtTheSameCentreReportsUpAndTheSumOfRadii)
{
    // Coinciding centres give no direction for the normal, so up is the expected fallback, with
    // depth 1 + 0.5. At a distance of exactly 1.5 the spheres touch, which does not count as a
    // hit.
    phBoundSphere sphere(1.0f);
    Vector3 position;
    Vector3 normal;
    float depth;
    ASSERT_TRUE(sphere.TestSphere(Vector3{0.0f, 0.0f, 0.0f}, 0.5f, position, normal, depth));
    ExpectVector(normal, 0.0f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(depth, 1.5f);
    EXPECT_FALSE(sphere.TestSphere(Vector3{1.5f, 0.0f, 0.0f}, 0.5f, position, normal, depth)) << "touching only";
}

// Two spheres placed by instances, tested as a pair.
struct SpherePair {
    phBoundSphere a{1.0f};
    phBoundSphere b{0.5f};
    phInst        instanceA;
    phInst        instanceB;
    // Declared last, so it is destroyed before the bounds and instances whose addresses it was
    // given.
    phImpactList  list;

    SpherePair(const Vector3& at, const Vector3& partnerAt)
    {
        instanceA.OwnMatrix().d = at;
        instanceB.OwnMatrix().d = partnerAt;
        list.InitInstances(&instanceA, &a, &instanceB, &b);
    }
};

TEST_F(SphereTest, TwoOverlappingSpheresGiveOneImpact)
{
    // The centres are 1 apart and the radii add up to 1.5, which leaves a depth of 0.5. A's
    // surface towards the partner is at 1 + 1 = 2 and the partner's nearest point at 2 - 0.5 =
    // 1.5.
    SpherePair pair({1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
    ASSERT_TRUE(pair.list.TestCollision());
    ASSERT_EQ(pair.list.Count(), 1);
    const phImpact& impact = pair.list.Impact(0);
    EXPECT_FLOAT_EQ(impact.depth, 0.5f);
    ExpectVector(impact.normal, -1.0f, 0.0f, 0.0f);   // from the partner towards A
    ExpectVector(impact.positionA, 2.0f, 0.0f, 0.0f);  // on A's surface
    ExpectVector(impact.positionB, 1.5f, 0.0f, 0.0f);  // the partner's deepest point
    EXPECT_EQ(impact.elementA, -1);

    SpherePair apart({0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f});
    EXPECT_FALSE(apart.list.TestCollision());
    EXPECT_EQ(apart.list.Count(), 0);
}

TEST_F(SphereTest, AFastPartnerIsCaughtAlongItsPath)
{
    // The partner passed from above A to below it within the step: the sweep finds the entry.
    SpherePair pair({0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    Matrix34 before;
    before.Identity();
    Matrix34 partnerBefore = before;
    // Moving from y = 3 to y = -1, the partner first touches A's top at y = 1. Its lowest point
    // ends at -1.5, so the depth is 1 + 1.5 = 2.5. The end positions alone would overlap by just
    // 0.5, with the normal pointing up.
    partnerBefore.d.Set(0.0f, 3.0f, 0.0f);
    pair.list.SetPreviousMatrices(before, partnerBefore);
    ASSERT_TRUE(pair.list.TestCollision());
    const phImpact& impact = pair.list.Impact(0);
    ExpectVector(impact.normal, 0.0f, -1.0f, 0.0f);
    ExpectVector(impact.positionA, 0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(impact.depth, 2.5f, 1e-5f);
}

// A bound of any kind number, for the pair dispatch.
class KindOnly : public phBound {
public:
    // The kind is stored in eight bits, so numbers above 255 would wrap.
    explicit KindOnly(int kind) { m_kind = static_cast<std::uint8_t>(kind); }
    phMaterialBase* GetMaterial(int) const override { return nullptr; }
    bool TestProbe(const phProbe&, phProbeHit*, float) const override { return false; }
    int  TestCrossing(const phProbe&, phProbeHit*, phProbeHit*) const override { return 0; }
};

TEST_F(SphereTest, PairDispatchReachesOnlyKindsBelowFive)
{
    phBoundSphere sphere(1.0f);
    phInst a;
    phInst b;
    // The partner's own probe methods find nothing, and the pair call must return false for each
    // of these kinds.
    for (int kind : {5, 9, 16}) {
        KindOnly partner(kind);
        phImpactList list;
        list.SetInstanceA(&a, &sphere);
        list.SetInstanceB(&b, &partner);
        EXPECT_FALSE(sphere.FindImpacts(list)) << kind;
    }
}

}   // namespace

namespace {

TEST_F(SphereTest, ABatchTestsOnlyProbesNearTheBoundInItsFrame)
{
    phBoundSphere sphere(1.0f);
    Matrix34 placed;
    placed.Identity();
    placed.d.Set(10.0f, 0.0f, 0.0f);
    const phProbe through{0, {8.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}};
    const phProbe far{0, {8.0f, 5.0f, 0.0f}, {12.0f, 5.0f, 0.0f}};
    const phProbe limited{0, {8.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}};
    // The missing probe comes first, so an index of 1 shows that the batch reports places in this
    // array and not a running number of hits.
    const phProbe* probes[] = {&far, &through, &limited};
    phProbeHit hits[3] = {};
    // The fraction is read as the limit for a new hit, so it has to be set before the call. The
    // third record holds 0.1, nearer than the entry at 0.25, and must therefore not be reported.
    hits[0].fraction = hits[1].fraction = 1.0f;
    hits[2].fraction = 0.1f;   // a nearer hit was found already
    phProbeHit* records[] = {&hits[0], &hits[1], &hits[2]};
    std::uint16_t indices[3] = {};
    phProbeBatch batch{3, probes, {10.0f, 0.0f, 0.0f}, &placed, records, 0, indices};
    ASSERT_TRUE(sphere.TestProbes(batch));
    ASSERT_EQ(batch.hitCount, 1);
    EXPECT_EQ(indices[0], 1);
    EXPECT_FLOAT_EQ(hits[1].fraction, 0.25f);
    // The world entry is at x = 9; less the bound's place at 10 that is -1.
    EXPECT_FLOAT_EQ(hits[1].position.x, -1.0f) << "in the bound's frame";
}

}   // namespace
