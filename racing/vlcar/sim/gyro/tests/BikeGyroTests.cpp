// The bike gyro on a two-wheeled test bike ("whl0" in front, "whl2" behind) on the test level:
// balance, wheelie in the game's frames, the brake wobble, opponents' and crashed bikes, and
// tune checks.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include <cmath>
#include <string>

#include "racing/vlcar/sim/gyro/BikeGyro.h"
#include "racing/vlcar/sim/gyro/GameGyro.h"
#include "racing/vlrace/input/VehInput.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

namespace {

// Bike fixture. The accessors below read the last entry of `gameCars`, so a test must call Settled
// before using them.
class BikeGyroTest : public GameCarFixture {
protected:
    vlCar& Settled(const std::string& gyroTune = "")
    {
        // Two wheels make vlMakeGameGyro choose the bike gyro, which the unchecked cast in gyro()
        // relies on.
        WriteCar("vp_test", {0, 2}, false);
        // The front wheel ahead in the direction of travel (-z), the rear behind it.
        WriteFile("geometry/vp_test_whl0.mtx", PivotBytes({0.0f, kTestWheelY, -kTestWheelZ}));
        WriteFile("geometry/vp_test_whl2.mtx", PivotBytes({0.0f, kTestWheelY, kTestWheelZ}));
        // The tune file has to exist before the car and its gyro are built, because the gyro reads
        // it while being made.
        if (!gyroTune.empty())
            WriteFile("tune/vehicle/vp_test.vehGyro", "type: a\nvehGyro {\n" + gyroTune + "}\n");
        vlCar& car = BuildCar();
        // The player's game gyro, fed by this test's input.
        Manager().Remove(car);
        car.SetGyro(vlMakeGameGyro(*car.GetCarSim(), "vp_test", &input, true));
        Manager().Add(car);
        car.GetGyro()->Reset();
        // Lets the bike come to rest on its suspension, so that tests start with both wheels in
        // contact.
        GameFrames(60);
        return car;
    }
    vlBikeGyro&  gyro() { return static_cast<vlBikeGyro&>(*gameCars.back()->GetGyro()); }
    vlCarSim&    sim() { return *gameCars.back()->GetCarSim(); }
    phRigidBody& body() { return *sim().GetBody(); }
    // Forward at v along the ground, keeping the vertical motion.
    void Moving(float v)
    {
        // The body's c row points backward. Flattening it keeps the push level when the nose is up
        // in a wheelie, and the body's own vertical speed is kept so that it can still rise and
        // fall.
        Vector3 forward = body().GetMatrix().c * -1.0f;
        forward.y = 0.0f;
        forward.Normalize();
        body().SetVelocity(forward * v + Vector3{0.0f, body().GetVelocity().y, 0.0f});
    }
    // Frames at a forward speed of v, at most `limit`, until the condition holds; the frames run.
    template <class Condition>
    int FramesUntil(float v, int limit, Condition condition)
    {
        // The condition is tested before each frame, so 0 means that it held already. It is not
        // tested after the last frame, so a result equal to `limit` counts as a failure and
        // callers compare with less-than.
        int frames = 0;
        for (; frames < limit && !condition(); ++frames) {
            Moving(v);
            GameFrame();
        }
        return frames;
    }

    vehControls input{0};
};

TEST_F(BikeGyroTest, LeanTorqueRightsASmallTiltAndPushesABikePastItsLimitOntoItsSide)
{
    Settled("  Lean 20\n");
    ASSERT_NE(dynamic_cast<vlBikeGyro*>(gameCars.back()->GetGyro()), nullptr);
    ASSERT_EQ(sim().NumWheelsOnGround(), 2);
    const Matrix34 upright = body().GetMatrix();
    struct Case { float tilt; float torqueSign; };
    // A tilt about the body's z row raises the side row's end (its y becomes sin(tilt)).
    const Case cases[] = {{0.2f, -1.0f}, {-0.2f, 1.0f}, {1.2f, 1.0f}, {-1.2f, -1.0f}};
    // 0.2 rad (about 11 degrees) must give a torque against the tilt, 1.2 rad (about 69 degrees)
    // one along it, mirrored for the other side.
    for (const Case& c : cases) {
        // Starts from the saved upright matrix, so the tilts do not add up from case to case.
        Matrix34 tilted = upright;
        tilted.Rotate(upright.c, c.tilt);
        body().GetMatrix() = tilted;
        // Without spin, damping cannot decide the sign of the torque.
        body().SetAngularVelocity({0.0f, 0.0f, 0.0f});
        ASSERT_NEAR(tilted.a.y, std::sin(c.tilt), 0.05f);
        body().ClearAccumulators();
        // The gyro is updated without a physics step, so the wheels keep the contacts they had
        // when settled.
        gyro().Update();
        Vector3 torque;
        body().GetTorque(0.0f, torque);
        // The product is positive only when the signs agree, so a zero torque fails as well.
        EXPECT_GT(torque.Dot(upright.c) * c.torqueSign, 0.0f) << c.tilt;
    }
}

TEST_F(BikeGyroTest, WheelieLiftsTheFrontWheelAndEndsThroughState99AtTouchdown)
{
    Settled("  Lean 20\n  Wheelie 60\n");
    input.buttons = vehInput::kWeightXfer;
    input.throttle = 1.0f;
    input.leanPitch = 1.0f;
    vehWheel& front = sim().GetWheel(0);
    FramesUntil(8.0f, 10, [&] { return gyro().PitchState() != 0; });
    EXPECT_EQ(gyro().PitchState(), 1);
    EXPECT_EQ(gyro().WheelieCount(), 1);
    EXPECT_LT(FramesUntil(8.0f, 120, [&] { return !front.HasContact(); }), 120) << "the front wheel stays down";

    // Letting go of the button and the lean starts the way down; the throttle stays open.
    input.buttons = 0;
    input.leanPitch = 0.0f;
    // Stops at the first state other than 1, so a direct jump to 0 would fail the next check.
    FramesUntil(8.0f, 240, [&] { return gyro().PitchState() != 1; });
    EXPECT_EQ(gyro().PitchState(), 99);
    FramesUntil(8.0f, 240, [&] { return gyro().PitchState() != 99; });
    EXPECT_EQ(gyro().PitchState(), 0);
    EXPECT_TRUE(front.HasContact());
}

TEST_F(BikeGyroTest, SlowBikeDoesNotWheelie)
{
    // No speed is set after settling, so the bike stands still while button, throttle and lean ask
    // for a wheelie.
    Settled("  Wheelie 20\n");
    input.buttons = vehInput::kWeightXfer;
    input.throttle = input.leanPitch = 1.0f;
    gyro().Update();
    EXPECT_EQ(gyro().PitchState(), 0);
}

TEST_F(BikeGyroTest, BrakingAbove100MphWobblesUntil35MphAndOpponentsNeverWobble)
{
    Settled();
    sim().brake = 1.0f;
    struct Step { float speed; bool running; };
    // 100 mph is about 44.7 m/s and 35 mph about 15.6 m/s. So 30 does not start the wobble, 45
    // does, 20 and 16 keep it going, 15 ends it, and 30 does not start it again. A negative timer
    // means that no wobble runs.
    const Step steps[] = {{30.0f, false}, {45.0f, true}, {20.0f, true}, {16.0f, true}, {15.0f, false}, {30.0f, false}};
    for (const Step& step : steps) {
        Moving(step.speed);
        gyro().Update();
        EXPECT_EQ(gyro().GetWobbleTimer() >= 0.0f, step.running) << step.speed;
    }
    // The brake has been held since the start, so exceeding the upper speed again is enough for a
    // second wobble.
    Moving(45.0f);
    gyro().Update();
    ASSERT_GE(gyro().GetWobbleTimer(), 0.0f);
    sim().brake = 0.0f;
    gyro().Update();
    EXPECT_LT(gyro().GetWobbleTimer(), 0.0f) << "brakes released";

    auto opponent = vlMakeGameGyro(sim(), "vp_test", &input, false);
    EXPECT_EQ(opponent->assists & vehGyro::kSpins, 0u);
    EXPECT_EQ(opponent->assists & (vehGyro::kLean | vehGyro::kWheelie), vehGyro::kLean | vehGyro::kWheelie);
    // The opponent's gyro acts on the same simulation, still at 45 m/s, where braking made the
    // player's bike wobble.
    sim().brake = 1.0f;
    static_cast<vlBikeGyro&>(*opponent).Update();
    EXPECT_LT(static_cast<vlBikeGyro&>(*opponent).GetWobbleTimer(), 0.0f);
}

TEST_F(BikeGyroTest, CrashedOrWipedOutBikeGetsNoAssist)
{
    // Turn and Lean are set and the bike is steered at 20 m/s, so that there are assists for the
    // crash states to suppress.
    Settled("  Turn 1\n  Lean 20\n");
    input.steering = 1.0f;
    sim().steering = 1.0f;
    for (int state : {vlCarSim::kCrashed, vlCarSim::kWipedOut}) {
        sim().SetState(state);
        Moving(20.0f);
        body().ClearAccumulators();
        gyro().Update();
        Vector3 torque;
        body().GetTorque(0.0f, torque);
        // The accumulators were just cleared, so exactly 0 means that the update added nothing.
        EXPECT_EQ(torque.Mag(), 0.0f) << state;
    }
}

TEST_F(BikeGyroTest, ZeroWobblePeriodOrNegativeBoostDurationKeepTheirDefaultsWithAReport)
{
    Settled("  BrakeWobbleFrequency 0\n  WheelieBoostDuration -1\n");
    // 0 and -1 are refused one by one: each field falls back to its own default, and the console
    // has to name both.
    EXPECT_FLOAT_EQ(gyro().BrakeWobbleFrequency, 0.5f);
    EXPECT_FLOAT_EQ(gyro().WheelieBoostDuration, 2.0f);
    EXPECT_NE(console.find("BrakeWobbleFrequency"), std::string::npos);
    EXPECT_NE(console.find("WheelieBoostDuration"), std::string::npos);
}

} // namespace
