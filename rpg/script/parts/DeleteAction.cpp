/*
 * Resolves "Target Name" through ExecuteOnTargets, which brings each part found to ExecuteOnTarget
 * to be flagged.
 */
#include "rpg/script/parts/DeleteAction.h"

#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CDeleteAction, CAction, 1.0f)

void CDeleteAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/LayerPart Manipulation");
    info.AddProperty(new CTargetNameProperty("Target Name", MemberOffset(&CDeleteAction::m_TargetName), sizeof(CStr), 1,
                                             "", nullptr));
}

bool CDeleteAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CDeleteAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    if (!target) return false;
    // Only a flag is set here, so the pointer stays usable for the rest of the call; true means
    // flagged, not yet gone.
    target->FlagForDeletion();
    return true;
}
