#pragma once
// The career's progress record as the save game holds it (40 bytes, little-endian): the career
// city, races won per hookman, the current hookman, career completions, the next city and the
// beaten races and hookmen of the first city.

#include <cstdint>

struct vlProgressRecord {
    static constexpr int          kBytes = 40;
    static constexpr int          kHookmen = 11;
    static constexpr int          kMaxRacesWon = 15;
    static constexpr std::uint8_t kNoHookman = 255;

    std::int32_t  careerCity = 0;
    std::uint8_t  racesWon[kHookmen] = {};
    std::uint8_t  currentHookman = kNoHookman;
    std::uint8_t  completions = 0;
    std::int32_t  nextCity = 0;
    std::uint64_t beatenRaces = 0;     // of city 0, bit r for race r
    std::uint16_t beatenHookmen = 0;   // of city 0, bit h for hookman h

    void Write(std::uint8_t* out) const;
    // Reads a record whose every index is in range (cities, the current hookman, races won);
    // false, and this record unchanged, otherwise.
    bool Read(const std::uint8_t* in);
};
