#pragma once
// The fixed identifier tables of the game. The index of an entry is its stored value everywhere
// (tune files, save games, network messages), so entries are never reordered.
//
// vlFindName compares without regard to case and answers the first match or -1. vlNameOf
// answers null for an index outside its table, so printing code never reads past a table (car
// 33 means "no car" and has no identifier).

#include <cstdint>

struct vlNameTable {
    const char* const* names;
    int                count;
};

enum vlGameMode : std::int32_t { kModeCruise, kModeArcade, kModeAdventure, kModeFrontEnd, kModeRaceEditor };

enum vlCity : std::int32_t {
    kCityLosAngeles, kCityQualcomm, kCityTest2, kCityTestPhysics, kCityStunt1, kCityStunt2, kCityStunt3,
    kCityArena1, kCityArena2, kCityArena3, kCityBangerTest, kCityNone,
};

enum vlTimeOfDay : std::int32_t { kTodDawn, kTodMidnight, kTodDusk };
enum vlWeather : std::int32_t { kWeatherClear, kWeatherCloudy, kWeatherRainy };

enum vlRaceType : std::int32_t {
    kRaceRoam, kRaceFindHook, kRaceHookmanCruise, kRaceFollow,
    kRaceCpUnordered, kRaceCpUnorderedTimeLocal, kRaceCpUnorderedTimeGlobal,
    kRaceCpOrdered, kRaceCpOrderedTimeLocal, kRaceCpOrderedTimeGlobal,
    kRaceCaptureTheFlag, kRaceBombTag, kRaceLoseTheCops, kRaceDestroy,
};

enum vlWeaponMode : std::int32_t { kWeaponNone, kWeaponPlayer, kWeaponInstant, kWeaponSmash };
enum vlTeamMode : std::int32_t { kTeamMelee, kTeamCooperative, kTeamOpposingBalanced, kTeamOpposingUnbalanced };
enum vlLayout : std::int32_t { kLayoutSingle, kLayoutSideBySide, kLayoutTopAndBottom, kLayoutQuad };

// Display words used when settings are printed.
enum vlWord : std::int32_t {
    kWordNo, kWordYes, kWordOn, kWordOff, kWordAuto, kWordPov,
    kWordCamera1, kWordCamera2, kWordCamera3, kWordCamera4, kWordRotating, kWordFixed,
};

constexpr std::int32_t kCarCount = 32;
constexpr std::int32_t kNoCar    = 33;   // "no car" wherever a car is optional

extern const vlNameTable vlGameModeNames;
extern const vlNameTable vlCityNames;
extern const vlNameTable vlTimeOfDayNames;
extern const vlNameTable vlWeatherNames;
extern const vlNameTable vlRaceTypeNames;
extern const vlNameTable vlWeaponModeNames;
extern const vlNameTable vlTeamModeNames;
extern const vlNameTable vlLayoutNames;
extern const vlNameTable vlWordNames;
extern const vlNameTable vlCarNames;

int         vlFindName(const vlNameTable& table, const char* name);
const char* vlNameOf(const vlNameTable& table, int index);
