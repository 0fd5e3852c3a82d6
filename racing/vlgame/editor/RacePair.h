#pragma once
// The race editor's test race as one pair of files in the user-data folder: the race file
// ("myRaceFile.rac") and its race-information file ("myRaceFile.rinf"), each in its own format.
//
// The pair is written as three replacements: the race file, the information, then a small pair
// file ("myRaceFile.pair") that names the size and digest of each; the pair file is the step
// that makes the pair whole. A reader takes the race file only when both files are what the pair
// file names, so a kill or a full disk part-way (a new race beside old information, or no pair
// file) reads as torn, never as a race with the wrong information. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes the pair; false when any of its three files could not be written.
bool vlWriteRacePair(const std::string& race, const std::string& info);

// Reads the race file of a whole pair, at most `limit` bytes; false (and `race` empty) when the
// pair is torn or missing, or the race file is longer.
bool vlReadRacePair(std::vector<std::uint8_t>& race, std::size_t limit);
