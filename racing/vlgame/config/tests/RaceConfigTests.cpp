// The race configuration: defaults, view adjustment, city races, loading screens, densities,
// the printed dump and the race information record.

#include "racing/zel/src/core/Random.h"
#include "racing/vlgame/config/RaceConfig.h"
#include "racing/vlgame/tests/ShellTestSupport.h"

// Exercises the race configuration as it is filled from different sources: its own defaults, a
// city's race record and a .rinf text file. It also covers the values derived from it, such as
// view count, layout, loading screen, density levels and the places kept for a network race.
// Several tests first set members to values other than their defaults, so that a reset or an
// untouched member can be told apart from one that was never written. What is printed goes to the
// console text, which Printed searches.
TEST_F(ShellTest, FreshRaceConfigurationHoldsTheDefaults)
{
    const vlRaceConfig race;
    EXPECT_EQ(race.mCity, kCityNone);
    EXPECT_EQ(race.mTimeOfDay, kTodMidnight);
    // Level 4 lies past the levels 0 to 3 that have a density; TrafficLevelToDensity gives -1 for
    // it.
    EXPECT_EQ(race.mTrafficLevel, 4);
    EXPECT_EQ(race.mOpponentCount, 100);
    EXPECT_EQ(race.mCustomRaceSlot, 255);
    EXPECT_EQ(race.mLocalNetworkSlot, -1);
    for (int i = 0; i < vlRaceConfig::kMaxOpponents; ++i)
        EXPECT_EQ(race.GetOpponentCar(i), kNoCar);
    // Entries well past the first are checked, so filling in only the start of an array would be
    // noticed.
    EXPECT_EQ(race.mHoods[15], 1);
    EXPECT_EQ(race.mPlayers[7].mCar, 1);
    EXPECT_EQ(race.mPlayers[7].mLocalController, -1);
    EXPECT_EQ(race.mPlayers[7].mSettingsSlot, -1);
}

TEST_F(ShellTest, AdjustViewsCountsViewsThenFitsTheLayout)
{
    vlRaceConfig race;
    race.mNumPlayers = 3;
    for (int i = 0; i < 3; ++i)
        race.mPlayers[i].mView = i;
    // One call moves the layout by a single step. Three views on the single layout first give
    // top-and-bottom, and only the second call reaches quad.
    race.AdjustViews();
    EXPECT_EQ(race.mNumViews, 3);
    EXPECT_EQ(race.mLayout, kLayoutTopAndBottom);
    EXPECT_TRUE(Printed("Adjusting vlRaceConfig::mNumViews to 3"));
    EXPECT_TRUE(Printed("changing layout to TOPANDBOTTOM"));
    race.AdjustViews();
    EXPECT_EQ(race.mLayout, kLayoutQuad);
    EXPECT_TRUE(Printed("changing layout to QUAD"));

    // A player count beyond the entries (a damaged configuration) counts only the entries.
    for (int i = 3; i < vlRaceConfig::kMaxPlayers; ++i)
        race.mPlayers[i].mView = -1;
    // Entries 3 and up hold view -1, which is not counted, so the result stays 3 whatever the
    // player count claims.
    race.mNumPlayers = 1000;
    race.AdjustViews();
    EXPECT_EQ(race.mNumViews, 3);
}

TEST_F(ShellTest, CityRaceTakesTheRaceRecord)
{
    vlCityData::Create();
    vlCityData::City& city = vlCityData::GetInstance()->GetCity(kCityLosAngeles);
    // raceNames and races are parallel arrays, and a count of 2 makes index 1 the last race.
    city.raceCount = 2;
    city.raceNames[1] = "la_ctf";
    city.races[1].raceType = kRaceCaptureTheFlag;
    city.races[1].weather = kWeatherCloudy;
    city.races[1].timeOfDay = kTodDusk;
    vlRaceConfig race;
    // These three start away from the values SetCityRace leaves behind, so the checks below prove
    // that it resets them.
    race.mCustomRaceSlot = 4;
    race.mCustomRace = 1;
    race.mPolice = 0;
    race.SetCityRace(kCityLosAngeles, 1);
    EXPECT_EQ(race.mCity, kCityLosAngeles);
    EXPECT_STREQ(race.mRaceName, "la_ctf");
    EXPECT_EQ(race.mRaceType, kRaceCaptureTheFlag);
    EXPECT_EQ(race.mWeather, kWeatherCloudy);
    EXPECT_EQ(race.mTimeOfDay, kTodDusk);
    // The record sets no weapon mode; it follows from the race type, here capture the flag.
    EXPECT_EQ(race.mWeaponMode, kWeaponPlayer);
    EXPECT_EQ(race.mCustomRaceSlot, 255);
    EXPECT_EQ(race.mCustomRace, 0);
    EXPECT_EQ(race.mPolice, 1);
}

TEST_F(ShellTest, LoadingScreenFollowsTheGeneratorAndCity)
{
    vlRaceConfig race;
    race.mCity = kCityLosAngeles;
    // The fixed seed makes the draws repeatable. Each choice takes the next number, so an extra
    // draw before or between the calls would change both expected names.
    coreSrand(1);
    race.ChooseLoadingScreen();   // first draw from seed 1 is 41
    EXPECT_STREQ(race.mLoadingScreen, "ui_loadscreen_la_06");
    race.mCity = kCityStunt1;
    race.ChooseLoadingScreen();   // then 18467
    // The stunt city gets a tokyo screen, so the name in the file is not always that of the race's
    // city.
    EXPECT_STREQ(race.mLoadingScreen, "ui_loadscreen_tokyo_01");
}

TEST_F(ShellTest, DensitiesConvertBothWays)
{
    struct Level {
        // Levels outside 0 to 3 give -1 in both directions of the range, for traffic and for
        // pedestrians.
        int   level;
        float traffic, peds;
    } levels[] = {{0, 0.0f, 0.0f}, {1, 0.01f, 0.05f}, {2, 0.02f, 0.1f}, {3, 0.04f, 0.2f}, {4, -1.0f, -1.0f}, {-1, -1.0f, -1.0f}};
    for (const Level& l : levels) {
        EXPECT_FLOAT_EQ(vlConfig::TrafficLevelToDensity(l.level), l.traffic) << l.level;
        EXPECT_FLOAT_EQ(vlConfig::PedLevelToDensity(l.level), l.peds) << l.level;
    }
    // The two scales treat small values differently: 0.005 is still level 0 for traffic but
    // already level 1 for pedestrians. A negative density gives level 4, which mirrors level 4
    // giving -1.
    struct Density {
        float density;
        int   traffic, peds;
    } densities[] = {
        {-0.5f, 4, 4}, {0.0f, 0, 0}, {0.005f, 0, 1}, {0.01f, 1, 1}, {0.02f, 2, 1},
        {0.05f, 3, 1}, {0.1f, 3, 2}, {0.2f, 3, 3},
    };
    for (const Density& d : densities) {
        EXPECT_EQ(vlConfig::TrafficDensityToLevel(d.density), d.traffic) << d.density;
        EXPECT_EQ(vlConfig::PedDensityToLevel(d.density), d.peds) << d.density;
    }
    // The conversions above may have printed the warning already, so the console is emptied before
    // checking that 0.1 stays silent. At 0.5 the warning appears, but the level is still capped at
    // 3.
    console.clear();
    vlConfig::TrafficDensityToLevel(0.1f);
    EXPECT_FALSE(Printed("unusually high"));
    EXPECT_EQ(vlConfig::TrafficDensityToLevel(0.5f), 3);
    EXPECT_TRUE(Printed("Traffic density is unusually high (0.500000)"));

    // A negative percentage counts as the whole, so -1 gives 1.0 and not -0.01.
    struct Percent {
        float value, fraction;
    } percents[] = {{0.0f, 0.0f}, {50.0f, 0.5f}, {99.0f, 0.99f}, {100.0f, 1.0f}, {-1.0f, 1.0f}};
    for (const Percent& p : percents)
        EXPECT_FLOAT_EQ(vlConfig::PercentToFraction(p.value), p.fraction) << p.value;
}

TEST_F(ShellTest, DumpPrintsTheConfigurationAndNeverLooksUpNoCar)
{
    vlRaceConfig race;
    race.mCity = kCityLosAngeles;
    race.mNumPlayers = 2;
    // kNoCar has no entry in the name table, so Dump has to print "none" itself instead of looking
    // it up.
    race.mPlayers[1].mCar = kNoCar;
    race.mPlayers[1].mTeam = 2;
    race.mAI = 0;
    race.Dump();
    EXPECT_TRUE(Printed("City=losangeles  TOD=midnight  Weather=clear"));
    EXPECT_TRUE(Printed("  RaceName=(none)  RaceType=roam  TeamMode=melee  WeaponMode=none"));
    EXPECT_TRUE(Printed("  Traffic=4  Peds=4  Cops=yes  Layout=single"));
    EXPECT_TRUE(Printed("  Props on, Traffic on, AI off, Peds on, CPVs on, Resources off"));
    // Players are numbered from 1 in the text, so "Player #1" is mPlayers[0], with its default car
    // 1.
    EXPECT_TRUE(Printed("  Player #1: vp_civica  Palette: 0  Team: undecided  Controller: 0  Local Controller: -1  View: 0"));
    EXPECT_TRUE(Printed("  Player #2: none  Palette: 0  Team: blue"));
    // The name is still unset, but for this race type the dump prints "(invalid)" where roam
    // printed "(none)".
    race.mRaceType = kRaceFindHook;
    race.Dump();
    EXPECT_TRUE(Printed("RaceName=(invalid)  RaceType=find_hook"));
}

TEST_F(ShellTest, RaceInformationRecordSetsTheRace)
{
    // Keys are matched without regard to case, as "city" and "WEATHER" show. The path is made of
    // the race's current city and its race name, so both must be set before LoadRaceInfo.
    Write("tune/race/losangeles/hill.rinf", "city LosAngeles\nTime dusk\nWEATHER rainy\nRaceType capture_the_flag\n");
    Write("tune/race/losangeles/forced.rinf",
          "City stunt1\nTime dawn\nWeather cloudy\nRaceType destroy\nAmbientDensity 0.5\nPedDensity 0.2\nForcedCar vp_m5\n");
    struct Case {
        const char* race;
        int         city, tod, weather, type, weapon;
    } cases[] = {
        {"hill", kCityLosAngeles, kTodDusk, kWeatherRainy, kRaceCaptureTheFlag, kWeaponPlayer},
        {"forced", kCityStunt1, kTodDawn, kWeatherCloudy, kRaceDestroy, kWeaponNone},
    };
    for (const Case& c : cases) {
        vlRaceConfig race;
        race.mCity = kCityLosAngeles;
        race.mCustomRaceSlot = 3;
        race.mPolice = 0;
        race.SetRaceName(c.race);
        ASSERT_TRUE(race.LoadRaceInfo()) << c.race << console;
        // The file is found through Los Angeles, but its City line then replaces the race's city:
        // "forced" ends in stunt1.
        EXPECT_EQ(race.mCity, c.city) << c.race;
        EXPECT_EQ(race.mTimeOfDay, c.tod) << c.race;
        EXPECT_EQ(race.mWeather, c.weather) << c.race;
        EXPECT_EQ(race.mRaceType, c.type) << c.race;
        EXPECT_EQ(race.mWeaponMode, c.weapon) << c.race;
        EXPECT_EQ(race.mCustomRaceSlot, 255) << c.race;
        EXPECT_EQ(race.mPolice, 1) << c.race;
        // The ForcedCar line names vp_m5, which is car 12, yet loading leaves the player's car at
        // 1.
        EXPECT_EQ(race.mPlayers[0].mCar, 1) << c.race;
    }
}

TEST_F(ShellTest, RaceInformationThatCannotBeReadKeepsTheConfiguration)
{
    // This file lies one folder above the city's and is well formed, so "../escape" can only fail
    // because the name itself is refused.
    Write("tune/race/escape.rinf", "City stunt2\nTime dawn\nWeather clear\nRaceType roam\n");
    Write("tune/race/losangeles/bad.rinf", "City paris\nTime dawn\nWeather clear\nRaceType roam\n");
    for (const char* name : {"missing", "../escape", "..\\escape", ""}) {
        vlRaceConfig race;
        race.mCity = kCityLosAngeles;
        race.mCustomRaceSlot = 3;
        race.SetRaceName(name);
        console.clear();
        EXPECT_FALSE(race.LoadRaceInfo()) << name;
        EXPECT_EQ(race.mCity, kCityLosAngeles) << name;
        // A successful load resets the slot to 255, so finding 3 here shows that nothing was
        // changed before the failure.
        EXPECT_EQ(race.mCustomRaceSlot, 3) << name;
        // An empty race name also fails, but without the message; the other three names print it.
        EXPECT_EQ(Printed("vlRaceConfig:LoadRaceInfo - race file not found"), *name != 0) << name;
    }
    vlRaceConfig race;
    race.mCity = kCityLosAngeles;
    race.SetRaceName("bad");
    // A file that exists but names an unknown city is a fatal error, not a false result.
    EXPECT_TRUE(FatalWith([&] { race.LoadRaceInfo(); }, "vlData: Unknown cityname!"));
}

TEST_F(ShellTest, TextsAreCutToTheirMembers)
{
    vlRaceConfig race;
    const std::string longName(300, 'r');
    race.SetRaceName(longName.c_str());
    race.SetMovie(longName.c_str());
    // Overlong texts are cut silently, each to its own member's limit: 300 characters become 127
    // for the race name and 31 for the movie.
    EXPECT_EQ(std::string(race.mRaceName), longName.substr(0, 127));
    EXPECT_EQ(std::string(race.mMovie), longName.substr(0, 31));
    // The first argument picks the slot, and the other three fill that index in three parallel
    // arrays.
    race.SetHookmanSlot(10, 3, 7, -1);
    EXPECT_EQ(race.mHookmanSlotHookman[10], 3);
    EXPECT_EQ(race.mHookmanSlotRace[10], 7);
    EXPECT_EQ(race.mHookmanSlotFollowRace[10], -1);
}

TEST_F(ShellTest, ANetworkRaceKeepsThePlacesUpToTheLastJoinedOne)
{
    struct Case {
        int           places;
        // Bit n stands for place n. The kept count is one more than the highest set bit below the
        // place count: 0b0101 has bits 0 and 2, so 3 places stay, including the empty one at 1.
        std::uint32_t members;
        int           kept;
    };
    const Case cases[] = {
        {4, 0b0011, 2},     // two joined a match of four
        {4, 0b0101, 3},     // the second left: its place stays between the other two
        {4, 0b1111, 4},     // full
        {2, 0b1111, 2},     // members beyond the places are not places
        {4, 0, 0},          // nobody
        {99, 0xFFFF, 8},    // a count from outside the slots' range
    };
    for (const Case& c : cases) {
        vlRaceConfig race;
        race.mNumPlayers = c.places;
        race.KeepJoinedPlaces(c.members);
        EXPECT_EQ(race.mNumPlayers, c.kept) << c.places << " places, members " << c.members;
    }
}
