// The running gear's figures on the test car: the engine's power curve, the gearbox's tables,
// the differential's lock, the water's lift, and tune files whose divisors are zero or whose
// gear counts leave the tables.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include "racing/zel/src/vehicle/drivetrain/Drivetrain.h"
#include "racing/zel/src/vehicle/drivetrain/Engine.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/sim/Aero.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

class RunningGearTest : public VehicleFixture {
protected:
    vehChassis& Car(const std::string& tune = "")
    {
        WriteCar("vp_test");
        if (!tune.empty())
            WriteTune("vp_test", "type: a\nvehCarSim {\n" + tune + "}\n");
        UseManager();
        return Chassis(Build("vp_test"));
    }
};

TEST_F(RunningGearTest, EngineMakesItsPowerAtTheOptimumAndNoneFromTheMaximum)
{
    const vehEngine& engine = *Car().GetEngine();
    constexpr float kRpm = 0.10471976f;
    const float opt = 5000.0f * kRpm;
    EXPECT_NEAR(engine.GetTorque(opt) * opt / 746.0f, 500.0f, 0.5f);
    // The peak: a little either side gives less power.
    for (float f : {0.95f, 1.05f})
        EXPECT_LT(engine.GetTorque(f * opt) * f * opt, engine.GetTorque(opt) * opt);
    for (float rpm : {8000.0f, 8500.0f, 20000.0f})
        EXPECT_EQ(engine.GetTorque(rpm * kRpm), 0.0f) << rpm;
    EXPECT_GT(engine.GetTorque(7900.0f * kRpm), 0.0f);
}

TEST_F(RunningGearTest, AutomaticBoxHasFourForwardGearsFromItsTopSpeeds)
{
    const vehTransmission& box = *Car().GetTransmission();
    ASSERT_EQ(box.AutoNumGears, 6);
    EXPECT_LT(box.GetRatio(vehTransmission::kReverse, true), 0.0f);
    EXPECT_EQ(box.GetRatio(vehTransmission::kNeutral, true), 0.0f);
    const auto ratio = [&](int g) { return box.GetRatio(g, true); };
    // First and top gear put the engine at its optimum at 25 and 100 mph.
    EXPECT_FLOAT_EQ(ratio(2), box.SpeedToRatio(25.0f));
    EXPECT_FLOAT_EQ(ratio(5), box.SpeedToRatio(100.0f));
    const float q = std::cbrt(ratio(5) / ratio(2));
    for (int g = 3; g <= 4; ++g) {
        EXPECT_LT(ratio(g), ratio(g - 1));
        EXPECT_LT(ratio(g), ratio(2) * std::pow(q, float(g - 2)));   // nearer the top than geometric
        EXPECT_GT(ratio(g), ratio(5));
    }
    for (int g = 2; g <= 4; ++g) {
        EXPECT_GT(box.GetUpshift(g), 5000.0f) << g;
        EXPECT_LT(box.GetUpshift(g), 8000.0f) << g;
    }
    EXPECT_EQ(box.GetUpshift(5), 8000.0f);
}

TEST_F(RunningGearTest, BadTuneValuesKeepTheirDefaults)
{
    struct Case {
        const char* block;
        const char* text;
        const char* warned;   // the field that the warning names
    };
    const Case cases[] = {
        {"Engine", "OptRPM 0", "OptRPM"},
        {"Engine", "OptRPM 8000\n MaxRPM 8000", "MaxRPM"},
        {"WheelBack", "SuspensionExtent 0", "SuspensionExtent"},
        {"WheelFront", "OptimumSlipPercent 0", "OptimumSlipPercent"},
        {"Trans", "AutoNumGears 0\n ManualNumGears 40", "AutoNumGears"},
        {"Aero", "Drag 3e38", "Drag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        vehChassis& chassis = Car(std::string("  ") + c.block + " {\n " + c.text + "\n }\n");
        EXPECT_NE(console.find("Warning"), std::string::npos);
        EXPECT_NE(console.find(c.warned), std::string::npos) << console;
        const vehTransmission& box = *chassis.GetTransmission();
        EXPECT_GE(box.AutoNumGears, 3);
        EXPECT_LE(box.ManualNumGears, vehTransmission::kMaxGears);
        chassis.throttle = 1.0f;
        Frames(120);
        const phRigidBody& body = *chassis.GetBody();
        EXPECT_TRUE(std::isfinite(body.GetPosition().x + body.GetPosition().y + body.GetPosition().z));
        EXPECT_TRUE(std::isfinite(body.GetVelocity().Mag()));
        EXPECT_GT(chassis.GetSpeed(), 1.0f);
    }
}

TEST_F(RunningGearTest, DifferentialLockNarrowsWithShaftSpeed)
{
    vehChassis& chassis = Car();
    Frames(60);
    chassis.throttle = 1.0f;
    chassis.steering = 0.4f;
    const vehDrivetrain& drive = chassis.GetDrivetrain(0);
    // The split eases toward its limits by a tenth a frame, so a split taken at low shaft speed
    // has settled within the narrow lock after 1.5 s above 50 rad/s.
    int fastFrames = 0, settledFrames = 0;
    float lo = 1.0f, hi = 1.0f;
    for (int i = 0; i < 600; ++i) {
        fastFrames = std::fabs(drive.GetSpin()) >= 50.0f ? fastFrames + 1 : 0;
        Frame();
        lo = std::min(lo, drive.GetSplit());
        hi = std::max(hi, drive.GetSplit());
        if (fastFrames >= 90) {
            ++settledFrames;
            EXPECT_GE(drive.GetSplit(), 1.0f / 1.03f - 1e-4f);
            EXPECT_LE(drive.GetSplit(), 1.03f + 1e-4f);
        }
        EXPECT_GE(drive.GetSplit(), 0.8f - 1e-5f);
        EXPECT_LE(drive.GetSplit(), 1.25f + 1e-5f);
    }
    EXPECT_GT(settledFrames, 60);
    EXPECT_NE(lo, hi);   // the turn loads the two rear wheels differently
}

TEST_F(RunningGearTest, SubmergedCarIsLiftedByEveryPoint)
{
    vehChassis& chassis = Car();
    vehFluid& fluid = *chassis.GetFluid();
    phRigidBody& body = *chassis.GetBody();
    Vector3 before, after;
    body.GetForce(0.0f, before);
    fluid.waterHeight = 10.0f;
    fluid.Update();   // dry: nothing
    body.GetForce(0.0f, after);
    EXPECT_EQ(after.y, before.y);
    fluid.EnterWater();
    fluid.Update();
    body.GetForce(0.0f, after);
    EXPECT_NEAR(after.y - before.y, 64.0f * fluid.Buoyancy * body.GetMass(), 1.0f);
    fluid.Reset();
    EXPECT_FALSE(fluid.IsInWater());
}

TEST_F(RunningGearTest, GearChangesCutTheThrottleForTheirLength)
{
    vehChassis& chassis = Car();
    Frames(60);
    chassis.throttle = 1.0f;
    vehEngine& engine = *chassis.GetEngine();
    vehTransmission& box = *chassis.GetTransmission();
    const auto cutFrames = [&](int shift) {
        box.SetShift(shift);
        int cut = 0;
        for (int i = 0; i < 60; ++i) {
            Frame();
            cut += engine.GetThrottle() == engine.Tune().GearChangeThrottle ? 1 : 0;
        }
        return cut;
    };
    Frames(60);   // the change that the reset asked for is over
    EXPECT_EQ(box.GetShift(), 0);
    EXPECT_EQ(cutFrames(-1), 8);       // a quarter of GCL: 0.125 s
    EXPECT_LE(cutFrames(1), 30);       // GCL, or less once the engine is down to the gear's speed
    EXPECT_EQ(box.GetShift(), 0);
}

TEST_F(RunningGearTest, BoostPowerFallsToNothingOverItsDuration)
{
    vehChassis& chassis = Car();
    vehEngine& engine = *chassis.GetEngine();
    chassis.throttle = 1.0f;   // letting go of it ends a boost
    engine.StartBoost(0.0f);   // 0: the tuned duration
    EXPECT_FLOAT_EQ(engine.GetHorsePower(), 800.0f);
    Frames(30);
    EXPECT_NEAR(engine.GetHorsePower(), 650.0f, 6.0f);
    Frames(31);
    EXPECT_FALSE(engine.IsBoosting());
    EXPECT_FLOAT_EQ(engine.GetHorsePower(), 500.0f);
    engine.StartBoost(2.0f);
    chassis.throttle = 0.0f;
    Frame();
    EXPECT_FALSE(engine.IsBoosting());
}

TEST_F(RunningGearTest, AeroLeavesSlowSpinsAloneAndScalesOnlyTheDamping)
{
    vehChassis& chassis = Car();
    vehAero& aero = *chassis.GetAero();
    phRigidBody& body = *chassis.GetBody();
    const auto added = [&](const Vector3& spin, const Vector3& velocity, float scale) {
        body.SetAngularVelocity(spin);
        body.SetVelocity(velocity);
        chassis.UpdateSpeed();
        aero.dampScale = scale;
        Vector3 force0, torque0, force1, torque1;
        body.GetForce(0.0f, force0);
        body.GetTorque(0.0f, torque0);
        aero.Update();
        body.GetForce(0.0f, force1);
        body.GetTorque(0.0f, torque1);
        return std::make_pair((force1 - force0).Mag(), (torque1 - torque0).Mag());
    };
    EXPECT_EQ(added({0.1f, -0.1f, 0.05f}, {0, 0, 0}, 1.0f).second, 0.0f);
    EXPECT_GT(added({2.0f, 0.0f, 0.0f}, {0, 0, 0}, 1.0f).second, 0.0f);
    const auto off = added({2.0f, 0.0f, 0.0f}, {0, 0, 20.0f}, 0.0f);
    EXPECT_EQ(off.second, 0.0f);   // no damping at scale 0...
    EXPECT_GT(off.first, 0.0f);    // ...but drag and downforce still
}

}   // namespace
