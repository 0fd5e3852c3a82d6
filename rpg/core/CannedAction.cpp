/*
 * Finds a canned object by name, asks it for its action and runs that. The result is -1 when the
 * list has no such name, 0 when the entry is null or yields no action, and otherwise what the
 * action returns.
 */
#include "rpg/core/CannedAction.h"

#include "rpg/core/ActionStub.h"
#include "rpg/core/CannedObjectStub.h"
#include "rpg/core/LayerPartStub.h"
#include "rpg/core/WorldQueriesStub.h"

std::int32_t ExecuteCannedAction(const char* name, CLayerPart* target)
{
    CNamedResourceList<CCannedObject>& list = GetCannedObjectList();
    const std::uint32_t index = list.FindIndexByName(name, kNoIndex);
    if (index == kNoIndex) return -1;
    CCannedObject* canned = list.GetAt(index);
    auto* action = canned ? static_cast<CAction*>(canned->GetObjectOfClass(CAction::GetStaticClassInfo())) : nullptr;
    if (!action) return 0;
    if (target) return action->ExecuteWithOwner(GetLayerPartMap(target), target, nullptr, target, name);
    return action->ExecuteWithOwner(nullptr, nullptr, nullptr, nullptr, name);
}
