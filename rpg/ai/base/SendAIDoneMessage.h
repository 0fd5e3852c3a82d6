#pragma once
// CSendAIDoneMessage: the action that sends "AI Done" to its target part ("$Trigger" unless its
// file says otherwise), the default done action of the script-control AIs. It answers the part's
// answer, false without a target.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CSendAIDoneMessage : public CAction {
    DECLARE_CLASS_INFO(CSendAIDoneMessage)

public:
    ~CSendAIDoneMessage() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CStr m_Target;  // "Target"
};
