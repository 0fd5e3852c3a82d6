// Race files: a whole file with every kind of section, the header and section pass rules, the
// opponent limits and police switch, headings and percentages, police areas, the reset-position and
// path-finding shortcut files, the pre-race information, names that would leave their folder,
// and the malformed files that end in the fatal report instead of waiting.

#include "racing/vlrace/race/RaceBase.h"

#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <cmath>
#include <string>

namespace {

constexpr float kPi = 3.14159265f;

// Builds one opponent section with direction 0 0 -1, which is heading 0. The extra text goes
// between posdir and numPersonality, so it may hold only keywords that are read there, such as
// "Hookman 3". The route has the single waypoint 7 at 30 mph. Its two edges lead from the start
// node (-1 as origin) to waypoint 0 and from there to the end node (-1 as target).
std::string Opponent(const char* car, const char* extra = "")
{
    return std::string("opponent { cartype ") + car + " posdir 1 0 2 0 0 -1 " + extra +
           " numPersonality 0 Route { numWaypoints 1 waypoint 7 0 30 1 numEdges 2 edge -1 0 1 -1 edge 0 -1 1 -1 } }\n";
}

// Shared by the tests that feed race text straight to the parser. The tests about folders write
// real files and call the loading methods by name instead.
class RaceFileTest : public ShellTest {
protected:
    // Parses text as a race file; false when the parse ended in the fatal report.
    bool Parse(vlRaceBase& race, const std::string& text, vlRaceBase* target = nullptr)
    {
        // The stream works on the caller's characters, and the cast is there because OpenMemory
        // takes a non-const pointer. The text has to stay alive until the stream is closed, which
        // the reference parameter ensures.
        Stream* stream = Stream::OpenMemory(const_cast<char*>(text.data()), static_cast<int>(text.size()), false);
        datAsciiTokenizer t("test", stream);
        // A fatal report exits the process, which would take the whole test program with it.
        // CatchProcessExit turns that exit into a value, so a value here means the parse was given
        // up. What Load itself returns is not looked at.
        const bool fatal = CatchProcessExit([&] { race.Load(t, target); }).has_value();
        // Closing after the catch covers both outcomes, as a fatal parse comes back here too.
        stream->Close();
        return !fatal;
    }
};

// One file with every section used by the first test. Several values are meant to be changed on
// the way in: the name is too long, the second density is above 100, speeds are in miles per hour,
// and some speeds are 0. The keywords left out matter too, because the test also checks what a
// missing entry holds.
const char* const kFullRace = R"(racetype cp_ordered
RaceStartTime 90 ActualHookman "A hookman whose name is far too long" NumOfLaps 3 RaceDensity 50 200
RacePreAudio 1 0 0 0 0 1 CountDownLength 2 CameraTransition Go FollowMaxDistance 150
numopponents 1
opponent { cartype vp_m5 posdir 10 0 20 1 0 0 DisabledAtStart 1 InitialSpeed 100 NonCompetitorAI
  NumUsedRubberBand 1 RubberBand { RubberBandMinDist 5 RubberBandMinSpeed 10 }
  numPersonality 2 Personality { RamsPlayer 3 UseBurnoutStart 9 }
  NumCarAiInfo 1 CarAiInfo { SteerScalar 0.5 }
  Route { NumOfLaps 2 numWaypoints 2 waypoint 1 0 0 0 waypoint 2 1 50 2
          numEdges 1 edge -1 -1 1.5 3 }
  PreRacePath { SourceIntersection 1 DestinationIntersection 2 numShortcutNodes 2
                0 0 0 1 1 0   3 9 4 1 0 20 } }
numcheckpoints 2
checkpoint 0 0 60 8 10 5 12 Arrow 4 2 Type Different RespawnAllowed 0
checkpoint 0 0 120 8 10 5 0
NumShortcut 1 Shortcut { SourceIntersection 4 DestinationIntersection 5 numShortcutNodes 0 }
PlayerPosDir 5 0 6 -1 0 0
numAutoCopNodes 1 "node" 1 2 3 4
NumTriggers 1 Trigger 1 2 3 10 0 0
NumPowerUps 1 PowerUp 6 0 0 1
)";

TEST_F(RaceFileTest, WholeFileFillsTheRace)
{
    // Adventure mode is needed for the file's CountDownLength of 2 to count. In arcade mode a
    // cp_ordered race would keep 3 and the countdown check below would fail.
    VLCONFIG.mGameMode = kModeAdventure;
    vlRaceBase race;
    ASSERT_TRUE(Parse(race, kFullRace)) << console;
    EXPECT_EQ(race.mRaceType, kRaceCpOrdered);
    EXPECT_FLOAT_EQ(race.mRaceStartTime, 90.0f);
    // The name in the file has 36 characters and 30 of them are kept, so it ends inside "too".
    EXPECT_EQ(race.mHookmanName, "A hookman whose name is far to");
    EXPECT_EQ(race.mNumLaps, 3);
    EXPECT_FLOAT_EQ(race.mTrafficDensity, 0.5f);
    // 200 is no valid percentage and gives full density, 1.0, while the 50 before it becomes 0.5.
    EXPECT_FLOAT_EQ(race.mPedDensity, 1.0f);
    EXPECT_EQ(race.mPreRaceAudio[0], 1);
    EXPECT_EQ(race.mPreRaceAudio[4], 0);
    EXPECT_FLOAT_EQ(race.mCountdownLength, 2.0f);
    EXPECT_EQ(race.mCameraTransition, vlRaceBase::kGo);
    EXPECT_FLOAT_EQ(race.mFollowMaxDistance, 150.0f);

    ASSERT_EQ(race.GetOpponentCount(), 1);
    const vlRaceOpponentDef& opponent = race.GetOpponent(0);
    EXPECT_EQ(opponent.car, vlConfig::LookupCar("vp_m5"));
    EXPECT_EQ(opponent.kind, vlRaceOpponentDef::kRacer);
    // The file's flag has the opposite sense of the field: DisabledAtStart 1 is stored as
    // enabledAtStart 0.
    EXPECT_EQ(opponent.enabledAtStart, 0);
    // NonCompetitorAI is a bare keyword without a number, and its presence alone clears the flag.
    EXPECT_EQ(opponent.competitor, 0);
    // Speeds in the file are miles per hour and are stored in metres per second: 100 x 0.44704 =
    // 44.704.
    EXPECT_NEAR(opponent.initialSpeed, 44.704f, 1e-3f);
    // The direction 1 0 0 points along +x, a quarter turn to the negative side of heading 0, which
    // looks along -z.
    EXPECT_NEAR(opponent.heading, -kPi / 2, 1e-5f);
    EXPECT_FLOAT_EQ(opponent.rubberBand[vlRaceOpponentDef::kMinDist], 5.0f);
    EXPECT_NEAR(opponent.rubberBand[vlRaceOpponentDef::kMinSpeed], 4.4704f, 1e-4f);
    // RubberBandMaxDist is not in the block, and -1 marks a value the file did not give.
    EXPECT_FLOAT_EQ(opponent.rubberBand[vlRaceOpponentDef::kMaxDist], -1.0f);
    EXPECT_EQ(opponent.personality[vlRaceOpponentDef::kRamsPlayer], 3);
    // The 9 in the file does not come through: the entry holds -4. That differs from the -1 of
    // BlockPlayer, which the file leaves out, so a given entry and a missing one can still be told
    // apart.
    EXPECT_EQ(opponent.personality[vlRaceOpponentDef::kBurnoutStart], -4);
    EXPECT_EQ(opponent.personality[vlRaceOpponentDef::kBlockPlayer], -1);
    // SteerScalar belongs to index 4 of the array. Index 0 has no keyword in this file and stays
    // at -1.
    EXPECT_FLOAT_EQ(opponent.carAiInfo[4], 0.5f);
    EXPECT_FLOAT_EQ(opponent.carAiInfo[0], -1.0f);
    ASSERT_EQ(opponent.route.waypoints.size(), 2u);
    // The route has its own lap count, 2 here, apart from the 3 laps in the race's header.
    EXPECT_EQ(opponent.route.laps, 2);
    // A waypoint speed of 0 means that none was given and is stored as -1. The second waypoint's
    // 50 mph becomes 50 x 0.44704 = 22.352.
    EXPECT_FLOAT_EQ(opponent.route.waypoints[0].speed, -1.0f);
    EXPECT_NEAR(opponent.route.waypoints[1].speed, 22.352f, 1e-3f);
    ASSERT_EQ(opponent.route.edges.size(), 1u);
    // The file writes -1 for both ends of this edge. The two waypoints take the indices 0 and 1,
    // so the start node comes next as 2 and the end node as 3. The origin and the target of an
    // edge therefore read -1 differently.
    EXPECT_EQ(opponent.route.edges[0].from, 2);   // the start node
    EXPECT_EQ(opponent.route.edges[0].to, 3);     // the end node
    ASSERT_TRUE(opponent.hasPreRacePath);
    ASSERT_EQ(opponent.preRacePath.nodes.size(), 2u);
    EXPECT_FLOAT_EQ(opponent.preRacePath.nodes[0].speed, -1.0f);
    // Path nodes get half a metre per second on top of the converted speed: 20 mph gives 8.9408 +
    // 0.5 = 9.4408. The first node's speed of 0 stays the "none given" value -1 without that
    // addition.
    EXPECT_NEAR(opponent.preRacePath.nodes[1].speed, 20 * 0.44704f + 0.5f, 1e-4f);
    // The length is measured on the ground plane. From (0, 0, 0) to (3, 9, 4) that is the root of
    // 9 + 16, so 5; with the height of 9 it would be more than 10.
    EXPECT_FLOAT_EQ(opponent.preRacePath.length, 5.0f);

    ASSERT_EQ(race.GetCheckpointCount(), 2);
    // The numbers after the position are 8, 10, 5 and 12. The radius is the second of them and the
    // time the last.
    EXPECT_FLOAT_EQ(race.GetCheckpoint(0).radius, 10.0f);
    EXPECT_FLOAT_EQ(race.GetCheckpoint(0).time, 12.0f);
    EXPECT_EQ(race.GetCheckpoint(0).arrowNumber, 2);
    EXPECT_EQ(race.GetCheckpoint(0).type, 1);
    EXPECT_EQ(race.GetCheckpoint(0).respawnAllowed, 0);
    // The second checkpoint has none of the optional keywords, so it shows the defaults:
    // respawning is allowed and the arrow value is 10.
    EXPECT_EQ(race.GetCheckpoint(1).respawnAllowed, 1);
    EXPECT_FLOAT_EQ(race.GetCheckpoint(1).arrowValue, 10.0f);
    ASSERT_EQ(race.mShortcuts.size(), 1u);
    EXPECT_EQ(race.mShortcuts[0].destination, 5);
    ASSERT_EQ(race.mCopNodes.size(), 1u);
    // The radius 4 is stored squared.
    EXPECT_FLOAT_EQ(race.mCopNodes[0].radiusSquared, 16.0f);
    EXPECT_EQ(race.mTriggers.GetTriggers().size(), 1u);
    EXPECT_TRUE(race.mTriggers.mEnabled);
    ASSERT_EQ(race.mPowerUps.GetCount(), 1);
    EXPECT_EQ(race.mPowerUps.Get(0).type, 6);
    // PlayerPosDir supplies the first reset position as well as the start. Its direction -1 0 0
    // gives a quarter turn to the positive side.
    ASSERT_FALSE(race.mResetPositions.empty());
    EXPECT_FLOAT_EQ(race.mResetPositions[0].position.x, 5.0f);
    EXPECT_NEAR(race.mResetPositions[0].heading, kPi / 2, 1e-5f);
}

TEST_F(RaceFileTest, HeaderTimingsHoldOnlyInRoamOrAdventureAndGoToTheTarget)
{
    // The text starts with a space because the race type is put directly in front of it. The same
    // header is used for all cases, so differences in the results come from the type and the mode.
    const std::string body = " BeforeCountDownLength 4 CountDownLength 2 DontShowCountdown\n"
                             "numopponents 0 numcheckpoints 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0\n";
    // The expected values are those after loading. 3 seconds and a shown countdown are what a race
    // holds when its header timings are passed over, as in the first case.
    struct Case {
        const char* type;
        int         mode;
        float       countdown;
        bool        shown;
    } cases[] = {
        {"cp_ordered", kModeArcade, 3.0f, true},
        {"roam", kModeArcade, 2.0f, false},
        {"cp_ordered", kModeAdventure, 2.0f, false},
    };
    for (const Case& c : cases) {
        // Set before the race is built and parsed, since the mode decides whether the timings are
        // taken.
        VLCONFIG.mGameMode = c.mode;
        vlRaceBase race;
        ASSERT_TRUE(Parse(race, std::string("racetype ") + c.type + body)) << c.type << console;
        EXPECT_FLOAT_EQ(race.mCountdownLength, c.countdown) << c.type;
        EXPECT_EQ(race.mShowCountdown, c.shown) << c.type;
        EXPECT_NEAR(race.mStartPosition.heading, 0.0f, 1e-6f);
    }
    // With a target race the start and the countdown lengths are the target's.
    VLCONFIG.mGameMode = kModeAdventure;
    // Two races are needed here: one does the parsing, the other receives the start and the
    // timings.
    vlRaceBase race, target;
    ASSERT_TRUE(Parse(race, "racetype roam" + body, &target));
    EXPECT_FLOAT_EQ(target.mCountdownLength, 2.0f);
    EXPECT_FLOAT_EQ(target.mBeforeCountdownLength, 4.0f);
    // The parsing race keeps its default of 3, so the file's 2 went to the target instead of to
    // both.
    EXPECT_FLOAT_EQ(race.mCountdownLength, 3.0f);
    EXPECT_FALSE(target.mResetPositions.empty());
}

TEST_F(RaceFileTest, SectionPassesSkipStrayTokensAndStopAfterTheFlaggedSections)
{
    // "NumOfLaps" after a later header keyword is no header value: it is skipped with its value.
    vlRaceBase race;
    // The opponents come after the shortcuts here, while other files in these tests put them
    // first, so both orders must parse. FollowCountdown is the later keyword that ends the chance
    // for NumOfLaps.
    ASSERT_TRUE(Parse(race, "racetype roam FollowCountdown 2 NumOfLaps 4 numcheckpoints 0 PlayerPosDir 1 2 3 0 0 -1\n"
                            "NumShortcut 0 numopponents 0 NumClosedRoads 0 NumAmbientRoads 0\n"))
        << console;
    // The lap count is still 1, not the 4 in the file, and the sections behind the skipped pair
    // were still read.
    EXPECT_EQ(race.GetNumLaps(), 1);
    EXPECT_FLOAT_EQ(race.mFollowCountdown, 2.0f);
    EXPECT_FLOAT_EQ(race.mStartPosition.position.z, 3.0f);

    // "MultiPlayer" replaces the start with two or more players.
    const std::string multi = "racetype roam numopponents 0 numcheckpoints 0 NumShortcut 0 PlayerPosDir 1 0 0 0 0 -1\n"
                              "MultiPlayer { PosDir 9 0 0 -1 0 0 }\n";
    // The same text is parsed twice and only the number of players changes. A single player starts
    // at x = 1 from PlayerPosDir, two players at x = 9 from the MultiPlayer section.
    for (int players : {1, 2}) {
        VLCONFIG.mRaceConfig.mNumPlayers = players;
        vlRaceBase r;
        ASSERT_TRUE(Parse(r, multi)) << console;
        EXPECT_FLOAT_EQ(r.mStartPosition.position.x, players == 2 ? 9.0f : 1.0f);
    }
}

TEST_F(RaceFileTest, OpponentsAreLimitedAndPoliceDroppedWhenOff)
{
    // The count of six stands before the loop that adds the six sections, so the number in the
    // text and the list of cars have to change together.
    std::string six = "racetype cp_ordered numcheckpoints 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0 numopponents 6\n";
    // Police cars and racers take turns, starting with a police car. That makes the order of the
    // two reductions visible in both the count and the first car left.
    for (const char* car : {"vp_cop_l", "vp_m5", "vp_pariscop", "vp_viper", "vp_tokyocop", "vp_rx7"})
        six += Opponent(car);
    // In the second case dropping the police leaves vp_m5, vp_viper and vp_rx7, and the limit of 2
    // then keeps two of them, with car 12 in front. Applying the limit first would leave vp_cop_l
    // and vp_m5, and only one car after the police went.
    struct Case {
        const char* option;
        int         police;
        int         ai;
        int         count;
        int         firstCar;
    } cases[] = {
        {"vl2", 1, 1, 6, 29},
        {"vl2 -maxopponents=2", 0, 1, 2, 12},   // police dropped first, then the limit
        {"vl2 -maxopponents=99", 1, 1, 6, 29},  // the option is clamped to eleven
        {"vl2", 1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        // Options stay in force until they are freed. Without this, the limit of 2 would carry
        // over into later cases.
        argFreeAll();
        argParseString(c.option);
        // The police switch is read from the pending race configuration, the AI switch from the
        // loaded one. Setting the AI in the pending copy would not change what is parsed.
        VLCONFIG.mRaceConfig.mPolice = c.police;
        VLCONFIG.mLoadedRaceConfig.mAI = static_cast<std::uint8_t>(c.ai);
        vlRaceBase race;
        ASSERT_TRUE(Parse(race, six)) << c.option << console;
        // The number the file announced is kept apart from the number of opponents left, so it
        // stays 6 even when all are dropped.
        EXPECT_EQ(race.mOpponentCountRead, 6) << c.option;
        ASSERT_EQ(race.GetOpponentCount(), c.count) << c.option;
        // With no opponents left there is no entry 0 to ask for; the -1 in that case is a filler.
        if (c.count) {
            EXPECT_EQ(race.GetOpponent(0).car, c.firstCar) << c.option;
        }
    }
    // The configured car of a slot replaces the file's.
    argFreeAll();
    // The last case above left the AI off, which would load no opponents at all. The police switch
    // was left on, so slot 0 stays a police car.
    VLCONFIG.mLoadedRaceConfig.mAI = 1;
    // Slots count from 0, so this replaces the vp_m5 and leaves the police car in slot 0 as the
    // file has it.
    VLCONFIG.mRaceConfig.SetOpponentCar(1, 5);
    vlRaceBase race;
    ASSERT_TRUE(Parse(race, six));
    EXPECT_EQ(race.GetOpponent(1).car, 5);
    EXPECT_EQ(race.GetOpponent(0).kind, vlRaceOpponentDef::kPolice);
    // A race committed with the AI off (a network race's room sends it so) loads without
    // opponents, although the commit switched the pending copy's AI back on.
    VLCONFIG.mLoadedRaceConfig.mAI = 0;
    VLCONFIG.mRaceConfig.mAI = 1;
    vlRaceBase committed;
    ASSERT_TRUE(Parse(committed, six));
    EXPECT_EQ(committed.GetOpponentCount(), 0);
}

TEST_F(RaceFileTest, HeadingsAndPercentages)
{
    // Heading 0 looks along -z and grows towards -x. The signs of all the start and opponent
    // headings in these tests follow from that.
    EXPECT_NEAR(vlRaceBase::HeadingOf({0, 0, -1}), 0.0f, 1e-6f);
    EXPECT_NEAR(vlRaceBase::HeadingOf({-1, 0, 0}), kPi / 2, 1e-6f);
    // Degrees above 360 are brought back to one turn, but 360 itself is kept and does not become
    // 0. Negative degrees pass unchanged. 3.6e9 is ten million whole turns and must give 360 as
    // well, which shows that the result holds even for huge values.
    const struct {
        float degrees, expected;
    } resets[] = {{360, 360}, {361, 1}, {721, 1}, {-30, -30}, {3.6e9f, 360}};
    for (const auto& r : resets)
        EXPECT_NEAR(vlRaceBase::ResetHeading(r.degrees), r.expected * 0.017453292f, 1e-3f) << r.degrees;
    // Percentages from 0 to 99 are divided by 100. The others here, 100, -1 and not-a-number, all
    // give a full 1. Not-a-number fails every ordered comparison, so a range test has to be
    // written so that it ends on the side of 1.
    const struct {
        float percent, fraction;
    } percents[] = {{50, 0.5f}, {0, 0}, {99, 0.99f}, {100, 1}, {-1, 1}, {NAN, 1}};
    for (const auto& p : percents)
        EXPECT_FLOAT_EQ(vlRaceBase::PercentToFraction(p.percent), p.fraction) << p.percent;
}

TEST_F(RaceFileTest, PersonalityEntriesAreReadInPasses)
{
    // Head and tail are the same for both files, so the order of the two personality entries is
    // the only difference between them.
    const std::string head = "racetype roam numcheckpoints 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0 numopponents 1\n";
    const std::string tail = " Route { numWaypoints 0 numEdges 0 } }\n";
    vlRaceBase race;
    // The count is 1 although two entries follow. One pass tries the keywords in a fixed order,
    // RamsPlayer before BlockPlayer, and takes both before the count is looked at again.
    ASSERT_TRUE(Parse(race, head + "opponent { cartype vp_m5 posdir 0 0 0 0 0 1 numPersonality 1 Personality { "
                                   "RamsPlayer 1 BlockPlayer 2 }" + tail))
        << console;
    EXPECT_EQ(race.GetOpponent(0).personality[vlRaceOpponentDef::kBlockPlayer], 2);
    vlRaceBase reversed;
    // BlockPlayer is found after the pass has gone by RamsPlayer. The count of 1 is then reached,
    // no second pass starts, and the leftover RamsPlayer stands where the closing brace is
    // expected.
    EXPECT_FALSE(Parse(reversed, head + "opponent { cartype vp_m5 posdir 0 0 0 0 0 1 numPersonality 1 Personality { "
                                        "BlockPlayer 2 RamsPlayer 1 }" + tail));
    EXPECT_TRUE(Printed("Expected '}', got 'RamsPlayer'"));
}

// Each of these would read for ever or past its bounds without its check.
TEST_F(RaceFileTest, MalformedFilesEndInTheFatalReport)
{
    // The sections a race needs besides its opponents. Cases that use it get past the
    // missing-section report and reach the error they are about.
    const std::string required = "numcheckpoints 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0 ";
    // Each message is a part of the expected report, so a case passes only when it fails for its
    // own reason. Some values sit just past a limit, such as 129 checkpoints with 128 allowed. The
    // edge to node 5 is out of range because a route without waypoints has just its start and end
    // nodes.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"racetype roam numopponents 0 numcheckpoints 0", "ended inside the race's sections"},
        {"racetype roam " + required + "numopponents 1 opponent { cartype vp_m5 posdir 0 0 0 0 0 1 numPersonality 3 "
         "Personality { RamsPlayer 1 } Route { numWaypoints 0 numEdges 0 } }",
         "Personality holds 1 of its 3 entries, then '}'"},
        {"racetype roam numopponents 0 numcheckpoints 129", "Count 129 outside 0..128"},
        {"racetype roam numopponents -1", "Count -1 outside"},
        {"racetype roam numcheckpoints 1 checkpoint 0 0 0 1 1 1 1 Type Odd", "Illegal Checkpoint Type"},
        {"racetype roam NumPedestrianRoads 0", "Pedestrian Roads are not supported"},
        {"racetype roam CameraTransition Later", "Illegal Token for CameraTransition time"},
        {"racetype drag " + required, "vlConfig::LookupRaceType() failed"},
        {"racetype roam " + required + "NumPowerUps 1 PowerUp 15 0 0 0", "Power-up type 15 outside"},
        {"racetype roam " + required + "numopponents 1 opponent { cartype vp_m5 posdir 0 0 0 0 0 1 numPersonality 0 "
         "Route { numWaypoints 0 numEdges 1 edge 0 5 1 -1 } }",
         "Edge 0-5 outside"},
    };
    for (const auto& c : cases) {
        vlRaceBase race;
        // Output from the previous case would otherwise still be there and could satisfy the check
        // for this one.
        console.clear();
        EXPECT_FALSE(Parse(race, c.text)) << c.text;
        EXPECT_TRUE(Printed(c.message)) << c.text << "\n" << console;
    }
}

TEST_F(RaceFileTest, PoliceAreasWithANegativeOrOverflowingRadiusAreRefused)
{
    vlRaceBase race;
    // Refusing an area is not fatal: the parse succeeds and goes on with the next entry. The sign
    // must be checked before squaring, as -2 would turn into a harmless-looking 4. 1e30 squared is
    // 1e60, far above what a float can hold.
    ASSERT_TRUE(Parse(race, "racetype roam numopponents 0 numcheckpoints 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0 numAutoCopNodes 3 "
                            "a 1 0 1 10  b 1 0 1 -2  c 1 0 1 1e30"));
    ASSERT_EQ(race.mCopNodes.size(), 1u);
    EXPECT_FLOAT_EQ(race.mCopNodes[0].radiusSquared, 100.0f);
    // The reports number the areas from 0 in file order, so "b" is node 1 and "c" is node 2,
    // although neither is stored.
    for (const char* node : {"node 1 refused", "node 2 refused"})
        EXPECT_TRUE(Printed(node)) << node;
}

TEST_F(RaceFileTest, AHookmanSlotMakesAFollowCarWithAnOptionalLeadInAndASlotOutOfRangeIsRefused)
{
    // The last follow car has a lead-in route (to intersection 8) before its ride (to 9).
    const std::string withLeadIn =
        "opponent { cartype vp_m5 posdir 1 0 2 0 0 -1 Hookman 4 numPersonality 0 "
        "Route { numWaypoints 1 waypoint 8 0 30 1 numEdges 2 edge -1 0 1 -1 edge 0 -1 1 -1 } "
        "Route { numWaypoints 1 waypoint 9 0 30 1 numEdges 2 edge -1 0 1 -1 edge 0 -1 1 -1 } }\n";
    vlRaceBase race;
    // The slots 3 and 4 are accepted, 11 and -1 are not. The explicit -1 is reported too, although
    // -1 is also the stored value for having no slot.
    ASSERT_TRUE(Parse(race, "racetype hookman_cruise numopponents 4 " + Opponent("vp_m5", "Hookman 3") +
                                Opponent("vp_m5", "Hookman 11") + Opponent("vp_m5", "Hookman -1") + withLeadIn +
                                "numcheckpoints 0 PlayerPosDir 0 0 0 0 0 -1 NumShortcut 0"))
        << console;
    ASSERT_EQ(race.GetOpponentCount(), 4);
    EXPECT_EQ(race.GetOpponent(0).kind, vlRaceOpponentDef::kFollow);
    EXPECT_EQ(race.GetOpponent(0).hookman, 3);
    // A single Route is the ride itself. Only when a second one follows does the first become the
    // lead-in, as the fourth opponent shows.
    EXPECT_TRUE(race.GetOpponent(0).leadIn.waypoints.empty());
    ASSERT_EQ(race.GetOpponent(3).leadIn.waypoints.size(), 1u);
    EXPECT_EQ(race.GetOpponent(3).leadIn.waypoints[0].intersection, 8);
    ASSERT_EQ(race.GetOpponent(3).route.waypoints.size(), 1u);
    EXPECT_EQ(race.GetOpponent(3).route.waypoints[0].intersection, 9);
    // A refused slot does not remove the opponent. It stays in the list as an ordinary racer
    // without a slot, which is why the count above is 4.
    for (int i : {1, 2}) {
        EXPECT_EQ(race.GetOpponent(i).kind, vlRaceOpponentDef::kRacer) << i;
        EXPECT_EQ(race.GetOpponent(i).hookman, -1) << i;
    }
    for (const char* report : {"hookman slot 11 refused", "hookman slot -1 refused"})
        EXPECT_TRUE(Printed(report)) << report;
}

TEST_F(RaceFileTest, FilesAreOpenedInTheirFoldersOnly)
{
    VLCONFIG.mGameMode = kModeArcade;
    // The city is a folder and the race a file inside it. The files are written for real here
    // because the names and folders are what is being tested.
    Write("tune/race/losangeles/sprint.rac",
          "racetype cp_ordered numopponents 0 numcheckpoints 1 checkpoint 0 0 60 8 10 5 0 PlayerPosDir 0 0 0 0 0 -1 "
          "NumShortcut 0\n");
    // This file lies one folder above the city's. The name "../escape" would reach it from
    // losangeles, so that failure below comes from refusing the name and not from a missing file.
    Write("tune/race/escape.rac", "racetype roam numopponents 0 numcheckpoints 0 PlayerPosDir 0 0 0 0 0 1 NumShortcut 0\n");
    Write("tune/race/losangeles/losangeles.srac",
          "NumShortcut 1 Shortcut { SourceIntersection 1 DestinationIntersection 2 numShortcutNodes 1 3 0 4 1 1 0 }\n");
    // The first line is the number of entries. An entry holds a position, a heading in degrees and
    // a name, which needs quotes only when it contains a space. The 361 degrees are there to be
    // brought back to 1.
    Write("tune/city/losangeles.reset", "2\n1 2 3 361 \"north gate\"\n4 5 6 90 south\n");
    vlRaceBase race;
    EXPECT_TRUE(race.Load("losangeles", "sprint", nullptr)) << console;
    EXPECT_TRUE(Printed("vlRaceBase:Load - city 'losangeles', race 'sprint'"));
    EXPECT_EQ(race.GetCheckpointCount(), 1);
    // A missing race and the two names that leave the folder end in the same report. None of them
    // is fatal: Load returns false.
    for (const auto& [city, name] : {std::pair{"losangeles", "missing"}, {"losangeles", "../escape"}, {"..", "escape"}}) {
        console.clear();
        // A fresh race is used so that the checkpoint count of 0 shows that nothing was loaded,
        // and not what the successful load left behind.
        vlRaceBase other;
        EXPECT_FALSE(other.Load(city, name, nullptr)) << name;
        EXPECT_TRUE(Printed("vlRaceBase:Load - race file not found")) << name;
        EXPECT_EQ(other.GetCheckpointCount(), 0);
    }
    EXPECT_TRUE(race.LoadPathFindingShortcuts("losangeles", "losangeles"));
    ASSERT_EQ(race.mPathFindingShortcuts.size(), 1u);
    EXPECT_EQ(race.mPathFindingShortcuts[0].nodes[0].flag, 1);
    EXPECT_FALSE(race.LoadPathFindingShortcuts("losangeles", "../escape"));
    EXPECT_TRUE(Printed("vlRaceBase:LoadPathFindingShortcuts - file not found '../escape'"));

    // LoadResetPositions has no parameter and takes the city from the pending configuration, so
    // the city must be set before each call.
    VLCONFIG.mRaceConfig.mCity = kCityLosAngeles;
    race.LoadResetPositions();
    // The race already held a position from its PlayerPosDir. Exactly two now means that the
    // file's entries replaced it and were not added behind it.
    ASSERT_EQ(race.mResetPositions.size(), 2u);
    EXPECT_NEAR(race.mResetPositions[0].heading, 0.017453292f, 1e-6f);
    EXPECT_EQ(race.mResetNames[0], "north gate");
    VLCONFIG.mRaceConfig.mCity = kCityStunt1;
    race.LoadResetPositions();
    EXPECT_TRUE(Printed("Could not open reset position for stunt1, defaulting to the origin"));
    // Without a file there are still two positions, so code that uses the second one finds it. Its
    // x was 4 from the losangeles file and is now 0.
    EXPECT_EQ(race.mResetPositions.size(), 2u);
    EXPECT_FLOAT_EQ(race.mResetPositions[1].position.x, 0.0f);
}

TEST_F(RaceFileTest, PreRaceInfoReadsTheStartAndCamerasOfTheDefaultRace)
{
    // The default race is looked up in the city data, which has to exist before the race asks for
    // it.
    vlCityData::Create();
    vlCityData::City& city = vlCityData::GetInstance()->GetCity(kCityLosAngeles);
    city.raceCount = 1;
    // The first race name of the city is the file that LoadPreRaceInfo opens. It is given only the
    // city.
    city.raceNames[0] = "intro";
    // There are no checkpoints or shortcuts in this file, which a full load would insist on. The
    // pre-race load searches for the cameras and the start and needs neither.
    Write("tune/race/losangeles/intro.rac",
          "racetype roam CameraTransition Go numopponents 0 NumPreRaceCameras 1 CameraNode { PosDir 0 1 0 0 0 1 "
          "NumAnimations 1 { \"orbit\" Transform } } PlayerPosDir 7 0 0 -1 0 0\n");
    vlRaceBase race;
    // Set to the same value as in the file, so the different value at the end can come only from
    // LoadPreRaceInfo itself setting it.
    race.mCameraTransition = vlRaceBase::kGo;
    ASSERT_TRUE(race.LoadPreRaceInfo("losangeles")) << console;
    EXPECT_FLOAT_EQ(race.mResetPositions[0].position.x, 7.0f);
    ASSERT_EQ(race.mPreRaceCameras.size(), 1u);
    EXPECT_EQ(race.mPreRaceCameras[0].animations[0], "orbit");
    EXPECT_TRUE(race.mPreRaceCameras[0].transforms[0]);
    EXPECT_EQ(race.mCameraTransition, vlRaceBase::kEndOfPreRaceCamera);

    // Without the camera section the search runs to the end of the file. That has to end in the
    // fatal report, or it would go on reading for ever.
    Write("tune/race/losangeles/intro.rac", "racetype roam numopponents 0 PlayerPosDir 7 0 0 -1 0 0\n");
    vlRaceBase without;
    EXPECT_TRUE(FatalWith([&] { without.LoadPreRaceInfo("losangeles"); }, "ended inside the search"));
}

} // namespace
