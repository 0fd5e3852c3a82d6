#pragma once
// CQueuedDamage
//
// One damage over time that a character profile holds in "Damages Queue/Damages": its damage
// type, the seconds it still runs and the amount it deals each second. The profile keeps one per
// damage type, merges newly queued effects into it, applies it every damage period and removes
// it when its time has run out (AICharacterProfileDamageQueue.cpp).
//
// Contract: main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CQueuedDamage : public CObject {
    DECLARE_CLASS_INFO(CQueuedDamage)

public:
    ~CQueuedDamage() override { DestroyOwnFields(); }

    std::uint32_t m_nDamageType = 0;            // "Damage Type", a damage-type list index
    float         m_fSecondsRemaining = 0.0f;   // "Seconds Remaining"
    float         m_fAmountEachSecond = 0.0f;   // "Amount To Apply Each Second"
};
