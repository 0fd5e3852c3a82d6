// The follow car: it waits still for a player's signal close by, leads the ride at once when it
// has no lead-in, refuses to start with police near (and then answers no signal until a reset),
// finishes at once without a ride route, and loses a player who stays beyond 200 m for 5 s.

#include "racing/vlai/controllers/FollowController.h"

#include "racing/vlai/routes/PathGraph.h"
#include "racing/vlai/tests/AiTestOwner.h"

#include <gtest/gtest.h>

namespace {

struct FollowOwner : aiTestOwner {
    void OnFollowEvent(FollowEvent event, int player) override { followEvents.push_back({event, player}); }
    void SetCompetitor(bool value) override { competitor = value ? 1 : 0; }
    std::vector<std::pair<FollowEvent, int>> followEvents;
    int                                      competitor = -1;   // the car's flag as last written
};

struct Follow {
    explicit Follow(bool withRoute = true)
    {
        owner.playerCount = 1;
        aiBrainObstacle player;
        player.position = {0.0f, 0.0f, 30.0f};
        owner.obstacles = {player};
        aiBrainWorld world;
        world.route = withRoute ? &route : nullptr;
        controller = std::make_unique<aiFollowController>(aiBrain::kRaceLineOn, world, &owner, 0.0f);
        controller->PostInit();
        controller->Reset();
    }
    void Frame(float dt = 0.125f)
    {
        aiBrainFrame frame;
        frame.dt = dt;
        controller->PreThink(aiBrainCar{}, frame);
    }
    aiBrainObstacle& Player() { return owner.obstacles[0]; }

    FollowOwner                         owner;
    aiPathGraph                         route;
    std::unique_ptr<aiFollowController> controller;
};

TEST(FollowController, LeadsASignallingPlayerAndLosesHimAfterFiveSecondsAt250m)
{
    Follow f;
    EXPECT_TRUE(f.controller->IsWaiting());
    EXPECT_TRUE(aiFollowController::Waiting());
    EXPECT_STREQ(f.controller->CurrentState()->GetName(), "PatrolRoute");
    // Near but silent, then signalling from too far or too high: still waiting, and competing
    // while no follow car leads a ride.
    f.Frame();
    EXPECT_EQ(f.owner.competitor, 1);
    f.Player().signalling = true;
    f.Player().position = {0.0f, 0.0f, 60.0f};
    f.Frame();
    f.Player().position = {0.0f, 6.0f, 30.0f};
    f.Frame();
    EXPECT_TRUE(f.controller->IsWaiting());
    EXPECT_TRUE(f.owner.followEvents.empty());

    // Signalling within 50 m: without a lead-in the ride starts at once.
    f.Player().position = {0.0f, 0.0f, 30.0f};
    f.Frame();
    EXPECT_EQ(f.controller->Ride(), aiFollowController::kRiding);
    EXPECT_EQ(f.controller->FollowedPlayer(), 0);
    EXPECT_STREQ(f.controller->CurrentState()->GetName(), "Race");
    EXPECT_FALSE(aiFollowController::Waiting());
    ASSERT_EQ(f.owner.followEvents.size(), 1u);
    EXPECT_EQ(f.owner.followEvents[0].first, aiBrainOwner::kFollowSignalled);
    f.Frame();
    EXPECT_FALSE(f.controller->IsFallingBehind());
    EXPECT_FLOAT_EQ(f.controller->referenceDistance, 30.0f);

    // 250 m away: falling behind from the first frame, lost once 5 s have run out.
    f.Player().position = {0.0f, 0.0f, 250.0f};
    f.Frame();
    EXPECT_TRUE(f.controller->IsFallingBehind());
    for (int frame = 0; frame < 39; ++frame)
        f.Frame();
    EXPECT_FALSE(f.controller->Lost());   // 40 frames of 0.125 s: the timer stands at 0
    EXPECT_FLOAT_EQ(f.controller->referenceDistance, 250.0f);
    f.Frame();
    EXPECT_TRUE(f.controller->Lost());
    EXPECT_TRUE(aiFollowController::Waiting());
    ASSERT_EQ(f.owner.followEvents.size(), 2u);
    EXPECT_EQ(f.owner.followEvents[1].first, aiBrainOwner::kFollowLost);
}

TEST(FollowController, PoliceNearOrNoRideRouteKeepTheRideFromStarting)
{
    // A police car in the look point's reach: the signal is taken but the ride does not start,
    // and no follow car answers until a reset.
    Follow watched;
    watched.Frame();
    aiBrainObstacle police;
    police.police = true;
    police.type = 1;
    police.position = watched.controller->Look().Point();
    watched.owner.obstacles.push_back(police);
    watched.Frame(0.0f);
    EXPECT_FLOAT_EQ(watched.controller->PoliceTimer(), aiFollowController::kPoliceTime);
    watched.Player().signalling = true;
    watched.Frame();
    EXPECT_TRUE(watched.controller->IsWaiting());
    EXPECT_FALSE(aiFollowController::Waiting());
    EXPECT_EQ(watched.owner.competitor, 1);   // written before the signal was taken
    watched.owner.obstacles.pop_back();
    for (int frame = 0; frame < 60; ++frame)
        watched.Frame();
    EXPECT_FLOAT_EQ(watched.controller->PoliceTimer(), 0.0f);
    EXPECT_TRUE(watched.controller->IsWaiting());   // the police have gone, the flag stays clear
    EXPECT_EQ(watched.owner.competitor, 0);          // waiting with the flag clear: not competing
    watched.controller->Reset();
    watched.Frame();
    EXPECT_EQ(watched.controller->Ride(), aiFollowController::kRiding);
    EXPECT_EQ(watched.owner.competitor, 1);

    // No ride route: a signal finishes it.
    Follow routeless(false);
    routeless.Player().signalling = true;
    routeless.Frame();
    EXPECT_TRUE(routeless.controller->IsFinished());
}

} // namespace
