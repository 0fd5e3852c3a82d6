#pragma once
// CSendAIDoneMessage: the action that sends "AI Done" to every part its target text names on the
// map ("$Trigger" unless its file says otherwise), the default done action of the script-control
// AIs. It answers true when any target handled the message, false without a map or a target.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CSendAIDoneMessage : public CAction {
    DECLARE_CLASS_INFO(CSendAIDoneMessage)

public:
    ~CSendAIDoneMessage() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr m_Target;  // "Target"
};
