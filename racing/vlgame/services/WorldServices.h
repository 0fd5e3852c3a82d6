#pragma once
// The city world's own services, which the game object, the layers and the network events call
// in a fixed order: the city level's updates, resets and conditions, its glows and occluders,
// the rail network, the world pickups, the ambient traffic, the trains and the pedestrians.
// Nothing of the city world runs here beyond what vlCityLevel (world/CityWorld.h) holds, so each
// of these is one named call that keeps nothing but, while a trace is on, its name in call
// order; README.md lists them. The race and player managers' frame updates note themselves in
// the same trace, so that a test reads the order of the real calls and the city world's
// together.
// Whether the race's managers are there (race, pedestrians, replays; the city level and the
// archetypes) and the race state's values that the race frame reads are plain records here.
// Main thread only.

#include <string>
#include <vector>

// One of the city world's services (above).
void vlCityWorldCall(const char* operation);
// A real world call notes its name while the trace is on.
void vlTraceWorldCall(const char* operation);
// Starts (clearing) or stops the trace of calls.
void                            vlTraceWorldCalls(bool on);
const std::vector<std::string>& vlWorldCallTrace();

struct vlWorldManagers {
    bool raceManager = false;
    bool pedManager = false;
    int  pedLimit = 0;                  // the pedestrian manager's limit of pedestrians
    bool replayManager = false;
    bool cityLevel = false;
    bool archetypeManager = false;
    std::string raceName;               // the race manager's race, empty for none
    bool startPressed = false;          // the players' start action was just pressed
};
vlWorldManagers& vlWorldPresent();

// The race state's values that the load transition reads and writes.
struct vlRaceStateValues {
    float startTime = 0.0f;
    float countdownBase = 0.0f;
    float offset = 0.0f;
    int   state = 0;
    float frameTime = 0.0f;      // the race's step this frame: the engine's, 0 while paused
    bool  networkRace = false;   // whether the last reset race was a network game
    bool  pauseMenuFirstPage = false;
};
vlRaceStateValues& vlRaceStateNow();
