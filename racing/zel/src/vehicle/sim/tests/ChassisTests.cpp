// The chassis built from its files on a flat level: sizes from the bound, the stand-in bound,
// wheels settling on their springs, the drivetrain wiring, and the controls mapped onto the wheels.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include "racing/zel/src/vehicle/drivetrain/Drivetrain.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Bound.h"
#include "racing/zel/src/vehicle/wheels/Axle.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include <cmath>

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

TEST_F(ChassisTest, TwoWheelerDrivesItsBackWheelAndHasNoAxle)
{
    WriteCar("bike", {0, 2});
    vehChassis& chassis = Chassis(Build("bike"));
    ASSERT_EQ(chassis.GetNumWheels(), 2);
    vehWheel* front = chassis.GetWheelSlot(vehChassis::kWhl0);
    vehWheel* back = chassis.GetWheelSlot(vehChassis::kWhl2);
    ASSERT_TRUE(front && back);
    const vehDrivetrain& drive = chassis.GetDrivetrain(0);
    EXPECT_TRUE(chassis.GetFreeTrain()->HasWheel(front));
    EXPECT_FALSE(drive.HasWheel(front));
    EXPECT_TRUE(drive.HasWheel(back));
    EXPECT_EQ(chassis.GetNumAxles(), 0);
    EXPECT_EQ(chassis.GetFrontAxle(), nullptr);
    EXPECT_EQ(chassis.GetBackAxle(), nullptr);
}

TEST_F(ChassisTest, DrivetrainTypesWireTheWheelsTheyFind)
{
    struct Case {
        int              type;
        std::vector<int> pivots;
        std::vector<int> driven;   // wheel slots
        std::vector<int> free;
    };
    const Case cases[] = {
        {0, {0, 1, 2, 3}, {2, 3}, {0, 1}},
        {1, {0, 1, 2, 3}, {0, 1}, {2, 3}},
        {2, {0, 1, 2, 3}, {0, 1, 2, 3}, {}},
        {1, {0, 2, 3}, {0}, {2, 3}},       // a missing front wheel is skipped
        {2, {1, 2}, {1, 2}, {}},
        {7, {0, 1, 2, 3}, {}, {}},         // no such type: neither train has wheels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.pivots.size() << " wheels");
        TearDown();
        SetUp();
        WriteCar("car", c.pivots);
        WriteTune("car", "type: a\nvehCarSim {\n  DrivetrainType " + std::to_string(c.type) + "\n}\n");
        vehChassis& chassis = Chassis(Build("car"));
        const vehDrivetrain& drive = chassis.GetDrivetrain(0);
        const vehDrivetrain& free = *chassis.GetFreeTrain();
        EXPECT_EQ(drive.GetNumWheels(), int(c.driven.size()));
        EXPECT_EQ(free.GetNumWheels(), int(c.free.size()));
        for (int slot : c.driven)
            EXPECT_TRUE(drive.HasWheel(chassis.GetWheelSlot(vehChassis::WheelSlot(slot)))) << slot;
        for (int slot : c.free)
            EXPECT_TRUE(free.HasWheel(chassis.GetWheelSlot(vehChassis::WheelSlot(slot)))) << slot;
        Frames(30);   // and the car runs with them
        EXPECT_TRUE(std::isfinite(Height(*cars.back())));
    }
}

TEST_F(ChassisTest, CarWithoutABoundFileGetsABoxOverItsWheels)
{
    WriteCar("nobound", {0, 1, 2, 3}, false);
    vehAuto& car = Build("nobound");
    vehChassis& chassis = Chassis(car);
    EXPECT_NE(console.find("vehChassis::MakeCollider(): File nobound_bound not found"), std::string::npos);
    ASSERT_NE(chassis.GetBound(), nullptr);
    // The default Size box (2 wide, 3 long) already spans the pivots at x 0.8 and z 1.3.
    ExpectVector(chassis.GetSize(), 2.0f, 1.0f, 3.0f);
    Frames(60);
    EXPECT_EQ(chassis.NumWheelsOnGround(), 4);
}

TEST_F(ChassisTest, ControlsReachTheWheels)
{
    WriteCar("vp_test");
    vehChassis& chassis = Chassis(Build("vp_test"));
    const auto wheel = [&](vehChassis::WheelSlot slot) -> const vehWheel& { return *chassis.GetWheelSlot(slot); };
    // Full right with the handbrake: the inner back wheel lets go, the outer one holds.
    chassis.steering = 1.0f;
    chassis.handbrake = 1.0f;
    chassis.throttle = 0.5f;   // past the parking latch
    chassis.ApplyControls();
    EXPECT_EQ(wheel(vehChassis::kWhl2).GetBrakeTorque(), 0.0f);
    EXPECT_FLOAT_EQ(wheel(vehChassis::kWhl3).GetBrakeTorque(), wheel(vehChassis::kWhl3).GetMaxHandbrakeTorque());
    EXPECT_EQ(wheel(vehChassis::kWhl0).GetBrakeTorque(), 0.0f);
    EXPECT_NEAR(wheel(vehChassis::kWhl0).GetSteerAngle(), -0.5235f, 1e-6f);
    // Full throttle and brake in first gear: rear drive brakes the front wheels only.
    chassis.steering = 0.0f;
    chassis.handbrake = 0.0f;
    chassis.throttle = 1.0f;
    chassis.brake = 1.0f;
    chassis.ApplyControls();
    EXPECT_GT(wheel(vehChassis::kWhl0).GetBrakeTorque(), 0.0f);
    EXPECT_EQ(wheel(vehChassis::kWhl2).GetBrakeTorque(), 0.0f);
    EXPECT_FALSE(chassis.GetTransmission()->IsHeld());
}

}   // namespace
