/*
 * Looks up, removes and re-files inventory entries by the index of their item definition. Check
 * and remove first turn the "who" text into a part, with special handling for the party and for
 * quest items, and then use HeldEntry to find the entry made from the definition. Convert skips
 * the target lookup and searches the player characters in order. The actions keep no state between
 * runs; what changes is the characters' inventories and their entries.
 */
#include "rpg/rules/actions/InventoryActions.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryGroupingCategory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// The target name that stands in for the whole party, both for "$Party" and for checks of quest
// items.
constexpr const char* kFirstPlayer = "Player1";

// The field must be a std::uint32_t, since the property is four bytes wide. It holds a position in
// the item list, so its meaning depends on the order of that list.
CVirtualArrayItemProperty* ItemReference(const char* name, std::uint32_t offset)
{
    return new CVirtualArrayItemProperty(name, offset, 4, 1, &GetInventoryItemList(), nullptr, nullptr);
}

CTargetNameProperty* Who(const char* name, std::uint32_t offset)
{
    return new CTargetNameProperty(name, offset, sizeof(CStr), 1, "$instigator", nullptr);
}

// The item number is the definition's index, not a slot in the inventory. Null covers both a
// character without an inventory and an item that is not held, so callers need only one test.
CInventoryItem* HeldEntry(CLayerPart* character, std::uint32_t item)
{
    CAIInventory* inventory = CAIInventory::GetFromLayerPart(character);
    return inventory ? inventory->FindItemByOriginalIndex(item) : nullptr;
}

// An index past the end of the list has no definition and counts as an ordinary item.
bool IsQuestItem(std::uint32_t item)
{
    const CInventoryItem* definition = GetInventoryItemDefinition(item);
    return definition && definition->IsQuestItem();
}

}  // namespace

// Compares the whole name: "$PARTY" matches, "$Party2" does not.
bool IsPartyTargetName(const CStr& name) { return name.CompareNoCase("$Party") == 0; }

bool IsPlayerCharacter(const CLayerPart& part) { return (part.GetFlags() & GetCategoryBit("Player")) != 0; }

// The index is unsigned, so one comparison covers the whole range. With 10 items, index 9 gives
// the last one and index 10 gives null.
CInventoryItem* GetInventoryItemDefinition(std::uint32_t index)
{
    CInventoryItemList& items = GetInventoryItemList();
    return index < items.GetCount() ? items.GetAt(index) : nullptr;
}

// ---- check ---------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CActionCheckForInventoryItem, CAction, 1.0f)

void CActionCheckForInventoryItem::RegisterProperties(CClassInfo& info)
{
    using C = CActionCheckForInventoryItem;
    info.SetCategory("Action/Inventory");
    info.AddProperty(Who("Who to give check", MemberOffset(&C::m_Who)));
    info.AddProperty(ItemReference("Inventory Item To Check For", MemberOffset(&C::m_nItem)));
}

bool CActionCheckForInventoryItem::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // The party shares quest items, so the first player answers for everyone.
    const char* who = IsPartyTargetName(m_Who) || IsQuestItem(m_nItem) ? kFirstPlayer : m_Who.GetCString();
    // The name is replaced before the lookup, so for a quest item the character in m_Who is not
    // consulted: "$instigator" still ends up checking Player1.
    CLayerPart* part = FindSingleTargetByText(map, who, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    return HeldEntry(part, m_nItem) != nullptr;
}

// ---- remove --------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CActionRemoveInventoryItem, CAction, 1.0f)

void CActionRemoveInventoryItem::RegisterProperties(CClassInfo& info)
{
    using C = CActionRemoveInventoryItem;
    info.SetCategory("Action/Inventory");
    info.AddProperty(Who("Who to remove from", MemberOffset(&C::m_Who)));
    info.AddProperty(ItemReference("Inventory Item To remove", MemberOffset(&C::m_nItem)));
}

bool CActionRemoveInventoryItem::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // Quest items are not redirected to the first player here, unlike in the check. The part
    // really named is needed to decide below whether the removal spreads to the party.
    const char* who = IsPartyTargetName(m_Who) ? kFirstPlayer : m_Who.GetCString();
    CLayerPart* part = FindSingleTargetByText(map, who, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    if (!part) return false;
    // A quest item taken from something other than a player character, such as a container, is
    // removed from that part alone.
    if (IsQuestItem(m_nItem) && IsPlayerCharacter(*part)) {
        const std::uint32_t players = CLayerHolder::GetNumPlayers();
        for (std::uint32_t i = 0; i < players; ++i)
            if (CLayerPart* other = CLayerHolder::GetPlayerCharacter(i); other && other != part) RemoveFrom(other);
    }
    // The named part was left out of the loop so that it loses one instance, not two. Its result
    // alone is returned; removals from the other players do not affect it.
    return RemoveFrom(part);
}

bool CActionRemoveInventoryItem::RemoveFrom(CLayerPart* character) const
{
    CInventoryItem* entry = HeldEntry(character, m_nItem);
    if (!entry) return false;
    // The caption is built once and kept. Each call edits its own copy, so the marker is still
    // there for the next removal.
    static const CLocalizedCaption removed("Removed %s[ItemName] from inventory");
    CStr text = removed;
    // The marker is replaced as plain text, not by printf formatting. An item called "Old Key"
    // gives "Removed Old Key from inventory" when the caption is not translated.
    text.ReplaceFirst("%s[ItemName]", entry->GetWholeItemDisplayName().GetCString());
    // The name is read and the event logged before the removal, because the entry may be gone once
    // its last instance is taken.
    CGameEventLog::GetInstance().AddEvent(kEventTypeEmphasized, text.GetCString(), character, -1);
    // The last instance leaves the inventory and, on the way, every equipment slot naming it.
    CAIInventory::GetFromLayerPart(character)->RemoveInstances(entry, 1, character);
    return true;
}

// ---- convert -------------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CConvertQuestItemToNormalInventoryItem, CAction, 1.0f)

void CConvertQuestItemToNormalInventoryItem::RegisterProperties(CClassInfo& info)
{
    using C = CConvertQuestItemToNormalInventoryItem;
    info.SetCategory("Action/Inventory");
    info.AddProperty(ItemReference("Inventory Item To Change", MemberOffset(&C::m_nItem)));
    auto* category = new CVirtualArrayItemProperty("New Catagory for display Grouping", MemberOffset(&C::m_nCategory),
                                                   4, 1, &GetInventoryGroupingCategoryList(), nullptr, nullptr);
    category->SetDisplayName("Grouping Catagory");  // the older name, read as well
    info.AddProperty(category);
}

// Stops at the first player character that holds the item, so entries of later players keep their
// category. Only that entry is changed, and whether it is a quest item is not tested. False means
// that no player holds it.
bool CConvertQuestItemToNormalInventoryItem::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    const std::uint32_t players = CLayerHolder::GetNumPlayers();
    for (std::uint32_t i = 0; i < players; ++i)
        if (CInventoryItem* entry = HeldEntry(CLayerHolder::GetPlayerCharacter(i), m_nItem)) {
            entry->SetGroupingCategory(m_nCategory);
            return true;
        }
    return false;
}
