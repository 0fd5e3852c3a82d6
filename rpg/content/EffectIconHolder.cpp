/*
 * Both operations have empty bodies, so calling them changes nothing.
 */
#include "rpg/content/EffectIconHolder.h"

void ShowOverTimeIcon(CEffectIconHolder&, std::uint32_t, const CStr&, float) {}

void RemoveOverTimeIcon(CEffectIconHolder&, std::uint32_t) {}
