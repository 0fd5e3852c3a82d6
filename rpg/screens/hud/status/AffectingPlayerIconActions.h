#pragma once
// CDisplayAffectingPlayerIconAction, CRemoveAffectingPlayerIconAction: the scripts' way to show
// and take away a status icon of a character (category "Action/Text").
//
// Display: the icon with the translated "Affect Description" as its tool tip, for "Duration"
// seconds, evaluated for the character "Expression Context" names (no duration, or one that does
// not evaluate: until removed). Showing an icon already shown refreshes it. Remove: the first
// item with the icon. Both act on every character "Character Being Affected" names, ignore
// other parts, and answer false.
//
// Contract: the display action owns its expression. Main thread only.

#include "rpg/core/text/LocalizedText.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CExpression;

class CDisplayAffectingPlayerIconAction : public CAction {
    DECLARE_CLASS_INFO(CDisplayAffectingPlayerIconAction)

public:
    ~CDisplayAffectingPlayerIconAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    CStr           m_Target;                // "Character Being Affected"
    CLocalizedText m_Description;           // "Affect Description"
    std::uint32_t  m_nIcon = 0;             // "Icon": frame list entry
    CExpression*   m_pDuration = nullptr;   // "Duration", owned; null: never runs out
    CStr           m_ExpressionContext;     // "Expression Context"
};

class CRemoveAffectingPlayerIconAction : public CAction {
    DECLARE_CLASS_INFO(CRemoveAffectingPlayerIconAction)

public:
    ~CRemoveAffectingPlayerIconAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

private:
    CStr          m_Target;     // "Character Being Affected"
    std::uint32_t m_nIcon = 0;  // "Icon": frame list entry
};
