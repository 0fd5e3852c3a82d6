#pragma once
// The names of the text alignment modes, as data files write them: "Justify Left" (0),
// "Justify Center" (1), "Justify Right" (2). A read-only name table; the fonts' overlay options
// name their alignment by it.

#include "rpg/core/arrays/EnumNameTable.h"

CEnumNameTable& GetJustificationNames();
