#pragma once
// Helpers of the AI's route tests: a race file's "Route" record read from text, and how often a
// line occurs in the captured console.

#include "racing/vlrace/race/RaceBase.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <string>

inline vlRaceRoute ParseRoute(const std::string& text)
{
    Stream* stream = Stream::OpenMemory(const_cast<char*>(text.data()), static_cast<int>(text.size()), false);
    datAsciiTokenizer t("test", stream);
    vlRaceRoute route;
    vlReadRaceRoute(t, route);
    stream->Close();
    return route;
}

inline int CountLines(const std::string& console, const char* text)
{
    int n = 0;
    for (std::size_t at = console.find(text); at != std::string::npos; at = console.find(text, at + 1))
        ++n;
    return n;
}
