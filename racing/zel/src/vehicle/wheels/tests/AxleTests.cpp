// Axles without an axle pivot, their constants from the tune file, and the anti-roll torque
// that only a pair of wheels both on the ground gives.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include "racing/zel/src/vehicle/wheels/Axle.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

class AxleTest : public VehicleFixture {};

TEST_F(AxleTest, AxleWithoutAPivotTakesItsLeversFromTheWheel)
{
    WriteCar("vp_test");
    WriteTune("vp_test", "type: a\nvehCarSim {\n  AxleBack {\n    TorqueCoef 4\n    DampCoef 0\n  }\n}\n");
    UseManager();
    vehChassis& chassis = Chassis(Build("vp_test"));
    const vehAxle& front = *chassis.GetFrontAxle();
    const vehAxle& back = *chassis.GetBackAxle();
    const Vector3 p = TestWheelPivot(0);
    EXPECT_FLOAT_EQ(front.GetSideLever(), 1.0f / p.x);
    EXPECT_FLOAT_EQ(front.GetUpLever(), 1.0f / p.z);
    EXPECT_FLOAT_EQ(front.GetTorqueConstant(), 2.5f);
    EXPECT_FLOAT_EQ(front.GetDampConstant(), 2.0f * std::sqrt(2.5f) * 0.25f);
    EXPECT_FLOAT_EQ(back.GetTorqueConstant(), 4.0f);
    EXPECT_EQ(back.GetDampConstant(), 0.0f);   // a pure spring
    ExpectVector(front.GetMatrix().a, 1.0f, 0.0f, 0.0f);

    // One back wheel pushed up: in the air (no wheel processed) the axle gives no torque; on
    // the ground it twists the body back.
    phRigidBody& body = *chassis.GetBody();
    const auto antiRoll = [&] {
        Vector3 before, after;
        chassis.GetWheelSlot(vehChassis::kWhl2)->UpdateSuspension(0.2f, true, 1.0f, 0.0f);
        body.GetTorque(0.0f, before);
        chassis.GetBackAxle()->Update();
        body.GetTorque(0.0f, after);
        return (after - before).Mag();
    };
    Frame();
    ASSERT_EQ(chassis.NumWheelsOnGround(), 0);
    EXPECT_EQ(antiRoll(), 0.0f);
    Frames(60);
    ASSERT_EQ(chassis.NumWheelsOnGround(), 4);
    EXPECT_GT(antiRoll(), 0.0f);
}

}   // namespace
