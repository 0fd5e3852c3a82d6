#pragma once
// CNonAccumulatingModifier, GetNonAccumulatingTotal, RegisterNonAccumulating
//
// Modifiers that must not stack (two rings of +2 give +2, a -1 curse still counts beside them):
// a character profile records each one as an entry (statistic type, statistic index, amount)
// and the statistic moves only by the change of the entries' total. The total of a (type, stat)
// pair is its strongest bonus (largest positive amount, 0 when none) plus its strongest penalty
// (most negative amount, 0 when none). Types: 0 character attribute, 1 derived attribute,
// 2 skill.
//
// Contract: the profile owns the entries. Removing an entry that was never added reports a
// script error and changes nothing. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CAICharacterProfile;

class CNonAccumulatingModifier : public CObject {
    DECLARE_CLASS_INFO(CNonAccumulatingModifier)

public:
    ~CNonAccumulatingModifier() override { DestroyOwnFields(); }

    std::int32_t m_nType   = 0;     // "Type"
    std::int32_t m_nStat   = 0;     // "Stat"
    float        m_fAmount = 0.0f;  // "Amount"
};

float GetNonAccumulatingTotal(const CAICharacterProfile& profile, std::int32_t type, std::int32_t stat);

// Operation 1 adds an entry, -1 removes the first with the same type, stat and exactly the same
// amount; the change of the total, which the caller applies to the statistic. Any other
// operation changes nothing and answers 0.
float RegisterNonAccumulating(CAICharacterProfile& profile, std::int32_t operation, std::int32_t type,
                                    std::int32_t stat, float amount);
