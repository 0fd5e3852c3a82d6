#pragma once
// CAIInventory, CEncumbranceTotal
//
// A character's carried items, money and encumbrance: an AI attached to the character's entity.
// Added items get select ids counting up from 4200, hear a pick-up and may be absorbed at once
// (merged away: deleted). Each update compares the total weight with the character's
// "CarryWeight" and runs the canned object "Encumbered" or "No longer Encumbered" when the state
// changes.
//
// Contract: the inventory owns its carried items and its default item; the character's equipment
// slots only name them, and every way out of the inventory (remove, consume, delete, drop) clears
// the item from those slots first. An item that leaves through RemoveItemAt belongs to the caller. Item indexes are checked: past the end answers null
// or does nothing. Negative counts and weights count as 0 and the total saturates instead of
// wrapping. Main thread only.

#include "rpg/ai/base/AIBase.h"
#include "rpg/content/profile/ProfileArray.h"
#include "rpg/script/expressions/Expression.h"

#include <cstdint>

class CInventoryItem;
class CLayer;
class CLayerPart;

class CAIInventory : public CAIBase {
    DECLARE_CLASS_INFO(CAIInventory)

public:
    static constexpr std::int32_t kFirstSelectID = 4200;

    ~CAIInventory() override { DestroyOwnFields(); }

    static CAIInventory* GetFromLayerPart(CLayerPart* part);
    static CAIInventory* GetLocalPlayerInventory();

    // False (the caller keeps the item) when the character has no inventory.
    static bool AddItemToCharacter(CInventoryItem* item, CLayerPart* character);
    // Takes the item; it may be deleted at once when a plug-in absorbs it.
    bool        AddItem(CInventoryItem* item, CLayerPart* character);

    std::uint32_t   GetItemCount() const { return m_InventoryItemArray.GetCount(); }
    CInventoryItem* GetItemAt(std::uint32_t index) const;
    CInventoryItem* FindItemBySelectID(std::int32_t id) const;
    std::int32_t    IndexOfSelectID(std::int32_t id) const;  // -1 when not carried
    CInventoryItem* FindItemWithSameOriginal(const CInventoryItem& item) const;
    CInventoryItem* FindItemByOriginalIndex(std::uint32_t index) const;

    // Takes the item out without deleting it; the caller owns it. Null past the end.
    CInventoryItem* RemoveItemAt(std::uint32_t index, CLayerPart* character);
    // Consumes instances; true when none are left and the item was deleted (or is not carried).
    bool            RemoveInstances(CInventoryItem* item, std::int32_t count, CLayerPart* character);
    void            DeleteItem(CInventoryItem* item, CLayerPart* character);
    void            DeleteAllItems(CLayerPart* character);
    // Logs "Dropped <name>" for the character and puts the item on the map next to it, where its
    // pick-up entity owns it; an item without a ground model is deleted. Nothing past the end.
    void            DropItemAt(std::uint32_t index, CLayer* map, CLayerPart* character);

    // The "Default Inventory Item", else the first carried item with an attack or launcher
    // plug-in (of exactly those classes); null without an inventory or such an item.
    static CInventoryItem* GetDefaultWeapon(CLayerPart* character);
    // Equips, at the first free slot, the first carried endless stack (instance count -1) of the
    // slot type the item's plug-ins say it needs (ammunition for a launcher). False without an
    // inventory, a profile or such a stack, or when no slot takes it.
    static bool EquipEndlessSupplyFor(CLayerPart* character, CInventoryItem& item);
    void SetChanged() { m_bChanged = 1; }

    void  SetMoney(float amount) { m_fMoney = amount; }
    void  AddMoney(float amount) { m_fMoney += amount; }
    float GetMoney() const { return m_fMoney; }

    std::int32_t GetEncumbranceTotal();
    void         InvalidateEncumbranceTotal() { m_bEncumbranceValid = 0; }
    bool         WasEncumberedLastUpdate() const { return m_bWasEncumbered != 0; }

    void Update(CLayerPart* part, float timeStep) override;

private:
    std::int32_t FindIndex(const CInventoryItem* item) const;  // -1 when not carried
    void         EraseAt(std::uint32_t index);
    // Deletes an item that has left the inventory; one whose use runs is only marked discarded.
    static void  Discard(CInventoryItem* item);
    // Clears the item from the character's slots, then runs its unequip hook.
    static void  Unequip(CInventoryItem* item, CLayerPart* character);
    void         CheckEncumbrance(CLayerPart* character);

    CObject*                m_pDefaultItem = nullptr;         // "Default Inventory Item", owned
    TProfileArray<CObject*> m_InventoryItemArray;             // "Items/Inventory Items", owned
    std::uint8_t            m_bChanged = 0;                   // "Offsets/Accumulate Forwards Offsets"
    std::int32_t            m_nNextSelectID = kFirstSelectID; // "Debug/Next Unique Select ID"
    std::uint8_t            m_bWasEncumbered = 0;             // "Debug/Was Encumbered Last Update"
    float                   m_fMoney = 0.0f;                  // "Money"
    std::int32_t            m_nEncumbranceTotal = 0;
    std::uint8_t            m_bEncumbranceValid = 0;
};

// The total weight of the context character's carried items; no value without a character or
// an inventory.
class CEncumbranceTotal : public CExpression {
    DECLARE_CLASS_INFO(CEncumbranceTotal)

public:
    ~CEncumbranceTotal() override { DestroyOwnFields(); }

    bool Evaluate(CAICharacterProfile* context, float& result) override;
};
