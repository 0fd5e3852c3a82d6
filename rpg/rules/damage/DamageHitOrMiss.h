#pragma once
// CDamageHitOrMiss, the hit-or-miss list and ComputeHitMargin
//
// Whether a blow lands is data: a definition holds the attacker's value and the defender's value
// (each evaluated in its own character profile), whose difference is the hit margin (0 or more
// hits), a second chance to hit after a miss and a second chance to miss after a hit (an evasion:
// kEvaded), the plus damage a hit adds, and the attack style ("Type": unarmed, melee, ranged or
// special). Definitions are text object files "<Name>.DamageHitOrMiss" in
// "Resources|Damage Types/Damage Hit Or Miss".
//
// ComputeHitMargin also publishes the attack range (the read of the "AttackRange" variable).
//
// Contract: a definition owns its expressions. An index past the end of the list selects the
// first entry; an empty list, a missing value expression or a participant without a character
// profile gives the margin 0 (a hit). An expression that fails counts as 0. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

#include <cstdint>

class CEnumNameTable;
class CExpression;
class CLayerPart;

enum class HitOrMissType : std::uint32_t { kUnarmed = 0, kMelee = 1, kRanged = 2, kSpecial = 3 };

// The fixed name table of HitOrMissType ("Unarmed", "Melee", "Ranged", "Special").
CEnumNameTable& GetHitOrMissTypeNames();

class CDamageHitOrMiss : public CObject {
    DECLARE_CLASS_INFO(CDamageHitOrMiss)

public:
    ~CDamageHitOrMiss() override { DestroyOwnFields(); }

    CExpression*  GetAttackerValue() const { return m_pAttackerValue; }
    CExpression*  GetDefenderValue() const { return m_pDefenderValue; }
    CExpression*  GetSecondChanceToHit() const { return m_pSecondChanceToHit; }
    CExpression*  GetSecondChanceToMiss() const { return m_pSecondChanceToMiss; }
    CExpression*  GetExtraDamage() const { return m_pExtraDamage; }
    HitOrMissType GetType() const { return static_cast<HitOrMissType>(m_nType); }

private:
    CExpression*  m_pAttackerValue = nullptr;       // "Attackers Hit Or Miss Value", owned
    CExpression*  m_pDefenderValue = nullptr;       // "Defenders Hit Or Miss Value", owned
    CExpression*  m_pSecondChanceToHit = nullptr;   // "Try to hit again if we missed", owned
    CExpression*  m_pSecondChanceToMiss = nullptr;  // "Try to miss again if we hit", owned
    CExpression*  m_pExtraDamage = nullptr;         // "Extra Damage To Apply", owned
    std::uint32_t m_nType = 1;                      // "Type"
};

class CDamageHitOrMissList : public CNamedResourceList<CDamageHitOrMiss> {
public:
    CDamageHitOrMissList() : CNamedResourceList<CDamageHitOrMiss>("DamageHitOrMiss", nullptr) {}

    // The definition; an index past the end gives entry 0; null for an empty list.
    CDamageHitOrMiss* GetAtOrFirst(std::uint32_t index);
};

CDamageHitOrMissList& GetDamageHitOrMissList();

// The hit margin of a blow by the attacker on the defender with the definition at `index`;
// `verbose` logs the explained values while "Detail Expressions" is on.
float ComputeHitMargin(std::uint32_t index, CLayerPart* attacker, CLayerPart* defender, bool verbose);
