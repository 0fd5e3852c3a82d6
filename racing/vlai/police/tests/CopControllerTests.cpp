// The police car: spotting a speeding player, close and far pursuit, the attack distance and the
// attack's flags, backup after 5 s, giving up on stealth and losses, the arrest stop, the free
// car's return to its start or its respawn near a player, other opponents as suspects, and the
// light bar and siren.

#include "racing/vlai/police/CopController.h"
#include "racing/vlai/police/CopMgr.h"
#include "racing/vlai/states/State.h"

#include "racing/vlai/tests/AiTestOwner.h"
#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlgame/world/roads/Router.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A police car at the origin facing -z on a 3 x 3 city, and player 0 somewhere ahead.
class CopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        aiCopMgr::Reset();
        city.columns = city.rows = 3;
        LoadGridCity(network, city);
        router.Build(network);
        world.network = &network;
        world.router = &router;
        cop = MakeCop(owner, {});
        SetPlayer({0.0f, 0.0f, -60.0f}, {50.0f, 0.0f, 0.0f});
    }
    void TearDown() override
    {
        cop.reset();
        aiCopMgr::Reset();
    }
    std::unique_ptr<aiCopController> MakeCop(aiTestOwner& carOwner, const aiCopBehaviour& behaviour)
    {
        carOwner.playerCount = 1;
        auto made = std::make_unique<aiCopController>(aiBrain::kRaceLineOn, world, &carOwner, behaviour);
        made->PostInit();
        made->Reset();
        return made;
    }
    void SetPlayer(const Vector3& position, const Vector3& velocity)
    {
        aiBrainObstacle player;
        player.position = position;
        player.velocity = velocity;
        owner.obstacles = {player};
    }
    // Frames of the pursuit for the cop whose car stands where its owner's matrix says.
    static void Step(aiCopController& controller, const aiTestOwner& carOwner, int frames = 1, float dt = kDt)
    {
        aiBrainCar   car;
        aiBrainFrame frame;
        car.position = carOwner.matrix.d;
        car.forward = carOwner.matrix.c * -1.0f;
        frame.dt = dt;
        for (int i = 0; i < frames; ++i)
            controller.PreThink(car, frame);
    }
    void Step(int frames = 1) { Step(*cop, owner, frames); }
    bool Attacking(int flags) const
    {
        return cop->CurrentState() == cop->State(aiBrain::kAttack) && cop->CurrentState()->argument == flags;
    }

    vlGridCity                       city;
    aiRailNetwork                    network;
    aiRouter                         router;
    aiBrainWorld                     world;
    aiTestOwner                      owner;
    std::unique_ptr<aiCopController> cop;
};

TEST_F(CopTest, ASpeedingPlayerIsChasedAndAttackedInsideTheAttackDistance)
{
    EXPECT_EQ(cop->PoliceState(), aiCopController::kPatrollingRoute);
    EXPECT_EQ(cop->GetTarget(), -1);
    Step();
    EXPECT_EQ(cop->Offence(), 4);   // a player over 100 mph
    EXPECT_EQ(cop->PoliceState(), aiCopController::kClosePursuit);
    EXPECT_EQ(cop->CurrentState(), cop->State(aiBrain::kChase));
    EXPECT_EQ(cop->GetTarget(), 0);
    ASSERT_NE(aiCopMgr::FindOffence(0), nullptr);
    EXPECT_EQ(aiCopMgr::FindOffence(0)->level, 4);

    // At 50 m/s the attack distance is its floor, (1 + 0.0044704727 × 71.5264) × 20.
    const float attack = aiCopController::AttackDistance(50.0f);
    EXPECT_NEAR(attack, 26.395f, 0.001f);
    SetPlayer({0.0f, 0.0f, -(attack + 0.05f)}, {50.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(cop->PoliceState(), aiCopController::kClosePursuit);
    EXPECT_TRUE(owner.events.empty());
    SetPlayer({0.0f, 0.0f, -(attack - 0.05f)}, {50.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(cop->PoliceState(), aiCopController::kAttacking);
    EXPECT_TRUE(Attacking(65));   // alone, without behaviours: detain and ram
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0], aiBrainOwner::kPoliceAttack);
}

TEST_F(CopTest, TheFirstSightingDecidesBetweenCloseAndFarPursuit)
{
    const struct {
        float distance;
        int   state;
    } cases[] = {{100.0f, aiCopController::kClosePursuit}, {130.0f, aiCopController::kFarPursuit}};
    for (const auto& c : cases) {
        cop = MakeCop(owner, {});
        SetPlayer({0.0f, 0.0f, -c.distance}, {50.0f, 0.0f, 0.0f});
        Step();
        EXPECT_EQ(cop->PoliceState(), c.state) << c.distance;
    }
    // Catching up to 75 m turns the far pursuit close; beyond 1000 m it is given up.
    SetPlayer({0.0f, 0.0f, -74.0f}, {50.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(cop->PoliceState(), aiCopController::kClosePursuit);
    cop = MakeCop(owner, {});
    SetPlayer({0.0f, 0.0f, -130.0f}, {50.0f, 0.0f, 0.0f});
    Step();
    SetPlayer({0.0f, 0.0f, -1001.0f}, {50.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(cop->PoliceState(), aiCopController::kPatrolling);
    EXPECT_EQ(cop->Suspect(), -1);
}

TEST_F(CopTest, AttackFlagsFollowTheAttackersBeforeAndTheBehaviour)
{
    const struct {
        int  n;
        bool opponent;
        int  behaviour, flags;
    } cases[] = {
        {0, false, 4, 64 + 1},         {1, false, 4, 32 + 1},         {1, false, 2, 128 + 32 + 16},
        {2, false, 3, 32 + 4},         {1, false, 1, 128 + 32 + 256}, {0, true, 3, 64 + 256},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aiCopController::AttackFlags(c.n, c.opponent, c.behaviour), c.flags) << c.n << " " << c.behaviour;
    EXPECT_NEAR(aiCopController::AttackDistance(100.0f), 28.94f, 0.005f);

    aiTestOwner     other;
    aiCopBehaviour  block;
    block.block = 1;
    EXPECT_EQ(MakeCop(other, block)->ChooseBehaviour(), 2);
    EXPECT_EQ(cop->ChooseBehaviour(), 4);
    aiCopBehaviour all;
    all.alongside = all.block = all.nudge = all.ram = 1;
    auto many = MakeCop(other, all);
    for (int i = 0; i < 20; ++i) {
        const int k = many->ChooseBehaviour();
        EXPECT_TRUE(k >= 1 && k <= 4) << k;
    }
}

TEST_F(CopTest, AfterFiveSecondsOnTargetAFreeCarJoins)
{
    aiTestOwner freeOwner;
    freeOwner.matrix.d = {0.0f, 0.0f, 500.0f};   // 560 m behind the player: within reach, sees nothing
    auto backup = MakeCop(freeOwner, {});
    Step();
    ASSERT_EQ(cop->PoliceState(), aiCopController::kClosePursuit);
    freeOwner.obstacles = owner.obstacles;
    Step(295);
    EXPECT_EQ(backup->Suspect(), -1);
    Step(10);
    EXPECT_EQ(backup->Suspect(), 0);
    EXPECT_LT(cop->TimeOnTarget(), 10 * kDt);   // the clock starts again after the call
    ASSERT_EQ(freeOwner.events.size(), 1u);
    EXPECT_EQ(freeOwner.events[0], aiBrainOwner::kPolicePursuit);
    Step(*backup, freeOwner);
    EXPECT_EQ(backup->PoliceState(), aiCopController::kFarPursuit);
    EXPECT_EQ(aiCopMgr::CountPursuers({0, 4}), 2);
}

TEST_F(CopTest, StealthOrALostTargetEndsThePursuit)
{
    aiTestOwner secondOwner;
    auto        second = MakeCop(secondOwner, {});
    Step();
    secondOwner.obstacles = owner.obstacles;
    SetPlayer({0.0f, 0.0f, -20.0f}, {50.0f, 0.0f, 0.0f});
    Step();
    Step(*second, secondOwner);
    ASSERT_EQ(cop->PoliceState(), aiCopController::kAttacking);
    ASSERT_EQ(second->PoliceState(), aiCopController::kClosePursuit);
    owner.obstacles[0].shielded = secondOwner.obstacles[0].shielded = true;
    Step();
    Step(*second, secondOwner);
    for (const aiCopController* c : {cop.get(), second.get()}) {
        EXPECT_EQ(c->PoliceState(), aiCopController::kPatrolling);
        EXPECT_EQ(c->Suspect(), -1);
        EXPECT_EQ(c->CurrentState(), c->State(aiBrain::kPatrol));
    }

    // A close pursuit whose target crashed gives up; an attack on the only player waits.
    cop = MakeCop(owner, {});
    SetPlayer({0.0f, 0.0f, -60.0f}, {50.0f, 0.0f, 0.0f});
    Step();
    owner.obstacles[0].disabled = true;
    Step();
    EXPECT_EQ(cop->PoliceState(), aiCopController::kPatrolling);
}

TEST_F(CopTest, AStoppedPlayerIsDetainedAndADistantOneChasedAgain)
{
    aiTestOwner secondOwner;
    auto        second = MakeCop(secondOwner, {});
    SetPlayer({0.0f, 0.0f, -20.0f}, {50.0f, 0.0f, 0.0f});
    secondOwner.obstacles = owner.obstacles;
    Step(2);
    Step(*second, secondOwner, 2);
    ASSERT_EQ(second->PoliceState(), aiCopController::kAttacking);
    SetPlayer({0.0f, 0.0f, -20.0f}, {0.5f, 0.0f, 0.0f});
    secondOwner.obstacles = owner.obstacles;
    Step();
    Step(*second, secondOwner);
    EXPECT_TRUE(Attacking(0x44));   // the first attacker detains
    EXPECT_TRUE(second->CurrentState() == second->State(aiBrain::kAttack) && second->CurrentState()->argument == 0x24);
    SetPlayer({0.0f, 0.0f, -30.0f}, {50.0f, 0.0f, 0.0f});   // beyond 1.1 × 26.39
    Step();
    EXPECT_EQ(cop->PoliceState(), aiCopController::kClosePursuit);
    EXPECT_EQ(cop->CurrentState(), cop->State(aiBrain::kChase));
}

TEST_F(CopTest, AFreeCarFarFromEveryPlayerGoesBackToItsStart)
{
    const struct {
        float distance;
        int   requests;
    } cases[] = {{600.0f, 1}, {400.0f, 0}};
    for (const auto& c : cases) {
        cop = MakeCop(owner, {});
        SetPlayer({0.0f, 0.0f, -60.0f}, {50.0f, 0.0f, 0.0f});
        Step();
        owner.obstacles[0].shielded = true;   // given up: free on patrol
        Step();
        ASSERT_EQ(cop->PoliceState(), aiCopController::kPatrolling);
        owner.resetRequests = 0;
        owner.players = {{0.0f, 0.0f, -c.distance}};
        owner.obstacles[0].position = owner.players[0];
        Step();
        EXPECT_EQ(owner.resetRequests, c.requests) << c.distance;
    }
}

TEST_F(CopTest, TheLightBarFlashesAndTheSirenSoundsOnlyInTheChase)
{
    aiBrainCar car;
    cop->PostUpdate(car, 0.3f);
    EXPECT_FALSE(owner.siren);
    EXPECT_EQ(owner.lights, aiCopController::kBarLeft | aiCopController::kBarRight);   // as the reset left them
    Step();
    ASSERT_EQ(cop->PoliceState(), aiCopController::kClosePursuit);
    owner.lights = 0;
    cop->PostUpdate(car, 0.3f);   // clock 600 ms: bit 256 clear, bit 64 set
    EXPECT_TRUE(owner.siren);
    EXPECT_EQ(owner.lights, aiCopController::kBarRight | aiCopController::kFlashRight);
    cop->PostUpdate(car, 0.0f);
    cop->PostUpdate(car, NAN);    // frames without time keep the clock
    EXPECT_EQ(owner.lights, aiCopController::kBarRight | aiCopController::kFlashRight);
    cop->PostUpdate(car, 0.2f);   // 800 ms: bit 256 set, bit 64 clear
    EXPECT_EQ(owner.lights, aiCopController::kBarLeft);
    owner.obstacles[0].shielded = true;
    Step();
    cop->PostUpdate(car, kDt);
    EXPECT_FALSE(owner.siren);
}

TEST_F(CopTest, ACarNotEnabledAtStartWaitsParked)
{
    aiTestOwner parkedOwner;
    parkedOwner.playerCount = 1;
    aiCopController parked(aiBrain::kRaceLineOn, world, &parkedOwner, {}, 0.0f, false);
    parked.PostInit();
    parked.Reset();
    EXPECT_EQ(parked.PoliceState(), aiCopController::kParked);
    EXPECT_EQ(parked.CurrentState(), parked.State(aiBrain::kIdle));
    // Parked cars are not called as backup.
    EXPECT_FALSE(parked.CanBackUp({0, 4}));
    Vector3 point{1.0f, 1.0f, 1.0f};
    EXPECT_TRUE(parked.GetRoutePoint(point));   // outside the patrol route: zero
    EXPECT_EQ(point.x, 0.0f);
}

TEST_F(CopTest, WithoutARouteATriggeredStartChases)
{
    cop->StartRoute();
    EXPECT_EQ(cop->PoliceState(), aiCopController::kClosePursuit);
    EXPECT_EQ(cop->CurrentState(), cop->State(aiBrain::kChase));
    cop->Deactivate();
    EXPECT_EQ(cop->PoliceState(), aiCopController::kInactive);
    EXPECT_EQ(cop->CurrentState(), cop->State(aiBrain::kIdle));
}

// A free car allowed to respawn reappears more than 300 m ahead of a fast player, on a rail
// outside the immune areas, at 120 mph in respawn pursuit; without a rail it goes home instead.
TEST_F(CopTest, ARespawningCarReappearsAheadOfAFarPlayerAndChasesIt)
{
    // Two-way streets 400 m long, four rails a lane: a rail 300 m away still leads to the player
    // within the five rails the rail way looks at.
    vlGridCity wide;
    wide.columns = 4;
    wide.rows = 3;
    wide.spacing = 400.0f;
    wide.lanes = 2;
    aiRailNetwork wideNetwork;
    LoadGridCity(wideNetwork, wide);
    aiRouter wideRouter;
    wideRouter.Build(wideNetwork);
    world.network = &wideNetwork;
    world.router = &wideRouter;
    // Heading +x in the middle of a street, in the lane of the oncoming cars.
    const Vector3 player{620.0f, 0.0f, 401.75f};
    const aiRespawnImmuneArea ahead{{1100.0f, 0.0f, 400.0f}, 450.0f * 450.0f};
    const struct {
        bool respawn;
        bool immuneAhead;
        bool placed;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        aiCopMgr::Reset();
        if (c.immuneAhead)
            aiCopMgr::AddRespawnImmuneArea(ahead);
        aiTestOwner    carOwner;
        aiCopBehaviour behaviour;
        behaviour.respawn = c.respawn ? 1 : 0;
        auto respawning = MakeCop(carOwner, behaviour);
        // Seen, then lost in stealth: free on patrol.
        aiBrainObstacle seen;
        seen.position = {0.0f, 0.0f, -60.0f};
        seen.velocity = {50.0f, 0.0f, 0.0f};
        carOwner.obstacles = {seen};
        Step(*respawning, carOwner);
        carOwner.obstacles[0].shielded = true;
        Step(*respawning, carOwner);
        ASSERT_EQ(respawning->PoliceState(), aiCopController::kPatrolling);

        seen.position = player;
        seen.velocity = {50.0f, 0.0f, 0.0f};   // above 60 mph only rails ahead count
        seen.forward = {1.0f, 0.0f, 0.0f};
        seen.shielded = false;
        carOwner.obstacles = {seen};
        carOwner.players = {player};
        Step(*respawning, carOwner);
        const std::string label = std::to_string(c.respawn) + " " + std::to_string(c.immuneAhead);
        EXPECT_EQ(carOwner.placed, c.placed ? 1 : 0) << label;
        EXPECT_EQ(carOwner.carResets, c.placed ? 1 : 0) << label;
        EXPECT_EQ(carOwner.resetRequests, c.placed ? 0 : 1) << label;   // not placed: home from 600 m
        if (!c.placed)
            continue;
        const Vector3 at = carOwner.matrix.d;
        EXPECT_GT((at - player).Mag(), 300.0f) << label;
        EXPECT_TRUE(aiCopMgr::IsOutsideImmuneAreas(at)) << label;
        EXPECT_GT(at.x - player.x, 300.0f * 0.88f) << label;   // inside the cone ahead
        EXPECT_NEAR(carOwner.velocity.Mag(), 53.6448f, 0.001f) << label;
        EXPECT_NEAR(carOwner.velocity.Dot(carOwner.matrix.c * -1.0f), 53.6448f, 0.001f) << label;
        EXPECT_EQ(respawning->PoliceState(), aiCopController::kRespawnPursuit) << label;
        EXPECT_EQ(respawning->GetTarget(), 0) << label;
        EXPECT_EQ(respawning->CurrentState(), respawning->State(aiBrain::kChase)) << label;
    }
}

// Unless it attacks players only, a police car takes another opponent as a suspect; other police
// cars and crashed cars never are.
TEST_F(CopTest, OtherOpponentsAreSuspectsUnlessThePoliceAttackPlayersOnly)
{
    aiBrainObstacle farPlayer;
    farPlayer.position = {0.0f, 0.0f, 400.0f};
    aiBrainObstacle racer;
    racer.type = 1;
    racer.position = {0.0f, 0.0f, -60.0f};
    racer.velocity = {50.0f, 0.0f, 0.0f};
    aiBrainObstacle police = racer;
    police.police = true;
    aiBrainObstacle crashed = racer;
    crashed.disabled = true;
    const struct {
        std::uint8_t    playersOnly;
        aiBrainObstacle other;
        int             target;
    } cases[] = {{0, racer, 1}, {1, racer, -1}, {0, police, -1}, {0, crashed, -1}};
    for (const auto& c : cases) {
        aiCopBehaviour behaviour;
        behaviour.attackPlayersOnly = c.playersOnly;
        cop = MakeCop(owner, behaviour);
        owner.obstacles = {farPlayer, c.other};
        Step();
        EXPECT_EQ(cop->GetTarget(), c.target) << int(c.playersOnly) << " " << c.other.police << c.other.disabled;
        if (c.target < 0)
            continue;
        EXPECT_EQ(cop->Offence(), 3);   // over 100 mph, a level less than a player's
        EXPECT_EQ(cop->PoliceState(), aiCopController::kClosePursuit);
        owner.obstacles[1].position = {0.0f, 0.0f, -20.0f};
        Step();
        EXPECT_TRUE(Attacking(64 + 256));   // an opponent is driven alongside
        EXPECT_TRUE(owner.events.empty());  // the race speech speaks of players only
    }
}

} // namespace
