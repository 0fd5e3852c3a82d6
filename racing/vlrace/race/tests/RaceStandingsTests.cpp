// The race's scoring side: checkpoint volumes, the start grid, places, points, the finish order
// with ties and winner flags, race times, network points and the time limits, and the results
// page.

#include "racing/vlrace/race/RaceBase.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceState.h"
#include "racing/zel/src/core/StringUtil.h"

#include "racing/vlgame/tests/ShellTestSupport.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

class RaceStandingsTest : public ShellTest {
protected:
    // A race of `players` present players and `opponents` opponents.
    void Make(int players, int opponents)
    {
        // The opponent count must be set first, because BuildParticipants is given only the number
        // of players. Players take the first indices and opponents follow, so after Make(2, 1) the
        // opponent is participant 2.
        race.mOpponentCount = opponents;
        race.BuildParticipants(players);
        // Some tests call this several times on the same race, so the finish order and the
        // progress records of the round before have to be cleared.
        race.mFinishCount = 0;
        for (vlPlayerRaceProgress& p : race.mPlayerProgress)
            p.Reset();
        for (int i = 0; i < players; ++i)
            race.mPlayerPresent[i] = true;
    }
    void Finish(int i, float time)
    {
        // Marks the participant as finished without placing it. Places in the finish order and
        // winner flags come later from BuildFinishOrder.
        race.GetProgress(i).finished = 1;
        race.GetProgress(i).finishTime = time;
    }
    bool Winner(int i) { return race.mPlayerProgress[i].winner != 0; }

    vlRaceBase race;
};

TEST_F(RaceStandingsTest, CheckpointVolume)
{
    race.mCheckpoints.resize(2);
    for (vlRaceCheckpointData& cp : race.mCheckpoints) {
        cp.radius = 10.0f;
        cp.height = 5.0f;
    }
    // With a radius of 10 a car still counts at 10.9 and no longer at 11, so there is a margin of
    // one. Widening reaches 15.4 at checkpoint 0 but not at checkpoint 1. The height runs from the
    // ground up to, but not including, 5. Index 2 is past the end and must give false instead of
    // reading there.
    const struct {
        int     checkpoint;
        Vector3 position;
        bool    widen, inside;
    } cases[] = {
        {0, {10.9f, 0, 0}, false, true},   {0, {11.0f, 0, 0}, false, false}, {0, {15.4f, 0, 0}, true, true},
        {1, {15.4f, 0, 0}, true, false},   {0, {0, -1.0f, 0}, false, false}, {0, {0, 5.0f, 0}, false, false},
        {0, {0, 4.9f, 0}, false, true},    {2, {0, 0, 0}, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(race.IsInCheckpoint(c.checkpoint, c.position, c.widen, nullptr), c.inside)
            << c.checkpoint << " " << c.position.x << " " << c.position.y;
    float d2 = 0;
    // The optional last argument receives the squared distance: 3 x 3 + 4 x 4 = 25.
    race.IsInCheckpoint(0, {3, 0, 4}, false, &d2);
    EXPECT_FLOAT_EQ(d2, 25.0f);
}

TEST_F(RaceStandingsTest, StartGrid)
{
    // Heading 0: R is +x, F is +z (behind the start).
    const struct {
        // k is the place in the grid and n the number of cars. One car stands on the start itself,
        // and two stand 1.5 to either side. The third car of an ordinary grid is 6 behind, while
        // in a custom one the fifth is 3 and the seventh 6 behind.
        int   k, n;
        bool  custom;
        float x, z;
    } cases[] = {
        {0, 1, false, 0, 0},   {0, 2, true, -1.5f, 0}, {1, 2, true, 1.5f, 0},   {1, 2, false, 1.5f, 0},
        {2, 3, false, -1.5f, 6}, {6, 7, true, 0, 6},    {7, 8, true, 0.5f, 6},   {4, 5, true, 1.5f, 3},
    };
    for (const auto& c : cases) {
        const Vector3 offset = vlRaceBase::StartGridOffset(c.k, c.n, c.custom, 0.0f);
        EXPECT_NEAR(offset.x, c.x, 1e-5f) << c.k << "/" << c.n;
        EXPECT_NEAR(offset.z, c.z, 1e-5f) << c.k << "/" << c.n;
    }
    // Four slots are given and the rest are false, so three players are present: 0, 2 and 3. The
    // order is mixed from the numbers passed in, and equal numbers must give an equal order. The
    // empty slot 1 must not take the first place.
    const bool present[8] = {true, false, true, true};
    int        first[8], second[8];
    ASSERT_EQ(vlRaceBase::StartGridOrder(1, 2, 3, 4, present, first), 3);
    ASSERT_EQ(vlRaceBase::StartGridOrder(1, 2, 3, 4, present, second), 3);
    EXPECT_TRUE(std::equal(first, first + 3, second));
    EXPECT_NE(first[0], 1);
}

TEST_F(RaceStandingsTest, AnEmptyPlayerSlotNeitherRacesNorHidesTheLastOpponent)
{
    Make(2, 2);
    race.mPlayerPresent[1] = false;
    // Slot 1 is the empty one and is left out. The indices 2 and 3 are the opponents.
    for (int i : {0, 2, 3})
        Finish(i, 60.0f + static_cast<float>(i));
    // Three racers are spread over four indices. A loop that stopped at the number of racers would
    // miss index 3, the last opponent.
    EXPECT_EQ(race.GetRacingCount(), 3);
    EXPECT_EQ(race.GetFinishedCount(), 3);   // so the race state hears that all finished
    // Taking the finish back from the last opponent shows that index 3 really is looked at, as the
    // count falls to 2.
    race.GetProgress(3).finished = 0;
    EXPECT_EQ(race.GetFinishedCount(), 2);
}

TEST_F(RaceStandingsTest, EachOpponentLeadsTheNearestPresentPlayerBy)
{
    // The lead is the remaining distance of the nearest present player minus that of the opponent.
    // In the first case that is 200 - 150 = 50; a negative value means the opponent is behind. A
    // finished player counts as 0 away, which gives 0 - 150 = -150.
    const struct {
        const char* name;
        float       player0, player1;   // remaining distances; -2: that player is not present
        bool        finished1;
        float       opponent;
        float       lead;
    } cases[] = {
        {"ahead of both", 300.0f, 200.0f, false, 150.0f, 50.0f},
        {"behind one", 300.0f, 100.0f, false, 150.0f, -50.0f},
        {"a finished player counts as at the finish", 300.0f, 100.0f, true, 150.0f, -150.0f},
        {"an absent player is not measured", 300.0f, -2.0f, false, 150.0f, 150.0f},
        {"no player at all", -2.0f, -2.0f, false, 150.0f, FLT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make(2, 1);
        race.mPlayerPresent[0] = c.player0 != -2.0f;
        race.mPlayerPresent[1] = c.player1 != -2.0f;
        race.GetProgress(0).remainingDistance = c.player0;
        race.GetProgress(1).remainingDistance = c.player1;
        race.GetProgress(1).finished = c.finished1 ? 1 : 0;
        race.GetProgress(2).remainingDistance = c.opponent;
        // From the second round on this also checks that Make cleared the lead of the round
        // before.
        EXPECT_EQ(race.GetOpponentLead(0), 0.0f);   // before any standings
        race.UpdateStandings(false, false);
        // Exact comparison is fine here, since these whole numbers and their differences are held
        // exactly by a float.
        EXPECT_EQ(race.GetOpponentLead(0), c.lead);
        EXPECT_EQ(race.GetOpponentLead(1), 0.0f);   // no such opponent
    }
}

TEST_F(RaceStandingsTest, PlacesPointsAndTeams)
{
    Make(2, 1);
    race.GetProgress(0).remainingDistance = 10;
    race.GetProgress(1).remainingDistance = 50;
    race.GetProgress(2).remainingDistance = 50;
    race.GetProgress(0).busted = 1;
    race.UpdateStandings(false, false);
    EXPECT_EQ(race.GetProgress(0).place, 3);   // busted, though it led on distance
    EXPECT_EQ(race.GetProgress(1).place, 1);   // equal distance: the lower index is ahead
    EXPECT_EQ(race.GetProgress(2).place, 2);

    // Puts player 0 into team 1, so the score changes that follow can be checked for the player
    // and the team.
    race.mTeamOf[0] = 1;
    race.AddScore(0, 2, true);
    // 2 - 5 would be -3, but both scores stop at 0.
    race.AddScore(0, -5, true);
    EXPECT_EQ(race.GetProgress(0).score, 0);
    EXPECT_EQ(race.mTeams[1].score, 0);
    race.AddScore(1, 3, false);
    race.AddScore(7, 3, false);   // no such participant
    // Now the points decide. Participant 1 has 3 and leads. Participant 0 is still marked as
    // busted but is second with 0, so that mark no longer sends it to the end.
    race.UpdateStandings(true, true);
    EXPECT_EQ(race.GetProgress(1).place, 1);
    EXPECT_EQ(race.GetProgress(0).place, 2);
}

TEST_F(RaceStandingsTest, FinishOrderTiesAndWinners)
{
    Make(3, 1);
    // The two times differ by five thousandths and both read 1:03:21 when shown. Since the race
    // counts in hundredths, this is a tie and both are winners.
    Finish(0, 63.214f);
    Finish(1, 63.219f);
    race.BuildFinishOrder(false);
    EXPECT_TRUE(vlRaceBase::TimesEqual(63.214f, 63.219f));
    EXPECT_EQ(race.mFinishCount, 2);
    EXPECT_TRUE(Winner(0));
    EXPECT_TRUE(Winner(1));
    race.BuildFinishOrder(false);   // nobody twice
    EXPECT_EQ(race.mFinishCount, 2);

    // A faster finisher takes first place; the tie behind it has no winner, and a timed-out
    // finisher sorts last.
    Make(3, 1);
    Finish(3, 50.0f);
    Finish(0, 63.214f);
    Finish(1, 63.219f);
    Finish(2, 10.0f);
    // Its time of 10 is the smallest of the four, so the order has to look at the time-out before
    // it compares times.
    race.GetProgress(2).timedOut = 1;
    race.BuildFinishOrder(false);
    ASSERT_EQ(race.mFinishCount, 4);
    // After the 50 seconds of participant 3 comes the tied pair, in the order of their indices.
    // Being tied makes them winners only when they share first place.
    EXPECT_EQ(std::vector<int>(race.mFinishOrder, race.mFinishOrder + 4), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_FALSE(Winner(0));
    EXPECT_FALSE(Winner(1));
    EXPECT_FALSE(Winner(2));
}

TEST_F(RaceStandingsTest, RaceTimesAndNetworkPoints)
{
    // The text holds minutes, seconds and hundredths: 63.25 is 1 minute, 3 seconds and 25
    // hundredths. 6000 seconds would be 100 minutes and stops at the largest value with two-digit
    // minutes. 1e30 does not fit an int, so the limit has to come before any conversion.
    const struct {
        float       seconds;
        const char* text;
    } times[] = {{63.25f, "1:03:25"}, {0.0f, "0:00:00"}, {6000.0f, "99:59:99"}, {1e30f, "99:59:99"}};
    for (const auto& t : times) {
        char text[16];
        vlRaceBase::FormatRaceTime(t.seconds, text, sizeof text);
        EXPECT_STREQ(text, t.text) << t.seconds;
    }
    Make(4, 0);
    for (int i = 0; i < 4; ++i) {
        std::snprintf(race.mPlayerProgress[i].displayName, 64, "peer%d", i);
        Finish(i, 60.0f + static_cast<float>(i));
    }
    race.BuildFinishOrder(true);
    EXPECT_EQ(race.NetworkRacePoints(1), 10);   // second of four: (3 - 1) x 5
    // With an empty finish order the participant has no place in it, and -1 says so. That keeps it
    // apart from a last place that earns 0 points.
    race.mFinishCount = 0;
    EXPECT_EQ(race.NetworkRacePoints(1), -1);
}

TEST_F(RaceStandingsTest, TimeLimitNoticesAndTimeOut)
{
    Make(1, 1);
    race.GetProgress(0).remainingTime = 5.2f;
    race.GetProgress(1).remainingTime = 0.1f;
    // The callback is a lambda without captures and can reach this list only because it is static.
    // A static list also outlives the test, which is why it is cleared before use.
    static std::vector<int> notices;
    notices.clear();
    const auto notice = [](int, int seconds) { notices.push_back(seconds); };
    // The player goes from 5.2 to 4.9 and so passes 5, which gives one notice. The opponent goes
    // from 0.1 past zero, where its time is held at 0, and its passing gives no notice here.
    race.UpdateTimeLimits(0.3f, notice);
    EXPECT_EQ(notices, std::vector<int>{5});
    EXPECT_FLOAT_EQ(race.GetProgress(1).remainingTime, 0.0f);
    // 4.9 - 5.0 is below zero. Running out of time also counts as finishing, so the race does not
    // wait for this player any longer.
    race.UpdateTimeLimits(5.0f, notice);
    EXPECT_EQ(race.GetProgress(0).timedOut, 1);
    EXPECT_EQ(race.GetProgress(0).finished, 1);
    EXPECT_FLOAT_EQ(race.GetProgress(0).remainingTime, 0.0f);
}

} // namespace

namespace {

// The results page: headline by winner flags, a row per finisher with its label and status.
class RaceResultsTest : public RaceStandingsTest {
protected:
    // The base sets up the shell first, then the popup manager and the pause menu are created.
    // TearDown goes through the same steps backwards.
    void SetUp() override
    {
        RaceStandingsTest::SetUp();
        vlPopupMgr::Create();
        vlPauseMenu::Create();
    }
    void TearDown() override
    {
        vlPauseMenu::Destroy();
        vlPopupMgr::Destroy();
        RaceStandingsTest::TearDown();
    }
};

TEST_F(RaceResultsTest, HeadlineAndRowsFollowTheFinishers)
{
    struct Case {
        float       times[2];   // finish times of players 0 and 1; 0: not finished
        bool        bustedFirst;
        const char* headline;
        const char* firstStatus;
    };
    // In the third case player 0 has not finished, so the first row belongs to player 2. In the
    // fourth a finish time of half a second is shown as time up instead of as a time, yet the
    // player still wins. In the last 6000 seconds are shown as the largest time.
    const Case cases[] = {
        {{63.214f, 0.0f}, false, "hud_you_win", "1:03:21"},
        {{63.214f, 63.219f}, false, "hud_tie", "1:03:21"},
        {{0.0f, 70.0f}, false, "Player 2 Won", "1:10:00"},
        {{0.5f, 70.0f}, false, "hud_you_win", "hud_time_up"},
        {{80.0f, 0.0f}, true, "hud_you_lost", "arrested"},
        {{6000.0f, 0.0f}, false, "hud_you_win", "99:59:99"},
    };
    VLCONFIG.mRaceConfig.mNumPlayers = 2;
    VLCONFIG.mRaceConfig.mPlayers[1].mController = 1;   // only a winner on controller 0 is "you"
    for (const Case& c : cases) {
        Make(2, 0);
        for (int i = 0; i < 2; ++i)
            if (c.times[i] > 0.0f)
                Finish(i, c.times[i]);
        // Building the order sets the winner flag, so it has to be built here before the flag can
        // be cleared. ShowResults then adds nobody a second time and finds no winner for this
        // machine.
        if (c.bustedFirst) {
            race.GetProgress(0).busted = 1;
            race.BuildFinishOrder(false);
            race.mPlayerProgress[0].winner = 0;
        }
        race.ShowResults(0);
        const vlPopup* page = race.GetResultPopup();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsOpen());
        EXPECT_EQ(page->GetKind(), vlPopup::kResults);
        EXPECT_STREQ(page->GetTitle(), c.headline) << c.headline;
        ASSERT_GE(page->RowCount(), 1);
        EXPECT_STREQ(page->GetRow(0).score, c.firstStatus) << c.headline;
        EXPECT_STREQ(page->GetRow(0).Label(), c.times[0] > 0.0f ? "Player 1:" : "Player 2:");
    }
}

// In a network race every machine's player entry i plays on controller i, so the host's car is
// on controller 0 everywhere: only the machine whose own player won says "you win", the others
// name the winner.
TEST_F(RaceResultsTest, ANetworkRaceSaysYouWinOnlyOnTheWinnersMachine)
{
    vlRaceConfig& config = VLCONFIG.mRaceConfig;
    config.mNumPlayers = 2;
    // This flag makes the local network slot decide who "you" is. Without it the controller would,
    // and controller 0 is the host's on all machines.
    config.mNetworkRace = 1;
    for (int i = 0; i < 2; ++i)
        config.mPlayers[i].mController = i;
    // The local slot is the machine the page is shown on. The same result appears from both sides:
    // when the host wins, slot 0 reads that it won and slot 1 reads the host's name.
    const struct {
        int         localSlot, winner;
        const char* headline;
    } cases[] = {
        {0, 0, "hud_you_win"},
        {1, 0, "Host Won"},
        {1, 1, "hud_you_win"},
        {0, 1, "Guest Won"},
    };
    for (const auto& c : cases) {
        config.mLocalNetworkSlot = c.localSlot;
        Make(2, 0);
        coreStrCopy(race.mPlayerProgress[0].displayName, "Host", sizeof race.mPlayerProgress[0].displayName);
        coreStrCopy(race.mPlayerProgress[1].displayName, "Guest", sizeof race.mPlayerProgress[1].displayName);
        // The winner gets the shorter time, and 1 - winner is the other of the two players.
        Finish(c.winner, 60.0f);
        Finish(1 - c.winner, 70.0f);
        race.ShowResults(0);
        ASSERT_NE(race.GetResultPopup(), nullptr);
        EXPECT_STREQ(race.GetResultPopup()->GetTitle(), c.headline) << "local " << c.localSlot << ", winner " << c.winner;
    }
}

TEST_F(RaceResultsTest, ASaveErrorAsksToRetryOrCancel)
{
    // Both errors lead to the same question and differ only in the title. The second round also
    // shows that an open popup is set up anew for the next error.
    for (const auto& [status, title] : {std::pair{vlRaceBase::kSaveWrongCard, "HUD_IO_InsertCorrectCardError"},
                                        std::pair{vlRaceBase::kSaveError, "HUD_IO_GenericSaveError"}}) {
        race.mSaveStatus = status;
        race.DrawSaveStatus();
        const vlPopup* popup = race.GetResultPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_STREQ(popup->GetTitle(), title);
        // Drawing moves the status on to asked. That is what keeps the next frame from building
        // the question again and adding two more buttons.
        EXPECT_EQ(race.mSaveStatus, vlRaceBase::kSaveAsked);
        ASSERT_EQ(popup->ButtonCount(), 2);
        EXPECT_STREQ(popup->GetButton(1).key, "HUD_IO_Cancel");
        // Retry is already the accepted button before anyone has pressed one.
        EXPECT_EQ(popup->AcceptedButton(), vlRaceBase::kButtonRetry);
        race.DrawSaveStatus();   // asked once
        EXPECT_EQ(popup->ButtonCount(), 2);
    }
    race.mSaveStatus = vlRaceBase::kSaveWriting;
}

TEST(RaceStateSave, ResultCodesFallIntoTheirGroups)
{
    // The groups are not ranges: -10 asks for the right card although -9 and -15 on either side of
    // it are failures. The codes must therefore be compared one by one. -21 is next to the known
    // -20 and, like -1, falls into the unknown group.
    const std::pair<int, int> cases[] = {
        {0, vlRaceStateDerived::kSaveDone},        {-19, vlRaceStateDerived::kSaveAgain},
        {-20, vlRaceStateDerived::kSaveWrongCard}, {-10, vlRaceStateDerived::kSaveWrongCard},
        {-9, vlRaceStateDerived::kSaveFailed},     {-15, vlRaceStateDerived::kSaveFailed},
        {-17, vlRaceStateDerived::kSaveFailed},    {-21, vlRaceStateDerived::kSaveUnknown},
        {-1, vlRaceStateDerived::kSaveUnknown},
    };
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(vlRaceStateDerived::SaveResultKind(code), kind) << code;
}

} // namespace
