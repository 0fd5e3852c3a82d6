#pragma once
// CDeleteAction
//
// Deletes the parts its "Target Name" names: each is flagged for deletion (its subscribers hear
// "Delete") and goes at its parent's next AI update, so actions of the same frame still find it.
// Effects that spawn a helper entity give it one aimed at "$trigger" as their done action so that
// the helper removes itself.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CDeleteAction : public CAction {
    DECLARE_CLASS_INFO(CDeleteAction)

public:
    ~CDeleteAction() override { DestroyOwnFields(); }

    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    void SetTargetName(const char* target) { m_TargetName = target; }

    CStr m_TargetName;  // "Target Name"
};
