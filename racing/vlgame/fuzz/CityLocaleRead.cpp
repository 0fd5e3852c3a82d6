// City locale files with their information files read into the city table. The input is split
// at its first NUL byte: the locale file before it, the information file after it (none when
// there is no NUL). Syntax errors and unknown identifiers end the program through the fatal
// report, which is caught; anything else must read without leaving the data or the table.

#include "racing/vlgame/CityData.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/Console.h"
#include "platform/win32/system/Process.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string console;
    SetConsoleCapture(&console);
    console.clear();
    const std::uint8_t*       split = std::find(data, data + size, 0);
    std::vector<std::uint8_t> locale(data, split);
    std::vector<std::uint8_t> info(split == data + size ? split : split + 1, data + size);
    locale.push_back(0);
    info.push_back(0);
    Stream* localeStream = Stream::OpenMemory(locale.data(), static_cast<int>(locale.size() - 1), false);
    Stream* infoStream = Stream::OpenMemory(info.data(), static_cast<int>(info.size() - 1), false);
    datAsciiTokenizer localeTokens("fuzz.loc", localeStream);
    datAsciiTokenizer infoTokens("fuzz.locinf", infoStream);
    vlCityData cities;
    CatchProcessExit([&] { cities.ReadLocale(localeTokens, split == data + size ? nullptr : &infoTokens); });
    int city = 0, race = 0, follow = 0;
    cities.FindRaceInAllCities("r1", &city, &race);
    cities.GetFollowRace(city, race, &follow);
    infoStream->Close();
    localeStream->Close();
    SetConsoleCapture(nullptr);
    return 0;
}
