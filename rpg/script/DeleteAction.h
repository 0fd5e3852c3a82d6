#pragma once
// CDeleteAction (least form)
//
// Deletes the parts its "Target" names (default "$trigger"): each is flagged for deletion and
// goes at its map's next update. Effects that spawn a helper entity give it one as their done
// action so that the helper removes itself. The scripting subsystem completes this class.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CDeleteAction : public CAction {
    DECLARE_CLASS_INFO(CDeleteAction)

public:
    ~CDeleteAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr m_Target;  // "Target"
};
