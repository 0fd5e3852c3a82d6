// The battle controllers: the objective each frame (fetch, carry home, hunt or guard, a safe
// approach where the carrier is crowded, a stealthed car's stale position), the rivals counted
// among the caller's own kind, the bomb's modes and nitro, and the escape round a target above.

#include "racing/vlai/controllers/BattleController.h"

#include "racing/vlai/tests/AiTestOwner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The owner of a battle controller: a race objective, a team and a world of probe hits.
struct BattleOwner : aiTestOwner {
    const aiBrainBattle* Battle() const override { return &battle; }
    int                  Team() const override { return team; }
    bool Probe(const Vector3& from, const Vector3& to, int mask, float& fraction, Vector3& normal) override
    {
        EXPECT_EQ(mask, aiBattleController::kProbeMask);
        const Vector3 d = to - from;
        const float   angle = std::atan2(d.z, d.x);
        for (const Hit& hit : hits)
            if (std::fabs(std::remainder(angle - hit.angle, 6.2831853f)) < 0.01f) {
                fraction = hit.fraction;
                normal = hit.normal;
                return true;
            }
        return false;
    }
    bool CarStuck() const override { return stuck; }

    struct Hit {
        float   angle, fraction;
        Vector3 normal;
    };
    aiBrainBattle    battle;
    int              team = 1;
    std::vector<Hit> hits;
    bool             stuck = false;
};

aiBrainObstacle Car(Vector3 position, int team, int controllerKind = -1)
{
    aiBrainObstacle car;
    car.position = position;
    car.team = team;
    car.controllerKind = controllerKind;
    return car;
}

// An AI rival of the kind aiming at the point from where it stands.
aiBrainObstacle Rival(Vector3 position, int kind, Vector3 aim)
{
    aiBrainObstacle rival = Car(position, 2, kind);
    rival.aiming = true;
    rival.aim = aim;
    return rival;
}

struct Battle {
    Battle()
    {
        owner.battle.spawn = {0.0f, 0.0f, 200.0f};
        owner.battle.delivery = {0.0f, 0.0f, -200.0f};
    }
    // One objective choice with my car at the origin.
    void Think(bool carrying = false, float dt = 1.0f / 60.0f)
    {
        aiBrainCar car;
        car.velocity = velocity;
        car.powerUp.carrying = carrying;
        aiBrainFrame frame;
        frame.dt = dt;
        controller.PreThink(car, frame);
    }
    const char* State() const { return controller.CurrentState()->GetName(); }
    Vector3     Aim() const
    {
        Vector3 at{-1.0f, -1.0f, -1.0f};
        EXPECT_TRUE(controller.TargetPosition(at));
        return at;
    }

    BattleOwner      owner;
    Vector3          velocity{0.0f, 0.0f, 0.0f};
    aiFlagController controller{aiBrain::kRaceLineOn, {}, &owner};
};

TEST(BattleController, ChoosesItsObjectiveFromTheObjectAndTheCarrier)
{
    const Vector3 far{0.0f, 0.0f, 120.0f}, near{0.0f, 0.0f, 40.0f};
    struct Case {
        const char* what;
        bool        carrying, atHome, teamRace;
        Vector3     carrierAt;
        int         carrierTeam;
        int         target;        // obstacle index, -1 for the beacon or none
        Vector3     aim;           // where the controller drives
        const char* state;
    } const cases[] = {
        {"I carry it: home to the delivery point", true, false, false, far, 1, -1, {0.0f, 0.0f, -200.0f}, "Chase"},
        {"at home: fetch it from its spawn", false, true, false, far, 1, -1, {0.0f, 0.0f, 200.0f}, "Chase"},
        {"an enemy carrier far off: chase it", false, false, false, far, 2, 1, far, "Chase"},
        {"an enemy carrier within 50 m: attack it", false, false, false, near, 2, 1, near, "Attack"},
        {"my team's carrier: the enemy player near it", false, false, true, far, 1, 0, {0.0f, 0.0f, 150.0f}, "Chase"},
    };
    for (const Case& c : cases) {
        Battle b;
        b.owner.playerCount = 1;
        b.owner.obstacles = {Car({0.0f, 0.0f, 150.0f}, 2), Car(c.carrierAt, c.carrierTeam, aiBrain::kCaptureFlag)};
        b.owner.battle.atHome = c.atHome;
        b.owner.battle.teamRace = c.teamRace;
        b.owner.battle.carrier = c.atHome || c.carrying ? -1 : 1;
        b.owner.battle.carrierTeam = c.carrierTeam;
        b.Think(c.carrying);
        EXPECT_EQ(b.controller.GetTarget(), c.target) << c.what;
        EXPECT_EQ(b.controller.AimsAtBeacon(), c.target < 0) << c.what;
        const Vector3 aim = b.Aim();
        EXPECT_FLOAT_EQ(aim.z, c.aim.z) << c.what;
        EXPECT_STREQ(b.State(), c.state) << c.what;
    }

    // Guarding with no enemy player near the carrier, or a crowded enemy carrier: the first free
    // node of the way home, here (no roads) the delivery point itself.
    Battle guard;
    guard.owner.playerCount = 1;
    guard.owner.obstacles = {Car({0.0f, 0.0f, 400.0f}, 2), Car(far, 1, aiBrain::kCaptureFlag)};
    guard.owner.battle.atHome = false;
    guard.owner.battle.teamRace = true;
    guard.owner.battle.carrier = 1;
    guard.owner.battle.carrierTeam = 1;
    guard.Think();
    EXPECT_TRUE(guard.controller.AimsAtBeacon());
    EXPECT_FLOAT_EQ(guard.Aim().z, -200.0f);

    // Without a carrier (the object lying loose) nothing is targeted.
    Battle loose;
    loose.owner.battle.atHome = false;
    loose.Think();
    EXPECT_FALSE(loose.controller.HasTarget());
    EXPECT_STREQ(loose.State(), "Chase");
}

TEST(BattleController, RivalsAreCountedAmongTheCallersOwnKind)
{
    const Vector3 carrier{0.0f, 0.0f, 90.0f};
    // Three rivals nearer the carrier than I am and aiming at it, one of each other sort left out.
    BattleOwner owner;
    owner.playerCount = 1;
    owner.obstacles = {Car({0.0f, 0.0f, 80.0f}, 2),   // a player: never counted
                       Car(carrier, 2, aiBrain::kCaptureFlag),
                       Rival({0.0f, 0.0f, 60.0f}, aiBrain::kCaptureFlag, carrier),
                       Rival({0.0f, 0.0f, 70.0f}, aiBrain::kCaptureFlag, carrier),
                       Rival({0.0f, 0.0f, 75.0f}, aiBrain::kCaptureFlag, carrier),
                       Rival({0.0f, 0.0f, 80.0f}, aiBrain::kDetonation, carrier),          // another kind
                       Rival({0.0f, 0.0f, -20.0f}, aiBrain::kCaptureFlag, carrier),        // farther than me
                       Rival({0.0f, 0.0f, 85.0f}, aiBrain::kCaptureFlag, {0.0f, 0.0f, 91.0f})};   // aims elsewhere
    owner.battle.atHome = false;
    owner.battle.carrier = 1;
    owner.battle.carrierTeam = 2;
    aiFlagController flag(aiBrain::kRaceLineOn, {}, &owner);
    flag.PreThink(aiBrainCar{}, aiBrainFrame{});
    EXPECT_EQ(flag.CountCompetitorsAt(carrier), 3);
    // More than two: it takes the safe approach instead of joining the crowd.
    EXPECT_TRUE(flag.AimsAtBeacon());
    EXPECT_FLOAT_EQ(flag.Beacon().Goal().z, owner.battle.delivery.z);

    // A bomb controller counts bomb rivals: the one detonation rival here, so it goes for the carrier.
    aiBombController bomb(aiBrain::kRaceLineOn, {}, &owner);
    bomb.PreThink(aiBrainCar{}, aiBrainFrame{});
    EXPECT_EQ(bomb.CountCompetitorsAt(carrier), 1);
    EXPECT_EQ(bomb.GetTarget(), 1);
}

TEST(BattleController, AStealthedCarIsHuntedWhereItWasTwoSecondsAgo)
{
    Battle b;
    b.owner.playerCount = 0;
    aiBrainObstacle carrier = Car({0.0f, 0.0f, 100.0f}, 2, aiBrain::kCaptureFlag);
    carrier.shielded = true;
    b.owner.obstacles = {carrier};
    b.owner.battle.atHome = false;
    b.owner.battle.carrier = 0;
    b.owner.battle.carrierTeam = 2;
    b.Think(false, 0.5f);
    EXPECT_TRUE(b.controller.AimsAtBeacon());
    EXPECT_FLOAT_EQ(b.Aim().z, 100.0f);
    // It drives on; the aim stays until the 2 s have run out.
    const float expected[] = {100.0f, 100.0f, 100.0f, 100.0f, 150.0f};
    for (int step = 1; step <= 5; ++step) {
        b.owner.obstacles[0].position.z = 100.0f + 10.0f * static_cast<float>(step);
        b.Think(false, 0.5f);
        EXPECT_FLOAT_EQ(b.Aim().z, expected[step - 1]) << "step " << step;
    }
    // Out of stealth it is chased where it is.
    b.owner.obstacles[0].shielded = false;
    b.Think(false, 0.5f);
    EXPECT_EQ(b.controller.GetTarget(), 0);
    EXPECT_FLOAT_EQ(b.Aim().z, 150.0f);
}

TEST(BattleController, TheBombGoesThroughItsModesAndFiresNitroHeadOn)
{
    BattleOwner owner;
    owner.battle.spawn = {0.0f, 0.0f, 200.0f};
    owner.battle.delivery = {0.0f, 0.0f, -200.0f};
    owner.obstacles = {Car({0.0f, 0.0f, 30.0f}, 2, aiBrain::kDetonation)};
    aiBombController bomb(aiBrain::kRaceLineOn, {}, &owner);
    EXPECT_EQ(bomb.Mode(), aiBombController::kNoMode);
    aiBrainCar car;
    bomb.PreThink(car, aiBrainFrame{});
    EXPECT_EQ(bomb.Mode(), aiBombController::kFetching);
    car.powerUp.carrying = true;
    bomb.PreThink(car, aiBrainFrame{});
    EXPECT_EQ(bomb.Mode(), aiBombController::kCarrying);
    EXPECT_FLOAT_EQ(bomb.Beacon().Goal().z, -200.0f);

    // Someone else carries it 30 m ahead: within 50 m, nitro only when heading straight at it.
    owner.battle.atHome = false;
    owner.battle.carrier = 0;
    car.powerUp.carrying = false;
    car.velocity = {3.0f, 0.0f, 20.0f};   // 0.15 rad off
    bomb.PreThink(car, aiBrainFrame{});
    EXPECT_EQ(bomb.Mode(), aiBombController::kNear);
    EXPECT_STREQ(bomb.CurrentState()->GetName(), "Attack");
    EXPECT_FALSE(bomb.TakeNitroRequest());
    car.velocity = {0.0f, 0.0f, 20.0f};
    bomb.PreThink(car, aiBrainFrame{});
    EXPECT_TRUE(bomb.TakeNitroRequest());
}

TEST(BattleController, EscapesTowardsARampBelowATargetAboveAndOutOfAStuckPlace)
{
    Battle b;
    b.owner.obstacles = {Car({10.0f, 12.0f, 0.0f}, 2, aiBrain::kCaptureFlag)};   // 12 m up, 10 m off
    b.owner.battle.atHome = false;
    b.owner.battle.carrier = 0;
    b.owner.battle.carrierTeam = 2;
    const float step = 0.48332196f;
    // Probe 0 hits a wall at 30 m, probe 3 a ramp at 20 m; the rest are open (150).
    b.owner.hits = {{0.0f, 0.2f, {-1.0f, 0.0f, 0.0f}}, {3.0f * step, 20.0f / 150.0f, {0.0f, 0.8f, 0.6f}}};
    b.Think();
    b.controller.UpdateEscape();
    EXPECT_FLOAT_EQ(b.controller.EscapeTimer(), 6.0f);   // no think yet: a frame of 0 s
    // The ramp scores 300 - 20 = 280 and beats the open directions.
    const Vector3 goal = b.controller.EscapeGoal();
    EXPECT_NEAR(goal.x, 280.0f * std::cos(3.0f * step), 1e-3f);
    EXPECT_NEAR(goal.z, 280.0f * std::sin(3.0f * step), 1e-3f);
    EXPECT_FLOAT_EQ(goal.y, 1.0f);
    EXPECT_NEAR(b.controller.Target().position.x, goal.x, 1e-3f);

    // Stuck, with nothing above: the open directions tie at 150 and the first (probe 1) wins.
    Battle stuck;
    stuck.owner.stuck = true;
    stuck.owner.hits = b.owner.hits;
    stuck.controller.UpdateEscape();
    EXPECT_FLOAT_EQ(stuck.controller.EscapeTimer(), 17.0f);
    EXPECT_NEAR(stuck.controller.EscapeGoal().x, 150.0f * std::cos(step), 1e-3f);
    EXPECT_NEAR(stuck.controller.EscapeGoal().z, 150.0f * std::sin(step), 1e-3f);

    // Neither: the steering stays the state's.
    Battle calm;
    calm.controller.UpdateEscape();
    EXPECT_LE(calm.controller.EscapeTimer(), 0.0f);
    EXPECT_FLOAT_EQ(calm.controller.EscapeGoal().x, 0.0f);
}

} // namespace
