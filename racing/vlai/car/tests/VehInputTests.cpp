// The AI's driver: braking at the target, the back-up manoeuvre, throttle against the target
// speed, the steering rates, standing starts, requests that wait for a straight, and the curve.

#include "racing/vlai/car/VehInput.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A car driving along -z at a constant speed; the target is placed relative to it every step.
struct Drive {
    aiVehInput   input;
    aiVehCar     car;
    aiVehActions last;

    void Run(int steps, float speed, const Vector3& offset, float targetSpeed, float dt = kDt)
    {
        for (int i = 0; i < steps; ++i) {
            car.position = car.position + Vector3{0.0f, 0.0f, -speed * dt};
            aiSteerTarget target;
            target.position = car.position + offset;
            target.direction = {0.0f, 0.0f, -0.45f};
            target.speed = targetSpeed;
            input.SetTarget(target);
            last = input.Step(car, dt);
        }
    }
};

TEST(VehInput, BrakesAtTheTargetAndSelectsNeutralOnlyWhenSlow)
{
    const struct {
        float speed;
        int   gear;
    } cases[] = {{5.0f, aiVehInput::kNeutral}, {10.0f, aiVehInput::kDrive}};
    for (const auto& c : cases) {
        Drive d;
        d.Run(1, c.speed, {0.0f, 0.0f, -50.0f}, 10.0f);   // the first step measures no speed
        d.Run(60, c.speed, {0.0f, 0.0f, -0.5f}, 10.0f);
        EXPECT_EQ(d.input.brake, 1.0f) << c.speed;
        EXPECT_EQ(d.input.throttle, 0.0f) << c.speed;
        EXPECT_EQ(d.input.gear, c.gear) << c.speed;
    }
}

TEST(VehInput, ThrottleFollowsTheSpeedItCanReach)
{
    const struct {
        float speed, distance, targetSpeed, throttle, brake;
    } cases[] = {
        {20.0f, 50.0f, 30.0f, 1.0f, 0.0f},     // fast target: full throttle
        {9.5f, 5.0f, 10.0f, 0.624f, 0.0f},     // (sqrt(100 + 1.788 x 5) - 9.5) x 0.666
        {11.0f, 3.0f, 10.0f, 0.0f, 0.0f},      // between the allowances: coast
        {30.0f, 10.0f, 5.0f, 0.0f, 1.0f},      // far too fast: brake
    };
    for (const auto& c : cases) {
        Drive d;
        d.Run(120, c.speed, {0.0f, 0.0f, -c.distance}, c.targetSpeed);
        EXPECT_NEAR(d.input.throttle, c.throttle, 2e-3f) << c.speed;
        EXPECT_NEAR(d.input.brake, c.brake, 2e-3f) << c.speed;
        EXPECT_EQ(d.input.gear, aiVehInput::kDrive);
    }
}

TEST(VehInput, SteeringTakesAQuarterSecondOutAndASixthBack)
{
    // The car faces -z: +x lies on its right (its side row), which the car simulation steers to
    // with +1.
    Drive d;
    int   out = 0;
    while (d.input.steering < 1.0f && out < 100) {
        d.Run(1, 0.0f, {30.0f, 0.0f, -20.0f}, 10.0f);
        ++out;
    }
    EXPECT_EQ(out, 15);   // one step at the centring rate, then 4 per second
    int back = 0;
    while (d.input.steering > 0.0f && back < 100) {
        d.Run(1, 0.0f, {0.0f, 0.0f, -50.0f}, 10.0f);
        ++back;
    }
    EXPECT_EQ(back, 10);
}

TEST(VehInput, SteersTowardsTheTargetSideAsTheCarSimulationReadsIt)
{
    const struct {
        Vector3 offset;
        float   steering;
    } cases[] = {
        // The car faces -z, its right (side row) along +x; the simulation turns right for +1.
        {{20.0f, 0.0f, -40.0f}, 1.0f},     // ahead on the right
        {{-20.0f, 0.0f, -40.0f}, -1.0f},   // ahead on the left
        {{-5.0f, 0.0f, 60.0f}, -1.0f},     // far behind, a little to the left: a full turn
        {{5.0f, 0.0f, 60.0f}, 1.0f},       // far behind, a little to the right
        {{0.0f, 0.0f, 60.0f}, 1.0f},       // straight behind: still a full turn, not none
    };
    for (const auto& c : cases) {
        Drive d;
        d.Run(60, 0.0f, c.offset, 10.0f);
        EXPECT_EQ(d.input.gear, aiVehInput::kDrive) << c.offset.x << " " << c.offset.z;
        EXPECT_EQ(d.input.steering, c.steering) << c.offset.x << " " << c.offset.z;
    }
}

TEST(VehInput, TargetInsideTheTurningCircleBacksUp)
{
    Drive d;
    d.input.gear = aiVehInput::kDrive;
    d.Run(1, 0.0f, {-1.0f, 0.0f, 2.0f}, 10.0f);
    EXPECT_EQ(d.input.gear, aiVehInput::kReverse);
    EXPECT_EQ(d.last.shift, -1);
    d.Run(30, 0.0f, {-1.0f, 0.0f, 2.0f}, 10.0f);
    EXPECT_EQ(d.input.throttle, 0.5f);
    // The point lies behind on the left: backing with the wheels to the right swings the nose
    // left, towards it.
    EXPECT_EQ(d.input.steering, 1.0f);

    // Rolling forwards onto a target behind: brake, and drop out of drive.
    Drive rolling;
    rolling.Run(1, 3.0f, {0.0f, 0.0f, -50.0f}, 10.0f);
    rolling.Run(60, 3.0f, {0.0f, 0.0f, 2.0f}, 10.0f);
    EXPECT_EQ(rolling.input.brake, 1.0f);
    EXPECT_EQ(rolling.input.gear, aiVehInput::kNeutral);
    // While it still rolls forwards it steers for a point on its left as driving does.
    rolling.Run(60, 3.0f, {-1.0f, 0.0f, 2.0f}, 10.0f);
    EXPECT_EQ(rolling.input.brake, 1.0f);
    EXPECT_EQ(rolling.input.steering, -1.0f);
}

TEST(VehInput, StepOfNoTimeKeepsTheLastSpeed)
{
    Drive d;
    d.Run(10, 5.0f, {0.0f, 0.0f, -50.0f}, 10.0f);
    EXPECT_NEAR(d.input.Speed(), 5.0f, 1e-3f);
    d.Run(1, 0.0f, {0.0f, 0.0f, -50.0f}, 10.0f, 0.0f);
    EXPECT_NEAR(d.input.Speed(), 5.0f, 1e-3f);
    EXPECT_TRUE(std::isfinite(d.input.throttle));
}

TEST(VehInput, StandingStartsHoldTheCar)
{
    const struct {
        bool  burnout;
        float handbrake, brake;
        int   gear;
    } cases[] = {{true, 1.0f, 0.0f, aiVehInput::kDrive}, {false, 0.0f, 1.0f, aiVehInput::kNeutral}};
    for (const auto& c : cases) {
        Drive d;
        (c.burnout ? d.input.burnoutStart : d.input.brakeStandStart) = 1;
        d.Run(30, 0.0f, {-30.0f, 0.0f, -20.0f}, 10.0f);
        EXPECT_EQ(d.input.simThrottle, 1.0f);
        EXPECT_EQ(d.input.simSteering, 0.0f);
        EXPECT_EQ(d.input.simHandbrake, c.handbrake);
        EXPECT_EQ(d.input.simBrake, c.brake);
        EXPECT_EQ(d.input.gear, c.gear);
        EXPECT_TRUE(d.last.forceGear);
    }
}

TEST(VehInput, TurboWaitsForAStraightAtFullThrottle)
{
    Drive d;
    d.car.hasTurbo = true;
    d.input.turboRequest = 1;
    d.Run(10, 20.0f, {-30.0f, 0.0f, -20.0f}, 40.0f);   // turning
    EXPECT_FALSE(d.last.fireTurbo);
    EXPECT_EQ(d.input.turboRequest, 1);
    int fired = 0;
    for (int i = 0; i < 60; ++i) {
        d.Run(1, 20.0f, {0.0f, 0.0f, -60.0f}, 40.0f);
        fired += d.last.fireTurbo;
    }
    EXPECT_EQ(fired, 1);

    d.car.hasPowerUp = true;
    d.input.powerUpRequest = -1;
    d.Run(1, 20.0f, {0.0f, 0.0f, -60.0f}, 40.0f);
    EXPECT_TRUE(d.last.usePowerUp);
    EXPECT_TRUE(d.last.powerUpBackwards);
}

TEST(VehInput, CurveStartsStraightAndArrivesAlongTheTargetDirection)
{
    Vector3       points[aiVehInput::kCurvePoints], tangents[aiVehInput::kCurvePoints];
    const Vector3 p0{10.0f, 0.0f, 0.0f}, p1{10.0f, 0.0f, -50.0f};
    const Vector3 d = aiVehInput::SteeringCurve(p0, p1, {1.0f, 0.0f, 0.0f}, points, tangents);
    EXPECT_NEAR(d.Mag(), 1.0f, 1e-4f);
    EXPECT_NEAR(points[0].y, 0.5f, 1e-6f);
    EXPECT_NEAR(points[aiVehInput::kCurvePoints - 1].z, -50.0f, 1e-3f);
    EXPECT_NEAR(tangents[aiVehInput::kCurvePoints - 1].x, 1.0f, 1e-4f);
    // Within a metre the end tangent vanishes and the curve is the straight segment.
    const Vector3 close = aiVehInput::SteeringCurve(p0, {10.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(close.x, 1.0f, 1e-4f);
}

} // namespace
