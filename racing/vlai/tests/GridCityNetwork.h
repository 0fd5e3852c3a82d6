#pragma once
// Reads a generated grid city into a road network for the AI's tests, and the race file's route
// round its first block.

#include "racing/vlgame/world/roads/GridCity.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <cstdio>
#include <string>

inline void LoadGridCity(aiRailNetwork& network, const vlGridCity& city)
{
    std::string text = city.Text();
    Stream*     stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
    datAsciiTokenizer tokenizer("grid", stream);
    network.Read(tokenizer);
    stream->Close();
}

// A "Route" block of the given laps over the intersections (0, 0), (1, 0), (1, 1), (0, 1).
inline std::string SquareRouteText(const vlGridCity& city, int laps)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "Route { NumOfLaps %d numWaypoints 4 waypoint %d 0 0 -1 waypoint %d 0 0 -1 waypoint %d 0 0 -1 "
                  "waypoint %d 0 0 -1 numEdges 5 edge -1 0 1 -1 edge 0 1 1 -1 edge 1 2 1 -1 edge 2 3 1 -1 "
                  "edge 3 -1 1 -1 }",
                  laps, city.IntersectionIndex(0, 0), city.IntersectionIndex(1, 0), city.IntersectionIndex(1, 1),
                  city.IntersectionIndex(0, 1));
    return text;
}
