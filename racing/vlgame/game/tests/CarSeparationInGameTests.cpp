// The game's simulator keeps the players' cars from overlapping: two cars side by side 1.0 m
// apart are each pushed 0.35 m away from the other, and a car in stealth is left alone.

#include "racing/vlcar/Car.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/vlgame/world/physics/Simulator.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"

namespace {

// Runs a two-player race and calls the simulator's separation step directly on two cars placed by
// hand. The fixture writes the player setup into both global race configurations before the test
// enters the game, and returns them to one player afterwards. The test compares each body's push
// before and after one step, first with stealth off, then on.
class CarSeparationInGame : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        for (vlRaceConfig* race : {&VLCONFIG.mRaceConfig, &VLCONFIG.mLoadedRaceConfig}) {
            race->mNumPlayers = race->mNumViews = 2;
            for (int i = 0; i < 2; ++i) {
                vlPlayerConfig& player = race->mPlayers[i];
                player.mLocalController = player.mView = player.mSettingsSlot = i;
            }
        }
    }
    void TearDown() override
    {
        for (vlRaceConfig* race : {&VLCONFIG.mRaceConfig, &VLCONFIG.mLoadedRaceConfig}) {
            race->mNumPlayers = race->mNumViews = 1;
            // Only slot 1 is reset; slot 0 keeps the zero indices that SetUp gave it.
            race->mPlayers[1] = vlPlayerConfig{};
        }
        WorldTest::TearDown();
    }
};

TEST_F(CarSeparationInGame, OverlappingCarsArePushedApartUnlessOneIsInStealth)
{
    EnterGame();
    vlCar* cars[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(vlGetPlayer(i), nullptr) << i;
        cars[i] = vlGetPlayer(i)->GetCar();
        ASSERT_TRUE(cars[i] && cars[i]->GetCarModel() && cars[i]->GetCarSim()) << i;
    }
    // The cast is unchecked, so the world's simulator must really be a vlSimulator.
    auto& simulator = static_cast<vlSimulator&>(*vlPhysWorld::simulator);
    for (const bool stealth : {false, true}) {
        SCOPED_TRACE(stealth);
        cars[1]->GetCarModel()->stealth = stealth;
        phRigidBody* bodies[2];
        Vector3      before[2];
        for (int i = 0; i < 2; ++i) {
            Matrix34 at;
            at.Identity();
            // Car 0 stands at x = 0 and car 1 at x = 1, so separating them pushes car 0 toward
            // negative x and car 1 toward positive x.
            at.d.Set(static_cast<float>(i), 1.0f, 0.0f);
            cars[i]->GetCarSim()->SetMatrix(at);
            bodies[i] = cars[i]->GetCarSim()->GetBody();
            // Comparing against this reading keeps any push left from the first pass out of the
            // second pass's result.
            before[i] = bodies[i]->GetPush();
        }
        simulator.SeparateCars();
        const float push = stealth ? 0.0f : 0.35f;
        EXPECT_NEAR(bodies[0]->GetPush().x - before[0].x, -push, 1e-4f);
        EXPECT_NEAR(bodies[1]->GetPush().x - before[1].x, push, 1e-4f);
    }
    cars[1]->GetCarModel()->stealth = false;
    Manager().UnloadAll();
}

}   // namespace
