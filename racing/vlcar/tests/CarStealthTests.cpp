// A car in stealth seen from its own player's view and from another's: the player keeps the
// headlight cone of pass 256, no one else sees it.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include "racing/vlcar/CarModel.h"
#include "racing/vlcar/CarModelTypeList.h"
#include "racing/vleffects/Spotlight.h"
#include "racing/vlrace/Player.h"

namespace {

using CarStealthTest = GameCarFixture;

TEST_F(CarStealthTest, OnlyItsOwnPlayerKeepsTheHeadlightConeOfACarInStealth)
{
    vlCarModel& own = *PlayerWithView().GetCar()->GetCarModel();
    BuildCar();
    // The second car built is player 1's: another car in player 0's view.
    vlCarModel& other = *BuildCar("vp_civica").GetCarModel();
    ASSERT_FALSE(vlSpotlight::ShadersAvailable());
    const auto queues = [](vlCarModel& model) {
        model.Draw(kCarPassProjection);
        const int queued = vlSpotlight::QueuedCount();
        vlSpotlight::DrawQueuedCones();
        return queued;
    };
    for (vlCarModel* model : {&own, &other}) {
        model->headlights = false;
        EXPECT_EQ(queues(*model), 0);
        model->headlights = true;
        EXPECT_EQ(queues(*model), 1);
        model->stealth = true;
    }
    EXPECT_EQ(queues(own), 1);
    EXPECT_EQ(queues(other), 0);
}

} // namespace
