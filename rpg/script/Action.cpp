#include "rpg/script/Action.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CAction, CObject, 1.0f)

void CAction::RegisterProperties(CClassInfo&) {}

bool CAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) { return false; }

bool CAction::ExecuteWithOwner(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, const char*)
{
    return Execute(map, triggerPart, triggerAI, instigator);
}

bool CAction::ExecuteFromOwner(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CObject*,
                               void*)
{
    return Execute(map, triggerPart, triggerAI, instigator);
}
