// The engine's vehicles in the running game: the game's start creates the vehicle manager, the
// city layer's level is the one the cars join and probe, and the race frame steps every car the
// manager lists.

#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlgame/world/physics/LevelSimple.h"
#include "racing/vlgame/world/physics/PhysWorld.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/vehicle/AutoMgr.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include <cmath>
#include <memory>

namespace {

class RaceVehicles : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        phSetRefCounting(true);   // the car's archetype goes with the car
        vlResourceLoader::Destroy();   // the game's start makes its own
        vlGame::GetInstance()->Init();
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        phSetRefCounting(false);
    }
};

TEST_F(RaceVehicles, DroppedCarSettlesOnFourWheelsThroughTheRaceFrame)
{
    vehAutoMgr* vehicles = vehAutoMgr::GetInstance();
    ASSERT_NE(vehicles, nullptr);
    EXPECT_EQ(vehicles->Capacity(), 19);
    for (const auto& [path, bytes] : TestCarFiles("vp_test", {0, 1, 2, 3}))
        Write(path, bytes);
    EnterGame();
    ASSERT_NE(vlPhysWorld::level, nullptr);
    EXPECT_EQ(phLevel::GetCurrent(), vlPhysWorld::level);

    phInst instance;
    std::unique_ptr<vehAuto> car = TestCarFactory("vp_test", instance).Build();
    vehChassis& chassis = static_cast<vehChassis&>(*car->GetSim());
    chassis.SetStartPosition({10.0f, 1.0f, 10.0f});   // clear of player 0 and the crates
    ASSERT_TRUE(vehicles->Add(*car));
    car->Reset();
    const auto height = [&] { return chassis.GetBody()->GetPosition().y; };
    for (int frame = 0; frame < 59; ++frame)
        Frame();
    const float before = height();
    Frame();
    EXPECT_EQ(chassis.NumWheelsOnGround(), 4);
    EXPECT_LT(std::fabs(height() - before), 0.002f);
    vehicles->Remove(*car);
    car.reset();

    Manager().UnloadAll();
    EXPECT_EQ(phLevel::GetCurrent(), nullptr);
}

}   // namespace
