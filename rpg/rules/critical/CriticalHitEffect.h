#pragma once
// CCriticalHitEffect, the critical-hit-effect list and CCriticalHitEffectChance
//
// What a critical hit does besides more damage (knocked down, crippled arm ...): each effect is a
// text object file "<Name>.CriticalHitEffect.txt" in "Resources|Critical Hits" with a display
// name, plug-in behaviours given to the struck character, and flags: instant (only this hit) or
// lasting until removed, cannot be defended against, knocks the character around, stands in for
// the character's skeleton AI, suppresses the normal reaction to damage.
//
// A body part's critical-hit table is a list of chances: a row selects its effect for the dice
// rolls in [minimum, maximum). Apply runs one row for a roll; the roll's pass flags say whether it
// only describes (names and output flags) or applies (select, strike, record).
//
// Contract: an effect owns its plug-in container. A "Critical Hit" index past the end of the list
// selects the first entry; an empty list selects nothing. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CContainerForPlugInBehaviors;
struct CCriticalHitRoll;

class CCriticalHitEffect : public CObject {
    DECLARE_CLASS_INFO(CCriticalHitEffect)

public:
    ~CCriticalHitEffect() override { DestroyOwnFields(); }

    const CLocalizedText&         GetDisplayName() const { return m_DisplayName; }
    CContainerForPlugInBehaviors* GetEffectToApply() const { return m_pEffectToApply; }
    bool IsInstant() const { return m_bInstant != 0; }
    bool CannotBeDefended() const { return m_bCannotDefend != 0; }
    bool KnocksCharacterAround() const { return m_bKnocksAround != 0; }
    bool ReplacesSkeletonAI() const { return m_bReplacesSkeletonAI != 0; }
    bool SuppressesDamagedAction() const { return m_bSuppressDamagedAction != 0; }

private:
    CLocalizedText                m_DisplayName;              // "Display Name"
    CContainerForPlugInBehaviors* m_pEffectToApply = nullptr; // "Effect To Apply", owned
    std::uint8_t                  m_bInstant = 1;             // "Effect Is Instant"
    std::uint8_t                  m_bCannotDefend = 0;        // "Can't Defend Against Hit"
    std::uint8_t                  m_bKnocksAround = 1;        // "Knocks character around"
    std::uint8_t                  m_bReplacesSkeletonAI = 0;  // "Replaces SkeletonAI"
    std::uint8_t                  m_bSuppressDamagedAction = 1;  // "Suppress normal damaged action"
};

class CCriticalHitEffectList : public CNamedResourceList<CCriticalHitEffect> {
public:
    CCriticalHitEffectList() : CNamedResourceList<CCriticalHitEffect>("CriticalHitEffect.txt", nullptr) {}

    // The effect; an index past the end gives entry 0; null for an empty list.
    CCriticalHitEffect* GetAtOrFirst(std::uint32_t index);
};

CCriticalHitEffectList& GetCriticalHitEffectList();

class CCriticalHitEffectChance : public CObject {
    DECLARE_CLASS_INFO(CCriticalHitEffectChance)

public:
    ~CCriticalHitEffectChance() override { DestroyOwnFields(); }

    void Apply(CCriticalHitRoll& roll) const;

    std::int32_t  m_nMinimum = 0;     // "Critical Hit Change Minimum", percent
    std::int32_t  m_nMaximum = 0;     // "Critical Hit Change Maximum", percent, excluded
    std::uint32_t m_nCriticalHit = 0; // "Critical Hit", an effect list index
};
