#pragma once
// vlCityData: the game's table of cities (hoods, races and their records). Only what the race
// configuration and the configuration switches use of it stands here so far: the hood and race
// lists of each city, filled by whoever owns the data, and the locale reader's entry.
// A process-wide service: Create, Destroy, GetInstance (null until created). Main thread only.

#include <cstdint>

struct vlCityRaceRecord {
    std::int32_t raceType = 0;
    float        ambientDensity = 0.01f;
    float        pedDensity = 0.1f;
    std::uint8_t spare0 = 0;
    std::uint8_t weather = 0;
    std::uint8_t timeOfDay = 1;
    std::uint8_t spare1 = 0;
    std::uint8_t unused[12] = {};
    std::int32_t forcedVehicle = 0;
};
static_assert(sizeof(vlCityRaceRecord) == 32);

class vlCityData {
public:
    static constexpr int kCityCount = 12;
    static constexpr int kMaxHoods  = 16;
    static constexpr int kMaxRaces  = 60;

    struct City {
        std::int32_t     hoodCount = 0;
        const char*      hoodNames[kMaxHoods] = {};
        std::int32_t     raceCount = 0;
        const char*      raceNames[kMaxRaces] = {};
        vlCityRaceRecord races[kMaxRaces];
    };

    static void        Create();
    static void        Destroy();
    static vlCityData* GetInstance();
    // Makes the table of every city (created when none exists yet); the per-city files are
    // read by their owner.
    static void        LoadAllCityData();

    // Index of the hood with exactly that name in the city, or -1.
    int FindHood(int city, const char* name) const;
    // Reads the city data of a locale; false when its file was not read.
    bool LoadCityData(const char* locale, bool warn);

    City&       GetCity(int city) { return mCities[city]; }
    const City& GetCity(int city) const { return mCities[city]; }

private:
    City mCities[kCityCount];
};
