#pragma once
// CQURNDamageType and the damage-type list
//
// The kinds of damage of the role-playing rules (Fire, Cold, Poison, slashing ...), each a text
// object file "<Name>.DamageType" in "Resources|Damage Types". Everything else names a type by
// its index in the list, whose scan sorts the names without regard to case; entry 0 stands for
// no type. A type says how the defender resists it ("Resistance" percent and "Threshold" points,
// evaluated for the defender), how the attacker's skill raises it ("Offensive Damage Percent",
// evaluated for the attacker), whether it is physical, and how the HUD shows it (icons, tool tip
// and the order of the resistance readout).
//
// Contract: a type owns its expressions. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CExpression;

class CQURNDamageType : public CObject {
    DECLARE_CLASS_INFO(CQURNDamageType)

public:
    ~CQURNDamageType() override { DestroyOwnFields(); }

    const CLocalizedText& GetShortDescription() const { return m_ShortDescription; }
    CExpression*          GetResistance() const { return m_pResistance; }
    CExpression*          GetThreshold() const { return m_pThreshold; }
    CExpression*          GetOffensiveDamagePercent() const { return m_pOffensiveDamagePercent; }
    bool                  IsPhysical() const { return m_bIsPhysical != 0; }
    const CLocalizedText& GetDescriptionWhenUsedOverTime() const { return m_OverTimeDescription; }
    std::uint32_t         GetIconWhenUsedOverTime() const { return m_nOverTimeIcon; }       // 0: none
    std::uint32_t         GetIconUsedInAttributesWindow() const { return m_nAttributesIcon; }  // 0: none
    std::int32_t          GetDisplaySortPriority() const { return m_nDisplaySortPriority; }

private:
    CLocalizedText m_ShortDescription;                  // "Short Description"
    CExpression*   m_pResistance = nullptr;             // "Resistance", owned
    CExpression*   m_pThreshold = nullptr;              // "Threshold", owned
    CExpression*   m_pOffensiveDamagePercent = nullptr; // "Offensive Damage Percent", owned
    std::uint8_t   m_bIsPhysical = 1;                   // "Is Physical"
    CLocalizedText m_OverTimeDescription;               // "Description When Used Over Time"
    std::uint32_t  m_nOverTimeIcon = 0;                // "Icon When Used Over Time", a frame list index
    std::uint32_t  m_nAttributesIcon = 0;              // "Icon Used In Attributes Window", a frame list index
    std::int32_t   m_nDisplaySortPriority = 0;          // "Display Sort Priority"
};

// The program-wide list; the game points it at its folder.
CNamedResourceList<CQURNDamageType>& GetQURNDamageTypeList();
