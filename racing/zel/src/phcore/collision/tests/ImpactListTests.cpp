/*
 * Exercises the impact list by itself, without a simulator, on one capsule and one sphere. The
 * fixture sets the pair up anew for each test; the tests then add impacts by hand and read back
 * how the list orders, merges, swaps, filters and sums them. The capsule ends up as partner A, so
 * normals, impulses and pushes given to the adds are as the capsule sees them, and the sphere gets
 * the impulses negated.
 */
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/Inst.h"

#include <cmath>

namespace {

// A list between a capsule (A) and a sphere (B) placed at the origin.
class ImpactListTest : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        // The sphere is passed first on purpose: the capsule can become A only through the
        // ordering by bound kind.
        list.InitInstances(&sphereInstance, &sphere, &capsuleInstance, &capsule);
    }
    // Answers whether the list became full, not whether the impact was added. The contact points
    // lie one unit apart in y, which the test of the centre relies on.
    bool Add(float x, int kind = 0, int partA = 0, int partB = 0)
    {
        return list.AddImpact({x, 0.0f, 0.0f}, {x, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.1f, kind, partA, partB);
    }

    phBoundSphere sphere{1.0f};
    phBoundHotdog capsule;
    phInst        sphereInstance;
    phInst        capsuleInstance;
    // Declared after the bounds and instances it borrows, so it is destroyed before them.
    phImpactList  list;
};

TEST_F(ImpactListTest, TheHigherKindIsPartnerA)
{
    EXPECT_EQ(list.BoundA(), &capsule);
    EXPECT_EQ(list.InstanceA(), &capsuleInstance);
    EXPECT_FLOAT_EQ(list.PairMargin(), std::min(sphere.GetMargin(), capsule.GetMargin()));
}

TEST_F(ImpactListTest, TheSixtyFourthImpactFillsTheList)
{
    // Impacts 1 to 63 must answer false; the one that takes the last place answers true.
    for (int i = 0; i < 63; ++i)
        ASSERT_FALSE(Add(static_cast<float>(i)));
    EXPECT_TRUE(Add(63.0f));
    EXPECT_TRUE(list.IsFull());
}

TEST_F(ImpactListTest, ImpactsThatAreNotFiniteAreNotAdded)
{
    const float nan = std::nanf(""), inf = INFINITY;
    const Vector3 none{0.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f};
    // One bad value for each axis, so a check that looks at a single component would let something
    // through.
    const Vector3 bad[] = {{nan, 0.0f, 0.0f}, {0.0f, inf, 0.0f}, {0.0f, 0.0f, -inf}};
    for (const Vector3& v : bad) {
        EXPECT_FALSE(list.AddImpact(v, none, up, 0.1f, 0, 0, 0));
        EXPECT_FALSE(list.AddImpact(none, v, up, 0.1f, 0, 0, 0));
        EXPECT_FALSE(list.AddImpact(none, none, v, 0.1f, 0, 0, 0));
        EXPECT_FALSE(list.AddForceImpact(none, none, up, 0.1f, 0, 0, 0, v, true));
        EXPECT_FALSE(list.AddImpactMerged(0, 0, v, none, up, 0.1f, 0, 0, 0, false, none, none));
    }
    EXPECT_FALSE(list.AddImpact(none, none, up, nan, 0, 0, 0));
    EXPECT_FALSE(list.AddImpact(none, none, up, inf, 0, 0, 0));
    // A refused impact and an ordinary add both answer false, so only the count shows that nothing
    // was stored.
    EXPECT_EQ(list.Count(), 0);
    Add(1.0f);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(ImpactListTest, SwappingTwiceRestoresEveryImpact)
{
    list.AddForceImpact({1, 2, 3}, {4, 5, 6}, {0, 1, 0}, 0.5f, 1, 7, 8, {1, 0, 0}, false);
    list.Impact(0).pushA.Set(0.0f, 0.1f, 0.0f);
    list.impulsesGiven = 1;
    list.SwapPartners(0);
    // A reference into the list, not a copy: the second swap changes what it shows, so its checks
    // have to come before that swap.
    const phImpact& swapped = list.Impact(0);
    // Kinds 1 and 2 mirror each other, so a swap exchanges them along with the parts, points and
    // pushes, while normal and impulse change sign.
    EXPECT_EQ(swapped.kind, 2);
    EXPECT_EQ(swapped.partA, 8);
    EXPECT_FLOAT_EQ(swapped.positionA.x, 4.0f);
    EXPECT_FLOAT_EQ(swapped.normal.y, -1.0f);
    EXPECT_FLOAT_EQ(swapped.impulse.x, -1.0f);
    EXPECT_FLOAT_EQ(swapped.pushB.y, 0.1f);
    EXPECT_EQ(list.BoundA(), &sphere);
    list.SwapPartners(0);
    const phImpact& back = list.Impact(0);
    EXPECT_EQ(back.kind, 1);
    EXPECT_EQ(back.partA, 7);
    EXPECT_FLOAT_EQ(back.positionB.z, 6.0f);
    EXPECT_FLOAT_EQ(back.impulse.x, 1.0f);
    EXPECT_FLOAT_EQ(back.pushA.y, 0.1f);
    EXPECT_EQ(list.BoundA(), &capsule);
}

TEST_F(ImpactListTest, ImpulsesAndNormalsAsEachPartnerSeesThem)
{
    // The first impact is flagged as a force, the second is a plain impulse. Their normals are
    // opposite so that the totals below can cancel.
    list.AddForceImpact({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0.1f, 0, 0, 0, {6, 0, 0}, true);
    list.AddForceImpact({0, 0, 0}, {0, 0, 0}, {0, -1, 0}, 0.1f, 0, 0, 0, {0, 3, 0}, false);
    Vector3 out;
    list.GetImpulse(0, &capsuleInstance, out);
    EXPECT_FLOAT_EQ(out.x, 6.0f / 60.0f) << "a force counts over one frame";
    list.GetImpulse(1, &sphereInstance, out);
    EXPECT_FLOAT_EQ(out.y, -3.0f);
    // An instance that is neither partner gets a zero impulse rather than one side's value.
    phInst stranger;
    list.GetImpulse(1, &stranger, out);
    EXPECT_FLOAT_EQ(out.Mag2(), 0.0f);
    list.GetTotalNormal(&capsuleInstance, out, false);
    EXPECT_FLOAT_EQ(out.y, 1.0f) << "opposite normals cancel to up";
    // Leaving out forces drops the first impact, so the second one's downward normal remains
    // alone.
    list.GetTotalNormal(&capsuleInstance, out, true);
    EXPECT_FLOAT_EQ(out.y, -1.0f);
}

TEST_F(ImpactListTest, ImpactsOfSeveralFixedPartnersNameTheirOwnInstance)
{
    // Marks where this pair's impacts begin, so that SetImpactInstances covers the two added next.
    // It moves partner A from the list into those impacts.
    list.StartTest();
    Add(1.0f);
    Add(2.0f);
    list.SetImpactInstances();
    EXPECT_EQ(list.InstanceA(), nullptr);
    EXPECT_EQ(list.GetInstance(-1), &capsuleInstance);
    EXPECT_EQ(list.GetBoundFor(0), nullptr) << "the instance has no archetype";
}

TEST_F(ImpactListTest, MergedAddsKeepOneImpactPerKey)
{
    const Vector3 none{0.0f, 0.0f, 0.0f};
    EXPECT_FALSE(list.AddImpactMerged(0, 0, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0.2f, 0, 1, 2, false, none, none));
    // Same kind and parts as before, so with replace 0 it is dropped although it is deeper: the
    // depth stays 0.2. With replace 1 the same key is overwritten and the depth becomes 0.3.
    EXPECT_FALSE(list.AddImpactMerged(0, 0, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, 0.3f, 0, 1, 2, false, none, none));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FLOAT_EQ(list.Impact(0).depth, 0.2f);
    list.AddImpactMerged(1, 0, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, 0.3f, 0, 1, 2, false, none, none);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FLOAT_EQ(list.Impact(0).depth, 0.3f);
}

TEST_F(ImpactListTest, SameSideFilterKeepsTheDeeperContact)
{
    // The plane through the origin facing +x puts the contacts at x 1 and 2 on one side and the
    // one at -1 on the other. Their A parts differ, so the merge by key does not interfere.
    const Vector3 point{0.0f, 0.0f, 0.0f};
    const Vector3 side{1.0f, 0.0f, 0.0f};
    list.AddImpactMerged(0, 2, {1, 0, 0}, {1, 0.2f, 0}, {0, 1, 0}, 0.2f, 0, 1, 0, false, point, side);
    list.AddImpactMerged(0, 2, {2, 0, 0}, {2, 0.5f, 0}, {0, 1, 0}, 0.5f, 0, 2, 0, false, point, side);
    list.AddImpactMerged(0, 2, {-1, 0, 0}, {-1, 0.1f, 0}, {0, 1, 0}, 0.1f, 0, 3, 0, false, point, side);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_FLOAT_EQ(list.Impact(0).depth, 0.5f);
    EXPECT_FLOAT_EQ(list.Impact(1).depth, 0.1f) << "the other side stays";
}

TEST_F(ImpactListTest, PushesAlongOneDirectionDoNotAddUp)
{
    Add(0.0f);
    Add(1.0f);
    Add(2.0f);
    // Along y the pushes 1 and 2 give 2, not 3; the push along x is independent and counts in
    // full.
    list.Impact(0).pushA.Set(0.0f, 1.0f, 0.0f);
    list.Impact(1).pushA.Set(0.0f, 2.0f, 0.0f);
    list.Impact(2).pushA.Set(1.0f, 0.0f, 0.0f);
    Vector3 total;
    list.SumPushA(total);
    EXPECT_FLOAT_EQ(total.x, 1.0f);
    EXPECT_FLOAT_EQ(total.y, 2.0f) << "no more than the largest along y";
    // The mean runs over six points, two for each impact: x is (0 + 1 + 2) * 2 / 6 = 1 and y is 3
    // / 6 = 0.5.
    list.GetCenter(total);
    EXPECT_FLOAT_EQ(total.x, 1.0f);
    EXPECT_FLOAT_EQ(total.y, 0.5f);
}

TEST_F(ImpactListTest, OpposedImpactsAreCulledAgainstThePrimary)
{
    list.AddImpact({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0.1f, 0, 0, 0);
    list.AddImpact({1, 0, 0}, {1, 0, 0}, {0, -1, 0}, 0.1f, 0, 1, 0);
    list.AddImpact({2, 0, 0}, {2, 0, 0}, {1, 0, 0}, 0.1f, 0, 2, 0);
    // Against the up direction the normals give 1, -1 and 0. Only the opposed one goes; the
    // perpendicular one stays and moves down to index 1, where its A part of 2 identifies it.
    list.CullOpposed(Vector3{0.0f, 1.0f, 0.0f});
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Impact(1).partA, 2);
}

}   // namespace
