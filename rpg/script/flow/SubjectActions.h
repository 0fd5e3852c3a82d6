#pragma once
// CForEachPlayerAction, CImpersonateAction, CRemoveVelocityAction
//
// Actions on the action's own subjects: run an action once per player with the player's
// character as instigator; run an action with a trigger part and instigator named by target
// texts (resolved against the subjects received, so "$Trigger" and "$Instigator" keep them);
// stop the trigger part and the instigator dead and put them back on the ground.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

class CForEachPlayerAction : public CAction {
    DECLARE_CLASS_INFO(CForEachPlayerAction)
public:
    ~CForEachPlayerAction() override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CAction* m_pAction = nullptr;  // "Action", owned
};

class CImpersonateAction : public CAction {
    DECLARE_CLASS_INFO(CImpersonateAction)
public:
    ~CImpersonateAction() override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CStr     m_TriggerName;        // "Trigger"
    CStr     m_InstigatorName;     // "Instigator"
    CAction* m_pAction = nullptr;  // "Action", owned
};

class CRemoveVelocityAction : public CAction {
    DECLARE_CLASS_INFO(CRemoveVelocityAction)
public:
    ~CRemoveVelocityAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};
