#pragma once
// CInventoryItemSlotArray
//
// The positions of one character slot type ("Weapon", "Hand", "Head" ...) of a character's
// equipment; a character profile holds one per slot type. A position refers to an item of the
// character's inventory, or is empty (null).
//
// Contract: the array never owns the items it names; the inventory does, and clears an item from
// every slot before the item leaves it. Positions past the end read as empty and are never
// written. References are saved as object ids and resolved when the stream that holds the
// inventory too is closed. Main thread only.

#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CInventoryItem;

class CInventoryItemSlotArray : public CObject {
    DECLARE_CLASS_INFO(CInventoryItemSlotArray)

public:
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

    ~CInventoryItemSlotArray() override { DestroyOwnFields(); }

    // Gives the array `count` empty positions.
    void            Reset(std::uint32_t count);
    std::uint32_t   GetSlotCount() const { return m_InventoryItemSlotArray.GetCount(); }
    CInventoryItem* GetAt(std::uint32_t slot) const;
    void            SetAt(std::uint32_t slot, CInventoryItem* item);
    std::uint32_t   FirstEmptySlot() const;  // kNoSlot when every position is taken
    // Empties every position that names the item.
    void            Clear(const CInventoryItem* item);

private:
    TProfileArray<CObject*> m_InventoryItemSlotArray;  // "Equipment/Equipment Slots", references
};
