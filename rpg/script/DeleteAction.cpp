/*
 * Running the action hands its target text to ExecuteOnTargets, while running it on one given part
 * flags just that part.
 */
#include "rpg/script/DeleteAction.h"

#include "rpg/script/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CDeleteAction, CAction, 1.0f)

void CDeleteAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CTargetNameProperty("Target", MemberOffset(&CDeleteAction::m_Target), sizeof(CStr), 1,
                                             "$trigger", nullptr));
}

bool CDeleteAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CDeleteAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // Target is dereferenced unchecked, so callers must pass a part; CActionQueue::Update comes
    // here only when the item's target is set.
    target->FlagForDeletion();
    return true;
}
