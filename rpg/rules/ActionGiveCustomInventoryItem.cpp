/*
 * Keeps one item as a pattern and hands out clones of it. The item comes from the property or from
 * SetInventoryItemToGive, and Execute leaves it in place, so the action can run again. Execute
 * checks first, then clones, gives, and last flags the trigger.
 */
#include "rpg/rules/ActionGiveCustomInventoryItem.h"

#include "rpg/content/AIInventory.h"
#include "rpg/content/InventoryItem.h"
#include "rpg/core/properties/BoolProperty.h"
#include "rpg/core/properties/ObjectPointerProperty.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_CLASS_INFO(CActionGiveCustomInventoryItem, CAction, 1.0f)

void CActionGiveCustomInventoryItem::RegisterProperties(CClassInfo& info)
{
    using C = CActionGiveCustomInventoryItem;
    info.AppendCategory("Action/Inventory");
    info.AddProperty(new CBoolProperty("Delete Trigger", MemberOffset(&C::m_bDeleteTrigger), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Notify Player", MemberOffset(&C::m_bNotifyPlayer), 1, 1, true, nullptr));
    info.AddProperty(new CObjectPointerProperty("Inventory Item To Give", MemberOffset(&C::m_pItem), sizeof(CObject*), 1,
                                                CInventoryItem::GetStaticClassInfo(), nullptr, nullptr));
}

void CActionGiveCustomInventoryItem::SetInventoryItemToGive(CInventoryItem* item)
{
    delete m_pItem;
    m_pItem = item;
}

CInventoryItem* CActionGiveCustomInventoryItem::GetInventoryItemToGive() const
{
    return static_cast<CInventoryItem*>(m_pItem);
}

bool CActionGiveCustomInventoryItem::Execute(CMap*, CLayerPart* triggerPart, CAI*, CLayerPart* instigator)
{
    // Tested before cloning, so a failed run has no copy to dispose of.
    if (!m_pItem || !CAIInventory::GetFromLayerPart(instigator)) return false;
    auto* copy = static_cast<CInventoryItem*>(m_pItem->Clone(0, 0));
    if (!copy) return false;
    CAIInventory::AddItemToCharacter(copy, instigator);
    // Reached only after the copy was handed over; a run that fails above leaves the trigger on
    // the map.
    if (m_bDeleteTrigger && triggerPart) triggerPart->FlagForDeletion();
    return true;
}
