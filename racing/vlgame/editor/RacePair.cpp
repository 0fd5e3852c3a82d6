/*
 * Stores a race and its information so that a reader can tell whether the two belong together.
 * Writing and reading both build the pair text from the bytes at hand through one function; the
 * reader compares its result with the stored text and never parses it. Any change to the digest or
 * the text format therefore makes pairs already on disk read as torn.
 */
#include "racing/vlgame/editor/RacePair.h"

#include "racing/vlgame/career/UserData.h"
#include "racing/vlgame/editor/RaceEditor.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr std::size_t kMaxInfoFile = 4096;   // four keyword lines
// The longest text is 86 bytes: two lines of a four-letter word, up to 20 digits of size, 16 of
// digest, two blanks and a line end.
constexpr std::size_t kMaxPairFile = 256;

// 64-bit FNV-1a: tells one written file from another, not an attacker's from ours.
std::uint64_t Digest(const void* bytes, std::size_t size)
{
    // No bytes at all leave this starting value as the digest, so an empty file has a valid one
    // too.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<const std::uint8_t*>(bytes)[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// The pair file's text for these two files: "race <size> <digest>\ninfo <size> <digest>\n".
std::string PairText(const void* race, std::size_t raceSize, const void* info, std::size_t infoSize)
{
    char text[kMaxPairFile];
    const int n = std::snprintf(text, sizeof text, "race %zu %016" PRIx64 "\ninfo %zu %016" PRIx64 "\n", raceSize,
                                Digest(race, raceSize), infoSize, Digest(info, infoSize));
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace

bool vlWriteRacePair(const std::string& race, const std::string& info)
{
    const std::string pair = PairText(race.data(), race.size(), info.data(), info.size());
    // The && chain stops at the first failure, so the pair file is written only after both files
    // it describes.
    return vlWriteUserFile(vlRaceEditor::kRaceFile, race.data(), race.size()) &&
           vlWriteUserFile(vlRaceEditor::kRaceInfoFile, info.data(), info.size()) &&
           vlWriteUserFile(vlRaceEditor::kRacePairFile, pair.data(), pair.size());
}

bool vlReadRacePair(std::vector<std::uint8_t>& race, std::size_t limit)
{
    std::vector<std::uint8_t> info, pair;
    // Asking for one byte more than allowed makes an overlong file show: with a limit of 100, a
    // read of 101 bytes fails the size test instead of passing as a cut-off race.
    const bool whole = vlReadUserFile(vlRaceEditor::kRaceFile, race, limit + 1) && race.size() <= limit &&
                       vlReadUserFile(vlRaceEditor::kRaceInfoFile, info, kMaxInfoFile + 1) &&
                       vlReadUserFile(vlRaceEditor::kRacePairFile, pair, kMaxPairFile + 1) &&
                       std::string(pair.begin(), pair.end()) ==
                           PairText(race.data(), race.size(), info.data(), info.size());
    // The race is read before the pair is checked, so its bytes must be dropped when a later step
    // fails.
    if (!whole)
        race.clear();
    return whole;
}
