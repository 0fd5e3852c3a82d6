#pragma once
// The game-type table (least form)
//
// The names of the game types (co-operative, death match ...) label the "Game Type/Used In" bits
// of a layer part and the map's game-type properties, and the start-game block names the chosen
// type by its index here. This least form is a names table of its own that nothing in the game
// fills: the game types the session loads ("Game Types", GetGameTypeList in
// rpg/rules/character/GameType.h) do not reach it yet (see rpg/README.md).

#include "rpg/core/text/StringList.h"

#include <cstdint>

CStringList& GetGameTypeTable();

// The game type the session chose to play: an index into the table, or -1 for each map's own
// default game type (the state at start-up).
std::int32_t GetChosenGameType();
void         SetChosenGameType(std::int32_t index);
