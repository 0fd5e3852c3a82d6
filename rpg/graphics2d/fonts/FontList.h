#pragma once
// The program-wide list of fonts: one entry per "<name>.FONT.TXT" file in its folder (at game
// start "Resources|Fonts"), loaded by class name on first use ("CFont" or "CFontBitmap"). Lives
// until the process ends. Main thread only.

#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/graphics2d/fonts/Font.h"

using CFontList = CNamedResourceList<CFont>;

CFontList* GetFontList();
// The listed font of that name, or null (no list, or no such font).
CFont* FindListedFont(const char* name);
