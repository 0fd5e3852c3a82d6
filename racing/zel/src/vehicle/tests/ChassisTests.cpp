// The chassis built from its files on a flat level: sizes from the bound, the stand-in bound,
// wheels settling on their springs, the drivetrain wiring, and the controls mapped onto the wheels.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include "racing/zel/src/vehicle/Axle.h"
#include "racing/zel/src/vehicle/Bound.h"
#include "racing/zel/src/vehicle/Drivetrain.h"
#include "racing/zel/src/vehicle/Transmission.h"
#include "racing/zel/src/vehicle/Wheel.h"

namespace {

class ChassisTest : public VehicleFixture {};

TEST_F(ChassisTest, DroppedCarSettlesOnFourWheels)
{
    WriteCar("vp_test");
    UseManager();
    vehAuto& car = Build("vp_test");
    vehChassis& chassis = Chassis(car);
    ExpectVector(chassis.GetSize(), 1.8f, 1.2f, 4.0f);
    ExpectVector(chassis.GetInertiaBox(), 2.25f, 1.5f, 5.0f);
    // Loading measures the inertia box against the Size box: 1.25 on every side is 1.25 squared.
    ExpectVector(chassis.GetInertiaRatio(), 1.5625f, 1.5625f, 1.5625f);
    ASSERT_EQ(chassis.GetNumWheels(), 4);
    Frames(59);
    const float before = Height(car);
    Frame();
    EXPECT_EQ(chassis.NumWheelsOnGround(), 4);
    EXPECT_LT(std::fabs(Height(car) - before), 0.002f);
    EXPECT_GT(Height(car), -0.2f);
}

}   // namespace
