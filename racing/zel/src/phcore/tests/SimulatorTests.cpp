#include "racing/zel/src/phcore/tests/SimulatorTestSupport.h"

#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"


namespace {

// Counts the impacts the simulator reports to it.
class CountingInst : public phInst {
public:
    bool OnImpact(phImpactList& list, phInst*) override
    {
        ++impacts;
        wasA = list.ColliderA() && list.ColliderA()->GetInstance() == this;
        return false;
    }
    int  impacts = 0;
    bool wasA = false;   // in the last impact reported
};

class SimulatorTest : public SimulatorFixture {
protected:
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            simulator->Step();
    }
};

TEST(SimulatorMarginTest, ASimulatorZeroesTheMarginFactorOnlyWhileItExists)
{
    const float before = phBound::MarginFactor();
    {
        phSimulator outer;
        EXPECT_EQ(phBound::MarginFactor(), 0.0f);
        EXPECT_EQ(phBound::SmallMarginFactor(), 0.0f);
        phBound::SetMarginFactor(0.5f);   // a change made meanwhile goes with the simulator too
        {
            phSimulator inner;
            EXPECT_EQ(phBound::MarginFactor(), 0.0f);
        }
        EXPECT_EQ(phBound::MarginFactor(), 0.5f);
    }
    EXPECT_EQ(phBound::MarginFactor(), before);
    EXPECT_FLOAT_EQ(phBound::SmallMarginFactor(), 0.3f * before);
}

TEST_F(SimulatorTest, ASphereDroppedOnAFixedSphereComesToRestOnItsTopAndGoesInactive)
{
    level->AddFixedObject(Sphere(Vector3{0.0f, 0.0f, 0.0f}, 1.0f));
    phInst* ball = Sphere(Vector3{0.0f, 3.0f, 0.0f}, 0.5f);
    const std::uint16_t index = level->AddActiveObject(ball, false);
    Run(600);
    EXPECT_EQ(level->GetState(index), phLevel::STATE_INACTIVE);
    EXPECT_NEAR(ball->GetMatrix()->d.y, 1.5f, 0.02f);
    EXPECT_NEAR(ball->GetMatrix()->d.x, 0.0f, 1e-3f);
    // At rest it costs nothing: no active object is walked any more.
    Run(1);
    EXPECT_EQ(simulator->LastActiveCount(), 0);
}

TEST_F(SimulatorTest, TheFirstStepIntegratesNothingButStillCollides)
{
    auto* below = Sphere<CountingInst>(Vector3{0.0f, 0.0f, 0.0f}, 1.0f);
    level->AddFixedObject(below);
    phInst* ball = Sphere(Vector3{0.0f, 1.4f, 0.0f}, 0.5f);
    level->AddActiveObject(ball, false);
    simulator->Step();
    EXPECT_GT(below->impacts, 0);
    EXPECT_EQ(level->GetCollider(ball->levelIndex)->GetRigidBody()->GetVelocity().y, 0.0f);
    // The push of the overlap lifts it out, gravity does not pull it yet.
    EXPECT_GE(ball->GetMatrix()->d.y, 1.4f);
}

TEST_F(SimulatorTest, TwoAwakeObjectsMeetOncePerPass)
{
    auto* a = Sphere<CountingInst>(Vector3{0.0f, 5.0f, 0.0f}, 0.5f);
    auto* b = Sphere<CountingInst>(Vector3{0.8f, 5.0f, 0.0f}, 0.5f);
    level->AddActiveObject(a, false);
    level->AddActiveObject(b, false);
    simulator->Step();
    EXPECT_EQ(a->impacts, 1);
    EXPECT_EQ(b->impacts, 1);
}

TEST_F(SimulatorTest, AwakeObjectsMeetInTheOrderOfTheirLevelIndicesWhereverTheirCollidersLie)
{
    // Colliders the game owns, whose order in memory is not that of their level indices.
    struct Owned {
        phRigidBody    body;
        phSleepTracker tracker;
        phCollider     collider;
    };
    Owned owned[2];
    CountingInst* instances[2] = {Sphere<CountingInst>(Vector3{0.0f, 5.0f, 0.0f}, 0.5f),
                                  Sphere<CountingInst>(Vector3{0.8f, 5.0f, 0.0f}, 0.5f)};
    for (int i = 0; i < 2; ++i) {
        owned[i].tracker.Init(&owned[i].body);
        owned[i].collider.Init(instances[i], &owned[i].body, &owned[i].tracker);
        owned[i].collider.SetMassFromArchetype();
        level->AddActiveObject(&owned[i].collider, false);
    }
    const int higher = instances[1]->levelIndex > instances[0]->levelIndex ? 1 : 0;
    ASSERT_EQ(higher, 0) << "the level now hands out rising indices: add the colliders the other way round";
    simulator->Step();
    // The pair is tested once, from the higher level index, whose object is partner A.
    EXPECT_EQ(instances[0]->impacts, 1);
    EXPECT_EQ(instances[1]->impacts, 1);
    EXPECT_TRUE(instances[higher]->wasA);
    EXPECT_FALSE(instances[1 - higher]->wasA);
    simulator.reset();   // before the colliders they hold go
    level.reset();
}

TEST_F(SimulatorTest, ABreakableStaticHitHardEnoughTurnsActive)
{
    auto* post = Sphere<phInstBreakable>(Vector3{0.0f, 0.0f, 0.0f}, 1.0f, 5.0f);
    const std::uint16_t staticIndex = level->AddStaticObject(post, false);
    phInst* ball = Sphere(Vector3{0.0f, 1.45f, 0.0f}, 0.5f, 10.0f);
    const std::uint16_t ballIndex = level->AddActiveObject(ball, false);
    level->GetCollider(ballIndex)->GetRigidBody()->SetVelocity(Vector3{0.0f, -10.0f, 0.0f});
    simulator->Step();
    EXPECT_NE(post->levelIndex, staticIndex);
    EXPECT_EQ(post->staticIndex, staticIndex);
    EXPECT_EQ(level->GetState(post->levelIndex), phLevel::STATE_ACTIVE);
    EXPECT_TRUE(level->IsRemoved(staticIndex));
    Run(2);
    EXPECT_LT(post->GetMatrix()->d.y, 0.0f);
}

TEST_F(SimulatorTest, AStaticThatNeverBreaksStopsTheBall)
{
    struct Unbreakable : phInstBreakable {
        float GetImpactThreshold() const override { return -1.0f; }
    };
    auto* wall = Sphere<Unbreakable>(Vector3{0.0f, 0.0f, 0.0f}, 1.0f);
    const std::uint16_t staticIndex = level->AddStaticObject(wall, false);
    phInst* ball = Sphere(Vector3{0.0f, 1.45f, 0.0f}, 0.5f, 1000.0f);
    level->AddActiveObject(ball, false);
    level->GetCollider(ball->levelIndex)->GetRigidBody()->SetVelocity(Vector3{0.0f, -50.0f, 0.0f});
    Run(2);   // the impulse of the first step is integrated by the second
    EXPECT_EQ(wall->levelIndex, staticIndex);
    EXPECT_EQ(level->GetState(staticIndex), phLevel::STATE_STATIC);
    EXPECT_GE(level->GetCollider(ball->levelIndex)->GetRigidBody()->GetVelocity().y, 0.0f);
}

TEST_F(SimulatorTest, ASleeperThatKeepsTestingSeesOnlyStatics)
{
    auto* fixedBall = Sphere<CountingInst>(Vector3{0.0f, 0.0f, 0.0f}, 1.0f);
    auto* staticBall = Sphere<CountingInst>(Vector3{3.0f, 0.0f, 0.0f}, 1.0f);
    level->AddFixedObject(fixedBall);
    level->AddStaticObject(staticBall, false);
    // A static that moves (its matrix lives elsewhere) is tested even by sleepers.
    struct Moving : CountingInst {
        Matrix34* GetMatrix() override { return &external; }
        Matrix34  external;
    };
    auto* movingStatic = Sphere<Moving>(Vector3{0.0f, 0.0f, 0.0f}, 1.0f);
    movingStatic->external.Identity();
    movingStatic->external.d.Set(1.5f, 1.4f, 0.0f);
    movingStatic->OwnMatrix().d = movingStatic->external.d;
    level->AddStaticObject(movingStatic, false);
    phInst* sleeper = Sphere(Vector3{1.5f, 1.4f, 0.0f}, 1.0f);
    const std::uint16_t index = level->AddActiveObject(sleeper, false);
    phCollider* collider = level->GetCollider(index);
    // Bring its tracker to rest without moving it.
    phSleepTracker* tracker = collider->GetSleepTracker();
    tracker->keepTesting = 1;
    collider->GetRigidBody()->ResetMotion();
    for (int i = 0; i < 400 && tracker->IsAwake(); ++i)
        tracker->Update();
    ASSERT_FALSE(tracker->IsAwake());
    fixedBall->impacts = staticBall->impacts = movingStatic->impacts = 0;
    simulator->Collide();
    EXPECT_EQ(fixedBall->impacts, 0);
    EXPECT_EQ(staticBall->impacts, 0);
    EXPECT_GT(movingStatic->impacts, 0);
}

TEST_F(SimulatorTest, OnlyStaticsJoinTheRetestListAndOnlyUpToItsSize)
{
    const std::uint16_t fixed = level->AddFixedObject(Sphere(Vector3{0.0f, 0.0f, 0.0f}));
    const std::uint16_t statik = level->AddStaticObject(Sphere(Vector3{5.0f, 0.0f, 0.0f}), false);
    EXPECT_FALSE(simulator->AddStaticToRetest(fixed));
    for (int i = 0; i < phSimulator::kRetestCapacity; ++i)
        ASSERT_TRUE(simulator->AddStaticToRetest(statik));
    EXPECT_FALSE(simulator->AddStaticToRetest(statik));
    EXPECT_EQ(simulator->RetestCount(), phSimulator::kRetestCapacity);
    simulator->Collide();
    EXPECT_EQ(simulator->RetestCount(), 0);
}

TEST_F(SimulatorTest, AMovedStaticRetestedAgainstARestingBallWakesIt)
{
    auto* prop = Sphere<phInstBreakable>(Vector3{10.0f, 0.0f, 0.0f}, 1.0f);
    const std::uint16_t propIndex = level->AddStaticObject(prop, false);
    phInst* ball = Sphere(Vector3{0.0f, 0.0f, 0.0f}, 0.5f);
    const std::uint16_t ballIndex = level->AddActiveObject(ball, false);
    level->DeactivateObject(ballIndex);
    prop->OwnMatrix().d.Set(0.0f, 1.2f, 0.0f);
    level->UpdateObjectLocation(propIndex);
    ASSERT_TRUE(simulator->AddStaticToRetest(propIndex));
    simulator->Step();
    EXPECT_EQ(level->GetState(ballIndex), phLevel::STATE_ACTIVE);
}

TEST_F(SimulatorTest, ConstantDampingStopsASlowBodyInsteadOfReversingIt)
{
    auto* archetype = new phArchetypeDamp;
    archetype->SetBound(new phBoundSphere(0.5f));
    archetype->SetDamping(phArchetypeDamp::kLinearC, Vector3{1.0f, 1.0f, 1.0f});
    archetype->SetGravityFactor(0.0f);
    auto instance = std::make_unique<phInst>();
    instance->SetArchetype(archetype);
    const std::uint16_t index = level->AddActiveObject(instance.get(), true);
    phRigidBody* body = level->GetCollider(index)->GetRigidBody();
    level->GetCollider(index)->SetSleepTracker(nullptr);
    simulator->Step();   // sets the frame time
    body->SetVelocity(Vector3{0.001f, 0.0f, 0.0f});
    simulator->Step();   // damping force for the next integration
    simulator->Step();
    EXPECT_NEAR(body->GetVelocity().x, 0.0f, 1e-7f);
    EXPECT_GE(body->GetVelocity().x, 0.0f);
    level->DeleteObject(index);
    instances.push_back(std::move(instance));
}

}   // namespace
