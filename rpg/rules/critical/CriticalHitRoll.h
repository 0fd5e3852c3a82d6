#pragma once
// CCriticalHitRoll: the record passed down a struck body part's rows of critical-hit
// effects. A describing pass names the effects whose dice range holds the roll; the select,
// strike and record passes together apply the chosen effects to the defender. The output flags
// are ORed over every selected effect.
//
// Contract: the caller builds the record on its stack for one roll and owns the description
// text; the parts are borrowed for that roll. Main thread only.

#include <cstdint>

class CLayerPart;
#include "rpg/core/text/Str.h"

constexpr std::uint32_t CriticalRollSelect = 1;
constexpr std::uint32_t CriticalRollStrike = 2;
constexpr std::uint32_t CriticalRollRecord = 4;
constexpr std::uint32_t CriticalRollDescribe = 8;

struct CCriticalHitRoll {
    std::uint32_t bodyPart = 0;          // index into the defender's body parts
    std::uint32_t dice = 0;              // 0 to 99
    std::uint8_t  cannotDefend = 0;      // output: a selected effect can't be defended against
    std::uint8_t  suppressReaction = 0;  // output: a selected effect suppresses the damaged action
    std::uint32_t passFlags = 0;         // CriticalRoll* above
    CLayerPart*   attacker = nullptr;
    CLayerPart*   defender = nullptr;
    CStr*         description = nullptr;  // receives the effect names; may be none
};
