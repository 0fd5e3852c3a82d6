#pragma once
// The game's version: its build number, the oldest build it accepts as a network partner, and
// the version text shown to players ("1.0 Build 2993", "Build" translated). The game's title is
// GetGameTitle (rpg/core/shell/settings/OptionsServices.h).

#include <cstdint>

class CStr;

std::uint32_t GetBuildNumber();
std::uint32_t GetOldestCompatibleBuild();
void          FormatVersionText(CStr& text);
