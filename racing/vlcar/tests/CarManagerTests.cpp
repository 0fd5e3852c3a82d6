// The car manager's game lists and the power-up state's pickups.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlrace/powerups/PowerUpMgr.h"

namespace {

class CarManagerTest : public GameCarFixture {};

TEST_F(CarManagerTest, ListsEachCarsGamePartsAndRefusesATwentiethCar)
{
    WriteCar("vp_test");
    // Fills the lists to their capacity of 19, with the cars 4 m apart in a row.
    for (int i = 0; i < vlCarManager::kGameCapacity; ++i)
        BuildCar("vp_test", -1, {4.0f * static_cast<float>(i), 1.0f, 0.0f});
    EXPECT_EQ(Manager().Vehicles().count, 19);
    EXPECT_EQ(Manager().Damages().count, 19);
    EXPECT_EQ(Manager().Models().count, 19);
    EXPECT_EQ(Manager().Audios().count, 19);

    // A car beyond the capacity is still built, but the manager's lists leave it out.
    BuildCar("vp_test", -1, {0.0f, 1.0f, 20.0f});
    EXPECT_EQ(Manager().Vehicles().count, 19);
    EXPECT_EQ(Manager().Damages().count, 19);

    vlCar& second = *gameCars[1];
    second.Deactivate();
    EXPECT_TRUE(second.IsDeactivated());
    // The count drops to 18 and stays there: the car refused earlier does not move into the freed
    // place.
    EXPECT_EQ(Manager().Vehicles().count, 18);
    EXPECT_EQ(Manager().Damages().count, 18);
    // Removal closes the gap and keeps the order, so the third car's damage moves to index 1.
    // Filling the hole with the last entry would put gameCars[18] there.
    EXPECT_EQ(Manager().Damages().items[1], gameCars[2]->GetCarDamage());
}

TEST_F(CarManagerTest, UpdateRunsTheDamagePartsAfterTheEnginePasses)
{
    WriteCar("vp_test");
    vlCar& car = BuildCar();
    car.GetCarDamage()->recoveryTimer = 1.0f;
    Manager().UpdateAll();
    // One UpdateAll takes exactly one step of 1/60 s off the timer, leaving 0.9833; a second pass
    // over the damage parts would show here.
    EXPECT_NEAR(car.GetCarDamage()->recoveryTimer, 1.0f - 1.0f / 60.0f, 1e-5f);
}

TEST_F(CarManagerTest, PickupsAreHeldOneAtATime)
{
    WriteCar("vp_test");
    vlPowerUpMgr::Create();
    vlCar&          car = BuildCar();
    vlPowerUpState& state = *car.GetPowerUpState();
    vlNitro&        nitro = *car.GetCarSim()->GetNitro();

    EXPECT_FALSE(state.Give(vlPowerUpState::kNitro, false, nullptr));   // full nitro
    nitro.SetCharges(4);
    // Nitro goes straight into the charges, 4 to 5, and is not held, which is why the next pickup
    // is accepted without force.
    EXPECT_TRUE(state.Give(vlPowerUpState::kNitro, false, nullptr));
    EXPECT_EQ(nitro.Charges(), 5);

    EXPECT_TRUE(state.Give(1, false, nullptr));
    EXPECT_FALSE(state.Give(2, false, nullptr));   // holding one already
    EXPECT_EQ(state.GetHeldType(), 1);
    EXPECT_TRUE(state.Give(2, true, nullptr));     // forced
    EXPECT_EQ(state.GetHeldType(), 2);
    // Force overrides a pickup already held but not the range check, and a refused type leaves the
    // held one in place.
    for (int bad : {-1, 15, 17, 1000})
        EXPECT_FALSE(state.Give(bad, true, nullptr)) << bad;
    EXPECT_EQ(state.GetHeldType(), 2);

    EXPECT_TRUE(state.CanShoot());
    car.GetCarSim()->SetState(vlCarSim::kCrashed);
    // A shot refused outside the driving state does not use up the pickup; the same one goes off
    // once the car drives again.
    EXPECT_FALSE(state.TryShoot(false));
    car.GetCarSim()->SetState(vlCarSim::kDriving);
    EXPECT_TRUE(state.TryShoot(false));
    EXPECT_EQ(state.GetHeldType(), vlPowerUpState::kNone);
    vlPowerUpMgr::Destroy();
}

TEST_F(CarManagerTest, FlagCarrierKeepsTheFlagForThreeSeconds)
{
    WriteCar("vp_test");
    VLCONFIG.mLoadedRaceConfig.mRaceType = 10;
    vlCar&          car = BuildCar();
    vlPowerUpState& state = *car.GetPowerUpState();
    state.TakeFlag();
    int frames = 0;
    // The drop is tried before each step, so refused tries must neither release the flag nor
    // restart its timer. 180 steps at 60 a second are the three seconds.
    while (!state.TryDropFlag() && frames < 400) {
        state.Update();
        ++frames;
    }
    EXPECT_NEAR(frames, 180, 1);
    EXPECT_FALSE(state.IsFlagCarrier());
}

}   // namespace
