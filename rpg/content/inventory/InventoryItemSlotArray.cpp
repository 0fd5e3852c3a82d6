/*
 * Holds a row of item references that is resized through its registered array property, while
 * reads and writes go straight to the array. RegisterProperties creates that property and keeps it
 * in a file-wide pointer, so it must have run before the first Reset.
 */
#include "rpg/content/inventory/InventoryItemSlotArray.h"

#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"

#include <cstddef>

namespace {

CArrayProperty* g_pSlotsProperty = nullptr;  // borrowed: the class's registered property

}  // namespace

IMPLEMENT_CLASS_INFO(CInventoryItemSlotArray, CObject, 1.0f)

void CInventoryItemSlotArray::RegisterProperties(CClassInfo& info)
{
    using A = TProfileArray<CObject*>;
    const std::uint32_t slots = MemberOffset(&CInventoryItemSlotArray::m_InventoryItemSlotArray);
    auto* element = new CObjectReferenceProperty("Equipment/Equipment", 0, sizeof(CObject*), 0,
                                                 CInventoryItem::GetStaticClassInfo(), nullptr);
    g_pSlotsProperty = new CArrayProperty("Equipment/Equipment Slots", slots + offsetof(A, m_nCount), sizeof(A),
                                          slots + offsetof(A, m_nCapacity), slots + offsetof(A, m_pData), slots, true,
                                          element, 0, nullptr);
    info.AddProperty(g_pSlotsProperty);
}

void CInventoryItemSlotArray::Reset(std::uint32_t count)
{
    // Going through size 0 keeps old references from surviving in the positions that both sizes
    // share.
    g_pSlotsProperty->Resize(this, 0);
    g_pSlotsProperty->Resize(this, count, kNoIndex, true);
}

CInventoryItem* CInventoryItemSlotArray::GetAt(std::uint32_t slot) const
{
    CObject* const* at = m_InventoryItemSlotArray.At(slot);
    return at ? static_cast<CInventoryItem*>(*at) : nullptr;
}

void CInventoryItemSlotArray::SetAt(std::uint32_t slot, CInventoryItem* item)
{
    // A null item empties the position.
    if (CObject** at = m_InventoryItemSlotArray.At(slot)) *at = item;
}

std::uint32_t CInventoryItemSlotArray::FirstEmptySlot() const
{
    // Scans from the front, so the lowest free position wins; an array without positions gives
    // kNoSlot too.
    for (std::uint32_t i = 0; i < m_InventoryItemSlotArray.GetCount(); ++i)
        if (!m_InventoryItemSlotArray[i]) return i;
    return kNoSlot;
}

void CInventoryItemSlotArray::Clear(const CInventoryItem* item)
{
    // Runs to the end because several positions may name the same item.
    for (std::uint32_t i = 0; i < m_InventoryItemSlotArray.GetCount(); ++i)
        if (m_InventoryItemSlotArray[i] == item) m_InventoryItemSlotArray[i] = nullptr;
}
