#pragma once
// CAssignFactionToCharacterAction, CGiveCharacterPerkAction, CGiveCharacterTraitAction
//
// The scripted actions that give a character a faction, a perk or a trait. The faction action
// resolves its one character (falling back on the current plug-in user's profile), tells the old
// faction it was left and the new one it was joined. The perk action raises the perks earned by
// one and gives the perk without testing any rule, so the unspent count stays; the trait action
// appends the trait (held twice when given twice) and tells its plug-ins. Targets without a
// character profile are left alone (the perk and trait actions answer false for them).
//
// Contract: main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CAssignFactionToCharacterAction : public CAction {
    DECLARE_CLASS_INFO(CAssignFactionToCharacterAction)

public:
    ~CAssignFactionToCharacterAction() override { DestroyOwnFields(); }
    // True, also when nobody was found.
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    std::uint32_t m_nFaction = 0;  // "Faction To Assign"
    CStr          m_Character;     // "Character To assign"
};

class CGiveCharacterPerkAction : public CAction {
    DECLARE_CLASS_INFO(CGiveCharacterPerkAction)

public:
    ~CGiveCharacterPerkAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    CStr          m_Character;  // "Character to give perk to"
    std::uint32_t m_nPerk = 0;  // "Perk to give"
};

class CGiveCharacterTraitAction : public CAction {
    DECLARE_CLASS_INFO(CGiveCharacterTraitAction)

public:
    ~CGiveCharacterTraitAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    CStr          m_Character;   // "Character to give Trait to"
    std::uint32_t m_nTrait = 0;  // "Trait to give"
};
