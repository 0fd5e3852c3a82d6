#pragma once
// The HUD's effect icons of a character (least form)
//
// A player character's HUD shows an icon for each damage over time it suffers, with the damage
// type's text, for the seconds the effect still runs. The HUD has no icon row yet, so no part
// has a holder: GetEffectIconHolder answers null, and the two operations, reached only through
// a holder, have nothing to change until the icon row completes them.
//
// Contract: main thread only.

#include <cstdint>

class CEffectIconHolder;
class CLayerPart;
class CStr;

// The character part's effect-icon holder, or null.
inline CEffectIconHolder* GetEffectIconHolder(CLayerPart*) { return nullptr; }
void ShowOverTimeIcon(CEffectIconHolder& holder, std::uint32_t icon, const CStr& text, float seconds);
void RemoveOverTimeIcon(CEffectIconHolder& holder, std::uint32_t icon);
