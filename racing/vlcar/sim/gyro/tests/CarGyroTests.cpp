// The gyros on the test level: the engine gyro's plain assists and the game car gyro's drift,
// two-wheel driving and tune checks, on a settled four-wheeled test car with an input of its own.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include <cmath>
#include <string>

#include "racing/vlcar/sim/gyro/CarGyro.h"
#include "racing/vlcar/sim/gyro/GameGyro.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/drivetrain/Drivetrain.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

// Car fixture. Tests drive the gyro through two sources, the `input` member and the control values
// on the simulation, and they set whichever one the assist reads.
class CarGyroTest : public GameCarFixture {
protected:
    vlCar& Settled(const std::string& gyroTune = "")
    {
        // The default test car has four wheels, so vlMakeGameGyro returns the car gyro that gyro()
        // casts to.
        WriteCar("vp_test");
        if (!gyroTune.empty())
            WriteFile("tune/vehicle/vp_test.vehGyro", "type: a\nvehGyro {\n" + gyroTune + "}\n");
        vlCar& car = BuildCar();
        // The player's game gyro, fed by this test's input.
        Manager().Remove(car);
        car.SetGyro(vlMakeGameGyro(*car.GetCarSim(), "vp_test", &input, true));
        Manager().Add(car);
        car.GetGyro()->Reset();
        // Gives the suspension time to settle, so that the wheel contacts are in place before a
        // test sets speeds by hand.
        GameFrames(60);
        return car;
    }
    vlCarGyro& gyro() { return static_cast<vlCarGyro&>(*gameCars.back()->GetGyro()); }
    vlCarSim&  sim() { return *gameCars.back()->GetCarSim(); }
    phRigidBody& body() { return *sim().GetBody(); }
    // Moving forward at v (m/s), without stepping the physics: the contacts stay as settled.
    void Moving(float v) { body().SetVelocity(body().GetMatrix().c * -v); }
    // The torque that one gyro update adds.
    Vector3 TorqueOfUpdate()
    {
        // Torque adds up in the body until it is cleared, so without this the result would include
        // earlier updates.
        body().ClearAccumulators();
        gyro().Update();
        Vector3 torque;
        body().GetTorque(0.0f, torque);
        return torque;
    }

    vehControls input{0};
};

TEST_F(CarGyroTest, DriftTorqueStartsAbove10AndGrowsWithTheSquareOfTheSpeedUpTo25ThenLinearly)
{
    // Turn 0 keeps the turning assist out, which leaves the drift torque alone to be measured.
    Settled("  Drift 1\n  Turn 0\n");
    ASSERT_EQ(sim().NumWheelsOnGround(), 4);
    sim().handbrake = 1.0f;
    input.steering = 0.5f;
    struct Case { float speed, k; };
    // k is 0 up to and including 10 m/s, then v * v / 25 up to 25 m/s, then v itself: 20 gives 400
    // / 25 = 16, and both formulas give 25 at 25, so the torque does not jump there.
    const Case cases[] = {{5.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 16.0f}, {25.0f, 25.0f}, {30.0f, 30.0f}};
    // The torque at 30 m/s divided by its k of 30 cancels steering, tuning and inertia, so the
    // cases check the speed curve alone.
    const Vector3 unit = [&] { Moving(30.0f); return TorqueOfUpdate() * (1.0f / 30.0f); }();
    ASSERT_GT(unit.Mag(), 0.0f);
    for (const Case& c : cases) {
        Moving(c.speed);
        const Vector3 torque = TorqueOfUpdate();
        EXPECT_NEAR(torque.Mag(), unit.Mag() * c.k, unit.Mag() * 1e-3f) << c.speed;
    }
}

TEST_F(CarGyroTest, DefaultTuningWithoutInputAddsNoTorque)
{
    Settled();
    Moving(20.0f);
    // Some defaults are not 0, such as BurnoutTurn 18 and LeanImpulseUp 50, but they must stay
    // without effect until a control is used.
    EXPECT_EQ(TorqueOfUpdate().Mag(), 0.0f);
}

TEST_F(CarGyroTest, FlickAboveLeanSpeedMinRidesOnTwoWheelsUntilAWeightTransferHitEndsIt)
{
    Settled();
    const float width = sim().GetSize().x;
    input.buttons = vehInput::kFlick | vehInput::kWeightXfer;
    input.leanRoll = 1.0f;
    // With the default minimum of 10 this is 9 m/s, and the second attempt below runs at 15.
    Moving(gyro().LeanSpeedMin - 1.0f);
    gyro().Update();
    EXPECT_EQ(gyro().RollState(), 0) << "too slow";

    Moving(gyro().LeanSpeedMin + 5.0f);
    gyro().Update();
    EXPECT_EQ(gyro().RollState(), 1);
    EXPECT_EQ(gyro().SidewaysCount(), 1);
    // The centre of mass moves sideways, away from the sign of the roll state: a car 2 m wide
    // would get -0.5 * 2 * 0.75 = -0.75.
    EXPECT_FLOAT_EQ(sim().GetCenterOfMass().x, -0.5f * width * gyro().TwoWheelCOG);
    // The wheel's own limit drops to 0 during the ride, while the gyro reports its separate
    // two-wheel limit.
    EXPECT_FLOAT_EQ(sim().GetWheelSlot(vehChassis::kWhl0)->Tune().SteeringLimit, 0.0f);
    EXPECT_FLOAT_EQ(gyro().TwoWheelSteeringLimit(), gyro().TwoWheelSteerLimit);

    // This only marks the ride as ended; the next update restores the centre of mass and starts
    // the lockout.
    gyro().EndTwoWheels();
    EXPECT_EQ(gyro().RollState(), 99);
    gyro().Update();
    // Flick and weight transfer are still held, so this also shows that the same update does not
    // begin a new ride.
    EXPECT_EQ(gyro().RollState(), 0);
    EXPECT_EQ(sim().GetCenterOfMass().x, 0.0f);
    EXPECT_EQ(gyro().GetTwoWheelLockout(), 10);
}

TEST_F(CarGyroTest, FlickToTheLeftTakesTheOtherSideAndReleasingTheButtonEndsIt)
{
    Settled();
    input.buttons = vehInput::kFlick | vehInput::kWeightXfer;
    input.leanRoll = -1.0f;
    Moving(gyro().LeanSpeedMin + 5.0f);
    gyro().Update();
    EXPECT_EQ(gyro().RollState(), -1);
    EXPECT_GT(sim().GetCenterOfMass().x, 0.0f);
    // Unlike a hit, a release goes back to 0 within one update, with no 99 left to see.
    input.buttons = 0;
    gyro().Update();
    EXPECT_EQ(gyro().RollState(), 0);
}

TEST_F(CarGyroTest, TwoWheelPowerFromTheGyroFileReplacesTheHillPowerFactor)
{
    // Written before the car is built. The gyro loads after the simulation's own tune, so its 1.5
    // wins over the 3.
    WriteTune("vp_test", "type: a\nvehCarSim {\n  HillHorsepowerFactor 3\n}\n");
    Settled("  TwoWheelPower 1.5\n");
    EXPECT_FLOAT_EQ(sim().HillHorsepowerFactor, 1.5f);
}

TEST_F(CarGyroTest, HugeValuesKeepTheirDefaultsWithAReport)
{
    Settled("  Spin180 1e20\n  LeanSpeedMin 1e30\n  Drift -1e20\n  TwoWheelPower 1e20\n");
    // A freshly constructed gyro supplies the expected values, so the test follows any change of
    // the defaults.
    const vlCarGyro defaults;
    EXPECT_EQ(gyro().Spin180, defaults.Spin180);
    EXPECT_EQ(gyro().LeanSpeedMin, defaults.LeanSpeedMin);
    EXPECT_EQ(gyro().Drift, defaults.Drift);
    // The refused power factor must not reach the simulation, whose own factor stays at 0 here.
    EXPECT_EQ(sim().HillHorsepowerFactor, 0.0f);
    EXPECT_NE(console.find("LeanSpeedMin"), std::string::npos);
}

TEST_F(CarGyroTest, PlayersGetLeanAndWheelieAssistsAndOpponentsNeverSpin)
{
    Settled();
    EXPECT_EQ(gyro().assists, 0x1F0001u);
    const auto opponent = vlMakeGameGyro(sim(), "vp_test", &input, false);
    // The masks differ by 0x090000, the bits that the factory clears for a car opponent through
    // kSpins and kLean.
    EXPECT_EQ(opponent->assists, 0x160001u);
}

// The engine's own gyro on the same car.
TEST_F(CarGyroTest, PlainGyroSpinsOnlyWithEveryWheelDownAndRemembersTheAirPitchSign)
{
    Settled();
    vehGyro plain;
    plain.Init(&sim(), "none");
    EXPECT_EQ(plain.assists, vehGyro::kInitialFlags);
    body().ClearAccumulators();
    sim().steering = 1.0f;
    sim().brake = 1.0f;
    plain.Update();
    Vector3 torque;
    body().GetTorque(0.0f, torque);
    EXPECT_EQ(torque.Mag(), 0.0f) << "all tune values 0";

    // Steering and brake are still 1 from the update that gave no torque, so the new tune values
    // and the wheel spin make the difference.
    plain.Spin180 = plain.Reverse180 = 2.0f;
    sim().GetDrivetrain(0).SetSpin(-3.0f);
    body().ClearAccumulators();
    plain.Update();
    body().GetTorque(0.0f, torque);
    // Drivetrain spin * steering * brake * tune value * yaw inertia, which is -6 times the inertia
    // about the body's up row.
    EXPECT_NEAR(torque.Dot(body().GetMatrix().b), -3.0f * 1.0f * 1.0f * 2.0f * body().GetAngInertia().y, 1e-2f);
    // Lifted 3 m: no wheel is down after the next pass.
    Matrix34 lifted = body().GetMatrix();
    lifted.d.y += 3.0f;
    sim().SetMatrix(lifted);
    // Moving the body does not refresh the wheel contacts; this pass does, and the wheel count
    // would be stale without it.
    Manager().UpdateAll();
    ASSERT_LT(sim().NumWheelsOnGround(), 4);
    body().ClearAccumulators();
    plain.Update();
    body().GetTorque(0.0f, torque);
    EXPECT_EQ(torque.Mag(), 0.0f) << "wheels in the air";

    sim().brake = 0.0f;
    sim().handbrake = 1.0f;
    plain.Pitch = 1.0f;
    plain.Update();
    // The state takes the sign of the c row's height: 1 above level, -1 below, 0 when exactly
    // level.
    EXPECT_EQ(plain.PitchState(), body().GetMatrix().c.y >= 0.0f ? (body().GetMatrix().c.y > 0.0f ? 1 : 0) : -1);
    // The sign lasts while the handbrake is held, and the next update without it clears the state.
    sim().handbrake = 0.0f;
    plain.Update();
    EXPECT_EQ(plain.PitchState(), 0);
}

} // namespace
