#pragma once
// CCharacterPerk and the perk list
//
// A perk a character may choose as it rises in level, each a text object file "<Name>.Perk" in
// "Resources|Perks" (the game class gives the list its folder). What a perk does its plug-in
// behaviours do: they are told when the perk is given to a character (OnSelected) and when the
// character gets a new entity (CFixSelectionMessage). A character may hold a perk up to
// "Number of ranks" times; the profile's "Perks/Selected Perks" lists each selection.
//
// Bad input: a perk index past the end of the list gives nothing. A player's choice sent over
// the network goes through GiveToCharacter with the rules tested, so it cannot exceed what the
// character has earned.
//
// Contract: the perk owns its requirement expressions. Main thread only.

#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CAICharacterProfile;
class CExpression;
class CLayerPart;

class CCharacterPerk : public CContainerForPlugInBehaviors {
    DECLARE_CLASS_INFO(CCharacterPerk)

public:
    ~CCharacterPerk() override { DestroyOwnFields(); }

    // True when the profile meets the perk's requirements and holds fewer than its ranks.
    static bool CanBeSelectedBy(std::uint32_t perk, CAICharacterProfile& profile);
    // Gives the perk: with `testRules`, only when the character meets the requirements, holds
    // fewer ranks than the perk has and has an unspent perk. Logs "Received ... Perk", appends
    // the selection and tells the perk's plug-ins (with the part, which may be null). True when
    // given.
    static bool GiveToCharacter(std::uint32_t perk, CLayerPart* character, CAICharacterProfile& profile, bool testRules);

    const CStr&     GetDisplayName() const { return m_DisplayName.GetText(); }
    const CStr&     GetDescriptionText() const { return m_Description.GetText(); }
    std::uint32_t   GetRequirementCount() const { return m_nRequirements; }
    CObject* const* GetRequirements() const { return m_ppRequirements; }
    std::uint32_t   GetNumberOfRanks() const { return m_nRanks; }

private:
    CLocalizedText m_DisplayName;                  // "Display Name"
    CLocalizedText m_Description;                  // "Description"
    CObject**      m_ppRequirements     = nullptr;  // "Requirements/Requirements", owned
    std::uint32_t  m_nRequirements      = 0;
    std::uint32_t  m_nRequirementsAlloc = 0;
    std::uint32_t  m_nRanks             = 1;        // "Number of ranks", 1..999999
};

CNamedResourceList<CCharacterPerk>& GetCharacterPerkList();
