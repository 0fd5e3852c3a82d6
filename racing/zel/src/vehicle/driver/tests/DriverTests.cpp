// The driver's body motion on the settled test car: the pivot placed on the car at rest, the
// slide under hard braking, the lean in a steady turn, the filter, the bound's scale factors and
// the tune checks.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include <string>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/vehicle/driver/Driver.h"

namespace {

// Three different values, so that swapped axes would show when the matrices are compared.
const Vector3 kDriverPivot{-0.35f, 1.0f, -0.2f};

class DriverTest : public VehicleFixture {
protected:
    // A settled car with its driver; the tune text, when given, is the driver's file.
    vehDriver& Driver(const std::string& tune = "", bool driverBound = false)
    {
        // The files have to exist before Build and Init, which look them up by the car's name.
        WriteCar("vp_test");
        WriteFile("geometry/vp_test_driver.mtx", PivotBytes(kDriverPivot));
        // Without tune text no file is written, and the driver runs on its defaults.
        if (!tune.empty())
            WriteFile("tune/vehicle/vp_test.vehDriver", "type: a\nvehDriver {\n" + tune + "}\n");
        if (driverBound)
            WriteFile("bound/vp_test_driver.bnd", "version: 1.10\ntype: geometry\n" +
                                                      BoxGeometryText({-0.3f, 0.0f, -0.5f}, {0.3f, 1.0f, 0.5f}));
        vehAuto& car = Build("vp_test");
        // Sixty frames let the car come to rest on its wheels, so leftover motion does not leak
        // into the measured values.
        Frames(60);
        driver.Init(Chassis(car), "vp_test");
        return driver;
    }
    phRigidBody& Body() { return *cars.back()->GetSim()->GetBody(); }
    // Two updates: the first at velocity `from`, the second at `to`, both with the angular velocity.
    void TwoSteps(const Vector3& from, const Vector3& to, const Vector3& spin = {0.0f, 0.0f, 0.0f})
    {
        // The spin is set again before the second update, so both updates see the same yaw rate
        // while only the velocity changes between them.
        Body().SetAngularVelocity(spin);
        Body().SetVelocity(from);
        driver.Update();
        Body().SetAngularVelocity(spin);
        Body().SetVelocity(to);
        driver.Update();
    }

    vehDriver driver;
};

TEST_F(DriverTest, StandingCarWithDefaultsPutsTheDriverAtThePivotOnTheCar)
{
    Driver();
    EXPECT_FLOAT_EQ(driver.Filter, 0.1f);
    EXPECT_EQ(driver.GetFlags() & vehDriver::kDrawnByCar, vehDriver::kDrawnByCar);
    EXPECT_EQ(driver.GetScaleY(), 1.0f) << "no driver bound";
    EXPECT_EQ(driver.GetScaleZ(), 1.0f);
    TwoSteps({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    Matrix34 local;
    local.Identity();
    local.d = kDriverPivot;
    Matrix34 expected;
    // The pivot is given in the car's space; the product with the instance's matrix carries it
    // into the world, whatever pose the car settled in.
    expected.Product(local, *cars.back()->GetSim()->GetInstance()->GetMatrix());
    const Matrix34& world = driver.GetWorldMatrix();
    for (const auto& [got, want] : {std::pair{world.a, expected.a}, {world.b, expected.b}, {world.c, expected.c}, {world.d, expected.d}})
        EXPECT_LT((got - want).Mag(), 1e-3f);
}

TEST_F(DriverTest, HardBrakingSlidesToSlideMaxAndASteadyTurnLeansByTheYawRate)
{
    // Filter 1 lets a new value through at once, so two updates are enough to reach the limits.
    Driver("  Filter 1\n");
    const Vector3 forward = Body().GetMatrix().c;
    // Losing a speed of 20 within one frame is a huge deceleration, so the slide ends on its
    // limit; the opposite change ends on the other one.
    TwoSteps(forward * 20.0f, forward * 0.0f);
    EXPECT_FLOAT_EQ(driver.GetSlide(), driver.SlideMax);
    TwoSteps(forward * 0.0f, forward * 20.0f);
    EXPECT_FLOAT_EQ(driver.GetSlide(), driver.SlideMin);

    const Vector3 up = Body().GetMatrix().b;
    // A yaw rate of 1 stays inside the lean's range and shows the plain factor, -1 * LeanVel. A
    // rate of -5 would give 5 * LeanVel and is cut to LeanMax.
    TwoSteps({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, up * 1.0f);
    EXPECT_NEAR(driver.GetLean(), -1.0f * driver.LeanVel, 1e-4f);
    TwoSteps({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, up * -5.0f);
    EXPECT_FLOAT_EQ(driver.GetLean(), driver.LeanMax);
}

TEST_F(DriverTest, FilterZeroKeepsTheMotionAtRest)
{
    Driver("  Filter 0\n");
    // The same braking drives the slide to its limit with Filter 1, so the zeros here come from
    // the filter and not from a lack of motion.
    TwoSteps(Body().GetMatrix().c * 20.0f, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(driver.GetSlide(), 0.0f);
    EXPECT_EQ(driver.GetLift(), 0.0f);
    EXPECT_EQ(driver.GetLean(), 0.0f);
}

TEST_F(DriverTest, BoundScalesAreTheInversesOfItsLowestCornerAndAZeroKeeps1)
{
    Driver("", true);
    EXPECT_EQ(driver.GetScaleY(), 1.0f) << "lowest y is 0";
    // The box's lowest corner has z -0.5, and 1 / -0.5 is -2: the sign is kept. Its y is 0, which
    // has no inverse, so that scale stays 1.
    EXPECT_FLOAT_EQ(driver.GetScaleZ(), -2.0f);
}

TEST_F(DriverTest, ValuesOutOfRangeKeepTheirDefaultsWithAReport)
{
    // Two values are out of range and one is unusual but valid: the negative LeanVel must survive
    // beside the rejected ones, so a bad field does not discard the whole file.
    Driver("  Filter 2\n  LiftMax 1e30\n  LeanVel -0.5\n");
    EXPECT_FLOAT_EQ(driver.Filter, 0.1f);
    EXPECT_FLOAT_EQ(driver.LiftMax, 0.15f);
    EXPECT_FLOAT_EQ(driver.LeanVel, -0.5f);
    EXPECT_NE(console.find("Filter"), std::string::npos);
    EXPECT_NE(console.find("LiftMax"), std::string::npos);
}

} // namespace
