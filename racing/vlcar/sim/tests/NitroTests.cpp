// Nitro on a car from the player factory: a charge a shot, a push that falls with the square
// of what is left, nothing on the ground-less or idle car, no firing outside the driving state.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {

class NitroTest : public GameCarFixture {
protected:
    vlCar& Settled(const Vector3& start = {0.0f, 1.0f, 0.0f})
    {
        WriteCar("vp_test");
        vlCar& car = BuildCar("vp_test", -1, start);
        GameFrames(60);
        return car;
    }
    // The nitro's push on the body in one step at that throttle.
    static float Push(vlCar& car, float throttle)
    {
        vlCarSim&    sim = *car.GetCarSim();
        phRigidBody& body = *sim.GetBody();
        sim.throttle = throttle;
        body.ClearAccumulators();
        sim.GetNitro()->Update();
        Vector3 force;
        body.GetForce(0.0f, force);
        return force.Mag() / body.GetMass();
    }
};

TEST_F(NitroTest, ShotTakesOneChargeAndPushesForTwoAndAHalfSeconds)
{
    vlCar&   car = Settled();
    vlNitro& nitro = *car.GetCarSim()->GetNitro();
    EXPECT_EQ(nitro.Charges(), 10);
    EXPECT_TRUE(nitro.TryFire());
    EXPECT_FALSE(nitro.TryFire());   // already firing
    EXPECT_EQ(nitro.Charges(), 9);
    for (int step = 0; step < 74; ++step)
        nitro.Update();
    // Step 75 of 150: half the boost is left, a quarter of the push (exponent 2).
    EXPECT_NEAR(Push(car, 1.0f), 0.25f * nitro.NitroBoostAmount, 0.05f);
    EXPECT_NEAR(nitro.Remaining(), 0.5f, 1e-3f);
    EXPECT_EQ(Push(car, 0.0f), 0.0f);   // no throttle, no push; the boost still runs down
    int steps = 76;
    while (nitro.IsFiring() && steps < 400) {
        nitro.Update();
        ++steps;
    }
    EXPECT_NEAR(steps, 150, 1);
}

TEST_F(NitroTest, AShotWidensTheViewOfAPlayerWithACameraAndItNarrowsAfter)
{
    vlNitro& nitro = *PlayerWithView().GetCar()->GetCarSim()->GetNitro();
    ASSERT_TRUE(nitro.TryFire());
    // Out at NitroFOV / FovOutTime a second while the shot lasts, in at NitroFOV / FovInTime.
    for (int step = 0; step < 30; ++step)
        nitro.Update();
    EXPECT_NEAR(nitro.FovAdd(), nitro.NitroFOV * 0.5f, 0.5f);
    nitro.Stop();
    for (int step = 0; step < 30; ++step)
        nitro.Update();
    EXPECT_NEAR(nitro.FovAdd(), nitro.NitroFOV * 0.25f, 0.5f);
}

TEST_F(NitroTest, CarInTheAirGetsNoPush)
{
    vlCar& car = Settled({0.0f, 200.0f, 0.0f});
    ASSERT_EQ(car.GetCarSim()->NumWheelsOnGround(), 0);
    ASSERT_TRUE(car.GetCarSim()->GetNitro()->TryFire());
    EXPECT_EQ(Push(car, 1.0f), 0.0f);
}

TEST_F(NitroTest, OnlyADrivingUnlockedCarFires)
{
    vlCar&    car = Settled();
    vlCarSim& sim = *car.GetCarSim();
    vlNitro&  nitro = *sim.GetNitro();
    for (int state : {vlCarSim::kWaiting, vlCarSim::kCrashed, vlCarSim::kFinished, vlCarSim::kWipedOut}) {
        sim.SetState(state);
        EXPECT_FALSE(nitro.CanFire()) << state;
    }
    sim.SetState(vlCarSim::kDriving);
    sim.SetAbilityLocks(vlCarSim::kLockNitro);
    EXPECT_FALSE(nitro.CanFire());
    sim.SetAbilityLocks(0);
    nitro.SetCharges(0);
    EXPECT_FALSE(nitro.CanFire());
}

TEST_F(NitroTest, ResetRefillsAndKeepsTheLargerCapacity)
{
    vlCar&   car = Settled();
    vlNitro& nitro = *car.GetCarSim()->GetNitro();
    nitro.NitrosMax = 12;
    nitro.Reset();
    nitro.NitrosMax = 10;
    nitro.Reset();
    EXPECT_EQ(nitro.Capacity(), 12);
    EXPECT_EQ(nitro.Charges(), 10);
    nitro.SetCharges(3);
    nitro.Refill();
    EXPECT_EQ(nitro.Charges(), 10);
}

}   // namespace
