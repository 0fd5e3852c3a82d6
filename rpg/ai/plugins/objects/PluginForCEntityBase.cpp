/*
 * Finds the plug-in object of a part, preferring its dynamic property to its synced-to-client
 * data, and registers the abstract class with no properties of its own.
 */
#include "rpg/ai/plugins/objects/PluginForCEntityBase.h"

#include "rpg/core/properties/Property.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/plugins/ModelPluginHooks.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CPluginForCEntityBase, CObject, 1.0f)

void CPluginForCEntityBase::RegisterProperties(CClassInfo&) {}

CPluginForCEntityBase* CPluginForCEntityBase::GetForLayerPart(const CLayerPart* part)
{
    if (!part) return nullptr;
    if (const void* value = part->GetDynamicValue(EntityPluginProperty()))
        if (CObject* plugin = EntityPluginProperty().MemberAs<CObject*>(value))
            return static_cast<CPluginForCEntityBase*>(plugin);
    CSyncedToClientDataPackage* package = part->GetSyncedToClientDataPackage();
    if (!package) return nullptr;
    for (CObject* object : package->GetDataArray())
        if (object && object->IsKindOf(GetStaticClassInfo())) return static_cast<CPluginForCEntityBase*>(object);
    return nullptr;
}
