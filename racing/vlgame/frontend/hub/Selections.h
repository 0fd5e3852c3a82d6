#pragma once
// The front end's 58 selection variables: every choice the player makes lives in a named
// integer variable of the UI library (FilterHostNameVar holds a text), found by name by every
// screen. The hub creates them in this order before any screen.

#define VL_FE_SELECTIONS(X)                                                                                     \
    X(MainSelectionVar) X(NumberOfPlayersVar) X(NetworkNumberOfPlayersVar) X(VehiclePlayer1Var)                 \
    X(VehiclePlayer2Var) X(VehicleColorPlayer1Var) X(VehicleColorPlayer2Var) X(CityVar) X(RaceVar)              \
    X(RaceHookmenVar) X(ArcadeRaceTypeVar) X(RaceEditorRaceVar) X(BattleModeVar) X(AllowedCarsVar)              \
    X(IsRaceCustomizedVar) X(NetworkTypeVar) X(LANRoleVar) X(InternetRoleVar) X(NetworkLoginVar)                \
    X(NetworkConfigVar) X(FilterCityVar) X(FilterRaceTypeVar) X(FilterAllowedCarsVar) X(FilterTimeOfDayVar)     \
    X(FilterWeatherVar) X(FilterTeamModeVar) X(FilterPowerUpsModeVar) X(FilterRaceHookmenVar)                   \
    X(FilterRaceIndexVar) X(FilterHostNameVar) X(VoiceVolumeVar) X(MusicVolumeVar) X(SfxVolumeVar)              \
    X(PlayerVehicleVolumeVar) X(StereoMonoVar) X(EntryTypeVar) X(TimeOfDayVar) X(WeatherVar) X(TrafficVar)      \
    X(PedestriansVar) X(CopsVar) X(PowerUpsModeVar) X(AIOpponentsOnOffVar) X(AIVehicle1Var) X(AIVehicle2Var)    \
    X(NumPlayersPerTeamVar) X(NumAIPlayersVar) X(TeamModeVar) X(TimeLimitVar) X(CaptureLimitVar)                \
    X(HeavyFlagVar) X(DevPedsVar) X(DevPropsVar) X(DevTrafficVar) X(DevAIVar) X(DevCPVsVar) X(DevResourcesVar) \
    X(DevMenusVar)

enum vlFeSelection : int {
#define VL_FE_ENUM(name) k##name,
    VL_FE_SELECTIONS(VL_FE_ENUM)
#undef VL_FE_ENUM
    kFeSelectionCount
};

static_assert(kFeSelectionCount == 58, "the front end keeps 58 selections");

// The variable's name ("CityVar" for kCityVar).
const char* vlFeSelectionName(int selection);

enum vlFeNetworkType : int { eNetworkTypeLAN = 0, eNetworkTypeInternet = 1 };
enum vlFeLanRole : int { eLANRoleHost = 0, eLANRoleJoin = 1 };

// The main mode of MainSelectionVar and the race kinds of ArcadeRaceTypeVar.
enum vlFeMainSelection : int { kFeArcade, kFeCareer, kFeNetwork, kFeRaceEditor };
enum vlFeArcadeRaceType : int { kFeCityRace, kFeHookmanRace, kFeEditorRace, kFeBattle, kFeCruise };

// The choices of a network game kept across front-end loads.
struct vlFeSavedNetworkSelections {
    int  networkType = eNetworkTypeInternet;
    int  lanRole = eLANRoleJoin;
    int  internetRole = 0;
    bool entryTypeIsPrivate = false;
    bool raceCustomized = false;
    int  filterCity = -1, filterRaceType = -1, filterHookman = -1, filterRaceIndex = -1;
    int  filterTimeOfDay = -1, filterWeather = -1, filterTeamMode = -1, filterPowerUps = -1;
    int  filterAllowedCars = 0;
    char hostNameFilter[16] = {};
};
