/*
 * Execute hands the target text to ExecuteOnTargets, which calls back ExecuteOnTarget for the
 * parts found; that sends the message to one part and returns its answer.
 */
#include "rpg/ai/base/control/SendAIDoneMessage.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/script/targets/TargetNameProperty.h"

IMPLEMENT_CLASS_INFO(CSendAIDoneMessage, CAction, 1.0f)

void CSendAIDoneMessage::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/AI");
    info.AddProperty(new CTargetNameProperty("Target", MemberOffset(&CSendAIDoneMessage::m_Target), sizeof(CStr), 1,
                                             "$Trigger", nullptr));
}

bool CSendAIDoneMessage::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // The trigger part, trigger AI and instigator go along so that names such as "$Trigger" can be
    // resolved.
    return ExecuteOnTargets(map, m_Target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CSendAIDoneMessage::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // The message carries no sender, so only the target is used.
    return SendAIDone(target);
}
