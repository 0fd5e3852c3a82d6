#pragma once
// The names of the text alignment modes, as data files write them: "Justify Left" (0),
// "Justify Center" (1), "Justify Right" (2).
//
// Least form: only the table the graphics code reads; the window toolkit completes this file.

#include "rpg/core/arrays/EnumNameTable.h"

CEnumNameTable& GetJustificationNames();
