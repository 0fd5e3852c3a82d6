#pragma once
// CPrintCombatTextAction
//
// Displays text in the combat log window: used for events such as a perk activated or a
// companion joining the party. The text goes to the character that "Character to show text to"
// names, or to every player when it is empty, as an emphasized (type 5) or a plain event
// (type 12). "Suppress Duplicates" is kept for the data and not consulted.
//
// Contract: main thread only.

#include "rpg/core/text/LocalizedText.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CPrintCombatTextAction : public CAction {
    DECLARE_CLASS_INFO(CPrintCombatTextAction)

public:
    ~CPrintCombatTextAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    // Logs the text for the target (null: every player); always false.
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    CLocalizedText m_Text;                     // "Text to print"
    CStr           m_Character;                // "Character to show text to"
    std::uint8_t   m_bEmphasize = 0;           // "Emphasize"
    std::uint8_t   m_bSuppressDuplicates = 0;  // "Suppress Duplicates"
};
