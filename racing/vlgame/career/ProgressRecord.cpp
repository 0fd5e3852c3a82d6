/*
 * Converts the progress record to and from its fixed 40-byte layout; Read checks what it decodes
 * before replacing the live record.
 */
#include "racing/vlgame/career/ProgressRecord.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/vlgame/config/Names.h"

#include <cstring>

namespace {

// Offsets must stay as they are, or existing saves decode wrongly. The eleven counters fill bytes
// 4 to 14.
constexpr int kRacesWonAt = 4;
constexpr int kCurrentAt = 15;
constexpr int kCompletionsAt = 16;
constexpr int kNextCityAt = 20;
constexpr int kBeatenRacesAt = 24;
constexpr int kBeatenHookmenAt = 32;

// kCityNone itself is accepted.
bool IsCity(std::int32_t city) { return city >= 0 && city <= kCityNone; }

} // namespace

void vlProgressRecord::Write(std::uint8_t* out) const
{
    // Zeroes the gaps, bytes 17 to 19 and 34 to 39, so equal records give equal bytes.
    std::memset(out, 0, kBytes);
    coreStoreS32(out, careerCity);
    std::memcpy(out + kRacesWonAt, racesWon, kHookmen);
    out[kCurrentAt] = currentHookman;
    out[kCompletionsAt] = completions;
    coreStoreS32(out + kNextCityAt, nextCity);
    coreStoreU64(out + kBeatenRacesAt, beatenRaces);
    coreStoreU16(out + kBeatenHookmenAt, beatenHookmen);
}

bool vlProgressRecord::Read(const std::uint8_t* in)
{
    // Decoding into a local copy keeps this record intact when a check fails.
    vlProgressRecord read;
    read.careerCity = coreLoadS32(in);
    std::memcpy(read.racesWon, in + kRacesWonAt, kHookmen);
    read.currentHookman = in[kCurrentAt];
    read.completions = in[kCompletionsAt];
    read.nextCity = coreLoadS32(in + kNextCityAt);
    read.beatenRaces = coreLoadU64(in + kBeatenRacesAt);
    read.beatenHookmen = coreLoadU16(in + kBeatenHookmenAt);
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
