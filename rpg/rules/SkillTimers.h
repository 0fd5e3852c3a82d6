#pragma once
// GetSkillTimeRemaining (least form)
//
// The per-character skill timers: for an entity and a skill index, the seconds until the skill
// may be used again (never below 0). The skills' casting completes them; until then no timer
// runs and every skill answers 0.

#include <cstdint>

class CLayerPart;

inline float GetSkillTimeRemaining(CLayerPart*, std::uint32_t) { return 0.0f; }
