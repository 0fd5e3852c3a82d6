#pragma once
// CCharacterFaction, the faction list and a character's faction
//
// A faction a character can belong to, each a text object file "<Name>.Faction" in
// "Resources|Factions". What belonging does is left to the faction's plug-in behaviours: they are
// told when a character joins the faction and when it leaves it. A character's faction is the
// dynamic property "Faction" of its profile (a faction list index; unset reads as 0). Index 0
// is taken to hold no faction that must be told of leaving. Scripts assign factions with
// CAssignFactionToCharacterAction (CharacterSelectionActions.h).
//
// Contract: main thread only.

#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CAICharacterProfile;
class CLayerPart;

class CCharacterFaction : public CContainerForPlugInBehaviors {
    DECLARE_CLASS_INFO(CCharacterFaction)

public:
    ~CCharacterFaction() override { DestroyOwnFields(); }

    const CLocalizedText& GetDisplayName() const { return m_DisplayName; }
    const CStr&           GetDescriptionText() const { return m_Description.GetText(); }

private:
    CLocalizedText m_DisplayName;  // "Display Name"
    CLocalizedText m_Description;  // "Description"
};

// The list; it takes the folder "Resources|Factions" under the name "Factions" on first use.
CNamedResourceList<CCharacterFaction>& GetCharacterFactionList();

std::uint32_t GetCharacterFaction(const CAICharacterProfile& profile);
// Registers "Faction" as a dynamic property of the profile class (its registration calls it).
void          AddFactionProperty(CClassInfo& profileClass);

// Takes the character out of its faction (a faction other than 0 is told, with the part, which
// may be null) and sets the value to 0.
void ClearCharacterFaction(CAICharacterProfile& profile, CLayerPart* part);
// Takes the character out of its faction (a faction other than 0 is told with the part, which
// may be null) and puts it into `faction`, which is told it was joined. A faction index past the
// end of the list is stored but tells no one.
void AssignFactionToCharacter(std::uint32_t faction, CAICharacterProfile& profile, CLayerPart* part);
