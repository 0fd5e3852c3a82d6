#pragma once
// The race world's services that the game object drives but that subsystems still to come own
// (race gameplay, vehicles, the city world's own updates, AI, effects, game audio banks, the
// front end's menus; README.md lists them), standing in until those subsystems exist. Each operation is one named call; only their order is the
// game's, so the stand-in keeps nothing but, while a trace is on, the names in call order.
// The optional managers (race, player, pedestrians) and the race state's values that
// the race frame reads are plain records here; no manager exists until a race creates one.
// Main thread only.

#include <string>
#include <vector>

void vlWorldCall(const char* operation);
// Starts (clearing) or stops the trace of calls.
void                            vlTraceWorldCalls(bool on);
const std::vector<std::string>& vlWorldCallTrace();

struct vlWorldManagers {
    bool raceManager = false;
    bool playerManager = false;
    bool pedManager = false;
    int  pedLimit = 0;                  // the pedestrian manager's limit of pedestrians
    bool replayManager = false;
    bool cityLevel = false;
    bool archetypeManager = false;
    bool forceFeedbackDevice = false;   // the current input device has force feedback
    int  occupiedPlayerSlots = 0;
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
    bool  resultShown = false;
    bool  networkRace = false;   // whether the last reset race was a network game
    bool  pauseMenuFirstPage = false;
};
vlRaceStateValues& vlRaceStateNow();
