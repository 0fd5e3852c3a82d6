// The career: beaten races and hookmen, completions, and the state machine from choosing a
// hookman through its races, movies and the career's end.

#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/tests/CareerTestSupport.h"

namespace {

// Plays the career by hand and checks the state after every step. SetupNextCareerRace picks the
// next movie, race or choice and writes it to VLCONFIG.mRaceConfig; Finish stands in for loading
// and running that race and reports the result, from which the manager moves on. Hookman and race
// numbers index the fixture's Los Angeles data, where Veska is 0, Tovan 1 and Kerb 2, and a
// current hookman of 255 means none. The manager starts disabled, so tests enable it before they
// expect progress.
class Progress : public CareerTest {
protected:
    // The race just set up, run as a one-player race and reported.
    void Finish(int result, int players = 1)
    {
        // The manager judges the race that was loaded, so the prepared one is copied first; the
        // player count is set after the copy, which would otherwise overwrite it.
        VLCONFIG.mLoadedRaceConfig = VLCONFIG.mRaceConfig;
        VLCONFIG.mLoadedRaceConfig.mNumPlayers = players;
        Career().ReportRaceResult(result);
    }
    int Current() const { return vlProgressManager::GetInstance()->GetProgressRecord().currentHookman; }
};

} // namespace

TEST_F(Progress, FreshManagerIsDisabledAndReportsNothingBeaten)
{
    EXPECT_EQ(Career().GetState(), vlProgressManager::kDisabled);
    EXPECT_TRUE(Printed("Progress manager is disabled from now on."));
    EXPECT_FALSE(Career().IsRaceBeaten(kCityLosAngeles, 0));
    // While disabled, a setup does nothing and leaves the state as it was.
    Career().SetupNextCareerRace();
    EXPECT_EQ(Career().GetState(), vlProgressManager::kDisabled);
    Career().Enable();
    EXPECT_TRUE(Career().IsRaceBeaten(kCityLosAngeles, 0));   // the career opens with Veska's first
    EXPECT_FALSE(Career().IsRaceBeaten(kCityQualcomm, 0));
    EXPECT_FALSE(Career().IsDirty());
    EXPECT_EQ(Career().CountBeatableRaces(), 5);
}

TEST_F(Progress, BeatenRacesHookmenAndCompletions)
{
    Career().Enable();
    Career().MarkRaceAsBeaten(kCityLosAngeles, 2);
    EXPECT_TRUE(Career().IsRaceBeaten(kCityLosAngeles, 2));
    EXPECT_FALSE(Career().IsRaceBeaten(kCityLosAngeles, 1));
    Career().NewCareer();
    Career().MarkRaceAsBeaten(kCityLosAngeles, 0);
    EXPECT_TRUE(Career().IsRaceBeaten(kCityLosAngeles, 1));   // its follow race too
    // Race 7 is a roam race, which cannot be won; marking one ends the program instead of being
    // ignored.
    EXPECT_TRUE(FatalWith([&] { Career().MarkRaceAsBeaten(kCityLosAngeles, 7); }, "considered unbeatable"));

    Career().SetHookmanBeaten(kCityLosAngeles, 1);
    // With true the question is about the running career alone; with false, completed careers
    // count too. That is why the loop below finds every hookman beaten one way and not the other
    // after the career has ended.
    EXPECT_TRUE(Career().IsHookmanBeaten(kCityLosAngeles, 1, true));
    EXPECT_FALSE(Career().IsHookmanBeaten(kCityLosAngeles, 0, false));
    Career().EndCareer(false);
    EXPECT_EQ(Career().GetState(), vlProgressManager::kCareerOver);
    EXPECT_EQ(Career().GetCompletions(), 1);
    for (int h = 0; h < 3; ++h) {
        EXPECT_TRUE(Career().IsHookmanBeaten(kCityLosAngeles, h, false));
        EXPECT_FALSE(Career().IsHookmanBeaten(kCityLosAngeles, h, true));
    }
    EXPECT_TRUE(Career().IsRaceBeaten(kCityLosAngeles, 0));   // beaten races stay
    for (int i = 0; i < 300; ++i)
        Career().EndCareer(true);
    // 1 + 300 endings stop at 255; a byte that wrapped round would show 301 - 256 = 45.
    EXPECT_EQ(Career().GetCompletions(), 255);
    EXPECT_EQ(Career().GetState(), vlProgressManager::kCareerOverAfterMovie);
}

TEST_F(Progress, AHookmanIsMetOnceARaceOfHisIsWonOrHeIsBeaten)
{
    vlProgressRecord record;
    // Two separate grounds for having met someone: hookman 1 has a race won but no beaten bit, and
    // hookman 2 has the bit but no win.
    record.racesWon[1] = 1;
    record.beatenHookmen = 1 << 2;
    Career().SetProgressRecord(record);
    EXPECT_FALSE(Career().HasMetHookman(kCityLosAngeles, 1)) << "a disabled career has met no one";
    Career().Enable();
    // Set once more, so that the cases rest on this record whatever Enable does to it.
    Career().SetProgressRecord(record);
    const struct {
        int  city, hookman;
        bool met;
    } cases[] = {
        {kCityLosAngeles, 0, false}, {kCityLosAngeles, 1, true},  {kCityLosAngeles, 2, true},
        {kCityQualcomm, 1, false},   {kCityLosAngeles, -1, false}, {kCityLosAngeles, 11, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Career().HasMetHookman(c.city, c.hookman), c.met) << c.city << " " << c.hookman;
}

TEST_F(Progress, CareerRunsFromHookmanToHookman)
{
    // RequestGameState passes its request to this object, so it has to exist first; the test
    // destroys it at the end.
    vlGameState::Create();
    Career().Enable();
    VLCONFIG.mRaceConfig.mPlayers[0].mChosenCar = 4;
    Career().SetupNextCareerRace();
    // Kerb has neither a cruise nor a follow race, so the player goes straight to his race.
    EXPECT_EQ(Career().GetState(), vlProgressManager::kHookmanRace);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(Career().GetRace(), 5);
    EXPECT_STREQ(VLCONFIG.mRaceConfig.mRaceName, "kerb_1");
    // The setup copies the player's chosen car into the car of the race.
    EXPECT_EQ(VLCONFIG.mRaceConfig.mPlayers[0].mCar, 4);
    Career().RequestGameState();
    EXPECT_EQ(vlGameState::GetInstance()->PendingRequest(0), kRequestGame);

    // A two-player win beats nothing; a loss changes nothing.
    Finish(vlProgressManager::kLost, 2);
    EXPECT_FALSE(Career().IsRaceBeaten(kCityLosAngeles, 5));
    EXPECT_EQ(Career().GetState(), vlProgressManager::kHookmanRace);

    // Winning finishes Kerb; the player then chooses between Veska and Tovan.
    Finish(vlProgressManager::kWon);
    EXPECT_TRUE(Career().IsRaceBeaten(kCityLosAngeles, 5));
    EXPECT_TRUE(Career().IsHookmanBeaten(kCityLosAngeles, 2, true));
    EXPECT_TRUE(Career().IsHookmanFinished());
    EXPECT_EQ(Career().GetState(), vlProgressManager::kChoosingHookman);
    // A reference, so the checks below see what reporting the win has just written.
    const vlRaceConfig& cruise = VLCONFIG.mRaceConfig;
    // Choosing is itself a race: a cruise with one slot for each hookman still open. Kerb is
    // beaten, so slot 0 is Veska and slot 1 Tovan.
    EXPECT_EQ(cruise.mRaceType, kRaceFindHook);
    EXPECT_EQ(cruise.mHookmanSlotCount, 2);
    EXPECT_EQ(cruise.mHookmanSlotFollowRace[0], 1);   // Veska's follow race to veska_1
    EXPECT_EQ(cruise.mHookmanSlotRace[1], 3);         // Tovan's cruise race
    EXPECT_STREQ(cruise.mLoadingScreen, "kerbish_Arcade_Cruise_ls");

    // Choosing Veska's slot; leaving the cruise drops her again.
    VLCONFIG.mLoadedRaceConfig = VLCONFIG.mRaceConfig;
    Career().SelectHookmanSlot(0);
    EXPECT_EQ(Current(), 0);
    // Her follow race comes first, because it has not been beaten yet.
    EXPECT_EQ(Career().GetRace(), 1);
    // Leaving the career goes to idle, while giving up her race, further down, returns to the
    // choice. Both clear the current hookman.
    Career().ReportRaceResult(vlProgressManager::kLeftCareer);
    EXPECT_EQ(Career().GetState(), vlProgressManager::kIdle);
    EXPECT_EQ(Current(), 255);

    // With Veska current and her follow race beaten, the next setup is her race.
    Career().SelectHookmanSlot(0);
    // Marking race 0 marks its follow race 1 as well, and that is the one that matters here. Race
    // 0 is still set up next although its own beaten bit is set, so that bit does not stop her
    // race from being offered.
    Career().MarkRaceAsBeaten(kCityLosAngeles, 0);
    Career().SetupNextCareerRace();
    EXPECT_EQ(Career().GetState(), vlProgressManager::kHookmanRace);
    EXPECT_EQ(Career().GetRace(), 0);
    Finish(vlProgressManager::kGaveUp);
    EXPECT_EQ(Career().GetState(), vlProgressManager::kChoosingHookman);
    EXPECT_EQ(Current(), 255);
    vlGameState::Destroy();
}

TEST_F(Progress, CareerEndsWhenNoHookmanIsLeft)
{
    Career().Enable();
    // With Veska and Tovan beaten beforehand, Kerb is the last one open, and a single win ends the
    // career.
    Career().SetHookmanBeaten(kCityLosAngeles, 0);
    Career().SetHookmanBeaten(kCityLosAngeles, 1);
    Career().SetupNextCareerRace();   // Kerb, straight to his race
    Finish(vlProgressManager::kWon);
    EXPECT_TRUE(Printed("Yes, that's the end my friend."));
    EXPECT_EQ(Career().GetState(), vlProgressManager::kCareerOver);
    EXPECT_EQ(Career().GetCompletions(), 1);
    EXPECT_EQ(Career().GetProgressRecord().nextCity, 0);
}

TEST_F(Progress, MoviesComeBeforeTheCityAndItsRaces)
{
    std::string locale = kCareerLocale;
    // 22 is the length of the text searched for. If the fixture's locale no longer held it, find
    // would give npos and replace would throw.
    locale.replace(locale.find("movies { nummovies 0 }"), 22,
                   "movies { nummovies 2 pre_city la_intro pre_race kerb_1 kerb_hello }");
    Write("tune/race/losangeles.loc", locale);
    // The city data is read again, because the movies are taken from the file just rewritten.
    vlCityData::LoadAllCityData();
    Career().Enable();
    Career().SetupNextCareerRace();
    EXPECT_EQ(Career().GetState(), vlProgressManager::kPreCityMovie);
    EXPECT_STREQ(VLCONFIG.mRaceConfig.mMovie, "la_intro");
    // One setup moves one step: the city's movie, then the race's movie, then the race.
    Career().SetupNextCareerRace();
    EXPECT_EQ(Career().GetState(), vlProgressManager::kPreRaceMovie);
    EXPECT_STREQ(VLCONFIG.mRaceConfig.mMovie, "kerb_hello");
    Career().SetupNextCareerRace();
    EXPECT_EQ(Career().GetState(), vlProgressManager::kHookmanRace);
    EXPECT_STREQ(VLCONFIG.mRaceConfig.mRaceName, "kerb_1");

    // Without movies the career goes straight to the races.
    argParseString("vl2.exe -nomovies");
    // Starts over, so that both movies would be due again if the switch did not hold them back.
    Career().NewCareer();
    Career().SetupNextCareerRace();
    EXPECT_EQ(Career().GetState(), vlProgressManager::kHookmanRace);
}

TEST_F(Progress, InvalidStatesAreFatal)
{
    Career().Enable();
    Career().SetArcadeRace(kCityLosAngeles, 6);
    EXPECT_EQ(Career().GetState(), vlProgressManager::kArcade);
    // The number in the message is the state's value: 2 for arcade here, and 8 for the finished
    // career below.
    EXPECT_TRUE(FatalWith([&] { Career().SetupNextCareerRace(); }, "Not a valid career game state for this function: 2"));
    Career().EndCareer(false);
    EXPECT_TRUE(FatalWith([&] { Career().ReportRaceResult(vlProgressManager::kWon); }, "the gamestate (8) is not valid"));
}

TEST_F(Progress, HookmanWithEveryRaceWonIsNotOfferedAgain)
{
    // A save can hold Kerb's one race won without his beaten bit.
    vlProgressRecord record = Career().GetProgressRecord();
    record.racesWon[2] = 1;
    // Set before Enable this time: the record survives enabling, as the two remaining slots show.
    Career().SetProgressRecord(record);
    Career().Enable();
    Career().SetupNextCareerRace();
    EXPECT_EQ(Career().GetState(), vlProgressManager::kChoosingHookman);
    EXPECT_EQ(VLCONFIG.mRaceConfig.mHookmanSlotCount, 2);
    EXPECT_EQ(Career().FindCityWithOpenHookman(), kCityLosAngeles);
}
