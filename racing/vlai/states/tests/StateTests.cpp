// The drive states: the sphere queue with its arrival test and trailing respawn point, the route
// and race states over the grid city (with the recovery teleport), the pre-race path, the lane
// patrol and the personality states; and the brain's teleport and pre-race skip.

#include "racing/vlai/brain/Brain.h"
#include "racing/vlai/routes/PathGraph.h"
#include "racing/vlai/routes/SteerSource.h"
#include "racing/vlai/states/StateAttack.h"
#include "racing/vlai/states/StateAvoidSST.h"
#include "racing/vlai/states/StatePatrol.h"
#include "racing/vlai/states/StateRace.h"
#include "racing/vlai/states/StateShortcut.h"
#include "racing/vlai/states/StateSteer.h"

#include "racing/vlai/tests/AiTestOwner.h"
#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlai/tests/RouteText.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/dat/Args.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A source that hands out a fixed list of spheres.
class ListSource : public aiSteerSource {
public:
    ListSource(aiRailNetwork& network, std::vector<aiSteeringSphere> list) : aiSteerSource(network, nullptr), m_list(std::move(list))
    {
        Reset();
    }
    void Reset() override
    {
        aiSteerSource::Reset();
        const int segment = AppendSegment(aiSteerSegment{});
        for (const aiSteeringSphere& sphere : m_list)
            AddSphere(segment, sphere);
        StartIfIdle();
    }

private:
    std::vector<aiSteeringSphere> m_list;
};

aiSteeringSphere Round(float x, float z, std::uint8_t kind = aiSteeringSphere::kRoad)
{
    return aiSteeringSphere(x, z, 3.0f, -1.0f, false, kind);
}

class StateTest : public ::testing::Test {
protected:
    void SetUp() override { SetConsoleCapture(&console); }
    void TearDown() override { SetConsoleCapture(nullptr); }

    // One think of the brain with the car at position, facing forward.
    void ThinkAt(aiBrain& brain, const Vector3& position, const Vector3& forward = {1, 0, 0}, float time = 10.0f)
    {
        car.position = position;
        car.forward = forward;
        frame.raceTime = time;
        frame.dt = kDt;
        brain.Think(car, frame);
    }

    std::string   console;
    aiSeededDraws seeded{3};
    aiRailNetwork empty;
    aiTestOwner   owner;
    aiBrainCar    car;
    aiBrainFrame  frame;
};

TEST_F(StateTest, SphereQueuePassesOneSpherePerFrameAndTrailsTheRespawnPoint)
{
    aiBrain brain{aiBrain::kRaceLineOn, {}, &owner};
    std::vector<aiSteeringSphere> list = {Round(0, 0), Round(20, 0), Round(40, 0, aiSteeringSphere::kShortcut), Round(60, 0), Round(80, 0)};
    aiStateSteer state(brain, std::make_unique<ListSource>(empty, list));
    state.FillSpheres(true);
    ASSERT_EQ(state.SphereCount(), 3);
    EXPECT_EQ(state.PassTime(), -1.0f);

    // A car beside the way from sphere 0 to sphere 1 passes sphere 0 (measured to that segment).
    ThinkAt(brain, {10.0f, 0.0f, 2.0f});
    EXPECT_TRUE(state.Update());
    EXPECT_EQ(state.Passed().x, 0.0f);
    EXPECT_EQ(state.SphereCount(), 3);   // topped up by one
    EXPECT_FALSE(state.Update());        // sphere 1 is 10 m on and the way to 2 runs far from the car

    // Passing all in turn, one per update even when standing on several.
    const float xs[] = {20.0f, 40.0f, 60.0f, 80.0f};
    for (float x : xs) {
        ThinkAt(brain, {x, 0.5f, 0.0f});
        EXPECT_TRUE(state.Update()) << x;
    }
    EXPECT_EQ(state.SphereCount(), 0);
    EXPECT_EQ(state.done, 1);
    // Spheres 0 and 1 were given after the third and fourth passes; the shortcut sphere at 40 never.
    ASSERT_EQ(owner.respawns.size(), 2u);
    EXPECT_EQ(owner.respawns[0].x, 0.0f);
    EXPECT_EQ(owner.respawns[1].x, 20.0f);
    EXPECT_EQ(owner.respawns[1].y, 0.5f);   // the car's height when it passed
    EXPECT_EQ(state.RespawnPoint().x, 60.0f);

    // A follow controller feeds no respawn point; pass-at-once passes from anywhere.
    brain.kind = aiBrain::kFollow;
    list[0].passAtOnce = 1;
    aiStateSteer follow(brain, std::make_unique<ListSource>(empty, list));
    follow.FillSpheres(true);
    ThinkAt(brain, {500.0f, 0.0f, 500.0f});
    EXPECT_TRUE(follow.Update());
    EXPECT_FALSE(follow.Update());
}

class GridRaceTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        argFreeAll();
        argParseString("vl2 -pathProb=0");
        LoadGridCity(network, city);
        ASSERT_TRUE(graph.Load(ParseRoute(SquareRouteText(city, 2)), network, shortcuts));
        graph.Rewind();
        world.network = &network;
        world.shortcuts = &shortcuts;
        world.route = &graph;
    }
    void TearDown() override
    {
        argFreeAll();
        StateTest::TearDown();
    }

    vlGridCity                  city;
    aiRailNetwork               network;
    std::vector<vlRaceShortcut> shortcuts;
    aiPathGraph                 graph;
    aiBrainWorld                world;
};

TEST_F(GridRaceTest, RaceStateLapsItsRouteWithTheRespawnPointTwoCornersBehind)
{
    aiBrain brain{aiBrain::kRaceLineOn, world, &owner};
    brain.SetState(aiBrain::kRace, 0);
    aiStateRace& race = brain.RaceState();
    graph.Rewind();   // as the racer's reset does before the start
    race.Start();
    ASSERT_EQ(race.SphereCount(), 3);
    EXPECT_EQ(std::string(brain.CurrentState()->GetName()), "Race");

    // A point steered at the brain's target laps the route: two laps of four corners.
    Vector3 position = race.Sphere(0).Centre();
    Vector3 forward = aiGround::Unit(race.Sphere(1).Centre() - position);
    int     frames = 0;
    std::string kinds;
    for (; frames < 60 * 400 && race.done == 0; ++frames) {
        const float before = race.PassTime();
        ThinkAt(brain, position, forward, frames * kDt);
        if (race.PassTime() != before)
            kinds += static_cast<char>('0' + race.Passed().kind);
        const Vector3 heading = aiGround::Unit(brain.Target().position - position);
        if (heading.Mag2() > 0.0f)
            forward = heading;
        position = position + forward * (15.0f * kDt);
    }
    EXPECT_EQ(race.done, 1);
    EXPECT_TRUE(graph.IsAtEnd());
    EXPECT_LT(frames, 60 * 400);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), '0'), 8) << kinds;   // two laps of four corners
    EXPECT_EQ(owner.respawns.size(), 6u);   // trailing two corners behind
    EXPECT_EQ(race.TeleportCount(), 0);   // it never stalled
}

TEST_F(GridRaceTest, RaceTeleportWaitsByDistanceKeepsAwayFromPlayersAndBacksOff)
{
    aiBrain brain{aiBrain::kRaceLineOn, world, &owner};
    brain.SetState(aiBrain::kRace, 0);
    aiStateRace& race = brain.RaceState();
    race.Start();
    const Vector3 first = race.Sphere(0).Centre();
    const Vector3 along = aiGround::Unit(race.Sphere(1).Centre() - first);
    const struct {
        float distance, interval;
    } cases[] = {{100.0f, 9.0f}, {50.0f, 8.0f}, {500.0f, 35.0f}};
    for (const auto& c : cases) {
        graph.Rewind();
        race.Start();
        ThinkAt(brain, first - along * c.distance, along, 0.0f);
        EXPECT_NEAR(race.TeleportInterval(), c.interval, 1e-3f) << c.distance;
    }

    // Pass the first sphere driving along the race line, then stall short of the next.
    graph.Rewind();
    race.Start();
    for (int i = 0; i < 120 && !brain.InCorridor(); ++i)
        ThinkAt(brain, first + along * (0.1f * i), along, 1.0f);
    ASSERT_TRUE(brain.InCorridor());
    ASSERT_GE(race.PassTime(), 0.0f);
    const Vector3 stalled = first + along * 3.0f;
    const float   interval = race.TeleportInterval();

    owner.players = {stalled + Vector3{100.0f, 0.0f, 0.0f}};   // a player within 150 m
    ThinkAt(brain, stalled, along, race.PassTime() + interval + 1.0f);
    EXPECT_EQ(race.TeleportCount(), 0);

    owner.players = {stalled + Vector3{1000.0f, 0.0f, 1000.0f}};
    ThinkAt(brain, stalled, along, race.PassTime() + interval + 1.0f);
    EXPECT_EQ(race.TeleportCount(), 1);
    EXPECT_EQ(owner.placed, 1);
    EXPECT_NEAR(owner.velocity.Mag(), 20.0f, 1e-3f);
    EXPECT_NEAR(race.TeleportInterval(), interval + 30.0f, 1e-3f);
    EXPECT_NE(console.find("teleporting myself, 1"), std::string::npos);
}

TEST_F(StateTest, ShortcutDriveTakesOneNodePerFrameAndSkipsToTheEnd)
{
    vlRaceShortcut path;
    for (int i = 0; i < 4; ++i)
        path.nodes.push_back({0, 10.0f * i, 0.0f, 30.0f, 12.0f});   // every radius covers its neighbours
    aiBrainWorld world;
    world.preRacePath = &path;
    aiBrain brain{aiBrain::kRaceLineOn, world, &owner};
    brain.SetState(aiBrain::kShortcutDrive, 0);
    auto& shortcut = brain.ShortcutState();
    for (int frameNumber = 1; frameNumber <= 3; ++frameNumber) {
        ThinkAt(brain, {15.0f, 0.0f, 0.0f});
        EXPECT_EQ(shortcut.NodeIndex(), frameNumber);
    }
    aiSphereBuffer buffer;
    float          speed = 0.0f;
    EXPECT_FALSE(shortcut.GetSpheres(buffer, speed));
    EXPECT_EQ(shortcut.done, 1);

    // Skipping places the car on the last node facing along the last leg, on the ground.
    brain.SetState(aiBrain::kShortcutDrive, 0);
    owner.ground = 2.0f;
    brain.SkipPreRacePath();
    EXPECT_EQ(shortcut.done, 1);
    EXPECT_EQ(shortcut.NodeIndex(), 4);
    EXPECT_NEAR(owner.matrix.d.x, 30.0f, 1e-5f);
    EXPECT_NEAR(owner.matrix.d.y, 2.05f, 1e-5f);
    EXPECT_NEAR(owner.matrix.c.x, -1.0f, 1e-5f);   // forward (minus c) along +x
}

TEST_F(StateTest, BrainTeleportRepairsADegenerateFrameAndSetsTheForwardSpeed)
{
    aiBrain  brain{aiBrain::kRaceLineOn, {}, &owner};
    Matrix34 flat{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {5, 0, 5}};
    brain.Teleport(flat, {1.0f, 0.0f, 0.0f});
    EXPECT_NE(console.find("Determinant==0 for player"), std::string::npos);
    EXPECT_EQ(owner.placed, 1);
    EXPECT_EQ(owner.matrix.d.x, 5.0f);

    owner.matrix = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}};   // facing -x
    brain.SetForwardSpeed(10.0f);
    EXPECT_NEAR(owner.velocity.x, -10.0f, 1e-5f);
}

TEST_F(GridRaceTest, PatrolCruisesItsLaneWithinTheCruiseSpeeds)
{
    aiRouter router;
    router.Build(network);
    world.router = &router;
    for (aiRail& rail : network.Rails())
        rail.speed = 100;   // 10 m/s: raised to the 30 mph minimum
    for (aiRailNode& node : network.Nodes())
        node.flags = static_cast<std::uint8_t>(node.flags & ~aiRailNode::kStop);
    aiBrain brain{aiBrain::kRaceLineOn, world, &owner};
    const aiRail& some = network.Rails()[0];
    const Vector3 start = network.Nodes()[some.startNode].position;
    car.position = start;
    brain.Think(car, frame);   // the car's position as the state's Enter reads it
    brain.SetState(aiBrain::kPatrol, 0);
    auto& patrol = static_cast<aiStatePatrol&>(*brain.State(aiBrain::kPatrol));
    ASSERT_NE(patrol.Rail(), aiStatePatrol::kNone);
    EXPECT_TRUE(brain.CurrentState()->IsFreeDriving());

    Vector3 position = start;
    int     lanes = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        const std::uint16_t rail = patrol.Rail();
        ThinkAt(brain, position, car.forward);
        lanes += patrol.Rail() != rail;
        if (patrol.Rail() == aiStatePatrol::kNone)
            break;
        EXPECT_NEAR(brain.Target().speed, 13.4112f, 1e-3f);
        position = position + aiGround::Unit(brain.Target().position - position) * (13.4112f * kDt);
    }
    EXPECT_GT(lanes, 3);
}

TEST_F(StateTest, AttackOffsetsAndEndsAFailedRam)
{
    aiBrain brain{aiBrain::kRaceLineOn, {}, &owner};
    brain.SetState(aiBrain::kAttack, 16);
    const float offset = static_cast<aiStateAttack*>(brain.CurrentState())->OffsetLength();
    EXPECT_GE(offset, 5.0f);
    EXPECT_LT(offset, 15.0f);
    brain.SetState(aiBrain::kAttack, 0);
    EXPECT_EQ(static_cast<aiStateAttack*>(brain.CurrentState())->OffsetLength(), 1.0f);

    // The plain brain has no target: it holds the car.
    ThinkAt(brain, {1.0f, 0.0f, 2.0f});
    EXPECT_EQ(brain.Target().speed, 0.0f);
    EXPECT_EQ(brain.Target().position.x, 1.0f);
}

// A brain aimed at obstacle 0 that may not go on ramming.
class TargetingBrain : public aiBrain {
public:
    using aiBrain::aiBrain;
    int GetTarget() const override { return 0; }
};

TEST_F(StateTest, AttackPursuesRamsAndSidestepsTheTarget)
{
    TargetingBrain brain{aiBrain::kRaceLineOn, {}, &owner};
    aiBrainObstacle target;
    target.position = {0.0f, 0.0f, -20.0f};
    target.velocity = {0.0f, 0.0f, -10.0f};   // driving away along -z, as the car faces
    target.forward = {0.0f, 0.0f, -1.0f};
    owner.obstacles = {target};

    brain.SetState(aiBrain::kAttack, 0);   // plain pursuit: where the target is in a second
    ThinkAt(brain, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    EXPECT_NEAR(brain.Target().position.z, -30.0f, 1e-4f);
    EXPECT_NEAR(brain.Target().speed, aiSteerTarget::kNoSpeedLimit, 1e-3f);

    brain.SetState(aiBrain::kAttack, 2);   // a ram the controller does not allow ends at once
    ThinkAt(brain, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    EXPECT_TRUE(brain.CurrentState()->WantsToEnd());
    brain.SetState(aiBrain::kAttack, 0);   // and stays ended for a later entry
    EXPECT_TRUE(brain.CurrentState()->WantsToEnd());

    // AvoidSST: 10 m ahead, 5 m to the side away from the target, kept for the manoeuvre.
    owner.obstacles[0].position = {3.0f, 0.0f, 5.0f};   // behind on the right
    car.velocity = {0.0f, 0.0f, -20.0f};
    brain.SetState(aiBrain::kAvoidSST, 0);
    for (int i = 0; i < 2; ++i) {
        ThinkAt(brain, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
        EXPECT_NEAR(brain.Target().position.z, -10.0f, 1e-4f);
        EXPECT_NEAR(brain.Target().position.x, -5.0f, 1e-4f);
    }
}

} // namespace

namespace {

// A brain whose route point is a fixed place, as a follow car's is its route's intersection.
class RoutePointBrain : public aiBrain {
public:
    using aiBrain::aiBrain;
    bool GetRoutePoint(Vector3& out) override
    {
        out = point;
        return true;
    }
    Vector3 point{0.0f, 0.0f, 0.0f};
};

TEST_F(GridRaceTest, PatrolRouteFollowsLanesTowardsTheRoutePoint)
{
    aiRouter router;
    router.Build(network);
    world.router = &router;
    RoutePointBrain brain{aiBrain::kRaceLineOn, world, &owner};
    const aiRoad&   goal = network.Roads()[static_cast<std::size_t>(city.IntersectionIndex(1, 0))];
    brain.point = {goal.centreX, 0.0f, goal.centreZ};
    const aiRoad& start = network.Roads()[static_cast<std::size_t>(city.IntersectionIndex(0, 0))];
    Vector3       position{start.centreX, 0.0f, start.centreZ};
    car.position = position;
    brain.Think(car, frame);
    brain.SetState(aiBrain::kPatrolRoute, 0);
    auto& patrol = static_cast<aiStatePatrolRoute&>(*brain.State(aiBrain::kPatrolRoute));
    ASSERT_NE(patrol.Rail(), aiStatePatrol::kNone);
    EXPECT_EQ(std::string(patrol.GetName()), "PatrolRoute");

    float nearest = 1e9f;
    for (int i = 0; i < 60 * 120 && patrol.Rail() != aiStatePatrol::kNone; ++i) {
        ThinkAt(brain, position, car.forward);
        position = position + aiGround::Unit(brain.Target().position - position) * (15.0f * kDt);
        nearest = std::min(nearest, aiGround::Distance(position, brain.point));
    }
    EXPECT_LT(nearest, goal.radius + 10.0f);

    // The follow car's route point: its route's current intersection, at height 0.
    Vector3       point{1.0f, 1.0f, 1.0f};
    const aiRoad& current = network.Roads()[graph.CurrentIntersection()];
    EXPECT_TRUE(patrol.PatrolPoint(point));
    EXPECT_EQ(point.x, current.centreX);
    EXPECT_EQ(point.y, 0.0f);
}

} // namespace
