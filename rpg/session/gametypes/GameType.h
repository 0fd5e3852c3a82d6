#pragma once
// The game-type table (least form)
//
// The game types (co-operative, death match ...) belong to the session subsystem; their names
// label the "Game Type/Used In" bits of a layer part. The world needs only the names; this least
// form is the list of them, empty until the session fills it. The session subsystem completes it.

#include "rpg/core/text/StringList.h"

#include <cstdint>

CStringList& GetGameTypeTable();

// The game type the session chose to play: an index into the table, or -1 for each map's own
// default game type (the state at start-up).
std::int32_t GetChosenGameType();
void         SetChosenGameType(std::int32_t index);
