// The city table: built-in hoods and placeholders, the locale and information files, the
// lookups and the reader's limits.

#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/tests/ShellTestSupport.h"

namespace {

// Races are numbered in the order of their lines, across hookmen: veska_1 is 0, veska_f1 1,
// veska_cruise 2, veska_2 3, arc_1 4, tovan_cruise_a 5 and tovan_cruise_b 6. A hookman's numraces
// counts his follow and cruise lines too, which is why Veska has 4. The index checks below rest on
// this order, so a line added in the middle shifts them.
const char* const kLocale = R"(city losangeles
numhookmen 3
hookman { name Veska numraces 4
  cp_ordered veska_1
  follow veska_f1 veska_1
  hookman_cruise veska_cruise
  cp_unordered veska_2
}
hookman { name arcade numraces 1
  destroy arc_1
}
hookman { name Tovan numraces 2
  hookman_cruise tovan_cruise_a
  hookman_cruise tovan_cruise_b
}
movies { nummovies 3
  pre_city city_intro
  pre_race VESKA_1 veska_before
  alt_post_race veska_2 veska_alt
}
)";

// One block for each race of the locale above except the follow race veska_f1. Only veska_1
// carries densities and a forced vehicle, so the other blocks show what stays when they are left
// out.
const char* const kInfo = R"(veska_1 { dusk rainy x AmbientDensity: 50 peds 0.3 ForcedVehicle: vp_viper }
veska_cruise { dawn clear x }
veska_2 { midnight cloudy x }
arc_1 { midnight clear x }
tovan_cruise_a { midnight clear x }
tovan_cruise_b { midnight clear x }
)";

// GoogleTest makes a new fixture for each test, and the table is created in SetUp, so each test
// starts from the built-in entries and writes the locale files it needs itself.
class CityData : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        vlCityData::Create();
    }
    vlCityData&             Data() { return *vlCityData::GetInstance(); }
    const vlCityData::City& LA() { return Data().GetCity(kCityLosAngeles); }
};

} // namespace

TEST_F(CityData, BuiltInTableHasHoodsAndPlaceholders)
{
    EXPECT_EQ(LA().hoodCount, 12);
    EXPECT_EQ(Data().FindHood(kCityLosAngeles, "l_lax"), 1);
    EXPECT_EQ(Data().FindHood(kCityLosAngeles, "l_lax"), 1);   // now first compared
    // Hood names are compared with regard to case, unlike the race and hookman names looked up
    // further down.
    EXPECT_EQ(Data().FindHood(kCityLosAngeles, "L_LAX"), -1);
    EXPECT_EQ(Data().FindHood(kCityStunt2, "stunt2_hood01"), -1);   // present, not counted
    EXPECT_EQ(Data().FindHood(kCityQualcomm, "q_std"), 0);          // last index taken modulo one
    EXPECT_EQ(Data().GetCity(kCityArena2).hoodNames[0], std::string("arena2_terrain"));
    // These placeholder texts mark a city whose locale has not been read; a later test uses the
    // first one to show that a load wrote nothing.
    EXPECT_EQ(LA().raceNames[0], "locale_not_loaded");
    EXPECT_EQ(LA().hookmen[0].description, "no_description");
    EXPECT_EQ(LA().hookmen[0].raceCount, 1);
    EXPECT_EQ(LA().hookmen[0].ownRace, -1);
}

TEST_F(CityData, LocaleFilesFillRacesHookmenAndMovies)
{
    Write("tune/race/losangeles.loc", kLocale);
    Write("tune/race/losangeles.locinf", kInfo);
    vlCityData::LoadAllCityData();
    // Seven races, numbered 0 to 6, with follow, cruise and arcade races included.
    EXPECT_EQ(LA().raceCount, 7);
    // The file has three hookman blocks, but the one named arcade fills the arcade group instead
    // of a place among the hookmen, so Tovan is number 1.
    EXPECT_EQ(LA().hookmanCount, 2);
    EXPECT_EQ(LA().hookmanNames[1], "Tovan");
    const vlHookman& veska = LA().hookmen[0];
    // Of Veska's four lines only the two cp lines are listed, as races 0 and 3. The follow race
    // goes beside the race it follows and the cruise race becomes ownRace.
    EXPECT_EQ(veska.raceCount, 2);
    EXPECT_EQ(veska.races[0], 0);
    EXPECT_EQ(veska.races[1], 3);
    // followRaces runs parallel to races: place 0 holds race 1 because veska_f1 follows veska_1,
    // and place 1 holds -1 because nothing follows veska_2.
    EXPECT_EQ(veska.followRaces[0], 1);
    EXPECT_EQ(veska.followRaces[1], -1);
    EXPECT_EQ(veska.ownRace, 2);
    EXPECT_EQ(LA().hookmen[1].ownRace, 6);   // the later cruise line wins, neither is listed
    EXPECT_EQ(LA().hookmen[1].raceCount, 0);
    EXPECT_EQ(LA().hookmen[vlCityData::kArcadeGroup].raceCount, 1);

    const vlCityRaceRecord& first = LA().races[0];
    EXPECT_EQ(first.raceType, kRaceCpOrdered);
    EXPECT_EQ(first.timeOfDay, kTodDusk);
    EXPECT_EQ(first.weather, kWeatherRainy);
    // The record's AmbientDensity of 50 comes out as 0.5, while its peds value of 0.3 is kept as
    // written.
    EXPECT_FLOAT_EQ(first.ambientDensity, 0.5f);
    EXPECT_FLOAT_EQ(first.pedDensity, 0.3f);
    EXPECT_EQ(first.forcedVehicle, vlFindName(vlCarNames, "vp_viper"));
    EXPECT_EQ(LA().races[3].forcedVehicle, kNoCar);
    EXPECT_EQ(LA().races[1].timeOfDay, kTodMidnight);   // follow races have no block
    EXPECT_EQ(LA().races[2].timeOfDay, kTodDawn);

    EXPECT_EQ(LA().preCityMovie, "city_intro");
    // Movies are filed by race number, and the race name is matched without regard to case:
    // VESKA_1 is race 0 and veska_2 is race 3.
    EXPECT_EQ(LA().preRaceMovies[0], "veska_before");
    EXPECT_EQ(LA().altPostRaceMovies[3], "veska_alt");
    EXPECT_TRUE(LA().postRaceMovies[0].empty());
}

TEST_F(CityData, LookupsFindRacesHookmenAndGroups)
{
    Write("tune/race/losangeles.loc", kLocale);
    // No information file is written in this test, and the load still succeeds. ASSERT stops the
    // test here on failure, since the lookups below need the loaded races.
    ASSERT_TRUE(Data().LoadCityData("losangeles", true));
    int city = -1, index = -1;
    EXPECT_TRUE(Data().FindRaceInAllCities("VESKA_2", &city, &index));
    EXPECT_EQ(city, kCityLosAngeles);
    EXPECT_EQ(index, 3);
    EXPECT_TRUE(Data().FindHookmanInAllCities("tovan", &city, &index));
    EXPECT_EQ(index, 1);
    // The arcade block is a group, so its name is not found as a hookman.
    EXPECT_FALSE(Data().FindHookman(kCityLosAngeles, "arcade", &index));
    EXPECT_TRUE(Data().FindHookmanOfRace(kCityLosAngeles, 1, &index));   // through the follow list
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(Data().FindHookmanOfRace(kCityLosAngeles, 4, &index));   // arcade races have none
    int follow = -1;
    EXPECT_TRUE(Data().GetFollowRace(kCityLosAngeles, 0, &follow));
    EXPECT_EQ(follow, 1);
    EXPECT_FALSE(Data().GetFollowRace(kCityLosAngeles, 3, &follow));
    // The index returned is the place within the arcade group, not the race number: race 4 is the
    // group's first, so 0.
    EXPECT_TRUE(Data().FindArcadeRace(kCityLosAngeles, 4, &index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(Data().FindBattleRace(kCityLosAngeles, 4, &index));

    // A second read starts afresh, groups included.
    ASSERT_TRUE(Data().LoadCityData("losangeles", true));
    // If the second read added to the first, this would be 14 and the arcade group would hold 2.
    EXPECT_EQ(LA().raceCount, 7);
    EXPECT_EQ(LA().hookmen[vlCityData::kArcadeGroup].raceCount, 1);
}

TEST_F(CityData, MissingOrForeignLocalesChangeNothing)
{
    EXPECT_FALSE(Data().LoadCityData("losangeles", true));
    EXPECT_TRUE(Printed("LoadCityData - locale file not found 'losangeles'"));
    Write("tune/race/elsewhere.loc", "city atlantis numhookmen 1 hookman { name X numraces 0 }");
    // A locale for a city that is not in the table still counts as read, but it leaves the known
    // cities as they were.
    EXPECT_TRUE(Data().LoadCityData("elsewhere", false));
    EXPECT_EQ(LA().raceNames[0], "locale_not_loaded");
    EXPECT_FALSE(Data().LoadCityData("../elsewhere", false));
}

TEST_F(CityData, BadLocalesAreFatal)
{
    // One race over the limit of 60. Cruise lines are used because they do not enter the hookman's
    // own list, whose limit of 15 would otherwise be met first.
    std::string tooManyRaces = "city losangeles numhookmen 1 hookman { name A numraces 61\n";
    for (int i = 0; i < 61; ++i)
        tooManyRaces += "hookman_cruise r" + std::to_string(i) + "\n";   // listed nowhere
    std::string tooManyHookmen = "city losangeles numhookmen 12\n";
    for (int i = 0; i < 12; ++i)
        tooManyHookmen += "hookman { name h" + std::to_string(i) + " numraces 0 }\n";
    // Sixteen listed races are one over a hookman's 15 and far below the 60 of the city, so only
    // the hookman's limit can be met.
    std::string longHookman = "city losangeles numhookmen 1 hookman { name A numraces 16\n";
    for (int i = 0; i < 16; ++i)
        longHookman += "cp_ordered r" + std::to_string(i) + "\n";
    // In the first case the race named later stands below the line that follows it, which is
    // fatal: a followed race must come before its follower.
    struct Case {
        std::string text, message;
    } const cases[] = {
        {"city losangeles numhookmen 1 hookman { name A numraces 2 follow f later cp_ordered later }",
         "failed to find 'later' in hookman 0"},
        {"city losangeles numhookmen 0 movies { nummovies 1 trailer x y }", "Unhandled token: trailer"},
        {"city losangeles numhookmen 1 hookman { name A numraces 1 dragrace x }", "LookupRaceType() failed"},
        {tooManyRaces, "more than 60 races"},
        {tooManyHookmen, "more than 11 hookmen"},
        {longHookman, "more than 15 races for 'A'"},
    };
    for (const Case& c : cases) {
        Write("tune/race/losangeles.loc", c.text);
        EXPECT_TRUE(FatalWith([&] { Data().LoadCityData("losangeles", false); }, c.message)) << c.message;
    }
}
