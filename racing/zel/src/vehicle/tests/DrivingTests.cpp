// A car on a flat level driven through the vehicle manager: full throttle through the automatic
// gearbox, and the parking latch that holds a stopped car.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

class DrivingTest : public VehicleFixture {
protected:
    vehAuto& Settled()
    {
        WriteCar("vp_test");
        UseManager();
        vehAuto& car = Build("vp_test");
        Frames(60);
        return car;
    }
};

TEST_F(DrivingTest, FullThrottleClimbsThroughTheAutomaticGears)
{
    vehAuto& car = Settled();
    vehChassis& chassis = Chassis(car);
    chassis.throttle = 1.0f;
    float lastSpeed = 0.0f, maxRpm = 0.0f;
    for (int second = 1; second <= 10; ++second) {
        Frames(60);
        maxRpm = std::max(maxRpm, chassis.GetEngine()->GetRPM());
        EXPECT_GT(chassis.GetSpeed(), lastSpeed) << "second " << second;
        lastSpeed = chassis.GetSpeed();
    }
    EXPECT_GE(chassis.GetTransmission()->GetGear(), 3);
    // The speed after 10 s, as this car reached it when the running gear was last changed.
    EXPECT_NEAR(chassis.GetSpeed(), 32.91f, 0.3f);
    EXPECT_LE(maxRpm, 8000.0f + 1.0f);
    EXPECT_EQ(chassis.NumWheelsOnGround(), 4);
}

TEST_F(DrivingTest, StoppedCarIsHeldUntilTheThrottleOpens)
{
    vehAuto& car = Settled();
    vehChassis& chassis = Chassis(car);
    chassis.throttle = 1.0f;
    Frames(120);
    ASSERT_GT(chassis.GetSpeed(), 5.0f);
    chassis.throttle = 0.0f;
    chassis.brake = 1.0f;
    for (int i = 0; i < 600 && chassis.GetSpeed() > 0.05f; ++i)
        Frame();
    ASSERT_LE(chassis.GetSpeed(), 0.05f);
    chassis.brake = 0.0f;
    const auto expectHeld = [&](bool held) {
        EXPECT_EQ(chassis.IsParked(), held);
        for (int i = 0; i < chassis.GetNumWheels(); ++i) {
            const vehWheel& wheel = chassis.GetWheel(i);
            const float full = wheel.Tune().StaticFric * wheel.GetLoad() * wheel.GetRadius();
            EXPECT_FLOAT_EQ(wheel.GetBrakeTorque(), held ? full : 0.0f) << "wheel " << i;
        }
    };
    Frames(60);
    expectHeld(true);
    EXPECT_LT(chassis.GetSpeed(), 0.05f);
    chassis.throttle = 0.01f;
    Frame();
    expectHeld(true);
    chassis.throttle = 0.02f;
    Frame();
    expectHeld(false);
}

}   // namespace
