/*
 * Resolves the target text to one part when executed and hands that part to SendAIDone, whose
 * answer becomes the action's result.
 */
#include "rpg/ai/base/SendAIDoneMessage.h"

#include "rpg/ai/base/ScriptAISupport.h"
#include "rpg/script/TargetNameProperty.h"

IMPLEMENT_CLASS_INFO(CSendAIDoneMessage, CAction, 1.0f)

void CSendAIDoneMessage::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/AI");
    info.AddProperty(new CTargetNameProperty("Target", MemberOffset(&CSendAIDoneMessage::m_Target), sizeof(CStr), 1,
                                             "$Trigger", nullptr));
}

bool CSendAIDoneMessage::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // The result may be null and needs no test here, because SendAIDone answers false for a null
    // part.
    CLayerPart* target =
        FindSingleTarget(map, m_Target, triggerPart, instigator, triggerAI, this, false, nullptr, nullptr);
    return SendAIDone(target);
}
