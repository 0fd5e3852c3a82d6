// Opponents through the running game: the race layer builds the race file's opponents (their
// cars by the AI car factory) over the generated 3 x 3 grid city, and the game's frames run the
// opponent manager: each racer holds its car through the countdown until its early start, then
// drives its two-lap route on the test car, and its AI puts a wreck in the water back on its
// route; police cars chase speeding players and may respawn ahead of them; helicopters fly with
// their body and beam; two AI teams battle for a flag; a hookman leads a player who sounds the
// horn.

#include "racing/vlai/OpponentManager.h"
#include "racing/vlai/controllers/BattleController.h"
#include "racing/vlai/controllers/FollowController.h"
#include "racing/vlai/police/CopController.h"
#include "racing/vlai/police/CopHeli.h"
#include "racing/vlai/states/StateRace.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlgame/tests/WorldTestSupport.h"
#include "racing/vlgame/world/roads/GridCity.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/vlrace/race/types/BattleRace.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/level/Level.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The test car built as the cars the computer drives are: its steered wheels whl0 and whl1 where
// it drives, at -z (the engine's shared test car has them at +z), so that steering right turns it
// right.
std::vector<std::pair<std::string, std::string>> DrivenCarFiles(const std::string& name)
{
    std::vector<std::pair<std::string, std::string>> files = TestCarFiles(name, {});
    for (int w = 0; w < 4; ++w) {
        Vector3 pivot = TestWheelPivot(w);
        pivot.z = -pivot.z;
        files.emplace_back("geometry/" + name + "_whl" + std::to_string(w) + ".mtx", PivotBytes(pivot));
    }
    return files;
}

class OpponentsInGame : public RaceInGameTest {
protected:
    // Two laps round the block of intersections (0, 0), (1, 0), (1, 1), (0, 1).
    // Facing along +x unless told otherwise.
    std::string Opponent(float x, float z, const char* extra, float dx = 1.0f, float dz = 0.0f,
                         const char* car = kTestPhysicsCar) const
    {
        char text[256];
        std::snprintf(text, sizeof text, "opponent { cartype %s posdir %g 0.5 %g %g 0 %g numPersonality %s ", car,
                      x, z, dx, dz, extra);
        return text + SquareRouteText(city, 2) + " }\n";
    }
    void WriteRace(const std::string& opponents, int count,
                   const std::string& checkpoints = "numcheckpoints 1 checkpoint 0 0 -150 8 10 5 0 ",
                   int raceType = kRaceCpOrdered)
    {
        for (const auto& [path, bytes] : DrivenCarFiles(kTestPhysicsCar))
            Write(path, bytes);
        const std::string name = vlNameOf(vlCityNames, kCityTestPhysics);
        Write("city/" + name + "/" + name + ".roads", city.Text());
        Write("tune/race/" + name + "/ai.rac",
              "racetype " + std::string(vlNameOf(vlRaceTypeNames, raceType)) + " numopponents " +
                  std::to_string(count) + " " + opponents + checkpoints + "PlayerPosDir -40 0 -40 0 0 -1 NumShortcut 0\n");
        VLCONFIG.mRaceConfig.mRaceType = raceType;
        VLCONFIG.mRaceConfig.SetRaceName("ai");
    }

    // Player 0 put 60 m ahead of `police`, facing its way, and driven at 50 m/s over `frames`
    // frames; the pose it was put at.
    Matrix34 SpeedPlayerAheadOf(aiOpponent& police, int frames)
    {
        vlCarSim&     player = *vlGetPlayer(0)->GetCar()->GetCarSim();
        Matrix34      pose = *vlGetPlayer(0)->GetCar()->GetMatrix();
        const Vector3 ahead = aiGround::Unit(aiGround::Flat(police.GetCar()->GetMatrix()->c * -1.0f));
        pose.d = police.Position() + ahead * 60.0f;
        pose.LookAt(pose.d, pose.d + ahead);
        player.SetMatrix(pose);
        for (int frame = 0; frame < frames; ++frame) {
            player.GetBody()->SetVelocity(ahead * 50.0f);
            Frame();
        }
        return pose;
    }

    // The test car with the two things a race car's data carries and the bare test car lacks:
    // steering that narrows with speed, and AI handling values within what its tall box takes
    // before it tips (the defaults plan corners at about twice the grip it can use upright).
    void WriteRaceCarTune()
    {
        Write(std::string("tune/vehicle/") + kTestPhysicsCar + ".vehCarSim",
              "type: a\nvehCarSim {\nSSSValue 0.3\nSSSThreshold 20\nAIInfo {\nTurnConst 8\nMaxBrakeDecel 8\n}\n}\n");
    }

    // Enters the game and answers its opponent manager, or null (with the failure and the console)
    // when there is none or it did not build `count` opponents.
    aiOpponentManager* EnterRace(int count)
    {
        EnterGame();
        aiOpponentManager* opponents = aiOpponentManager::GetInstance();
        EXPECT_NE(opponents, nullptr) << console;
        if (!opponents)
            return nullptr;
        EXPECT_EQ(opponents->Count(), count) << console;
        return opponents->Count() == count ? opponents : nullptr;
    }

    // The race started with the hookman (a follow car over `routes`) waiting on the first street
    // and player 0 standing 10 m beside it; the hookman's controller.
    const aiFollowController* HookmanBesidePlayer(const std::string& routes)
    {
        WriteRaceCarTune();
        WriteRace("opponent { cartype " + std::string(kTestPhysicsCar) +
                      " posdir -12 0.5 0 1 0 0 Hookman 0 numPersonality 0 " + routes + " }\n",
                  1);
        aiOpponentManager* opponents = EnterRace(1);
        if (!opponents)
            return nullptr;
        aiOpponent& hookman = opponents->Opponent(0);
        EXPECT_EQ(hookman.ControllerClassOf(), aiOpponent::kClassFollow);
        FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
        EXPECT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);
        Matrix34 pose = *vlGetPlayer(0)->GetCar()->GetMatrix();
        pose.d = hookman.Position() + Vector3{0.0f, 0.0f, 10.0f};
        vlGetPlayer(0)->GetCar()->GetCarSim()->SetMatrix(pose);
        return static_cast<const aiFollowController*>(hookman.Controller());
    }
    // Sounds the horn (key H, the devices polled as the window loop does) until the hookman
    // stops waiting, at most 3 frames.
    void SoundHorn(const aiFollowController& follow)
    {
        constexpr int kHornKey = 35;   // the keyboard's default binding of the horn
        di8Headless().Key(kHornKey, true);
        for (int frame = 0; frame < 3 && follow.IsWaiting(); ++frame) {
            ioUpdate();
            Frame();
        }
        di8Headless().Key(kHornKey, false);
        ioUpdate();
    }

    vlGridCity city;
    phInst     wall;
};

TEST_F(OpponentsInGame, RacersWaitForTheirEarlyStartThenDriveTheirRoute)
{
    // The second racer does not compete for places.
    std::string second = Opponent(-24.0f, 0.0f, "0");
    second.insert(second.find(" numPersonality"), " NonCompetitorAI");
    WriteRace(Opponent(-12.0f, 0.0f, "1 Personality { UseEarlyStart -1.5 }") + second, 2);
    aiOpponentManager* opponents = EnterRace(2);
    ASSERT_NE(opponents, nullptr);
    ASSERT_TRUE(opponents->Opponent(0).HasCar());
    EXPECT_EQ(opponents->Opponent(0).EarlyStart(), -1.5f);
    EXPECT_EQ(opponents->Opponent(1).EarlyStart(), 0.0f);

    // Through the countdown: the early starter drives once the race clock passes -1.5, the other
    // holds its car to the start.
    const Vector3 start0 = opponents->Opponent(0).Position(), start1 = opponents->Opponent(1).Position();
    FramesUntil(vlRaceStateDerived::kCountdown, 60 * 10);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kCountdown) << console;
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 10);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);
    EXPECT_GT(aiGround::Distance(opponents->Opponent(0).Position(), start0), 1.0f);
    EXPECT_LT(aiGround::Distance(opponents->Opponent(1).Position(), start1), 0.5f);

    // Racing: the early starter drives its route's first street, passing its spheres.
    for (int frame = 0; frame < 60 * 3; ++frame)
        Frame();
    const aiOpponent& first = opponents->Opponent(0);
    EXPECT_STREQ(first.Controller()->CurrentState()->GetName(), "Race");
    EXPECT_GT(first.Position().x, 50.0f);
    EXPECT_LT(std::fabs(first.Position().z), 5.0f);
    EXPECT_GE(first.Controller()->RaceState().PassTime(), 0.0f);
    EXPECT_EQ(first.Stuck().Current(), aiStuckDetector::kNone);

    // The AI cars carry their opponent index apart from the players', and their entry's
    // competitor flag.
    for (int i = 0; i < 2; ++i) {
        const vlCar& car = *opponents->Opponent(i).GetCar();
        EXPECT_EQ(car.competitor, i == 0 ? 1 : 0);
        EXPECT_EQ(car.opponent, 1);
        EXPECT_EQ(car.playerIndex, i);
        EXPECT_EQ(car.flags & (i * 16 + 24), i * 16 + 24);
    }
}

TEST_F(OpponentsInGame, StandingsPlaceTheRacersAndGiveEachAiItsLead)
{
    // The one checkpoint lies at (0, -150); the player stands at its start, the racers drive.
    WriteRace(Opponent(-12.0f, 0.0f, "0") + Opponent(-24.0f, 0.0f, "0"), 2);
    aiOpponentManager* opponents = EnterRace(2);
    ASSERT_NE(opponents, nullptr);
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing) << console;
    for (int frame = 0; frame < 60; ++frame)
        Frame();

    vlRaceBase&   race = *vlRaceManager::GetInstance()->GetRace();
    const Vector3 checkpoint{0.0f, 0.0f, -150.0f};
    const float   player = aiGround::Distance(vlGetPlayer(0)->GetMatrix().d, checkpoint);
    float         leads[2];
    int           places[3] = {race.GetProgress(0).place, 0, 0};
    for (int k = 0; k < 2; ++k) {
        const vlRaceProgress& progress = race.GetProgress(race.OpponentParticipant(k));
        EXPECT_NEAR(progress.remainingDistance, aiGround::Distance(opponents->Opponent(k).Position(), checkpoint), 1.0f) << k;
        leads[k] = race.GetOpponentLead(k);
        EXPECT_NEAR(leads[k], player - progress.remainingDistance, 1.0f) << k;
        places[1 + k] = progress.place;
    }
    std::sort(places, places + 3);
    EXPECT_EQ(places[0], 1);
    EXPECT_EQ(places[1], 2);
    EXPECT_EQ(places[2], 3);
    // Each racer's brain drives the next frame by the lead its standings measured.
    Frame();
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(opponents->Opponent(k).Controller()->referenceDistance, leads[k]) << k;
}

TEST_F(OpponentsInGame, TwoRacersDriveTheirTwoLapsAndFinishInOrder)
{
    // Ordered checkpoints at the route's corners, passed on both laps; the route ends at (0, 1).
    const auto corner = [&](int column, int row) {
        return "checkpoint " + std::to_string(column * 100) + " 0 " + std::to_string(row * 100) + " 10 10 5 0 ";
    };
    WriteRace(Opponent(-12.0f, 0.0f, "0") + Opponent(-24.0f, 0.0f, "0"), 2,
              "numcheckpoints 4 " + corner(1, 0) + corner(0, 1) + corner(1, 0) + corner(0, 1));
    WriteRaceCarTune();
    aiOpponentManager* opponents = EnterRace(2);
    ASSERT_NE(opponents, nullptr);
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing) << console;

    for (int frame = 0; frame < 60 * 120; ++frame)
        Frame();
    vlRaceBase& race = *vlRaceManager::GetInstance()->GetRace();
    for (int i = 0; i < 2; ++i) {
        const vlRaceProgress& progress = race.GetProgress(race.OpponentParticipant(i));
        EXPECT_TRUE(progress.finished) << i << console;
        EXPECT_EQ(opponents->Opponent(i).ReallyStuckCount(), 0) << i;
    }
    // The race's finish order is the order of the finish times.
    ASSERT_EQ(race.GetFinishCount(), 2);
    EXPECT_LT(race.GetProgress(race.GetFinisher(0)).finishTime, race.GetProgress(race.GetFinisher(1)).finishTime);
    EXPECT_GE(vlRaceStateNow().state, vlRaceStateDerived::kFirstFinished);
}

TEST_F(OpponentsInGame, RacerFacingAWallIsStuckAfterASecondAndAHalfAndBacksOut)
{
    // Across its road, facing a wall: the route leads along +x, the car faces -z.
    WriteRace(Opponent(-12.0f, 0.0f, "0", 0.0f, -1.0f), 1);
    aiOpponentManager* opponents = EnterRace(1);
    ASSERT_NE(opponents, nullptr);
    wall.SetArchetype(BoxArchetype({-18.0f, 0.0f, -4.5f}, {-6.0f, 3.0f, -3.5f}, 0));
    wall.OwnMatrix().Identity();
    phLevel::GetCurrent()->AddFixedObject(&wall);
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing) << console;

    const aiOpponent& racer = opponents->Opponent(0);
    int frames = 0, moving = 0;   // the last frame the car drove faster than a crawl (3 mph)
    while (racer.Stuck().Current() == aiStuckDetector::kNone && frames < 60 * 5) {
        Frame();
        ++frames;
        if (racer.Speed() >= 1.34112f)
            moving = frames;
    }
    EXPECT_EQ(racer.Stuck().Current(), aiStuckDetector::kBlockedForwards);
    // The car may bounce off the wall before it stays there; the detector then waits 1.5 s from
    // when it stops going forwards. Steering for its road, it may still slide along the wall a few
    // frames longer, faster than a crawl.
    EXPECT_GE(frames - moving, 75);
    EXPECT_LE(frames - moving, 95);
    const Vector3 blocked = racer.Position();
    float         back = 0.0f;
    for (int frame = 0; frame < 60 * 2; ++frame) {
        Frame();
        back = std::max(back, racer.Position().z - blocked.z);
    }
    EXPECT_GT(back, 1.0f);   // away from the wall, backwards
    EXPECT_EQ(racer.ReallyStuckCount(), 0);
    phLevel::GetCurrent()->DeleteObject(&wall);
    wall.SetArchetype(nullptr);
}

TEST_F(OpponentsInGame, ARacerPennedInIsReallyStuckAfterFourTriesAndIsPutBackAtItsStartDriving)
{
    // Walls round the racer's start on all four sides: every way out stays blocked.
    WriteRace(Opponent(-12.0f, 0.0f, "0"), 1);
    aiOpponentManager* opponents = EnterRace(1);
    ASSERT_NE(opponents, nullptr);
    const struct {
        Vector3 lo, hi;
    } sides[] = {{{-8.5f, 0.0f, -4.0f}, {-7.5f, 3.0f, 4.0f}},   {{-16.5f, 0.0f, -4.0f}, {-15.5f, 3.0f, 4.0f}},
                 {{-16.5f, 0.0f, -4.0f}, {-7.5f, 3.0f, -3.0f}}, {{-16.5f, 0.0f, 3.0f}, {-7.5f, 3.0f, 4.0f}}};
    phInst pen[4];
    for (int i = 0; i < 4; ++i) {
        pen[i].SetArchetype(BoxArchetype(sides[i].lo, sides[i].hi, 0));
        pen[i].OwnMatrix().Identity();
        phLevel::GetCurrent()->AddFixedObject(&pen[i]);
    }
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing) << console;

    aiOpponent& racer = opponents->Opponent(0);
    const Vector3 start = racer.Position();
    int frames = 0;
    for (; racer.ReallyStuckCount() == 0 && frames < 60 * 40; ++frames)
        Frame();
    // Four episodes of a stuck car, each 1.5 s to notice and 2 s to try its way out.
    EXPECT_EQ(racer.ReallyStuckCount(), 1) << console;
    EXPECT_GE(frames, 60 * 10);
    // It never passed an intersection: back at its start, upright, with its simulation reset
    // and a fresh drive of the Race state.
    EXPECT_LT(aiGround::Distance(racer.Position(), start), 1.0f);
    EXPECT_GT(racer.GetCar()->GetMatrix()->b.y, 0.99f);
    EXPECT_EQ(racer.GetCar()->GetCarSim()->GetState(), vlCarSim::kDriving);
    EXPECT_EQ(racer.Stuck().Current(), aiStuckDetector::kNone);
    EXPECT_STREQ(racer.Controller()->CurrentState()->GetName(), "Race");
    for (phInst& wall : pen) {
        phLevel::GetCurrent()->DeleteObject(&wall);
        wall.SetArchetype(nullptr);
    }
}

TEST_F(OpponentsInGame, ARacersWreckIsPutBackOnItsRouteByItsAiAndAnIdleOnesStandsUpWhereItLies)
{
    // The first racer drives its route; the second waits idle at its start all race.
    WriteRace(Opponent(-12.0f, 0.0f, "0") + Opponent(-24.0f, 0.0f, "0"), 2);
    WriteRaceCarTune();
    aiOpponentManager* opponents = EnterRace(2);
    ASSERT_NE(opponents, nullptr);
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing) << console;
    aiOpponent& racer = opponents->Opponent(0);
    aiOpponent& idle = opponents->Opponent(1);
    idle.Controller()->SetState(aiBrain::kIdle, 0);
    for (int frame = 0; frame < 60 * 4; ++frame)
        Frame();
    ASSERT_STREQ(racer.Controller()->CurrentState()->GetName(), "Race");
    ASSERT_GT(racer.Position().x, 30.0f);   // past its first intersection

    // Both cars crash, wrecked: each lies crashed while its damage timer runs.
    for (aiOpponent* opponent : {&racer, &idle}) {
        vlCarDamage& damage = *opponent->GetCar()->GetCarDamage();
        damage.total = damage.MaxDamage;
        damage.recoveryTimer = damage.DamageOutDelay * 0.5f;
        opponent->GetCar()->GetCarSim()->SetState(vlCarSim::kCrashed);
    }
    const Vector3 wreck = racer.Position(), idleWreck = idle.Position();
    EXPECT_TRUE(racer.RecoversOwnWreck());
    EXPECT_FALSE(idle.RecoversOwnWreck());
    int frames = 0;
    while (racer.GetCar()->GetCarSim()->GetState() == vlCarSim::kCrashed && frames < 60 * 5) {
        Frame();
        ++frames;
    }
    const float delay = racer.GetCar()->GetCarDamage()->DamageOutDelay * 0.5f;
    EXPECT_NEAR(frames / 60.0f, delay, 2.0f / 60.0f);

    // The racer's AI repaired it and put it back where its route last passed an intersection,
    // upright, and it drives on; the idle car stood up where it lay by itself.
    EXPECT_EQ(racer.GetCar()->GetCarSim()->GetState(), vlCarSim::kDriving);
    EXPECT_EQ(racer.GetCar()->GetCarDamage()->total, 0.0f);
    EXPECT_GT(aiGround::Distance(racer.Position(), wreck), 5.0f);
    EXPECT_GT(racer.GetCar()->GetMatrix()->b.y, 0.99f);
    const Vector3 back = racer.Position();
    for (int frame = 0; frame < 60 * 2; ++frame)
        Frame();
    EXPECT_GT(aiGround::Distance(racer.Position(), back), 10.0f);
    EXPECT_STREQ(racer.Controller()->CurrentState()->GetName(), "Race");
    EXPECT_EQ(idle.GetCar()->GetCarSim()->GetState(), vlCarSim::kDriving);
    EXPECT_LT(aiGround::Distance(idle.Position(), idleWreck), 1.0f);
}

TEST_F(OpponentsInGame, AWreckInTheWaterIsPutBackOnItsRouteByItsAi)
{
    // An idle car, whose AI leaves a dry wreck to stand up where it lies.
    WriteRace(Opponent(-12.0f, 0.0f, "0"), 1);
    aiOpponentManager* opponents = EnterRace(1);
    ASSERT_NE(opponents, nullptr);
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing) << console;
    aiOpponent& idle = opponents->Opponent(0);
    idle.Controller()->SetState(aiBrain::kIdle, 0);
    const Vector3 start = idle.Position();

    // Wrecked 20 m off, in the water.
    vlCarSim& sim = *idle.GetCar()->GetCarSim();
    Matrix34  pose = *idle.GetCar()->GetMatrix();
    pose.d.z += 20.0f;
    sim.SetMatrix(pose);
    vlCarDamage& damage = *idle.GetCar()->GetCarDamage();
    damage.total = damage.MaxDamage;
    damage.recoveryTimer = damage.DamageOutDelay * 0.5f;
    sim.SetState(vlCarSim::kCrashed);
    ASSERT_NE(sim.GetFluid(), nullptr);
    sim.GetFluid()->flags |= 1u;
    ASSERT_FALSE(idle.RecoversOwnWreck());
    for (int frame = 0; frame < 60 * 5 && sim.GetState() == vlCarSim::kCrashed; ++frame)
        Frame();

    // Repaired, out of the water and back where its route starts, upright.
    EXPECT_EQ(sim.GetState(), vlCarSim::kDriving);
    EXPECT_FALSE(sim.GetFluid()->IsInWater());
    EXPECT_EQ(damage.total, 0.0f);
    EXPECT_LT(aiGround::Distance(idle.Position(), start), 1.0f);
    EXPECT_GT(idle.GetCar()->GetMatrix()->b.y, 0.99f);
}

// With a game heap, so that the replay's buffer gets its full budget.
class OpponentsReplay : public OpponentsInGame {
protected:
    OpponentsReplay() { withHeap = true; }
};

TEST_F(OpponentsReplay, RecordedRaceOfTwoRacersReplaysWithoutDiverging)
{
    WriteRace(Opponent(-12.0f, 0.0f, "0") + Opponent(-24.0f, 0.0f, "0"), 2);
    WriteRaceCarTune();
    aiOpponentManager* opponents = EnterRace(2);
    ASSERT_NE(opponents, nullptr);
    for (int frame = 0; frame < 60 * 15; ++frame)
        Frame();
    const Vector3 recorded[2] = {opponents->Opponent(0).Position(), opponents->Opponent(1).Position()};
    EXPECT_GT(recorded[0].x, 20.0f);   // under way

    RequestReplay();
    ASSERT_EQ(Machine().GetState(), kStateReplay) << console;
    opponents = aiOpponentManager::GetInstance();
    ASSERT_NE(opponents, nullptr);
    EXPECT_LT(opponents->Opponent(0).Position().x, -11.0f);   // back at the start
    int passes = 0;
    while (!vlReplayManager::HasEnded() && passes < 60 * 20) {
        Frame();
        ++passes;
    }
    EXPECT_TRUE(Printed("Replay playback ended.")) << console;
    EXPECT_FALSE(Printed("Replay diverged!"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(opponents->Opponent(i).Position().x, recorded[i].x) << i;
        EXPECT_EQ(opponents->Opponent(i).Position().z, recorded[i].z) << i;
    }
}

// The racer drives into a wall across its first street: the crash damages it, and the replay
// takes the same damage on the same frames and ends with the cars where the race left them.
TEST_F(OpponentsReplay, ARacersCrashIntoAWallReplaysAsRecorded)
{
    WriteRace(Opponent(-12.0f, 0.0f, "0"), 1);
    WriteRaceCarTune();
    aiOpponentManager* opponents = EnterRace(1);
    ASSERT_NE(opponents, nullptr);
    phInst wall;
    wall.SetArchetype(BoxArchetype({60.0f, 0.0f, -8.0f}, {61.0f, 3.0f, 8.0f}, 0));
    wall.OwnMatrix().Identity();
    phLevel::GetCurrent()->AddFixedObject(&wall);
    // The racer's damage and position on every frame.
    const auto drive = [&](std::vector<float>& damage, std::vector<Vector3>& at) {
        for (int frame = 0; frame < 60 * 15 && !vlReplayManager::HasEnded(); ++frame) {
            Frame();
            const aiOpponent& racer = aiOpponentManager::GetInstance()->Opponent(0);
            damage.push_back(racer.GetCar()->GetCarDamage()->total);
            at.push_back(racer.Position());
        }
    };
    std::vector<float>   damage, replayedDamage;
    std::vector<Vector3> at, replayedAt;
    drive(damage, at);
    EXPECT_GT(*std::max_element(damage.begin(), damage.end()), 0.0f) << "the racer never hit the wall";

    RequestReplay();
    ASSERT_EQ(Machine().GetState(), kStateReplay) << console;
    drive(replayedDamage, replayedAt);
    EXPECT_TRUE(Printed("Replay playback ended.")) << console;
    EXPECT_FALSE(Printed("Replay diverged!"));
    ASSERT_GE(replayedDamage.size(), damage.size());
    for (std::size_t frame = 0; frame < damage.size(); ++frame) {
        ASSERT_EQ(replayedDamage[frame], damage[frame]) << frame;
        ASSERT_EQ(replayedAt[frame].x, at[frame].x) << frame;
        ASSERT_EQ(replayedAt[frame].z, at[frame].z) << frame;
    }
    phLevel::GetCurrent()->DeleteObject(&wall);
    wall.SetArchetype(nullptr);
}

TEST_F(OpponentsInGame, RacerBeyondTheKerbSteersBackOntoTheStreet)
{
    // Beside the street from (0, 0) to (1, 0), 8 m out where its kerb is under 3 m out.
    WriteRace(Opponent(50.0f, 8.0f, "0"), 1);
    EnterGame();
    aiOpponentManager* opponents = aiOpponentManager::GetInstance();
    ASSERT_NE(opponents, nullptr) << console;
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    Frame();
    const aiOpponent& racer = opponents->Opponent(0);
    const Vector3     target = racer.SteerTarget().position;
    EXPECT_LT(std::fabs(target.z), 2.75f);   // inside the kerbs
    EXPECT_GE(std::fabs(target.x - racer.Position().x), 5.0f);
    EXPECT_NEAR(std::fabs(racer.SteerTarget().direction.x), 1.0f, 1e-3f);

    opponents->Opponent(0).roadEdgeRecovery = 0;
    Frame();
    EXPECT_GT(std::fabs(racer.SteerTarget().position.z - target.z), 0.5f);   // the brain's own target again
}

TEST_F(OpponentsInGame, APoliceCarChasesASpeedingPlayerThatPassesIt)
{
    // A patrol car on the first street, which drives its patrol route through the countdown;
    // once the race starts the player comes by 60 m ahead of it at 50 m/s.
    for (const auto& [path, bytes] : DrivenCarFiles("vp_cop_l"))
        Write(path, bytes);
    WriteRace(Opponent(50.0f, 0.0f, "0", 1.0f, 0.0f, "vp_cop_l"), 1);
    aiOpponentManager* opponents = EnterRace(1);
    ASSERT_NE(opponents, nullptr);
    aiOpponent& police = opponents->Opponent(0);
    ASSERT_TRUE(police.HasCar());
    ASSERT_EQ(police.ControllerClassOf(), aiOpponent::kClassPolice);
    const auto& cop = static_cast<const aiCopController&>(*police.Controller());
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);
    EXPECT_EQ(cop.PoliceState(), aiCopController::kPatrollingRoute);
    EXPECT_FALSE(police.GetCar()->GetCarModel()->copLightsOn);

    SpeedPlayerAheadOf(police, 3);
    EXPECT_EQ(cop.Offence(), 4);
    EXPECT_EQ(cop.PoliceState(), aiCopController::kClosePursuit);
    EXPECT_EQ(cop.GetTarget(), 0);
    EXPECT_STREQ(cop.CurrentState()->GetName(), "Chase");
    EXPECT_TRUE(police.GetCar()->GetCarModel()->copLightsOn);   // the light bar and siren are on
}

TEST_F(OpponentsInGame, AFlyingHelicopterCarriesItsBodyAndBeamAndOneThatStartsInactiveIsNotFlown)
{
    WriteRace("", 0,
              "numHelicopters 2 Helicopter { PosDir 0 40 0 1 0 0 Properties LoopPath 0 0 20.0 0 NumHelicopterPathNode 0 } "
              "Helicopter { PosDir 50 40 50 0 0 1 Properties LoopPath 1 0 20.0 0 NumHelicopterPathNode 0 } "
              "numcheckpoints 1 checkpoint 0 0 -150 8 10 5 0 ");
    aiOpponentManager* opponents = EnterRace(0);
    ASSERT_NE(opponents, nullptr);
    ASSERT_EQ(opponents->HelicopterCount(), 2) << console;
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    const aiCopHeli& flying = opponents->Helicopter(0);
    ASSERT_TRUE(flying.Active());
    EXPECT_EQ((flying.Looks().Body().d - flying.Position()).Mag(), 0.0f);
    aiSearchlightBeam beam{};
    ASSERT_TRUE(flying.Looks().BeamFrom(flying.Position() + Vector3{0.0f, 0.0f, 50.0f}, beam));
    EXPECT_EQ((beam.corners[0].position - flying.Position()).Mag(), 0.0f);
    const aiCopHeli& waiting = opponents->Helicopter(1);
    EXPECT_FALSE(waiting.Active());
    EXPECT_FALSE(waiting.Looks().Shown());
    EXPECT_FALSE(waiting.Looks().Rotor()->IsActive());
}

TEST_F(OpponentsInGame, APoliceCarThatLosesAPlayerRespawnsAheadOfIt)
{
    // Two-way streets 400 m long, so that a rail more than 300 m ahead leads back to the player.
    city.columns = 4;
    city.rows = 3;
    city.spacing = 400.0f;
    city.lanes = 2;
    for (const auto& [path, bytes] : DrivenCarFiles("vp_cop_l"))
        Write(path, bytes);
    WriteRace("opponent { cartype vp_cop_l posdir 150 0.5 -1.75 1 0 0 RespawnCop 1 numPersonality 0 " +
                  SquareRouteText(city, 2) + " }\n",
              1);
    aiOpponentManager* opponents = EnterRace(1);
    ASSERT_NE(opponents, nullptr);
    aiOpponent& police = opponents->Opponent(0);
    ASSERT_TRUE(police.HasCar());
    const auto& cop = static_cast<const aiCopController&>(*police.Controller());
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);

    // Seen speeding 60 m ahead, then gone 600 m off, heading +x against the lane of the street
    // between intersections (1, 1) and (2, 1).
    vlCarSim& player = *vlGetPlayer(0)->GetCar()->GetCarSim();
    Matrix34  pose = SpeedPlayerAheadOf(police, 1);
    ASSERT_EQ(cop.PoliceState(), aiCopController::kClosePursuit) << console;
    const Vector3 far{620.0f, pose.d.y, 401.75f};
    pose.LookAt(far, far + Vector3{1.0f, 0.0f, 0.0f});
    for (int frame = 0; frame < 3 && cop.PoliceState() != aiCopController::kRespawnPursuit; ++frame) {
        player.SetMatrix(pose);
        player.GetBody()->SetVelocity({50.0f, 0.0f, 0.0f});
        Frame();
    }
    ASSERT_EQ(cop.PoliceState(), aiCopController::kRespawnPursuit) << console;
    EXPECT_EQ(cop.GetTarget(), 0);
    const Vector3 at = police.Position();
    EXPECT_GT(aiGround::Distance(at, far), 300.0f);
    EXPECT_GT(at.x, far.x);   // ahead of the player
    // Coming back along the street towards the player at about 120 mph.
    const Vector3 velocity = police.GetCar()->GetCarSim()->GetBody()->GetVelocity();
    EXPECT_LT(velocity.x, -40.0f);
}

TEST_F(OpponentsInGame, TwoAiTeamsFetchTheFlagCarryItHomeAndStealIt)
{
    // Team 1's car starts on the first street, short of the flag; team 2's two streets north.
    // The capture point lies round the corner at intersection (1, 0).
    VLCONFIG.mRaceConfig.mTeamMode = kTeamOpposingBalanced;
    WriteRaceCarTune();
    WriteRace(Opponent(-12.0f, 0.0f, "0") + Opponent(-12.0f, 200.0f, "0"), 2,
              "numcheckpoints 2 checkpoint 40 0 0 8 8 5 0 checkpoint 100 0 50 8 8 5 0 ", kRaceCaptureTheFlag);
    aiOpponentManager* opponents = EnterRace(2);
    ASSERT_NE(opponents, nullptr);
    auto* race = dynamic_cast<vlBattleRace*>(vlRaceManager::GetInstance()->GetRace());
    ASSERT_NE(race, nullptr);
    aiOpponent& first = opponents->Opponent(0);
    aiOpponent& second = opponents->Opponent(1);
    ASSERT_EQ(first.ControllerClassOf(), aiOpponent::kClassFlag);
    ASSERT_EQ(first.Controller()->kind, aiBrain::kCaptureFlag);
    ASSERT_NE(first.team, second.team);
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);

    // Both drive for the flag; the nearer takes it and carries it to the capture point.
    const int firstRacer = first.GetCar()->GetPowerUpState()->GetRacerIndex();
    for (int frame = 0; frame < 60 * 20 && race->Carrier() != firstRacer; ++frame)
        Frame();
    ASSERT_EQ(race->Carrier(), firstRacer) << console;
    EXPECT_TRUE(first.GetCar()->GetPowerUpState()->IsFlagCarrier());
    const int participant = race->OpponentParticipant(0);
    for (int frame = 0; frame < 60 * 30 && race->GetProgress(participant).score == 0; ++frame)
        Frame();
    ASSERT_EQ(race->GetProgress(participant).score, 1) << console;
    EXPECT_TRUE(race->ObjectAtHome());
    EXPECT_FALSE(first.GetCar()->GetPowerUpState()->IsFlagCarrier());

    // Taken again, the carrier is bumped by the other team's car once its immunity has run out:
    // the flag changes hands.
    for (int frame = 0; frame < 60 * 30 && race->ObjectAtHome(); ++frame)
        Frame();
    ASSERT_FALSE(race->ObjectAtHome()) << console;
    const int carrier = race->Carrier();
    aiOpponent& holder = carrier == firstRacer ? first : second;
    aiOpponent& thief = carrier == firstRacer ? second : first;
    for (int frame = 0; frame < 60 * 4 && holder.GetCar()->GetPowerUpState()->GetFlagImmunity() > 0.0f; ++frame)
        Frame();
    ASSERT_EQ(race->Carrier(), carrier) << console;
    holder.GetCar()->GetPowerUpState()->OnBump(1000.0f, Vector3{1.0f, 0.0f, 0.0f},
                                               thief.GetCar()->GetPowerUpState()->GetRacerId());
    EXPECT_EQ(race->Carrier(), thief.GetCar()->GetPowerUpState()->GetRacerIndex());
    EXPECT_TRUE(thief.GetCar()->GetPowerUpState()->IsFlagCarrier());
    EXPECT_FALSE(holder.GetCar()->GetPowerUpState()->IsFlagCarrier());
    EXPECT_EQ(race->CarrierTeam(), thief.team);
    // The old carrier's controller now hunts the thief.
    Frame();
    EXPECT_EQ(holder.Controller()->GetTarget(), static_cast<int>(1 + (carrier == firstRacer ? 1 : 0)));
}

TEST_F(OpponentsInGame, AFollowCarLeadsTheSignallingPlayerAndLosesHimAt250m)
{
    // The hookman waits on the first street, the player stands beside it.
    const aiFollowController* ride = HookmanBesidePlayer(SquareRouteText(city, 2));
    ASSERT_NE(ride, nullptr);
    const aiFollowController& follow = *ride;
    aiOpponent&               hookman = aiOpponentManager::GetInstance()->Opponent(0);
    vlCarSim&                 player = *vlGetPlayer(0)->GetCar()->GetCarSim();
    Matrix34                  pose = *vlGetPlayer(0)->GetCar()->GetMatrix();
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    EXPECT_TRUE(follow.IsWaiting());
    EXPECT_LT(hookman.Speed(), 0.5f);   // waiting, it stands still

    // The horn: the ride starts and the hookman drives off along its route.
    SoundHorn(follow);
    ASSERT_EQ(follow.Ride(), aiFollowController::kRiding) << console;
    EXPECT_STREQ(follow.CurrentState()->GetName(), "Race");
    const Vector3 start = hookman.Position();
    for (int frame = 0; frame < 60 * 2; ++frame)
        Frame();
    EXPECT_GT(aiGround::Distance(hookman.Position(), start), 10.0f);
    EXPECT_FALSE(follow.Lost());

    // The player 250 m off: falling behind at once, the ride lost after 5 s.
    pose.d = hookman.Position() + Vector3{0.0f, 0.0f, 250.0f};
    int frames = 0;
    for (; frames < 60 * 7 && !follow.Lost(); ++frames) {
        pose.d.x = hookman.Position().x;
        pose.d.z = hookman.Position().z + 250.0f;
        player.SetMatrix(pose);
        player.GetBody()->SetVelocity(VEC3_ZERO);
        Frame();
        if (frames == 0) {
            EXPECT_TRUE(follow.IsFallingBehind());
        }
    }
    EXPECT_TRUE(follow.Lost());
    EXPECT_GE(frames, 5 * 60 - 2);
    EXPECT_LE(frames, 5 * 60 + 2);
    EXPECT_TRUE(aiFollowController::Waiting());
}

TEST_F(OpponentsInGame, AFollowCarWithALeadInDrivesItToTheRideStartThenRides)
{
    // The lead-in runs along the first street to intersection (1, 0), where the ride starts.
    char leadIn[256];
    std::snprintf(leadIn, sizeof leadIn,
                  "Route { NumOfLaps 1 numWaypoints 2 waypoint %d 0 0 -1 waypoint %d 0 0 -1 numEdges 3 "
                  "edge -1 0 1 -1 edge 0 1 1 -1 edge 1 -1 1 -1 } ",
                  city.IntersectionIndex(0, 0), city.IntersectionIndex(1, 0));
    const aiFollowController* ride = HookmanBesidePlayer(leadIn + SquareRouteText(city, 1));
    ASSERT_NE(ride, nullptr);
    SoundHorn(*ride);
    ASSERT_EQ(ride->Ride(), aiFollowController::kToStart) << console;
    EXPECT_STREQ(ride->CurrentState()->GetName(), "Race");
    EXPECT_TRUE(ride->IsEngaged());

    // The player keeps up (stays beside the hookman) until the lead-in ends.
    aiOpponent& hookman = aiOpponentManager::GetInstance()->Opponent(0);
    vlCarSim&   player = *vlGetPlayer(0)->GetCar()->GetCarSim();
    Matrix34    pose = *vlGetPlayer(0)->GetCar()->GetMatrix();
    for (int frame = 0; frame < 60 * 30 && ride->Ride() == aiFollowController::kToStart; ++frame) {
        pose.d = hookman.Position() + Vector3{0.0f, 0.0f, 10.0f};
        player.SetMatrix(pose);
        Frame();
    }
    EXPECT_EQ(ride->Ride(), aiFollowController::kRiding) << console;
    EXPECT_NE(console.find("follow start found, go to follow race"), std::string::npos);
    // Near intersection (1, 0), where the lead-in ends.
    EXPECT_LT(aiGround::Distance(hookman.Position(), Vector3{city.spacing, 0.0f, 0.0f}), 40.0f);
}

TEST_F(OpponentsInGame, TriggersSendAPoliceCarAlongItsRouteOrPatrolAndIdleItWhenThePlayerLeaves)
{
    for (const auto& [path, bytes] : DrivenCarFiles("vp_cop_l"))
        Write(path, bytes);
    // Trigger 0 sends police car 0 along its route, trigger 1 back on its patrol.
    WriteRace(Opponent(50.0f, 0.0f, "0", 1.0f, 0.0f, "vp_cop_l"), 1,
              "numcheckpoints 1 checkpoint 0 0 -150 8 10 5 0 NumTriggers 2 Trigger -40 0 100 15 2 0 "
              "Trigger -40 0 200 15 3 0 ");
    aiOpponentManager* opponents = EnterRace(1);
    ASSERT_NE(opponents, nullptr);
    const auto& cop = static_cast<const aiCopController&>(*opponents->Opponent(0).Controller());
    FramesUntil(vlRaceStateDerived::kRacing, 60 * 20);
    ASSERT_EQ(vlRaceStateNow().state, vlRaceStateDerived::kRacing);
    EXPECT_EQ(cop.PoliceState(), aiCopController::kPatrollingRoute);

    vlCarSim& player = *vlGetPlayer(0)->GetCar()->GetCarSim();
    Matrix34  pose = *vlGetPlayer(0)->GetCar()->GetMatrix();
    const auto standAt = [&](float z) {
        pose.d.x = -40.0f;
        pose.d.z = z;
        player.SetMatrix(pose);
        player.GetBody()->SetVelocity(VEC3_ZERO);
        Frame();
    };
    const struct {
        float       z;
        int         policeState;
        const char* state;
    } steps[] = {
        {100.0f, aiCopController::kToRouteStart, "Race"},
        {-40.0f, aiCopController::kInactive, "Idle"},   // the player left: idle
        {200.0f, aiCopController::kPatrollingRoute, "PatrolRoute"},
        {205.0f, aiCopController::kPatrollingRoute, "PatrolRoute"},   // still inside: nothing new
        {-40.0f, aiCopController::kInactive, "Idle"},
    };
    for (const auto& step : steps) {
        standAt(step.z);
        EXPECT_EQ(cop.PoliceState(), step.policeState) << step.z;
        EXPECT_STREQ(cop.CurrentState()->GetName(), step.state) << step.z;
    }
}

} // namespace
