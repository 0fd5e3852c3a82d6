#pragma once
// CQueuedDamage (least form)
//
// One damage over time that a character profile holds in "Damages Queue/Damages": its damage
// type, the seconds it still runs and the amount it deals each second. The profile queues one
// per over-time damage a blow hands it and cancels them by type; the periodic tick that applies
// them is not built yet. The content subsystem completes it.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

#include <cstdint>

class CQueuedDamage : public CObject {
    DECLARE_CLASS_INFO(CQueuedDamage)

public:
    ~CQueuedDamage() override { DestroyOwnFields(); }

    std::uint32_t m_nDamageType = 0;            // "Damage Type", a damage-type list index
    float         m_fSecondsRemaining = 0.0f;   // "Seconds Remaining"
    float         m_fAmountEachSecond = 0.0f;   // "Amount To Apply Each Second"
};
