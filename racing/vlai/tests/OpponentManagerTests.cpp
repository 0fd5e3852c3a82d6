// The opponents' values and the managers' tables: teams dealt with the players first, police
// entries beyond the police table refused at load, the race file's throttle and rubber-band values
// (with the options that replace them), the turn speed limit, a car that cannot be built, backup
// calls and the police lines they raise, offence levels and the offence and immune-area tables.

#include "racing/vlai/OpponentManager.h"
#include "racing/vlai/police/CopController.h"
#include "racing/vlai/police/CopHeli.h"
#include "racing/vlai/police/CopMgr.h"

#include "racing/vlai/tests/AiTestOwner.h"
#include "racing/vlai/tests/GridCityNetwork.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/tests/GameCarTestSupport.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/world/roads/GroundPlane.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/vehicle/wheels/Wheel.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <utility>

namespace {

// Checks the team dealt to each opponent index. In the cooperative row the limit is (3 + 1) / 2 =
// 2: index 0 gives 1 + 0 = 1, below it, so team 2; index 1 gives 2, not below it, so team 1.
TEST(OpponentManager, TeamsCountThePlayersFirst)
{
    const struct {
        int mode, players, count;
        int teams[4];
    } cases[] = {
        {kTeamMelee, 1, 3, {1, 1, 1}},
        {kTeamCooperative, 1, 3, {2, 1, 1}},            // (1 + i) < (3 + 1) / 2
        {kTeamOpposingBalanced, 1, 4, {1, 2, 1, 2}},    // odd (players + i): team 1
    };
    // Reads just the first count entries of each row; the fourth team of a three-car row is a
    // filler zero.
    for (const auto& c : cases)
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(aiOpponentManager::TeamOf(c.mode, c.players, i, c.count), c.teams[i]) << c.mode << " " << i;
}

// Opponents on the vehicle tests' flat level with the test car.
class OpponentTest : public GameCarFixture {
protected:
    // Options given to argParseString outlive the test that parsed them, so they are freed both
    // here and in TearDown. The car is written under the name that the tests look up or pass to
    // Init.
    void SetUp() override
    {
        GameCarFixture::SetUp();
        SetConsoleCapture(&console);
        argFreeAll();
        WriteCar("vp_civica");
    }
    void TearDown() override
    {
        // The capture points at a member of this fixture and has to be detached before the fixture
        // is destroyed.
        argFreeAll();
        SetConsoleCapture(nullptr);
        GameCarFixture::TearDown();
    }

    std::string console;
};

// Entries 0 to 16 are police and entry 17 is a racer. Police 0 to 15 fill the table, entry 16 is
// refused, and the racer behind it must still be loaded.
TEST_F(OpponentTest, PoliceBeyondTheTableAreRefusedWhenTheRaceLoads)
{
    vlRaceBase race;
    std::vector<vlRaceOpponentDef>& entries = race.mOpponents;
    entries.resize(18);
    for (vlRaceOpponentDef& entry : entries) {
        entry.kind = vlRaceOpponentDef::kPolice;
        entry.car = static_cast<std::uint8_t>(vlConfig::LookupCar("vp_civica"));
    }
    entries[17].kind = vlRaceOpponentDef::kRacer;
    // The count is a field of its own beside the vector, so resizing the entries does not set it.
    race.mOpponentCount = 18;
    aiOpponentManager manager;
    manager.Init(race, nullptr, nullptr, false);
    // Sixteen police and the racer, each with its car; the racer keeps its race-file index.
    ASSERT_EQ(manager.Count(), 17);
    EXPECT_NE(console.find("police car 16 refused"), std::string::npos);
    EXPECT_EQ(manager.CompetitorCount(), 17);
    // The refused entry leaves no gap: race entry 17 sits at manager position 16.
    EXPECT_EQ(manager.Opponent(16).ControllerClassOf(), aiOpponent::kClassRacer);
    manager.Update(vlRaceStateDerived::kRacing, 1.0f, 1.0f / 60.0f);
    EXPECT_EQ(manager.RotationIndex(), 1);
}

// Follows the opponents into the shared racer list and out again, then repeats the joining with a
// list that has no place left.
TEST_F(OpponentTest, OpponentsJoinTheRacerListAfterThePlayersAndLeaveItWhenReleased)
{
    vlRaceBase race;
    race.mOpponents.resize(3);
    for (vlRaceOpponentDef& entry : race.mOpponents)
        entry.car = static_cast<std::uint8_t>(vlConfig::LookupCar("vp_civica"));
    race.mOpponentCount = 3;
    aiOpponentManager manager;
    manager.Init(race, nullptr, nullptr, false);
    ASSERT_EQ(manager.Count(), 3);
    struct Player : vlRacer {
        // Reports the player kind, so this bare racer stands for a player's car in the list.
        int GetObstacleKind() const override { return kPlayer; }
    };
    vlRacerList* list = vlRacerList::CreateInstance();
    Player       player;
    list->Add(&player);
    EXPECT_TRUE(manager.AddToRacerList(*list));
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(list->Get(0), &player);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->Get(1 + i), &manager.Opponent(i));
    // Releasing has to clear the list's pointers as well, or the list would go on handing out
    // opponents that no longer exist.
    manager.ReleaseOpponents();
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(list->Get(i), nullptr);   // the list holds no released opponent

    // A full list refuses the rest with a report.
    manager.Init(race, nullptr, nullptr, false);
    // The loop ends when Add refuses. The same player may be entered repeatedly, which is how one
    // object fills the whole list.
    while (list->Add(&player)) {
    }
    EXPECT_FALSE(manager.AddToRacerList(*list));
    EXPECT_NE(console.find("the racer list is full"), std::string::npos);
    // Releasing opponents touches the racer list, so it comes before the list is destroyed.
    manager.ReleaseOpponents();
    vlRacerList::DestroyInstance();
}

// The second number of an area is its squared radius: 400 is reported as a radius of 20. The point
// at x = 110 is 10 m from the first centre, and 100 is below 400; the one at x = -104 is 4 m from
// the second, and 16 is below 25.
TEST_F(OpponentTest, TheRacesPoliceAreasBecomeTheRespawnImmuneAreas)
{
    vlRaceBase race;
    race.mCopNodes = {{{100.0f, 0.0f, 0.0f}, 400.0f}, {{-100.0f, 0.0f, 0.0f}, 25.0f}};
    aiCopMgr::Reset();
    aiOpponentManager manager;
    // A second load of the race registers the areas afresh.
    for (int load = 0; load < 2; ++load)
        manager.Init(race, nullptr, nullptr, false);
    // The table holds two areas, so if the second load added to the first load's areas instead of
    // replacing them, this report would appear.
    EXPECT_EQ(console.find("too many areas"), std::string::npos);
    float radius = 0.0f;
    ASSERT_NE(aiCopMgr::FindImmuneArea({110.0f, 0.0f, 0.0f}, radius), nullptr);
    EXPECT_EQ(radius, 20.0f);
    ASSERT_NE(aiCopMgr::FindImmuneArea({-104.0f, 0.0f, 0.0f}, radius), nullptr);
    EXPECT_TRUE(aiCopMgr::IsOutsideImmuneAreas({0.0f, 0.0f, 0.0f}));
    aiCopMgr::Reset();
}

// Initialises two opponents from the same race entry, first without options and then with them, so
// the differences in the second come from the command line.
TEST_F(OpponentTest, RaceValuesAndOptionsSetTheThrottle)
{
    vlRaceOpponentDef entry;
    entry.kind = vlRaceOpponentDef::kRacer;
    entry.throttleLimit = 0.8f;
    entry.rubberBand[vlRaceOpponentDef::kMinDist] = 20.0f;
    entry.earlyStartTime = -1.5f;
    {
        // The block ends this opponent's life before the options are parsed.
        aiOpponent opponent;
        ASSERT_TRUE(opponent.Init(0, "vp_civica", entry, nullptr, false));
        const aiBrain& brain = *opponent.Controller();
        EXPECT_EQ(brain.throttleLimit, 0.8f);
        EXPECT_EQ(brain.rubberBand.minimumDistance, 20.0f);
        EXPECT_EQ(brain.rubberBand.maximumDistance, 11000.0f);   // the defaults for the rest
        EXPECT_EQ(brain.rubberBand.minimumSpeed, 223.69f);
        EXPECT_EQ(opponent.EarlyStart(), -1.5f);
    }
    // Both options compete for the throttle limit: the entry says 0.8 and maxThrottle 0.9, yet the
    // result is 1. The minimum distance of 20 from the entry likewise gives way to 10000.
    argParseString("vl2 -maxThrottle=0.9 -norubberbanding");
    aiOpponent opponent;
    ASSERT_TRUE(opponent.Init(0, "vp_civica", entry, nullptr, false));
    const aiBrain& brain = *opponent.Controller();
    EXPECT_EQ(brain.throttleLimit, 1.0f);   // norubberbanding wins over maxThrottle
    EXPECT_EQ(brain.rubberBand.minimumDistance, 10000.0f);
    EXPECT_EQ(brain.rubberBand.minimumThrottle, 0.7f);
    EXPECT_EQ(brain.rubberBand.behindMaximumThrottle, 1.0f);
}

TEST_F(OpponentTest, TheAiResourceFileIsNamedOnlyFromAPlainCarName)
{
    VLCONFIG.mLoadedRaceConfig.mResources = 1;
    vlRaceOpponentDef entry;
    aiOpponent        opponent;
    // The name contains directory steps, so it cannot serve as a plain file name: it is reported,
    // and no AI resources are open afterwards.
    opponent.Init(0, "../../secret", entry, nullptr, false);
    EXPECT_NE(console.find("is no file name"), std::string::npos);
    EXPECT_FALSE(opponent.AiResourcesOpen());
}

TEST_F(OpponentTest, AiCarsCarryTheirIndexAndTurnSpeedWithoutTheRaceLine)
{
    argParseString("vl2 -raceline=100");
    vlRaceOpponentDef entry;
    aiOpponent        opponent;
    // The fixture writes no car of this name, and the turn speed has to come out all the same. The
    // result is in metres per second: 58.1 mph times 0.44704 is about 25.97, within the tolerance
    // of 25.98.
    opponent.Init(0, "no_such_car", entry, nullptr, false);
    // Without the race line: a direction at right angles to the car (and no look direction yet)
    // gives t = 0.508666^2 = 0.2587, about 58.1 mph.
    EXPECT_NEAR(opponent.SpeedForDirection({1.0f, 0.0f, 0.0f}), 25.98f, 0.01f);
}

TEST_F(OpponentTest, TheAiGivesItsCarsWheelsItsGripAndLeavesAPlayersAlone)
{
    // The player drives the same car model as the opponent, so grip written to data shared by both
    // would show up on the player's wheels.
    vlCar&             player = BuildCar("vp_civica");
    vlRaceOpponentDef entry;
    entry.carAiInfo[6] = 1.2f;   // FrictionMultiplier
    entry.carAiInfo[7] = 0.5f;   // SlidingFrictionFactor
    aiOpponent opponent;
    ASSERT_TRUE(opponent.Init(0, "vp_civica", entry, nullptr, false));
    const vlCarSim& ai = *opponent.GetCar()->GetCarSim();
    // Without wheels the loop below would check nothing and still pass.
    ASSERT_GT(ai.GetNumWheels(), 0);
    EXPECT_EQ(ai.GetNormalGrip(), 0.7f);   // the car's CarFrictionHandling
    for (int i = 0; i < ai.GetNumWheels(); ++i) {
        // Sideways grip takes the multiplier whole, while lengthways grip takes the part set by
        // the second factor: 1 + 0.5 * (1.2 - 1) = 1.1.
        EXPECT_FLOAT_EQ(ai.GetWheel(i).GetLatGrip(), 1.2f) << i;
        EXPECT_FLOAT_EQ(ai.GetWheel(i).GetLongGrip(), 1.1f) << i;   // half way from 1 to 1.2
    }
    const vlCarSim& own = *player.GetCarSim();
    EXPECT_EQ(own.GetNormalGrip(), 1.0f);
    for (int i = 0; i < own.GetNumWheels(); ++i) {
        EXPECT_EQ(own.GetWheel(i).GetLatGrip(), 1.0f) << i;
        EXPECT_EQ(own.GetWheel(i).GetLongGrip(), 1.0f) << i;
    }
}

// Checks who answers a backup call: the caller is left out, the others are asked in the order they
// registered, and the call stops after two have joined.
TEST(CopMgr, BackupBringsAtMostTwoMoreCars)
{
    // Every cop sees suspect 5 within its reach.
    aiTestOwner owner;
    // Six obstacles make index 5 valid; with fewer, the owner would answer that the suspect does
    // not exist.
    owner.obstacles.resize(6);
    // Cops register themselves when constructed, so the table is emptied before they are made.
    // Emptying it afterwards would leave nobody to call.
    aiCopMgr::Reset();
    std::vector<std::unique_ptr<aiCopController>> cops;
    for (int i = 0; i < 4; ++i)
        cops.push_back(std::make_unique<aiCopController>(aiBrain::kRaceLineOn, aiBrainWorld{}, &owner));
    EXPECT_EQ(aiCopMgr::CopCount(), 4);   // each registered itself
    const aiOffenceRecord suspect{5, 2};
    EXPECT_EQ(aiCopMgr::CallBackup(cops[0].get(), suspect), 2);
    EXPECT_EQ(cops[0]->Suspect(), -1);
    EXPECT_EQ(cops[1]->Suspect(), 5);
    EXPECT_EQ(cops[2]->Suspect(), 5);
    EXPECT_EQ(cops[3]->Suspect(), -1);
    // Removing a cop that is no longer in the table reports false and leaves the count alone.
    EXPECT_TRUE(aiCopMgr::RemoveCop(cops[1].get()));
    EXPECT_FALSE(aiCopMgr::RemoveCop(cops[1].get()));
    EXPECT_EQ(aiCopMgr::CopCount(), 3);

    // A cop that keeps a worse offender takes no place in the call: the next free ones join.
    aiCopMgr::Reset();
    // The old cops go before the new ones are made, so the second call deals with four fresh cops
    // that have no suspect.
    cops.clear();
    for (int i = 0; i < 4; ++i)
        cops.push_back(std::make_unique<aiCopController>(aiBrain::kRaceLineOn, aiBrainWorld{}, &owner));
    ASSERT_TRUE(cops[1]->OfferTarget({4, 3}));
    // Cop 1 holds suspect 4 at level 3 and does not give it up for a level 2 suspect. It is not
    // counted either, so cops 2 and 3 make up the two.
    EXPECT_EQ(aiCopMgr::CallBackup(cops[0].get(), suspect), 2);
    EXPECT_EQ(cops[1]->Suspect(), 4);
    EXPECT_EQ(cops[2]->Suspect(), 5);
    EXPECT_EQ(cops[3]->Suspect(), 5);
    // The table outlives the test, so it is emptied while the cops still exist.
    aiCopMgr::Reset();
}

// Follows police calls through to the last cue and value the race speech keeps: the value is 1 for
// a helicopter and 0 for a car on the ground.
TEST(CopMgr, PoliceCallsOnAPlayerReachTheRaceSpeech)
{
    datAssetManagerTree assets;
    vlAudioManager::Create(false);
    vlAudioManager&     audio = *vlAudioManager::GetInstance();
    const vlRaceSpeech& speech = *audio.GetSpeech();
    // The race configuration is shared by the whole program, so the player count is kept here and
    // put back at the end.
    const int           players = VLCONFIG.mLoadedRaceConfig.mNumPlayers;
    // With one player, target 0 is a player and target 1 is not, which is why the third case
    // expects no cue.
    VLCONFIG.mLoadedRaceConfig.mNumPlayers = 1;
    aiCopController cop;
    // Emptied after the cop is made, unlike in the backup test: the cop serves merely as the
    // excluded caller, and no car is there to answer.
    aiCopMgr::Reset();
    // A backup call names a player (the police see the players first); one without an excluded
    // car comes from a helicopter.
    struct Case {
        const aiCopController* excluded;
        int                    target;
        vlRaceSpeech::Cue      cue;
        int                    helicopter;
    };
    const Case cases[] = {
        {&cop, 0, vlRaceSpeech::kBackup, 0},
        {nullptr, 0, vlRaceSpeech::kBackup, 1},
        {&cop, 1, vlRaceSpeech::kNoCue, 0},
    };
    for (const Case& c : cases) {
        // Wipes the previous case's cue and value. Otherwise the third case, which must stay
        // silent, would still find the helicopter's backup call.
        audio.Say(vlRaceSpeech::kNoCue);
        aiCopMgr::CallBackup(c.excluded, aiOffenceRecord{c.target, 2});
        EXPECT_EQ(speech.GetLastCue(), c.cue) << c.target;
        EXPECT_EQ(speech.GetLastValue(), c.helicopter) << c.target;
    }
    // A police car's events about a player, from the ground.
    aiOpponent opponent;
    for (const auto& [event, cue] : {std::pair{aiBrainOwner::kPoliceWarning, vlRaceSpeech::kWarning},
                                     std::pair{aiBrainOwner::kPoliceDetain, vlRaceSpeech::kDetain},
                                     std::pair{aiBrainOwner::kPolicePursuit, vlRaceSpeech::kEnteringPursuit},
                                     std::pair{aiBrainOwner::kPoliceAttack, vlRaceSpeech::kCops},
                                     std::pair{aiBrainOwner::kPoliceLost, vlRaceSpeech::kLosesPlayer}}) {
        // No wipe is needed between these events: neighbouring rows expect different cues, so an
        // event that said nothing would leave the wrong one behind.
        opponent.OnPoliceEvent(event);
        EXPECT_EQ(speech.GetLastCue(), cue);
        EXPECT_EQ(speech.GetLastValue(), 0);
    }
    aiCopMgr::Reset();
    VLCONFIG.mLoadedRaceConfig.mNumPlayers = players;
    vlAudioManager::Destroy();
}

// A cop in a pursuit state of its own, on a target, its car in or out of action.
struct PursuingCop : aiCopController {
    // Both answers come from plain fields, so a test can put a cop into any state without driving
    // a pursuit.
    int  PoliceState() const override { return state; }
    bool CarDisabled() const override { return disabled; }
    int  state = 0;
    bool disabled = false;
};

// Six cops cover the ways of being counted or skipped: cop 2 is on the suspect but disabled, and
// cop 4 is after suspect 9.
TEST(CopMgr, PursuitCountsSkipCopsOutOfActionAndOtherTargets)
{
    const struct {
        int  state, target;
        bool disabled;
    } setup[6] = {{7, 5, false}, {4, 5, false}, {6, 5, true}, {6, 5, false}, {7, 9, false}, {7, 5, false}};
    // The cops below register on construction, so this has to come first.
    aiCopMgr::Reset();
    PursuingCop cops[6];
    for (int i = 0; i < 6; ++i) {
        cops[i].OfferTarget({setup[i].target, 1});
        cops[i].state = setup[i].state;
        cops[i].disabled = setup[i].disabled;
    }
    // The cops were offered their targets at level 1 and this record says 2, so the counts go by
    // the suspect's index and not by the level.
    const aiOffenceRecord suspect{5, 2};
    EXPECT_EQ(aiCopMgr::CountPursuers(suspect), 4);   // 0, 1, 3 and 5
    // Four pursuers fill the suspect's places; suspect 9, with one, still has room.
    EXPECT_FALSE(aiCopMgr::HasPursuerRoom(suspect));
    // State 7 counts as attacking: cops 0 and 5. Cop 4 is in that state too, but on another
    // suspect.
    EXPECT_EQ(aiCopMgr::CountAttackers(suspect), 2);
    // Counts attackers registered ahead of the given cop, here cop 0 alone. With no cop given, the
    // answer is zero.
    EXPECT_EQ(aiCopMgr::CountAttackersBefore(suspect, &cops[5]), 1);
    EXPECT_EQ(aiCopMgr::CountAttackersBefore(suspect, nullptr), 0);
    EXPECT_EQ(aiCopMgr::CountChasing(5), 3);
    EXPECT_TRUE(aiCopMgr::IsPursued(9));
    EXPECT_FALSE(aiCopMgr::IsPursued(1));
    EXPECT_TRUE(aiCopMgr::HasPursuerRoom({9, 1}));
    aiCopMgr::Reset();
}

// Four helicopters fit. The fifth is refused with a report and must then be left out of the
// updates.
TEST(CopMgr, HelicoptersAreRunInOrderAndAFifthIsRefused)
{
    struct Counting : aiCopHeli {
        // Counts the calls and does nothing else, so the numbers show exactly how often the
        // manager reached each helicopter.
        void Frame(float) override { ++updates; }
        void Reset() override { ++resets; }
        int  updates = 0, resets = 0;
    };
    std::string console;
    SetConsoleCapture(&console);
    Counting helicopters[5];
    aiCopMgr::Reset();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(aiCopMgr::AddHelicopter(&helicopters[i]));
    EXPECT_FALSE(aiCopMgr::AddHelicopter(&helicopters[4]));
    EXPECT_NE(console.find("aiCopMgr:AddCop - too many helicopters"), std::string::npos);
    aiCopMgr::UpdateHelicopters();
    aiCopMgr::UpdateHelicopters();
    aiCopMgr::ResetHelicopters();
    EXPECT_EQ(helicopters[3].updates, 2);
    EXPECT_EQ(helicopters[3].resets, 1);
    EXPECT_EQ(helicopters[4].updates, 0);
    // The helicopters are local to this test, so the table lets go of them before they are
    // destroyed.
    aiCopMgr::Reset();
    EXPECT_EQ(aiCopMgr::HelicopterCount(), 0);
    SetConsoleCapture(nullptr);
}

// Covers two small tables: offences, where a later and lower level must not replace a higher one,
// and respawn areas, where the third is refused.
TEST(CopMgr, OffencesKeepTheHigherLevelAndAreasHoldTwo)
{
    std::string console;
    SetConsoleCapture(&console);
    aiCopMgr::Reset();
    aiCopMgr::NoteOffence({3, 4});
    aiCopMgr::NoteOffence({3, 1});
    ASSERT_NE(aiCopMgr::FindOffence(3), nullptr);
    EXPECT_EQ(aiCopMgr::FindOffence(3)->level, 4);
    // Suspect 3 already has a place, so 100 to 114 take the other fifteen of sixteen, and 115 is
    // the first to be turned away.
    for (int i = 0; i < 20; ++i)
        aiCopMgr::NoteOffence({100 + i, 1});
    EXPECT_EQ(aiCopMgr::FindOffence(115), nullptr);   // the 17th suspect finds no room

    const aiRespawnImmuneArea areas[3] = {{{0, 0, 0}, 100.0f}, {{50, 0, 0}, 25.0f}, {{90, 0, 0}, 4.0f}};
    for (const aiRespawnImmuneArea& area : areas)
        aiCopMgr::AddRespawnImmuneArea(area);
    EXPECT_NE(console.find("too many areas"), std::string::npos);
    float                      radius = 0.0f;
    // The point is 2 and 3 m from the second centre, and 4 + 9 = 13 is below its squared radius of
    // 25. The first area, 52 m away with a radius of 10, does not reach it.
    const aiRespawnImmuneArea* found = aiCopMgr::FindImmuneArea({52, 0, 3}, radius);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->centre.x, 50.0f);
    EXPECT_EQ(radius, 5.0f);
    // This is the third area's own centre, 40 m from the second, so it would count as inside had
    // that area been stored.
    EXPECT_TRUE(aiCopMgr::IsOutsideImmuneAreas({90, 0, 0}));   // the refused third area
    aiCopMgr::Reset();
    SetConsoleCapture(nullptr);
}

} // namespace

namespace {

// Rates a car in a generated city by speed, by lane direction and by whether a player drives it.
// In each pair of rows that differ in the driver alone, the player is rated one level higher: 4
// against 3 at 110 mph, 2 against 1 at 70.
TEST(CopMgr, OffenceLevelsBySpeedAndDirection)
{
    vlGridCity    city;
    aiRailNetwork network;
    LoadGridCity(network, city);
    aiRouter router;
    // The router is built from the network, so the city has to be loaded first.
    router.Build(network);
    // A car on the street from (0, 0) to (100, 0), on a lane whose direction it follows or opposes.
    const int     railIndex = router.NearestRail({50.0f, 0.0f, 2.0f});
    const aiRail& rail = network.Rails()[static_cast<std::size_t>(railIndex)];
    // The rail's direction runs from its start node to its end node, and a car moving that way
    // counts as following the lane.
    const Vector3 along = aiGround::Unit(network.Nodes()[rail.endNode].position - network.Nodes()[rail.startNode].position);
    Vector3       onLane, tangent;
    // Half way along the rail, so the car sits on the lane itself and well away from both
    // intersections.
    network.RailPoint(railIndex, 0.5f, onLane, tangent);

    const struct {
        float speedMph;
        bool  against, player;
        int   level;
    } cases[] = {
        {110.0f, false, true, 4}, {110.0f, false, false, 3}, {70.0f, false, true, 2}, {70.0f, false, false, 1},
        {30.0f, false, true, 0},  {30.0f, true, true, 2},    {30.0f, true, false, 1},
    };
    for (const auto& c : cases) {
        aiOffenceCandidate candidate;
        candidate.position = onLane;
        const Vector3 forward = c.against ? along * -1.0f : along;
        // The candidate takes the backward axis, so the driving direction is negated.
        candidate.backward = forward * -1.0f;
        // Miles per hour become metres per second: 110 mph is about 49.2. The velocity follows the
        // turned direction, so a car against the lane drives forwards the wrong way and is not
        // reversing.
        candidate.velocity = forward * (c.speedMph * 0.44704f);
        candidate.player = c.player;
        EXPECT_EQ(aiCopMgr::OffenceLevel(candidate, network, router), c.level) << c.speedMph << " " << c.against;
    }
}

} // namespace
