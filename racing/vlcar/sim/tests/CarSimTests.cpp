// The game car simulation and the car on the test level: speed-sensitive steering, the brake
// that holds a rolling car, the start-line lock, the extra gravity in the air and a
// motorcycle's wipeout and recovery.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include <cmath>
#include <limits>
#include <string>

#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

class CarSimTest : public GameCarFixture {
protected:
    vlCar& Settled(const std::string& tune = "", const std::vector<int>& wheels = {0, 1, 2, 3})
    {
        WriteCar("vp_test", wheels);
        if (!tune.empty())
            WriteTune("vp_test", "type: a\nvehCarSim {\n" + tune + "}\n");
        vlCar& car = BuildCar();
        GameFrames(60);
        return car;
    }
    static int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(CarSimTest, SteeringFactorFallsWithSpeedOnAQuarterSine)
{
    vlCarSim sim;
    EXPECT_EQ(sim.GetSteeringFactor(40.0f), 1.0f);   // threshold 0: off
    sim.SSSThreshold = 25.0f;
    sim.SSSValue = 0.5f;
    const struct {
        float speed, factor;
    } cases[] = {{0.0f, 1.0f}, {12.5f, 0.6464466f}, {25.0f, 0.5f}, {60.0f, 0.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(sim.GetSteeringFactor(c.speed), c.factor, 1e-5f) << c.speed;
}

TEST_F(CarSimTest, CoastingCarIsHeldHarderEachFrameUntilTheThrottleOpens)
{
    vlCar&    car = Settled();
    vlCarSim& sim = *car.GetCarSim();
    ASSERT_LT(sim.GetSpeed(), 6.705f);
    sim.Reset();
    for (int frame = 0; frame < 20; ++frame) {
        GameFrame();
        const float expected = std::min(1.0f, 0.25f + 0.05f * static_cast<float>(frame));
        ASSERT_NEAR(sim.GetHoldBrake(), expected, 1e-5f) << frame;
        const vehWheel& wheel = sim.GetWheel(2);
        EXPECT_NEAR(wheel.GetBrakeTorque(), expected * wheel.Tune().StaticFric * wheel.GetLoad() * wheel.GetRadius(), 1.0f);
    }
    sim.throttle = 0.5f;
    GameFrame();
    EXPECT_EQ(sim.GetHoldBrake(), 0.0f);
}

TEST_F(CarSimTest, BurnoutLockKeepsTheCarInNeutralWithTheBrakeOnAtTheStart)
{
    vlCar&    car = Settled();
    vlCarSim& sim = *car.GetCarSim();
    sim.SetAbilityLocks(vlCarSim::kLockBO);
    sim.SetState(vlCarSim::kWaiting);
    sim.throttle = 1.0f;
    sim.handbrake = 1.0f;
    GameFrames(30);
    EXPECT_EQ(sim.GetTransmission()->GetGear(), vehTransmission::kNeutral);
    EXPECT_LT(sim.GetSpeed(), 0.5f);
    EXPECT_FALSE(sim.IsBurning());
}

TEST_F(CarSimTest, AirGravityPullsAnAirborneCarWhileItsStuckDetectorIsIdle)
{
    WriteCar("vp_test");
    WriteTune("vp_test", "type: a\nvehCarSim {\n  Mass 1500\n  AirGravity 2\n}\n");
    vlCar& car = BuildCar("vp_test", -1, {0.0f, 50.0f, 0.0f});
    phRigidBody& body = *car.GetCarSim()->GetBody();
    ASSERT_EQ(car.GetCarSim()->NumWheelsOnGround(), 0);
    body.ClearAccumulators();
    car.Update();
    Vector3 force;
    body.GetForce(0.0f, force);
    EXPECT_NEAR(force.y, -29400.0f, 0.5f);
}

TEST_F(CarSimTest, MotorcycleOnItsSideWipesOutOnceAndStandsUpFacingItsLatchedDirection)
{
    vlCar&       car = Settled("", {0, 2});
    vlCarSim&    sim = *car.GetCarSim();
    phRigidBody& body = *sim.GetBody();
    ASSERT_EQ(sim.GetNumWheels(), 2);
    // Rolled over so that the up axis keeps 0.29 of its height; facing +x.
    const float side = std::sqrt(1.0f - 0.29f * 0.29f);
    Matrix34 m;
    m.c.Set(-1.0f, 0.0f, 0.0f);
    m.b.Set(0.0f, 0.29f, side);
    m.a.Cross(m.b, m.c);
    m.d = sim.GetInstance()->GetMatrix()->d;
    sim.SetMatrix(m);
    body.SetVelocity({0.0f, 0.0f, 0.0f});
    ASSERT_NEAR(body.GetMatrix().b.y, 0.29f, 1e-4f);
    const Vector3 forward = -body.GetMatrix().c;

    car.Update();
    car.Update();
    EXPECT_EQ(sim.GetState(), vlCarSim::kWipedOut);
    EXPECT_EQ(Count(console, "WIPEOUT because of orientation"), 1);
    EXPECT_FLOAT_EQ(car.GetCarDamage()->recoveryTimer, car.GetCarDamage()->WipeoutDelay);
    Vector3 flat{forward.x, 0.0f, forward.z};
    flat.Normalize();

    int frames = 0;
    while (sim.GetState() == vlCarSim::kWipedOut && frames < 600) {
        Manager().UpdateAll();
        ++frames;
    }
    EXPECT_EQ(sim.GetState(), vlCarSim::kDriving);
    EXPECT_NEAR(frames, 120, 2);   // the 2 s wipeout delay at 60 frames a second
    EXPECT_EQ(Count(console, "WIPEOUT because of orientation"), 1);
    const Matrix34& upright = body.GetMatrix();
    EXPECT_NEAR(upright.b.y, 1.0f, 1e-4f);
    EXPECT_NEAR(-upright.c.Dot(flat), 1.0f, 1e-3f);
    EXPECT_EQ(body.GetVelocity().Mag(), 0.0f);
}

TEST_F(CarSimTest, ImpactWithAnInstanceOfTheSameFlagsNeverReachesTheDamage)
{
    vlCar& car = Settled();
    phInst other;
    other.flags = car.flags;
    phImpactList impacts;
    impacts.AddImpact({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0.1f, 0, 0, 0);
    ASSERT_EQ(impacts.Count(), 1);
    EXPECT_FALSE(car.OnImpact(impacts, &other));
    EXPECT_EQ(impacts.Count(), 0);
}

}   // namespace

namespace {

// Values a tune file or a driver may give that would turn the body's numbers into NaN: each is
// refused (the tune's default or the control's range takes over), so the car drives on with
// finite numbers.
TEST_F(CarSimTest, TuneValuesAndControlsThatWouldBreakTheBodyAreRefused)
{
    const struct {
        const char* name;
        const char* tune;
        void (*drive)(vlCar&, int frame);
    } cases[] = {
        {"nitro with a negative exponent", "Nitro {\nNitroBoostExp -1\n}\n",
         [](vlCar& car, int) { car.GetCarSim()->GetNitro()->TryFire(); }},
        {"nitro beyond any push", "Nitro {\nNitroBoostAmount 3e38\n}\n",
         [](vlCar& car, int) { car.GetCarSim()->GetNitro()->TryFire(); }},
        {"a throttle that is not a number", "", [](vlCar& car, int) { car.GetCarSim()->throttle = std::nanf(""); }},
        {"a huge throttle and brake", "",
         [](vlCar& car, int) {
             car.GetCarSim()->throttle = 1e30f;
             car.GetCarSim()->brake = std::numeric_limits<float>::infinity();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vlCar&    car = Settled(c.tune);
        vlCarSim& sim = *car.GetCarSim();
        sim.throttle = 1.0f;
        // Past the nitro's whole boost of 2.5 s.
        for (int frame = 0; frame < 180; ++frame) {
            c.drive(car, frame);
            GameFrame();
        }
        const phRigidBody& body = *sim.GetBody();
        EXPECT_TRUE(body.GetPosition().IsFinite() && body.GetVelocity().IsFinite() && body.GetAngVelocity().IsFinite());
        EXPECT_TRUE(std::isfinite(sim.throttle) && std::isfinite(sim.brake) && std::isfinite(sim.steering));
        gameCars.clear();
    }
}

// A car that wipes out falling straight down latches a vertical direction, which gives no
// heading: set upright, it keeps the way its body faced instead of a rotation of zeros.
TEST_F(CarSimTest, ACarWipedOutFallingStraightDownStandsUpFacingItsOwnWay)
{
    vlCar&       car = Settled();
    vlCarSim&    sim = *car.GetCarSim();
    phRigidBody& body = *sim.GetBody();
    const Vector3 facing = body.GetMatrix().c;
    body.SetVelocity({0.0f, -20.0f, 0.0f});
    sim.SetState(vlCarSim::kWipedOut);
    ASSERT_NEAR(sim.GetLatchedDirection().y, -1.0f, 1e-6f);
    for (int frames = 0; sim.GetState() == vlCarSim::kWipedOut && frames < 600; ++frames)
        Manager().UpdateAll();
    ASSERT_EQ(sim.GetState(), vlCarSim::kDriving);
    const Matrix34& m = body.GetMatrix();
    EXPECT_NEAR(m.a.Mag2(), 1.0f, 1e-5f);
    EXPECT_NEAR(m.c.Mag2(), 1.0f, 1e-5f);
    EXPECT_NEAR(m.b.y, 1.0f, 1e-5f);
    EXPECT_NEAR(Cross(m.a, m.b).Dot(m.c), 1.0f, 1e-5f);
    EXPECT_NEAR(m.c.Dot(facing), 1.0f, 1e-5f);
}

// A wheel without an archetype of its own takes its radius from its pivot's height; a pivot at
// the car's origin gives none, which the gearing and the tyre's slip would divide by.
TEST_F(CarSimTest, AWheelWithoutARadiusKeepsTheDefaultOne)
{
    WriteCar("vp_test");
    for (int w = 0; w < 4; ++w) {
        Vector3 pivot = TestWheelPivot(w);
        pivot.y = w < 2 ? 0.0f : -0.2f;
        WriteFile("geometry/vp_test_whl" + std::to_string(w) + ".mtx", PivotBytes(pivot));
    }
    vlCar&    car = BuildCar();
    vlCarSim& sim = *car.GetCarSim();
    for (int w = 0; w < sim.GetNumWheels(); ++w)
        EXPECT_GT(sim.GetWheel(w).GetRadius(), 0.0f) << w;
    const vehTransmission& box = *sim.GetTransmission();
    for (bool automatic : {true, false})
        for (int gear = 0; gear < (automatic ? box.AutoNumGears : box.ManualNumGears); ++gear)
            EXPECT_TRUE(std::isfinite(box.GetRatio(gear, automatic))) << gear;
    sim.throttle = 1.0f;
    GameFrames(30);
    EXPECT_TRUE(sim.GetBody()->GetPosition().IsFinite() && sim.GetBody()->GetVelocity().IsFinite());
}

} // namespace
