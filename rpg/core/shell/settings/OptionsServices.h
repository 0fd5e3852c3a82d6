#pragma once
// Options services
//
// The part of the option screens' code that the runtime uses: the game's title and the
// program-wide configuration file name and section that the INI readers and writers of the
// options are given. The option screens themselves are built elsewhere; this file holds only
// these names.
//
// Contract: both texts hold at most 255 characters (longer names are cut). Main thread only.

class CStr;

constexpr int kConfigTextSize = 256;

// The two texts of the game's settings location (g_GameSettings, SettingsLocation.h).
extern char (&ConfigFileName)[kConfigTextSize];  // ".\Config.INI" from static initialisation on
extern char (&ConfigSection)[kConfigTextSize];   // "Options"

void SetConfigFileName(const char* text);
void GetGameTitle(CStr& title);               // "Varnhold"
