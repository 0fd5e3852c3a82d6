/*
 * Checks a collider, its rigid body and its rest tracker together on one sphere instance of mass
 * 2. Each test calls Start to wire the three to the instance, then either steps the collider or
 * feeds the body motion by hand and updates the tracker alone. Expected values follow from the
 * step order and the default sleep settings, so changing either changes the numbers here.
 */
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"

namespace {

// An instance of a PHYS archetype over a sphere, driven by a collider with a rigid body and a
// rest tracker.
class ColliderTest : public PhysicsFixture {
protected:
    void SetUp() override
    {
        PhysicsFixture::SetUp();
        archetype = new phArchetypePhys;
        archetype->SetBound(new phBoundSphere(0.5f));
        archetype->SetMass(2.0f);
        instance = std::make_unique<phInst>();
        instance->SetArchetype(archetype);
    }
    void TearDown() override
    {
        // Destroys the instance ahead of the base teardown; left to the unique_ptr it would live
        // on until the fixture object itself is destroyed.
        instance.reset();
        PhysicsFixture::TearDown();
    }
    // Kept out of SetUp so that a test can first change the bound or the instance's matrix, as the
    // centre-of-gravity test does.
    void Start()
    {
        tracker.Init(&body);
        collider.Init(instance.get(), &body, &tracker);
        collider.SetMassFromArchetype();
    }

    phArchetypePhys*        archetype = nullptr;
    std::unique_ptr<phInst> instance;
    phRigidBody             body;
    phSleepTracker          tracker;
    phCollider              collider;
};

TEST_F(ColliderTest, ABodyFallingForSixtyStepsIsWhereTheStepsPutIt)
{
    Start();
    const float dt = 1.0f / 60.0f;
    for (int step = 0; step < 60; ++step) {
        collider.ApplyGravity();
        collider.Update();
    }
    // Velocity first, then position: after n steps y = -g dt^2 n (n + 1) / 2.
    // Without a centre-of-gravity offset the collider moves the rigid body's own matrix.
    ASSERT_EQ(collider.GetCurrentMatrix(), &body.GetMatrix());
    // The sum gives about -4.982 after one second, against -4.9 for the continuous fall, so the
    // tolerance tells this step order from an exact integration.
    EXPECT_NEAR(collider.GetCurrentMatrix()->d.y, -9.8f * dt * dt * 60.0f * 61.0f / 2.0f, 1e-4f);
    EXPECT_NEAR(body.GetVelocity().y, -9.8f, 1e-4f);
    // The previous matrix lags by exactly one step, hence n = 59 in the same formula: about
    // -4.818.
    EXPECT_NEAR(collider.GetPreviousMatrix().d.y, -9.8f * dt * dt * 59.0f * 60.0f / 2.0f, 1e-4f);
    EXPECT_FALSE(collider.JustReset());
}

TEST_F(ColliderTest, TheBodySitsAtTheCentreOfGravityWhileTheInstanceKeepsItsOrigin)
{
    archetype->GetBound()->SetCGOffset(Vector3{1.0f, 0.0f, 0.0f});
    // A quarter turn about y carries the local offset (1, 0, 0) to (0, 0, -1), which is where the
    // body must sit. Syncing then has to take the offset off again and leave the instance at the
    // origin.
    instance->OwnMatrix().MakeRotateY(1.5707964f);
    Start();
    EXPECT_NEAR(body.GetPosition().x, 0.0f, 1e-6f);
    EXPECT_NEAR(body.GetPosition().z, -1.0f, 1e-6f);
    collider.SyncMatrix();
    EXPECT_NEAR(instance->GetMatrix()->d.Mag(), 0.0f, 1e-6f);
    EXPECT_EQ(collider.GetCurrentMatrix(), instance->GetMatrix());
}

TEST_F(ColliderTest, OnlyALargerPushReplacesThePusher)
{
    Start();
    phCollider other;
    phInst otherInstance;
    other.Init(&otherInstance, nullptr, nullptr);
    collider.RecordPush(Vector3{0.0f, 1.0f, 0.0f}, &other);
    // Both pushes have length 1, so this one ties and must not displace the recorded pusher; a
    // comparison that let ties through would leave no pusher.
    collider.RecordPush(Vector3{1.0f, 0.0f, 0.0f}, nullptr);
    EXPECT_EQ(collider.GetLargestPusher(), &otherInstance);
    EXPECT_FLOAT_EQ(collider.GetLargestPush(), 1.0f);
}

// The pusher sees the previous matrix shifted by the body's last push, while other colliders see
// it unshifted. Rebuilding an instance at the same address shows that the pusher is not recognised
// by its pointer alone.
TEST_F(ColliderTest, APusherDeletedBetweenStepsIsNotTakenForTheInstanceMadeInItsPlace)
{
    Start();
    // The successor is made in the pusher's very storage, as an allocator may well do.
    alignas(phInst) unsigned char storage[sizeof(phInst)];
    auto* gone = new (storage) phInst;
    phCollider pusher;
    pusher.Init(gone, nullptr, nullptr);
    const Vector3 push{0.0f, 0.25f, 0.0f};
    body.AddPush(push);
    collider.RecordPush(push, &pusher);
    collider.BeginStep();
    // A zero time step lets the pending push become the last push without any motion from
    // velocity.
    body.Update(0.0f);
    // With a zero last push the shifted and unshifted matrices would be equal and the checks below
    // would prove nothing.
    ASSERT_NE(body.GetLastPush().y, 0.0f);
    Matrix34 seen;
    collider.GetPreviousMatrix(seen, &pusher);
    EXPECT_FLOAT_EQ(seen.d.y - collider.GetPreviousMatrix().d.y, body.GetLastPush().y);

    // Placement new leaves destruction to the test, and the old instance must end before its
    // successor is built in the same storage.
    gone->~phInst();
    auto* successor = new (storage) phInst;
    phCollider other;
    other.Init(successor, nullptr, nullptr);
    collider.GetPreviousMatrix(seen, &other);
    EXPECT_EQ(seen.d.y, collider.GetPreviousMatrix().d.y);
    EXPECT_EQ(phInst::Resolve(phInstId{}), nullptr);
    successor->~phInst();
}

// The counts stop one frame short of each change and then cross it, 14 + 1 and 119 + 1, to pin the
// exact frame. Settling comes from the still-frame rule, since 15 frames end before the pose
// interval of 25 is up.
TEST_F(ColliderTest, AStillBodySettlesAfter15FramesAndSleepsAfter120More)
{
    Start();
    for (int frame = 0; frame < 14; ++frame)
        tracker.Update();
    EXPECT_EQ(tracker.GetState(), phSleepTracker::kAwake);
    tracker.Update();
    EXPECT_EQ(tracker.GetState(), phSleepTracker::kSettling);
    for (int frame = 0; frame < 119; ++frame)
        tracker.Update();
    EXPECT_EQ(tracker.GetState(), phSleepTracker::kSettling);
    tracker.Update();
    EXPECT_EQ(tracker.GetState(), phSleepTracker::kAsleep);
    body.SetVelocity(Vector3{0.0f, 1.0f, 0.0f});
    tracker.Update();
    tracker.Update();
    EXPECT_EQ(tracker.GetState(), phSleepTracker::kAwake);
}

TEST_F(ColliderTest, RockingCountsAsStillButSteadySpinDoesNot)
{
    Start();
    const float w = 0.1f;   // |w|^2 = 0.01, above the angular threshold
    // The first frame has no earlier motion to cancel it, yet passes because 0.01 is below the sum
    // limit of 0.0108; from then on each sum is zero.
    for (int frame = 0; frame < 15; ++frame) {
        body.SetAngularVelocity(Vector3{0.0f, frame % 2 ? -w : w, 0.0f});
        tracker.Update();
    }
    EXPECT_EQ(tracker.GetState(), phSleepTracker::kSettling);

    tracker.Reset();
    // The body is never stepped, so its pose stays put and the pose rule settles it on the 26th
    // update. The spin set for the 27th wakes it again, and 40 frames end before the next pose
    // comparison.
    for (int frame = 0; frame < 40; ++frame) {
        body.SetAngularVelocity(Vector3{0.0f, w, 0.0f});
        tracker.Update();
    }
    EXPECT_EQ(tracker.GetState(), phSleepTracker::kAwake);
    EXPECT_EQ(tracker.StillFrames(), 0);
}

}   // namespace
