// The city level's road network and router, loaded by the game's city layer from a generated
// 3 x 3 grid city, plan the way of a chasing point to the player's car through the game's frames.

#include "racing/vlai/routes/RoadSteerSource.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlgame/world/roads/GridCity.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"

#include <algorithm>

namespace {

class RoadPlanInGame : public WorldTest {};

TEST_F(RoadPlanInGame, ChaseReachesThePlayersCarTwoBlocksAway)
{
    vlGridCity city;   // 3 x 3 intersections 100 m apart from (0, 0); the player starts at (0, 0)
    Write("city/testphysics/testphysics.roads", city.Text());
    EnterGame();
    vlCityLevel& level = *vlCityLevel::GetInstance();
    ASSERT_EQ(level.Roads().RoadCount(), 9 + 12);
    vlPlayer* player = vlGetPlayer(0);
    ASSERT_NE(player, nullptr);

    aiRoadSteerSource chaser(level.Roads(), level.Router(), nullptr);
    Vector3           at{200.0f, 0.0f, 100.0f}, heading{0.0f, 0.0f, -1.0f};
    constexpr float   kStep = 12.0f / 60.0f;   // 12 m/s
    int               frame = 0;
    for (; frame < 60 * 60; ++frame) {
        Frame();
        const Vector3 target = aiGround::Flat(player->GetCar()->GetMatrix()->d);
        if (aiGround::Distance(at, target) < 10.0f)
            break;
        if (frame % 30 == 0) {   // a fresh plan twice a second
            chaser.SetDestinationPoint(at, heading, target);
            ASSERT_TRUE(chaser.UpdateRoadPath()) << frame;
        }
        // A sphere is passed within its arrival radius or at once when marked so, as the
        // sphere-feeding states pass them.
        const aiSteeringSphere* sphere = chaser.GetCurSS();
        while (sphere != nullptr &&
               (sphere->passAtOnce || aiGround::Distance(at, sphere->Centre()) <= std::max(sphere->radiusAlong, kStep)) &&
               chaser.AdvanceSS())
            sphere = chaser.GetCurSS();
        if (sphere == nullptr)
            continue;
        heading = aiGround::Unit(sphere->Centre() - at);
        at = at + heading * std::min(kStep, aiGround::Distance(at, sphere->Centre()));
    }
    EXPECT_LT(frame, 60 * 60);
    EXPECT_LT(aiGround::Distance(at, aiGround::Flat(player->GetCar()->GetMatrix()->d)), 10.0f);
}

} // namespace
