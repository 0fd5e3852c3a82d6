#pragma once
// The program-wide list of fonts: one entry per "<name>.FONT.TXT" file in its folder (at game
// start "Resources|Fonts"), loaded by class name on first use ("CFont" or "CFontBitmap"). Lives
// until the process ends. Main thread only.

#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/graphics2d/fonts/Font.h"

class CStringList;

using CFontList = CNamedResourceList<CFont>;

// The font files found below "Resources/", named by their path below it (made on first use,
// filled by RegisterFontFiles); faces open "Resources/" + name.
CStringList* GetFontFileList();
// Scans "Resources/" for ".ttf" files into the list; later calls do nothing. The engine's
// start-up calls it before the fonts are listed, since fonts name their files.
void RegisterFontFiles();

CFontList* GetFontList();
// The listed font of that name, or null (no list, or no such font).
CFont* FindListedFont(const char* name);
