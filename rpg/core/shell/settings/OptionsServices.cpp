#include "rpg/core/shell/settings/OptionsServices.h"

#include "rpg/core/shell/settings/SettingsLocation.h"
#include "rpg/core/text/Str.h"

constinit CSettingsLocation g_GameSettings(".\\Config.INI", "Options");

char (&ConfigFileName)[kConfigTextSize] = g_GameSettings.m_File;
char (&ConfigSection)[kConfigTextSize]  = g_GameSettings.m_Section;

void SetConfigFileName(const char* text) { g_GameSettings.SetFile(text); }

void GetGameTitle(CStr& title) { title = "Varnhold"; }
