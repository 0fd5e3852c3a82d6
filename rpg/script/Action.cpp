#include "rpg/script/Action.h"

#include "rpg/core/text/Str.h"
#include "rpg/world/LayerPart.h"

#include <cstring>
#include <strings.h>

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

CLayerPart* CAction::FindSingleTarget(CMap*, const CStr& target, CLayerPart* triggerPart, CLayerPart* instigator, CAI*,
                                      CAction*, bool, CClassInfo* requiredClass, CClassInfo*)
{
    // A piece names a subject when it is that name or a leading part of it, ignoring case.
    const char*       piece = target.GetCString();
    const std::size_t length = std::strlen(piece);
    const auto        names = [&](const char* name) {
        return length > 0 && length <= std::strlen(name) && strncasecmp(piece, name, length) == 0;
    };
    CLayerPart* part = nullptr;
    if (names("$touching"))
        part = nullptr;  // touching parts are found on maps
    else if (names("$trigger"))
        part = triggerPart;
    else if (names("$instigator"))
        part = instigator;
    if (part && requiredClass && !part->IsKindOf(requiredClass)) return nullptr;
    return part;
}
