#pragma once
// The script actions of "Action/Skeleton AI": swap a monster's patrol, pursue or attack sub-AI
// for a copy of the action's template, change its target filter, give it a target, call nearby
// friends for help, or replace its whole skeleton AI (keeping the old pursue, investigate and
// attack setup and its sight). Also the reinforcements request those calls send.
//
// Each action resolves its first target text and works on every part found; a part without a
// skeleton AI is left alone (the action answers false). Templates stay with the action, so one
// action serves any number of runs. Main thread only.

#include "rpg/core/shell/messages/Messages.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CSkeletonAI;

// Asks the requester's friends within reach to take on the requester's target (may be none).
class CReinforcementsRequestMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    CReinforcementsRequestMessage(CLayerPart* requester, CLayerPart* target)
        : CMessage(TypeId()), m_pRequester(requester), m_pTarget(target)
    {
    }

    CLayerPart* m_pRequester;  // borrowed: for the message's delivery
    CLayerPart* m_pTarget;     // borrowed: for the message's delivery
};

// Sends the request to every active part of the requester's categories within the radius
// (an ellipse on screen), the requester included.
void SendReinforcementsRequest(CLayerPart* requester, CLayerPart* target, float radius);

class CSetPatrolAIAction : public CAction {
    DECLARE_CLASS_INFO(CSetPatrolAIAction)
public:
    ~CSetPatrolAIAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CLayerPartAI* m_pAI = nullptr;  // "Patrol AI", owned: the template
    CStr          m_Target;         // "Target"
};

class CSetPursueAIAction : public CAction {
    DECLARE_CLASS_INFO(CSetPursueAIAction)
public:
    ~CSetPursueAIAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CLayerPartAI* m_pAI = nullptr;  // "Pursue AI", owned: the template
    CStr          m_Target;         // "Target"
};

class CSetAttackAIAction : public CAction {
    DECLARE_CLASS_INFO(CSetAttackAIAction)
public:
    ~CSetAttackAIAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CLayerPartAI* m_pAI = nullptr;  // "Attack AI", owned: the template
    CStr          m_Target;         // "Target"
};

class CCallForReinforcementsAction : public CAction {
    DECLARE_CLASS_INFO(CCallForReinforcementsAction)
public:
    ~CCallForReinforcementsAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr  m_RequesterName;         // "Requester Name"
    float m_fMaxDistance = 500.0f; // "Max Distance"
};

class CSetTargetTypeAction : public CAction {
    DECLARE_CLASS_INFO(CSetTargetTypeAction)
public:
    ~CSetTargetTypeAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr          m_EntityName;        // "Entity Name"
    CStr          m_NameToTarget;      // "Name To Target"
    std::uint32_t m_nValidTargets = 0; // "Valid Targets"
};

class CSetTargetAction : public CAction {
    DECLARE_CLASS_INFO(CSetTargetAction)
public:
    ~CSetTargetAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr m_TargetToAttack;  // "Target to attack"
    CStr m_Attacker;        // "Attacker"
};

class CReplaceSkeletonAIAction : public CAction {
    DECLARE_CLASS_INFO(CReplaceSkeletonAIAction)
public:
    ~CReplaceSkeletonAIAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    CStr         m_TargetCharacter;           // "Target Character"
    CSkeletonAI* m_pNewSkeletonAI = nullptr;  // "New SkeletonAI", owned
};
