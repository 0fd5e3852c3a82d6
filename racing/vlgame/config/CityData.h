#pragma once
// vlCityData: the game's table of cities. For each of the twelve cities: its hoods (built in),
// its races with their records, its hookmen (the career's rivals, each owning a list of races,
// with the arcade and battle-mode groups beside them) and its movies, read from the city's
// locale file "tune/race/<locale>.loc" and its optional companion "<locale>.locinf".
//
// The reader holds the data to its limits (16 hoods, 60 races per city, 11 hookmen, 15 races
// per hookman or group): a file that goes beyond one is the fatal report, as are syntax errors
// and identifiers or follow targets not in their tables. Reading a locale again starts its
// races, hookmen and groups afresh. Names are compared without regard to case, hoods exactly.
// A process-wide service: Create, Destroy, GetInstance (null until created). Main thread only.

#include "racing/vlgame/config/Names.h"

#include <cstdint>
#include <string>

class datAsciiTokenizer;

struct vlCityRaceRecord {
    std::int32_t raceType = 0;
    float        ambientDensity = 0.01f;
    float        pedDensity = 0.1f;
    std::uint8_t spare0 = 0;
    std::uint8_t weather = 0;
    std::uint8_t timeOfDay = 1;
    std::uint8_t spare1 = 0;
    std::uint8_t unused[12] = {};
    std::int32_t forcedVehicle = kNoCar;
};
static_assert(sizeof(vlCityRaceRecord) == 32);

struct vlHookman {
    static constexpr int kMaxRaces = 15;

    std::string  description;
    std::int32_t raceCount = 0;
    std::int32_t ownRace = -1;                 // its "hookman_cruise" race
    std::int32_t races[kMaxRaces] = {};
    std::int32_t followRaces[kMaxRaces] = {};  // entry k: the follow race leading to race k
};

class vlCityData {
public:
    static constexpr int kCityCount    = 12;
    static constexpr int kMaxHoods     = 16;
    static constexpr int kMaxRaces     = 60;
    static constexpr int kMaxHookmen   = 11;
    static constexpr int kArcadeGroup  = 11;
    static constexpr int kBattleGroup  = 12;
    static constexpr int kHookmanSlots = 13;

    struct City {
        const char*      cityName = "";  // borrowed: static text
        const char*      localeName = "";  // borrowed: static text
        std::int32_t     hoodCount = 0;
        const char*      hoodNames[kMaxHoods] = {};  // borrowed: static text
        std::int32_t     raceCount = 0;
        std::string      raceNames[kMaxRaces];
        vlCityRaceRecord races[kMaxRaces];
        std::int32_t     hookmanCount = 0;
        std::string      hookmanNames[kMaxHookmen];
        vlHookman        hookmen[kHookmanSlots];
        std::string      preCityMovie;
        std::string      preRaceMovies[kMaxRaces];
        std::string      postRaceMovies[kMaxRaces];
        std::string      altPostRaceMovies[kMaxRaces];
    };

    vlCityData();

    static void        Create();
    static void        Destroy();
    static vlCityData* GetInstance();
    // Reads every city's locale files (creating the table when none exists yet).
    static void        LoadAllCityData();

    // Reads the city data of a locale; false when its locale file was not read.
    bool LoadCityData(const char* locale, bool warn);
    // The two halves of the reader, over open tokenizers.
    void LoadHookmen(City& city, datAsciiTokenizer& locale, datAsciiTokenizer* info);
    void LoadMovieData(City& city, datAsciiTokenizer& locale);
    // The whole locale file over open tokenizers (`info` null when there is none).
    void ReadLocale(datAsciiTokenizer& locale, datAsciiTokenizer* info);

    bool LookupRace(int city, const char* name, int* race) const;
    bool FindRaceInAllCities(const char* name, int* city, int* race) const;
    bool FindHookman(int city, const char* name, int* hookman) const;
    bool FindHookmanInAllCities(const char* name, int* city, int* hookman) const;
    // Position of the named race in the hookman's list; fatal when it is not there.
    int  LookupHookmanRace(const City& city, int hookman, const char* name) const;
    bool FindHookmanOfRace(int city, int race, int* hookman) const;
    bool GetFollowRace(int city, int race, int* followRace) const;
    bool FindArcadeRace(int city, int race, int* position) const;
    bool FindBattleRace(int city, int race, int* position) const;
    // The city's cruise race: the last race of type 0 in its arcade list; -1 when it has none.
    int  FindCruiseRace(int city) const;
    // Index of the hood with exactly that name in the city, or -1.
    int  FindHood(int city, const char* name) const;

    City&       GetCity(int city) { return mCities[city]; }
    const City& GetCity(int city) const { return mCities[city]; }
    static bool IsCity(int city) { return city >= 0 && city < kCityCount; }

private:
    void ReadRaceInfo(vlCityRaceRecord& record, datAsciiTokenizer& info);
    bool FindInGroup(int city, int group, int race, int* position) const;

    City mCities[kCityCount];
};
