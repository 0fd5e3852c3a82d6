// The chase state: the lead distance, the direct intercept of a target coming head-on, the road
// path and its speed by how far the car is ahead, and targets that would divide by zero or carry
// non-finite numbers.

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/states/StateChase.h"

#include "racing/vlai/tests/AiTestOwner.h"
#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlgame/world/roads/Router.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// A brain chasing obstacle 0.
class ChasingBrain : public aiBrain {
public:
    using aiBrain::aiBrain;
    int GetTarget() const override { return 0; }
};

class ChaseTest : public ::testing::Test {
protected:
    void SetUp() override { SetConsoleCapture(&console); }
    void TearDown() override { SetConsoleCapture(nullptr); }

    void Think(aiBrain& brain, const Vector3& position, const Vector3& forward, float speed)
    {
        car.position = position;
        car.forward = forward;
        car.speed = speed;
        car.velocity = forward * speed;
        frame.dt = 1.0f / 60.0f;
        frame.raceTime = 10.0f;
        brain.Think(car, frame);
    }
    void SetTarget(const Vector3& position, const Vector3& velocity, const Vector3& forward = {0.0f, 0.0f, -1.0f})
    {
        aiBrainObstacle target;
        target.position = position;
        target.velocity = velocity;
        target.forward = forward;
        owner.obstacles = {target};
    }

    std::string   console;
    aiSeededDraws seeded{5};
    aiTestOwner   owner;
    aiBrainCar    car;
    aiBrainFrame  frame;
};

TEST_F(ChaseTest, LeadDistanceIsTheStoppingDistanceHeldToOneToAHundredMetres)
{
    const struct {
        float speed, lead;
    } cases[] = {{0.0f, 1.0f}, {2.0f, 1.0f}, {10.0f, 9.3205675f}, {20.0f, 37.28227f}, {40.0f, 100.0f}, {1e30f, 100.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(aiStateChase::LeadDistance(c.speed), c.lead, 1e-3f) << c.speed;
}

TEST_F(ChaseTest, HeadOnTargetInsideTheLeadIsMetAheadAndToItsRight)
{
    ChasingBrain brain{aiBrain::kRaceLineOn, {}, &owner};
    brain.SetState(aiBrain::kChase, 0);
    EXPECT_EQ(std::string(brain.CurrentState()->GetName()), "Chase");

    // Car at the origin facing -z at 20 m/s; the target 30 m away coming towards it at 20 m/s.
    SetTarget({0.0f, 0.0f, -30.0f}, {0.0f, 0.0f, 20.0f});
    Think(brain, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, 20.0f);
    // k0 = 20 / (5 + 20) = 0.8: 0.8 × 30 m ahead of the target along its heading, 1.5 m to its right.
    const Vector3 expected{1.5f, 0.0f, -6.0f};
    EXPECT_NEAR(brain.Target().position.x, expected.x, 1e-4f);
    EXPECT_NEAR(brain.Target().position.z, expected.z, 1e-4f);
    EXPECT_NEAR(brain.Target().direction.z, 1.0f, 1e-6f);
    EXPECT_NEAR(brain.Target().speed, 2.0f * expected.Mag() * 0.44704f, 1e-4f);

    // Driving away inside the lead: straight at the target at full chase speed.
    SetTarget({0.0f, 0.0f, -30.0f}, {0.0f, 0.0f, -20.0f});
    Think(brain, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, 20.0f);
    EXPECT_NEAR(brain.Target().position.z, -30.0f, 1e-6f);
    EXPECT_NEAR(brain.Target().direction.z, -1.0f, 1e-6f);
    EXPECT_NEAR(brain.Target().speed, aiStateChase::kFastChaseSpeed, 1e-4f);
}

TEST_F(ChaseTest, DegenerateTargetsLeaveNoNaNAndNoTargetHoldsTheCar)
{
    ChasingBrain brain{aiBrain::kRaceLineOn, {}, &owner};
    brain.SetState(aiBrain::kChase, 0);

    // A standing target on top of the car: the last direction stays, nothing divides by 0.
    SetTarget({4.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    Think(brain, {4.0f, 0.0f, 4.0f}, {1.0f, 0.0f, 0.0f}, 0.0f);
    const aiSteerTarget& t = brain.Target();
    EXPECT_TRUE(std::isfinite(t.position.x) && std::isfinite(t.position.z));
    EXPECT_TRUE(std::isfinite(t.direction.x) && std::isfinite(t.direction.z));
    EXPECT_TRUE(std::isfinite(t.speed));

    // A target with non-finite numbers, or none at all, counts as no target: the brain holds.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3 bad[][2] = {{{nan, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, {{0.0f, 0.0f, 10.0f}, {inf, 0.0f, 0.0f}}};
    for (const auto& b : bad) {
        SetTarget(b[0], b[1]);
        Think(brain, {1.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f}, 5.0f);
        EXPECT_EQ(brain.Target().speed, 0.0f);
        EXPECT_EQ(brain.Target().position.x, 1.0f);
    }
    owner.obstacles.clear();
    Think(brain, {1.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f}, 5.0f);
    EXPECT_EQ(brain.Target().speed, 0.0f);
    EXPECT_EQ(brain.CurrentState()->done, 1);
}

class ChaseCityTest : public ChaseTest {
protected:
    void SetUp() override
    {
        ChaseTest::SetUp();
        city.columns = 8;
        city.rows = 1;
        LoadGridCity(network, city);
        router.Build(network);
        world.network = &network;
        world.router = &router;
    }

    vlGridCity    city;
    aiRailNetwork network;
    aiRouter      router;
    aiBrainWorld  world;
};

TEST_F(ChaseCityTest, RoadPathSpeedDependsOnHowFarTheCarIsAheadOfItsTarget)
{
    ChasingBrain brain{aiBrain::kRaceLineOn, world, &owner};
    brain.SetState(aiBrain::kChase, 0);
    auto& chase = static_cast<aiStateChase&>(*brain.State(aiBrain::kChase));

    // The target drives +x along the street at 10 m/s (lead 9.3 m); the car waits further on.
    SetTarget({50.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
    const struct {
        float carX, speed;
    } cases[] = {
        {350.0f, aiStateChase::kSlowChaseSpeed},   // 300 m ahead
        {650.0f, aiStateChase::kFastChaseSpeed},   // 600 m ahead
    };
    for (const auto& c : cases) {
        Think(brain, {c.carX, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0.0f);
        aiSphereBuffer buffer;
        float          speed = 0.0f;
        ASSERT_TRUE(chase.GetSpheres(buffer, speed)) << c.carX;
        EXPECT_GT(buffer.count, 0) << c.carX;
        EXPECT_EQ(chase.done, 0);
        EXPECT_NEAR(speed, c.speed, 1e-4f) << c.carX;
    }

    // Behind the target: full speed along the road; within the lead distance the spheres give way.
    SetTarget({350.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f});
    Think(brain, {50.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f);
    aiSphereBuffer buffer;
    float          speed = 0.0f;
    ASSERT_TRUE(chase.GetSpheres(buffer, speed));
    EXPECT_NEAR(speed, aiStateChase::kFastChaseSpeed, 1e-4f);
    Think(brain, {345.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_FALSE(chase.GetSpheres(buffer, speed));
}

} // namespace
