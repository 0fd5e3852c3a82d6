#pragma once
// The game-type table (least form)
//
// The game types (co-operative, death match ...) belong to the session subsystem; their names
// label the "Game Type/Used In" bits of a layer part. The world needs only the names; this least
// form is the list of them, empty until the session fills it. The session subsystem completes it.

#include "rpg/core/text/StringList.h"

CStringList& GetGameTypeTable();
