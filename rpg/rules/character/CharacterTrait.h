#pragma once
// CCharacterTrait and the trait list
//
// A trait a character holds ("Gifted", a racial trait ...), each a text object file
// "<Name>.Trait" in "Resources|Traits"; the list enters itself in the resource index as
// "Character Traits" when first built. What a trait does its plug-in behaviours do: they are
// told (OnSelected) when the trait is given and again whenever the character's statistics are
// set up. "Race" is the race whose racial trait this is; ordinary traits name the race list's
// first entry ("!Default"). "Requirements" and "Restrictions" serve character creation.
//
// Contract: the trait owns its requirement expressions. Main thread only.

#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CAICharacterProfile;

// What a spirit is applied to.
struct SCharacterTraitContext {
    CAICharacterProfile* m_pProfile = nullptr;  // borrowed
    std::uint32_t        m_nReserved = 0;
};

class CCharacterTrait : public CContainerForPlugInBehaviors {
    DECLARE_CLASS_INFO(CCharacterTrait)

public:
    ~CCharacterTrait() override { DestroyOwnFields(); }

    const CStr&     GetDisplayName() const { return m_DisplayName.GetText(); }
    const CStr&     GetDescriptionText() const { return m_Description.GetText(); }
    const CStr&     GetRestrictions() const { return m_Restrictions.GetText(); }
    std::uint32_t   GetRequirementCount() const { return m_nRequirements; }
    CObject* const* GetRequirements() const { return m_ppRequirements; }
    std::uint32_t   GetRace() const { return m_nRace; }

private:
    CLocalizedText m_DisplayName;                   // "Display Name"
    CLocalizedText m_Description;                   // "Description"
    CLocalizedText m_Restrictions;                  // "Restrictions"
    CObject**      m_ppRequirements     = nullptr;  // "Requirements/Requirements", owned
    std::uint32_t  m_nRequirements      = 0;
    std::uint32_t  m_nRequirementsAlloc = 0;
    std::uint32_t  m_nRace              = 0;        // "Race"
};

CNamedResourceList<CCharacterTrait>& GetCharacterTraitList();
