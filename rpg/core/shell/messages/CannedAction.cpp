/*
 * Finds a canned object by name, asks it for its CAction and executes that, passing the name
 * along.
 */
#include "rpg/core/shell/messages/CannedAction.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/script/Action.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/parts/LayerPartMap.h"

std::int32_t ExecuteCannedAction(const char* name, CLayerPart* target)
{
    CNamedResourceList<CCannedObject>& list = GetCannedObjectList();
    const std::uint32_t index = list.FindIndexByName(name, kNoIndex);
    if (index == kNoIndex) return -1;
    CCannedObject* canned = list.GetAt(index);
    // A null list entry ends like an object without an action, with 0. The cast relies on
    // GetObjectOfClass answering for the class asked.
    auto* action = canned ? static_cast<CAction*>(canned->GetObjectOfClass(CAction::GetStaticClassInfo())) : nullptr;
    if (!action) return 0;
    if (target) return action->ExecuteWithOwner(GetLayerPartMap(target), target, nullptr, target, name);
    return action->ExecuteWithOwner(nullptr, nullptr, nullptr, nullptr, name);
}
