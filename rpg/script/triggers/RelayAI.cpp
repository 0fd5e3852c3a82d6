/*
 * Lets one script action start an action held by an AI on another part. CTriggerRelayAction
 * resolves its name to target parts, ExecuteOnTarget looks up the relay on each, and Relay checks
 * its guards before running the held action on behalf of the caller.
 */
#include "rpg/script/triggers/RelayAI.h"

#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/script/flow/FlowProperties.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CRelayAI, CLayerPartAI, 1.0f)

void CRelayAI::RegisterProperties(CClassInfo& info)
{
    using C = CRelayAI;
    info.SetCategory("AI/Script");
    AddHeldActionProperty(info, "Action", MemberOffset(&C::m_pAction));
    AddFlagProperty(info, "Trigger Only Once", MemberOffset(&C::m_bTriggerOnlyOnce), false);
    AddFlagProperty(info, "Was Triggered", MemberOffset(&C::m_bWasTriggered), false);
}

bool CRelayAI::Relay(CLayerPart* part, CLayerPart* triggerPart, CLayerPart* instigator)
{
    // The guards come before any state changes, so calling a relay that has no action does not
    // mark it as triggered.
    if ((m_bTriggerOnlyOnce && m_bWasTriggered) || !m_pAction || m_bRunning) return false;
    m_bWasTriggered = 1;
    m_bRunning = true;
    // The map comes from the relay's own part, while the trigger part and instigator are the
    // caller's.
    const bool result = ExecuteActionAsTrigger(part->GetMap(), m_pAction, triggerPart, instigator);
    m_bRunning = false;
    return result;
}

IMPLEMENT_CLASS_INFO(CTriggerRelayAction, CAction, 1.0f)

void CTriggerRelayAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Script");
    info.AddAlias("CActivateRelayAction");
    info.AddProperty(new CTargetNameProperty("Relay Name", MemberOffset(&CTriggerRelayAction::m_RelayName),
                                             sizeof(CStr), 1, "", nullptr));
}

bool CTriggerRelayAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_RelayName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CTriggerRelayAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI*, CLayerPart* instigator, CLayerPart* target)
{
    // An inactive target answers false without reaching its relay, so a once-only relay on it is
    // not spent.
    if (!target || !target->HasFlags(LayerPartFlags::kActive)) return false;
    auto* relay = static_cast<CRelayAI*>(target->FindAI(CRelayAI::GetStaticClassInfo(), false));
    return relay && relay->Relay(target, triggerPart, instigator);
}
