/*
 * Tells quest items, armor, weapons and the rest apart by comparing an item's category or slot
 * index with indexes looked up by name. The quest test overrides the slot, so a quest item used in
 * "Body" is not armor.
 */
#include "rpg/screens/inventory/InventoryItemFilters.h"

#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/inventory/InventoryGroupingCategory.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/rules/character/CharacterSlotType.h"

#include <cstdint>
#include <initializer_list>

namespace {

// Looked up on every call; no index is stored between calls.
std::uint32_t SlotTypeIndex(const char* name) { return GetCharacterSlotTypeList().FindIndexByName(name, 0); }

bool IsUsedInOneOf(const CInventoryClientItem& item, std::initializer_list<const char*> slots)
{
    for (const char* slot : slots) {
        const std::uint32_t index = SlotTypeIndex(slot);
        // The kNoIndex test keeps a missing slot name from matching an item whose own slot index
        // is kNoIndex.
        if (index != kNoIndex && item.GetSlotUsedIn() == index) return true;
    }
    return false;
}

}  // namespace

// Stands in when SetFilter is given null.
bool IsAnyItem(const CInventoryClientItem&) { return true; }

bool IsQuestItem(const CInventoryClientItem& item)
{
    const std::uint32_t quest = GetInventoryGroupingCategoryList().FindIndexByName("Quest Items", 0);
    return quest != kNoIndex && item.GetGroupingCategory() == quest;
}

bool IsArmorItem(const CInventoryClientItem& item)
{
    return !IsQuestItem(item) && IsUsedInOneOf(item, {"Hand", "Body", "Arm", "Head"});
}

bool IsWeaponItem(const CInventoryClientItem& item)
{
    return !IsQuestItem(item) && IsUsedInOneOf(item, {"Weapon", "Arrow", "Bolt"});
}

bool IsMiscellaneousItem(const CInventoryClientItem& item)
{
    return !IsQuestItem(item) && !IsArmorItem(item) && !IsWeaponItem(item);
}
