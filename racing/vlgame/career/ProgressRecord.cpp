#include "racing/vlgame/career/ProgressRecord.h"

#include "racing/vlgame/career/ByteFields.h"
#include "racing/vlgame/config/Names.h"

#include <cstring>

namespace {

constexpr int kRacesWonAt = 4;
constexpr int kCurrentAt = 15;
constexpr int kCompletionsAt = 16;
constexpr int kNextCityAt = 20;
constexpr int kBeatenRacesAt = 24;
constexpr int kBeatenHookmenAt = 32;

bool IsCity(std::int32_t city) { return city >= 0 && city <= kCityNone; }

} // namespace

void vlProgressRecord::Write(std::uint8_t* out) const
{
    std::memset(out, 0, kBytes);
    vlStoreS32(out, careerCity);
    std::memcpy(out + kRacesWonAt, racesWon, kHookmen);
    out[kCurrentAt] = currentHookman;
    out[kCompletionsAt] = completions;
    vlStoreS32(out + kNextCityAt, nextCity);
    vlStoreU64(out + kBeatenRacesAt, beatenRaces);
    vlStoreU16(out + kBeatenHookmenAt, beatenHookmen);
}

bool vlProgressRecord::Read(const std::uint8_t* in)
{
    vlProgressRecord read;
    read.careerCity = vlLoadS32(in);
    std::memcpy(read.racesWon, in + kRacesWonAt, kHookmen);
    read.currentHookman = in[kCurrentAt];
    read.completions = in[kCompletionsAt];
    read.nextCity = vlLoadS32(in + kNextCityAt);
    read.beatenRaces = vlLoadU64(in + kBeatenRacesAt);
    read.beatenHookmen = vlLoadU16(in + kBeatenHookmenAt);
    if (!IsCity(read.careerCity) || !IsCity(read.nextCity))
        return false;
    if (read.currentHookman >= kHookmen && read.currentHookman != kNoHookman)
        return false;
    for (std::uint8_t won : read.racesWon)
        if (won > kMaxRacesWon)
            return false;
    *this = read;
    return true;
}
