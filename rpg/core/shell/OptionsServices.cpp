/*
 * Keeps the options file name and section, and supplies the game title.
 */
#include "rpg/core/shell/OptionsServices.h"

#include "rpg/core/text/Str.h"

#include <cstdio>

char ConfigFileName[kConfigTextSize] = ".\\Config.INI";
char ConfigSection[kConfigTextSize]  = "Options";

// A text longer than the buffer is cut and still zero-terminated.
void SetConfigFileName(const char* text) { std::snprintf(ConfigFileName, sizeof ConfigFileName, "%s", text); }

void GetGameTitle(CStr& title) { title = "Varnhold"; }
