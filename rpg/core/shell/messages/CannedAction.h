#pragma once
// Named canned actions
//
// Game code raises a player-facing reaction by name ("Not Enough Mana", "Quest Log Updated",
// ...): the reaction is a canned object of that name in the game's data that holds an action;
// the code only names it. A name without a canned object does nothing.
//
// Contract: main thread only.

#include <cstdint>

class CLayerPart;

// Runs the canned object of that name as an action, for the target (its map, trigger part and
// instigator) or for nobody: the action's result; 0 when the canned object holds no action; -1
// when no canned object has the name.
std::int32_t ExecuteCannedAction(const char* name, CLayerPart* target);
