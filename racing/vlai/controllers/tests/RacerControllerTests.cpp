// The racer: which cars its ram, fishtail and block tests accept, the ram cooldown all racers
// share, the order of the shared generator's draws, taking out a police car that pursues a
// player, finishing, and routing on from where a car was put back.

#include "racing/vlai/controllers/RacerController.h"

#include "racing/vlai/routes/PathGraph.h"
#include "racing/vlai/states/StateRace.h"
#include "racing/vlai/tests/AiTestOwner.h"
#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlai/tests/RouteText.h"
#include "racing/vlgame/world/roads/GroundPlane.h"

#include <gtest/gtest.h>

namespace {

// Me at the origin driving along +z at 20 m/s; the target somewhere near.
aiRacerPair Beside(Vector3 target, Vector3 targetVelocity)
{
    aiRacerPair pair;
    pair.myVelocity = {0.0f, 0.0f, 20.0f};
    pair.target = target;
    pair.targetVelocity = targetVelocity;
    return pair;
}

TEST(RacerController, ManoeuvresAcceptTargetsBesideOnTheirCourse)
{
    const Vector3 same{0.0f, 0.0f, 20.0f}, opposite{0.0f, 0.0f, -20.0f};
    struct Case {
        const char* what;
        Vector3     target, velocity;
        bool        ram, fishtail, block;
    } const cases[] = {
        {"beside, same course", {2.0f, 0.0f, -1.0f}, same, true, false, false},
        {"beside, opposite course", {-2.0f, 0.0f, -1.0f}, opposite, true, false, false},
        {"just ahead and beside", {2.0f, 0.0f, 2.0f}, same, false, true, false},
        {"just ahead, opposite", {2.0f, 0.0f, 2.0f}, opposite, false, true, false},
        {"right behind, same course", {0.5f, 0.0f, -10.0f}, same, false, false, true},
        {"right behind, opposite", {0.5f, 0.0f, -10.0f}, opposite, false, false, false},
        {"beside but too slow", {2.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 15.0f}, false, false, false},
        {"beside but much faster", {2.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 28.0f}, false, false, false},
        {"crossing", {2.0f, 0.0f, -1.0f}, {20.0f, 0.0f, 0.0f}, false, false, false},
        {"right beside my side line", {0.3f, 0.0f, -1.0f}, same, false, false, true},
        {"too far across", {6.0f, 0.0f, -1.0f}, same, false, false, false},
    };
    for (const Case& c : cases) {
        const aiRacerPair pair = Beside(c.target, c.velocity);
        EXPECT_EQ(aiRacerController::RamGeometry(pair), c.ram) << c.what;
        EXPECT_EQ(aiRacerController::FishtailGeometry(pair), c.fishtail) << c.what;
        EXPECT_EQ(aiRacerController::BlockGeometry(pair), c.block) << c.what;
    }
    aiRacerPair standing = Beside({2.0f, 0.0f, -1.0f}, same);
    standing.myVelocity = {0.0f, 0.0f, 0.0f};
    EXPECT_FALSE(aiRacerController::RamGeometry(standing));   // no division by my speed
}

struct Racer {
    explicit Racer(int index) : controller(aiBrain::kRaceLineOn, {}, &owner, index, 0.0f)
    {
        aiBrainObstacle target;
        target.position = {2.0f, 0.0f, -1.0f};
        target.velocity = {0.0f, 0.0f, 20.0f};
        owner.obstacles = {target};
    }
    // One frame at the race clock, me at the origin at 20 m/s along +z.
    void At(float clock)
    {
        aiBrainCar   car;
        aiBrainFrame frame;
        car.velocity = {0.0f, 0.0f, 20.0f};
        frame.raceTime = clock;
        controller.PreThink(car, frame);
    }
    aiTestOwner       owner;
    aiRacerController controller;
};

TEST(RacerController, RamsShareOneCooldown)
{
    Racer first(0), second(1);
    first.controller.Reset();
    EXPECT_FLOAT_EQ(aiRacerController::LastRamTime(), aiRacerController::kNoRamYet);
    first.At(0.0f);
    EXPECT_TRUE(first.controller.TryRam(0));   // at once: the reset puts the last ram 1.51 s back
    EXPECT_EQ(first.controller.ActivePersonality(), aiBrain::kRam);
    EXPECT_EQ(first.controller.GetTarget(), 0);
    second.At(1.4f);
    EXPECT_FALSE(second.controller.TryRam(0));
    second.At(1.5f);
    EXPECT_TRUE(second.controller.TryRam(0));
    // A running ram goes on without the cooldown.
    first.At(1.6f);
    EXPECT_TRUE(first.controller.TestRam(0));
    EXPECT_FALSE(first.controller.TryRam(7));   // no such obstacle
}

TEST(RacerController, DrawsComeInTheOrderOfTheTests)
{
    Racer racer(0);
    racer.controller.Reset();
    racer.At(0.0f);
    ASSERT_TRUE(racer.controller.TryRam(0));   // the last ram is now at clock 0
    using Test = bool (*)(aiRacerController&, const aiRacerPair&);
    const Test block = [](aiRacerController& r, const aiRacerPair& p) { return r.TestBlock(p); };
    const Test newFishtail = [](aiRacerController& r, const aiRacerPair& p) { return r.TestFishtail(p, true); };
    const Test runningFishtail = [](aiRacerController& r, const aiRacerPair& p) { return r.TestFishtail(p, false); };
    const Test newRam = [](aiRacerController& r, const aiRacerPair& p) { return r.TestRam(p, false); };
    struct Case {
        const char* what;
        float       clock;
        int         draws;
        Test        test;
    } const cases[] = {
        {"block draws before its geometry", 0.0f, 1, block},
        {"a new fishtail draws", 0.0f, 1, newFishtail},
        {"a running fishtail does not", 0.0f, 0, runningFishtail},
        {"a ram inside the cooldown does not", 1.0f, 0, newRam},
        {"a ram past the cooldown does", 2.0f, 1, newRam},
    };
    // A car far off: every geometry fails, so only the draws tell the tests apart.
    const aiRacerPair far = Beside({40.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 20.0f});
    for (const Case& c : cases) {
        racer.At(c.clock);
        coreSrand(11);
        for (int i = 0; i < c.draws; ++i)
            coreRand();
        const int expected = coreRand();
        coreSrand(11);
        EXPECT_FALSE(c.test(racer.controller, far)) << c.what;
        EXPECT_EQ(coreRand(), expected) << c.what;
    }
}

// Me at the origin along +z at 20 m/s; player 0 beside me, a plain racer, then a police car
// pursuing the player.
TEST(RacerController, TakesOutAFastPoliceCarPursuingAPlayerBesideIt)
{
    aiBrainObstacle player;
    player.position = {2.0f, 0.0f, 5.0f};
    aiBrainObstacle racer;
    racer.type = 1;
    racer.position = {-2.0f, 0.0f, -5.0f};
    racer.velocity = {0.0f, 0.0f, 20.0f};
    aiBrainObstacle police = racer;
    police.police = true;
    police.pursuing = 0;
    police.position = {2.0f, 0.0f, -5.0f};
    struct Case {
        const char* what;
        Vector3     player, police, policeVelocity;
        int         pursuing;
        bool        attack;
    } const cases[] = {
        {"pursuing, near, fast", player.position, police.position, police.velocity, 0, true},
        {"pursuing someone else", player.position, police.position, police.velocity, 1, false},
        {"police 32 m off", player.position, {0.0f, 0.0f, -32.0f}, police.velocity, 0, false},
        {"player 8 m behind me", {0.0f, 0.0f, -8.0f}, police.position, police.velocity, 0, false},
        {"player 6 m behind me", {0.0f, 0.0f, -6.0f}, police.position, police.velocity, 0, true},
        {"police slower than 0.8 of me", player.position, police.position, {0.0f, 0.0f, 16.0f}, 0, false},
    };
    for (const Case& c : cases) {
        aiTestOwner       owner;
        aiRacerController controller(aiBrain::kRaceLineOn, {}, &owner, 0, 0.0f);
        controller.Reset();
        owner.playerCount = 1;
        player.position = c.player;
        police.position = c.police;
        police.velocity = c.policeVelocity;
        police.pursuing = c.pursuing;
        owner.obstacles = {player, racer, police};
        aiBrainCar car;
        car.forward = {0.0f, 0.0f, 1.0f};
        car.velocity = {0.0f, 0.0f, 20.0f};
        controller.PreThink(car, aiBrainFrame{});
        EXPECT_EQ(controller.TryAttackCops(0), c.attack) << c.what;
        if (!c.attack)
            continue;
        EXPECT_EQ(controller.ActivePersonality(), aiBrain::kAttackCops) << c.what;
        EXPECT_EQ(controller.GetTarget(), 2) << c.what;
        EXPECT_EQ(controller.CurrentState(), controller.State(aiBrain::kAttack)) << c.what;
        EXPECT_EQ(controller.CurrentState()->argument, 0) << c.what;
    }
}

TEST(RacerController, IdlesOnceTheRaceHasItFinished)
{
    Racer racer(0);
    racer.controller.Reset();
    aiBrainCar   car;
    aiBrainFrame frame;
    racer.controller.Think(car, frame);
    racer.controller.PostUpdate(car, 1.0f / 60.0f);
    EXPECT_FALSE(racer.controller.IsFinished());
    frame.finished = 1;
    racer.controller.Think(car, frame);
    racer.controller.PostUpdate(car, 1.0f / 60.0f);
    EXPECT_TRUE(racer.controller.IsFinished());
    racer.controller.PreThink(car, frame);
    EXPECT_EQ(racer.controller.CurrentState(), racer.controller.State(aiBrain::kIdle));
}

// A car put back on its route (after a crash, or stuck) resumes from the route's point nearest
// where it now stands, not from where it was before it was moved.
TEST(RacerController, ResetDrivingRoutesOnFromWhereTheCarWasPut)
{
    const vlGridCity            city;
    aiRailNetwork               network;
    std::vector<vlRaceShortcut> shortcuts;
    LoadGridCity(network, city);
    aiPathGraph graph;
    ASSERT_TRUE(graph.Load(ParseRoute(SquareRouteText(city, 1)), network, shortcuts));
    aiBrainWorld world;
    world.network = &network;
    world.shortcuts = &shortcuts;
    world.route = &graph;
    aiTestOwner       owner;
    aiRacerController racer(aiBrain::kRaceLineOn, world, &owner, 0, 0.0f);
    graph.Rewind();   // as the race does once the brain is built
    racer.SetState(aiBrain::kRace, 0);
    racer.CurrentState()->Start();   // the queue runs ahead of the car at A, past B
    ASSERT_GT(racer.RaceState().SphereCount(), 0);

    // The brain last saw the car at A (the origin); the owner has put it at B.
    const aiRoad& a = *network.GetRoad(city.IntersectionIndex(0, 0));
    const aiRoad& b = *network.GetRoad(city.IntersectionIndex(1, 0));
    owner.matrix.d = {b.centreX, 0.0f, b.centreZ};
    racer.ResetDriving();
    ASSERT_GT(racer.RaceState().SphereCount(), 0);
    const Vector3 next = racer.RaceState().Sphere(0).Centre();
    EXPECT_LT(aiGround::Distance(next, owner.matrix.d), aiGround::Distance(next, Vector3{a.centreX, 0.0f, a.centreZ}));
}

} // namespace
