#pragma once
// CTargetBodyPart, the body-part list and a character's targeting choices
//
// The parts of a body an attacker can aim at ("Arms", "Head", "Legs", "Torso"), each a text object
// file "<Name>.TargetBodyPart" in "Resources|Target Body Parts" with to-hit penalties and
// critical-hit bonuses for ranged and melee weapons (read by the data's combat formulas through
// the targeting expressions) and its table of critical-hit chances. A character's profile holds
// two choices as dynamic properties: "Body Part Targeted" (default "Torso") and "Attack Accuracy"
// (0 fastest to 1 most accurate, default 0.5).
//
// Bad data: a chosen body part past the list is refused, a stored one past it reads entry 0; an
// accuracy that is no number is refused (a stored one reads the default) and any other is held
// within [0, 1].
//
// Contract: a body part owns its rows. Main thread only.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CAICharacterProfile;
struct CCriticalHitRoll;

class CTargetBodyPart : public CObject {
    DECLARE_CLASS_INFO(CTargetBodyPart)

public:
    ~CTargetBodyPart() override;

    const TProfileArray<CObject*>& GetCriticalHits() const { return m_CriticalHits; }
    float GetRangedToHitPenalty() const { return m_fRangedToHitPenalty; }
    float GetRangedCriticalHitBonus() const { return m_fRangedCriticalHitBonus; }
    float GetMeleeToHitPenalty() const { return m_fMeleeToHitPenalty; }
    float GetMeleeCriticalHitBonus() const { return m_fMeleeCriticalHitBonus; }

private:
    CLocalizedText          m_DisplayName;                     // "Display Name"
    CStr                    m_ArtBaseFileName;                 // "Art Base File Name"
    float                   m_fRangedToHitPenalty = 0.0f;      // "Ranged Weapon ToHit Penaly"
    float                   m_fRangedCriticalHitBonus = 0.0f;  // "Ranged Weapon CriticalHit Bonus"
    float                   m_fMeleeToHitPenalty = 0.0f;       // "Melee Weapon ToHit Penaly"
    float                   m_fMeleeCriticalHitBonus = 0.0f;   // "Melee Weapon CriticalHit Bonus"
    TProfileArray<CObject*> m_CriticalHits;  // "Critical Hits", owned CCriticalHitEffectChance rows
};

CNamedResourceList<CTargetBodyPart>& GetTargetBodyPartList();
// Registers the two choices with the character profiles (once); the session calls it before any
// character is read.
void RegisterTargetingProperties();

// The body part the character aims at: its choice, else "Torso" (kNoIndex when the list lacks
// it; the look-up reports the missing name).
std::uint32_t GetTargetedBodyPartIndex(CAICharacterProfile* profile);
// Stores the choice; an index past the list is refused.
void          SetTargetedBodyPart(CAICharacterProfile& profile, std::uint32_t index);
// The body part the character aims at, loaded; null when the list is empty.
CTargetBodyPart* GetTargetedBodyPart(CAICharacterProfile* profile);
float         GetAttackAccuracy(const CAICharacterProfile& profile);
void          SetAttackAccuracy(CAICharacterProfile& profile, float accuracy);

// Logs "Critical Hit Dice Roll=<dice>" (kind 9) and lets every row of the roll's body part apply
// itself in order (a row applies when its minimum is at most the roll and its maximum above it).
void ApplyBodyPartCriticalHits(CCriticalHitRoll& roll);
