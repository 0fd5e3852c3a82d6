/*
 * Tests a pool that lends four collider sets: which set is lent next, which one is taken over when
 * all are out, and what a release undoes. The first tests use the pool alone. The fixture adds a
 * physics level and publishes it through a global pointer, because releasing a set also has to
 * take its collider out of the level.
 */
#include "racing/vlgame/world/props/PropColliderPool.h"

#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/zel/src/phcore/tests/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Lends all four sets with the given acquisition times.
void LendAll(vlPropColliderPool& pool, const float (&times)[vlPropColliderPool::kSets])
{
    // Needs a fresh pool: the first free set is lent first, so the times land on sets 0 to 3 in
    // order.
    for (float time : times)
        pool.Acquire()->acquireTime = time;
}

} // namespace

TEST(PropColliderPool, AFifthPropTakesTheSetLentLongestAgo)
{
    // Comparisons with NaN are false and the largest float is not below itself, so in the last
    // case no set counts as older than another and set 3 is expected.
    constexpr float kMax = std::numeric_limits<float>::max(), kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float       times[vlPropColliderPool::kSets];
        int         taken;
    };
    const Case cases[] = {
        {"lent in order", {1.0f, 2.0f, 3.0f, 4.0f}, 0},
        {"set 2 lent first", {5.0f, 6.0f, 0.5f, 7.0f}, 2},
        {"equal times take the lowest set", {3.0f, 1.0f, 1.0f, 2.0f}, 1},
        {"no time compares", {kNaN, kMax, kNaN, kMax}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vlPropColliderPool pool;
        LendAll(pool, c.times);
        // A mark in the set about to be taken, so that the zero found below proves a reset.
        pool.Collider(c.taken).propValues[0] = 7;
        vlPoolCollider* fifth = pool.Acquire();
        EXPECT_EQ(fifth, &pool.Collider(c.taken));
        EXPECT_EQ(fifth->propValues[0], 0u) << "a set lent again starts reset";
        EXPECT_EQ(pool.UseCount(), vlPropColliderPool::kSets);
    }
}

TEST(PropColliderPool, ReleasingCountsOnlyLentSets)
{
    vlPropColliderPool pool;
    pool.Acquire();
    pool.Acquire();
    // Two sets are lent and one comes back. The second release of set 1 and the release of set 3,
    // which was never lent, must leave the count at 1.
    pool.Release(1);
    pool.Release(1);
    pool.Release(3);
    EXPECT_EQ(pool.UseCount(), 1);
    EXPECT_TRUE(pool.InUse(0));
    EXPECT_FALSE(pool.InUse(1));
    EXPECT_EQ(pool.Acquire(), &pool.Collider(1)) << "the first free set is lent first";
    pool.ReleaseAll();
    EXPECT_EQ(pool.UseCount(), 0);
    for (int set = 0; set < vlPropColliderPool::kSets; ++set)
        EXPECT_FALSE(pool.InUse(set));
}

class PropColliderPoolLevel : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        auto game = std::make_unique<vlLevelSimple>();
        // Taken before the move below, which leaves game empty. The global only points at the
        // level; the fixture owns it.
        vlPhysWorld::level = game.get();
        level = std::move(game);
        InitLevel();
    }
    void TearDown() override
    {
        // Cleared first, so that the global does not point at a level that is being torn down.
        vlPhysWorld::level = nullptr;
        LevelFixture::TearDown();
    }
};

TEST_F(PropColliderPoolLevel, AFreeSetStillLeavesTheLevel)
{
    // Set 2 is never acquired. Its collider enters the level by hand, so Release has to go by the
    // level index and not by whether the set is lent, and the use count must not fall below 0.
    vlPropColliderPool pool;
    vlPoolCollider& collider = pool.Collider(2);
    collider.SetInstance(Sphere(Vector3{0.0f, 5.0f, 0.0f}));
    const std::uint16_t index = level->AddActiveObject(&collider, false);
    ASSERT_NE(index, vlPropColliderPool::kNotInLevel);

    pool.Release(2);
    EXPECT_EQ(level->GetState(index), phLevel::STATE_NONEXISTANT);
    EXPECT_EQ(collider.levelIndex, vlPropColliderPool::kNotInLevel);
    EXPECT_EQ(pool.UseCount(), 0);
    collider.SetInstance(nullptr);
}

TEST_F(PropColliderPoolLevel, SleepingBodiesAreReturned)
{
    vlPropColliderPool pool;
    vlPoolCollider* resting = pool.Acquire();
    vlPoolCollider* moving = pool.Acquire();
    resting->SetInstance(Sphere(Vector3{0.0f, 5.0f, 0.0f}));
    ASSERT_NE(level->AddActiveObject(resting, false), vlPropColliderPool::kNotInLevel);
    // A still body falls asleep after its still and settling frames; a moving one stays awake.
    moving->GetRigidBody()->SetVelocity(Vector3{0.0f, 0.0f, 5.0f});
    phSleepTracker& restingTracker = *resting->GetSleepTracker();
    // The limit of 400 frames ends the loop if the body never falls asleep; the assertion after it
    // then reports that.
    for (int frame = 0; frame < 400 && restingTracker.GetState() != phSleepTracker::kAsleep; ++frame) {
        restingTracker.Update();
        moving->GetSleepTracker()->Update();
    }
    ASSERT_EQ(restingTracker.GetState(), phSleepTracker::kAsleep);

    pool.ReleaseSleeping();
    EXPECT_FALSE(pool.InUse(0));
    EXPECT_TRUE(pool.InUse(1));
    EXPECT_EQ(resting->levelIndex, vlPropColliderPool::kNotInLevel);
    resting->SetInstance(nullptr);
}
