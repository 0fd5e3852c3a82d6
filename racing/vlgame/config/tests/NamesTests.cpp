// Identifier tables, lookups, setters by name and the classifications over indices.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Data.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/tests/ShellTestSupport.h"

// Checks that names and stored indices stay tied together in both directions. The first tests read
// the tables directly and then through the lookups of vlConfig. The next ones go through the
// vlData setters, which turn a name into an index kept in a vlRaceConfig, and the last one
// classifies bare indices without any name. A name that isn't known ends in a fatal error, which
// FatalWith catches so that the test can go on and inspect the race afterwards.
TEST_F(ShellTest, TablesKeepTheirStoredIndices)
{
    struct Case {
        const vlNameTable& table;
        int                count;
        int                index;
        const char*        name;
    } cases[] = {
        {vlGameModeNames, 5, 4, "raceeditor"},  {vlCityNames, 12, 11, "no_city"},
        {vlCityNames, 12, 0, "losangeles"},     {vlTimeOfDayNames, 3, 1, "midnight"},
        {vlWeatherNames, 3, 2, "rainy"},        {vlRaceTypeNames, 14, 10, "capture_the_flag"},
        {vlRaceTypeNames, 14, 13, "destroy"},   {vlWeaponModeNames, 4, 3, "smash"},
        {vlTeamModeNames, 4, 3, "opposing_unbalanced"}, {vlLayoutNames, 4, 2, "top-and-bottom"},
        {vlWordNames, 12, 5, "POV"},            {vlCarNames, 32, 15, "vp_ducati"},
        {vlCarNames, 32, 31, "vp_tokyocop"},
    };
    // Each row pins three things: the table's length, index to name and name to index. An entry
    // inserted in the middle shifts the later ones, so a row near the end, such as car 31, fails
    // even if the earlier rows still hold.
    for (const Case& c : cases) {
        EXPECT_EQ(c.table.count, c.count) << c.name;
        EXPECT_STREQ(vlNameOf(c.table, c.index), c.name);
        EXPECT_EQ(vlFindName(c.table, c.name), c.index);
    }
    // An index without an entry gives a null pointer, so callers must test the result before
    // printing or comparing it.
    EXPECT_EQ(vlNameOf(vlCarNames, kNoCar), nullptr);
    EXPECT_EQ(vlNameOf(vlCarNames, -1), nullptr);
}

TEST_F(ShellTest, LookupsIgnoreCaseAndUnknownNamesAreFatal)
{
    EXPECT_EQ(vlConfig::LookupCity("LosAngeles"), 0);
    EXPECT_EQ(vlConfig::LookupCar("VP_Viper"), 9);
    EXPECT_EQ(vlConfig::LookupWeather("Cloudy"), 1);
    EXPECT_EQ(vlConfig::LookupTOD("DUSK"), 2);
    EXPECT_EQ(vlConfig::LookupRaceType("Lose_The_Cops"), 12);

    // "la" isn't an entry of any of these tables, so short forms are not accepted for
    // "losangeles". For cities and cars the expected message also carries the rejected name.
    struct Case {
        int (*lookup)(const char*);
        const char* message;
    } cases[] = {
        {vlConfig::LookupCity, "vlConfig::LookupCity() failed - la"},
        {vlConfig::LookupCar, "vlConfig::LookupCar() failed - la"},
        {vlConfig::LookupWeather, "vlConfig::LookupWeather() failed"},
        {vlConfig::LookupTOD, "vlConfig::LookupTOD() failed"},
        {vlConfig::LookupRaceType, "vlConfig::LookupRaceType() failed"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(FatalWith([&] { c.lookup("la"); }, c.message)) << c.message << console;
}

TEST_F(ShellTest, SettersStoreIndicesByName)
{
    vlRaceConfig race;
    vlData::SetCity(race, "Arena2");
    vlData::SetTOD(race, "dawn");
    vlData::SetWeather(race, "rainy");
    vlData::SetRaceType(race, "bomb_tag");
    vlData::SetWeaponMode(race, "instant");
    vlData::SetMultiplayerTeamMode(race, "cooperative");
    vlData::SetLayout(race, "quad");
    race.mPlayers[2].SetCar("vp_m5");
    EXPECT_EQ(race.mCity, kCityArena2);
    EXPECT_EQ(race.mTimeOfDay, kTodDawn);
    EXPECT_EQ(race.mWeather, kWeatherRainy);
    EXPECT_EQ(race.mRaceType, kRaceBombTag);
    EXPECT_EQ(race.mWeaponMode, kWeaponInstant);
    EXPECT_EQ(race.mTeamMode, kTeamCooperative);
    EXPECT_EQ(race.mLayout, kLayoutQuad);
    EXPECT_EQ(race.mPlayers[2].mCar, 12);
    // SetCar writes two members from one name: both the current and the chosen car become 12, the
    // index of vp_m5.
    EXPECT_EQ(race.mPlayers[2].mChosenCar, 12);

    struct Case {
        void (*set)(vlRaceConfig&, const char*);
        const char* message;
    } cases[] = {
        {vlData::SetCity, "vlData: Unknown cityname!"},
        {vlData::SetTOD, "vlData: Unknown TOD!"},
        {vlData::SetWeather, "vlData: Unknown Weather!"},
        {vlData::SetRaceType, "vlData: Unknown Race Type!"},
        {vlData::SetWeaponMode, "vlData: Unknown WeaponMode!"},
        {vlData::SetMultiplayerTeamMode, "vlData: Unknown MultiplayerTeamMode!"},
        {vlData::SetLayout, "vlData: Unknown Layout!"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(FatalWith([&] { c.set(race, "bogus"); }, c.message)) << c.message;
    EXPECT_TRUE(FatalWith([&] { race.mPlayers[0].SetCar("vp_none"); }, "Unrecognized car: vp_none"));
    // The failed SetCity above must leave the earlier city in place, so the name has to be
    // resolved before anything is stored.
    EXPECT_EQ(race.mCity, kCityArena2);
}

TEST_F(ShellTest, HoodsAreSwitchedByTheirExactName)
{
    vlCityData::Create();
    vlCityData::City& la = vlCityData::GetInstance()->GetCity(kCityLosAngeles);
    la.hoodCount = 2;
    la.hoodNames[0] = "l_santamonica";
    la.hoodNames[1] = "l_lax";
    vlRaceConfig race;
    // Hood names belong to a city, so the race's city has to be set before a hood can be found by
    // name. The position in hoodNames is also the index into mHoods: "l_lax" is at 1, so mHoods[1]
    // is cleared.
    race.mCity = kCityLosAngeles;
    vlData::SetHoodEnabled(race, "l_lax", false);
    EXPECT_EQ(race.mHoods[1], 0);
    EXPECT_EQ(race.mHoods[0], 1);
    // Unlike the table lookups, the hood search respects case, so "L_LAX" does not match "l_lax".
    EXPECT_TRUE(FatalWith([&] { vlData::SetHoodEnabled(race, "L_LAX", true); }, "Couldn't find hood L_LAX"));
}

TEST_F(ShellTest, CarClassesAndRaceKinds)
{
    for (int car = 0; car < kCarCount; ++car) {
        EXPECT_EQ(vlConfig::IsCopCar(car), car >= 29) << car;
        // Car 28 falls between the two limits: it is neither selectable nor a cop car, yet it
        // still has a class.
        EXPECT_EQ(vlConfig::IsSelectableCar(car), car <= 27) << car;
        EXPECT_EQ(vlConfig::IsBike(car), car == 6 || car == 15 || car == 24) << car;
        // Adding the three results as 0 or 1 shows that the classes don't overlap: cars 0 to 28
        // are in exactly one, cop cars in none.
        const int classes = vlConfig::IsCarClass1(car) + vlConfig::IsCarClass2(car) + vlConfig::IsCarClass3(car);
        EXPECT_EQ(classes, car <= 28 ? 1 : 0) << car;
    }
    EXPECT_TRUE(vlConfig::IsCarClass1(9));
    EXPECT_TRUE(vlConfig::IsCarClass2(10));
    EXPECT_TRUE(vlConfig::IsCarClass3(19));
    EXPECT_FALSE(vlConfig::IsSelectableCar(kNoCar));

    // The character at position n is the expected answer for race type n. Type 7 reads 1, 1, 1, 0:
    // beatable, checkpoint and ordered, but not a team race. A type added after 13 needs a further
    // character in all four strings.
    const char* beatable   = "00011111110011";
    const char* checkpoint = "00001111110000";
    const char* ordered    = "00000001110000";
    const char* team       = "00000000001100";
    for (int type = 0; type <= kRaceDestroy; ++type) {
        EXPECT_EQ(vlConfig::IsBeatableRaceType(type), beatable[type] == '1') << type;
        EXPECT_EQ(vlConfig::IsCheckpointRace(type), checkpoint[type] == '1') << type;
        EXPECT_EQ(vlConfig::IsOrderedCheckpointRace(type), ordered[type] == '1') << type;
        EXPECT_EQ(vlConfig::IsUnorderedCheckpointRace(type), checkpoint[type] == '1' && ordered[type] == '0') << type;
        EXPECT_EQ(vlConfig::IsTeamRace(type), team[type] == '1') << type;
    }
}
