/*
 * Finds the save data through the current session and resets it, taking the values of the dynamic
 * properties away one by one.
 */
#include "rpg/world/saves/SaveGameData.h"

#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/world/holder/LayerHolder.h"

IMPLEMENT_CLASS_INFO(CSaveGameData, CObject, 0.0f)

void CSaveGameData::RegisterProperties(CClassInfo&) {}

CSaveGameData* CSaveGameData::GetInstance()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    return session ? session->GetSaveGameData() : nullptr;
}

void CSaveGameData::ResetToDefaults()
{
    CObject::ResetToDefaults();
    const CDynamicPropertyList& properties = GetDynamicPropertyList();
    // Walks the class's properties, not the values held, so a property without a value here is
    // visited as well.
    for (std::uint32_t i = 0; i < properties.GetCount(); ++i) RemoveDynamicValue(*properties.GetProperty(i));
}
