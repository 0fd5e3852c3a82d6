/*
 * Sets up the slot array's class information and registers no properties.
 */
#include "rpg/content/InventoryItemSlotArray.h"

IMPLEMENT_CLASS_INFO(CInventoryItemSlotArray, CObject, 1.0f)

void CInventoryItemSlotArray::RegisterProperties(CClassInfo&) {}
