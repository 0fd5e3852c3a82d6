// City locale files with their information files read into the city table. The input is split
// at its first NUL byte: the locale file before it, the information file after it (none when
// there is no NUL). Syntax errors and unknown identifiers end the program through the fatal
// report, which is caught; anything else must read without leaving the data or the table.
// Inputs up to 256 KiB: a locale file and an information file, tables of a line per item.

#include "racing/vlgame/config/CityData.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/processes/Process.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    const std::uint8_t* split = std::find(data, data + size, 0);
    const std::uint8_t* infoStart = split == data + size ? split : split + 1;
    FuzzMemoryStream    locale(data, split - data);
    FuzzMemoryStream    info(infoStart, data + size - infoStart);
    datAsciiTokenizer localeTokens("fuzz.loc", locale.Get());
    datAsciiTokenizer infoTokens("fuzz.locinf", info.Get());
    vlCityData cities;
    CatchProcessExit([&] { cities.ReadLocale(localeTokens, split == data + size ? nullptr : &infoTokens); });
    int city = 0, race = 0, follow = 0;
    cities.FindRaceInAllCities("r1", &city, &race);
    cities.GetFollowRace(city, race, &follow);
    return 0;
}
