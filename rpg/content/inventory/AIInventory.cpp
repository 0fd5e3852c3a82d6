/*
 * Keeps a character's carried items in one owned pointer array and controls the ways in and out of
 * it. An item coming in gets a select id, hears the pick-up and may melt into a carried stack
 * before it takes an entry of its own. One going out is cleared from the equipment slots and cut
 * from the array, then handed over, dropped or discarded. Length changes here go through the
 * registered array property, so registration must come first. Each update adds up the weight anew
 * and runs a canned action when the character crosses its carrying capacity.
 */
#include "rpg/content/inventory/AIInventory.h"

#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/inventory/InventoryItemPlugInBehavior.h"
#include "rpg/content/inventory/InventoryMessages.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/shell/messages/CannedAction.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/combat/PlugInBehaviorAttack.h"
#include "rpg/rules/combat/QURNPlugInBehaviorLauncher.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// Null until RegisterProperties has run. AddItem, EraseAt and DeleteAllItems resize the array
// through it and rely on it being set.
CArrayProperty* g_pItemsProperty = nullptr;  // borrowed: the class's registered property

// Describes one array element. The offset is 0 because the element is itself the pointer, not a
// structure that holds one.
CProperty* ItemElement(const char* name)
{
    return new CObjectPointerProperty(name, 0, sizeof(CObject*), 0, CInventoryItem::GetStaticClassInfo(), nullptr,
                                      nullptr);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAIInventory, CAIBase, 1.0f)

void CAIInventory::RegisterProperties(CClassInfo& info)
{
    using C = CAIInventory;
    info.AddProperty(new CObjectPointerProperty("Default Inventory Item", MemberOffset(&C::m_pDefaultItem),
                                                sizeof(CObject*), 0, CInventoryItem::GetStaticClassInfo(), nullptr,
                                                nullptr));
    using A = TProfileArray<CObject*>;
    // The property works on raw offsets from the start of the inventory: the array's own offset
    // plus that of its count, capacity or data pointer inside it.
    const std::uint32_t items = MemberOffset(&C::m_InventoryItemArray);
    g_pItemsProperty = new CArrayProperty("Items/Inventory Items", items + offsetof(A, m_nCount), sizeof(A),
                                          items + offsetof(A, m_nCapacity), items + offsetof(A, m_pData), items, true,
                                          ItemElement("Items/Inventory Item"), 0, nullptr);
    info.AddProperty(g_pItemsProperty);
    // Backed by m_bChanged, which the methods below set to 1 when they add an entry or take one
    // out.
    info.AddProperty(new CBoolProperty("Offsets/Accumulate Forwards Offsets", MemberOffset(&C::m_bChanged), 1, 0, false,
                                       nullptr));
    info.AddProperty(new CIntProperty("Debug/Next Unique Select ID", MemberOffset(&C::m_nNextSelectID), 4, 0,
                                      kFirstSelectID, nullptr, 0, 0));
    info.AddProperty(new CBoolProperty("Debug/Was Encumbered Last Update", MemberOffset(&C::m_bWasEncumbered), 1, 0,
                                       false, nullptr));
    info.AddProperty(new CFloatProperty("Money", MemberOffset(&C::m_fMoney), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
}

// Accepts null and passes it on as null, so callers can hand over a looked-up character without
// checking it first.
CAIInventory* CAIInventory::GetFromLayerPart(CLayerPart* part)
{
    return part ? static_cast<CAIInventory*>(part->FindAI(GetStaticClassInfo(), false)) : nullptr;
}

CAIInventory* CAIInventory::GetLocalPlayerInventory()
{
    return GetFromLayerPart(CLayerHolder::GetPlayerCharacter(0));
}

bool CAIInventory::AddItemToCharacter(CInventoryItem* item, CLayerPart* character)
{
    CAIInventory* inventory = GetFromLayerPart(character);
    if (!inventory) return false;
    return inventory->AddItem(item, character);
}

// Answers true on every path, null included, so true does not mean that the pointer is still good:
// an absorbed item has been deleted.
bool CAIInventory::AddItem(CInventoryItem* item, CLayerPart* character)
{
    if (!item) return true;
    // The id is set before the pick-up message, so handlers already see it. An absorbed item uses
    // one up too: if the first item gets 4200 and the second, 4201, is merged away, the third gets
    // 4202.
    item->SetUniqueSelectID(m_nNextSelectID++);
    CPickUpMessage pickUp(character, item);
    item->HandleMessage(&pickUp);
    // The item's own handling of the message may already have merged it away. It never reached the
    // array, so it is deleted here.
    if (item->IsMergedAway()) {
        delete item;
        return true;
    }
    m_bChanged = 1;
    // The new stack fills the carried stacks in the order they were picked up.
    const CClassInfo* merge = CInventoryItemPlugInBehaviorMergeMultipleInstances::GetStaticClassInfo();
    for (std::uint32_t i = 0; i < m_InventoryItemArray.GetCount(); ++i) {
        CInventoryItem* carried = GetItemAt(i);
        if (!carried) continue;
        for (std::uint32_t p = 0; p < carried->GetPlugInCount(); ++p) {
            CPlugInBehavior* plugIn = carried->GetPlugIn(p);
            // Compares for exactly this class; a plug-in of a derived class is passed over.
            if (!plugIn || plugIn->GetClassInfo() != merge) continue;
            static_cast<CInventoryItemPlugInBehaviorMergeMultipleInstances*>(plugIn)->MergeFrom(*carried, *item);
            // A partial merge lets the search go on to the next stack. Once nothing is left the
            // function must return at once, because both loops would go on using the deleted item.
            if (item->IsMergedAway()) {
                delete item;
                return true;
            }
        }
    }
    // Read before the resize, the old count is the index of the new last entry: with 3 items the
    // array grows to 4 and the item goes to index 3.
    const std::uint32_t count = m_InventoryItemArray.GetCount();
    g_pItemsProperty->Resize(this, count + 1);
    m_InventoryItemArray[count] = item;
    return true;
}

CInventoryItem* CAIInventory::GetItemAt(std::uint32_t index) const
{
    // Null has two causes that callers cannot tell apart: an index past the end, and an empty
    // entry. Loops over the array therefore skip null and go on.
    CObject* const* slot = m_InventoryItemArray.At(index);
    return slot ? static_cast<CInventoryItem*>(*slot) : nullptr;
}

CInventoryItem* CAIInventory::FindItemBySelectID(std::int32_t id) const
{
    const std::int32_t index = IndexOfSelectID(id);
    // The sign is checked before the cast, since -1 would turn into a huge unsigned index.
    return index < 0 ? nullptr : GetItemAt(static_cast<std::uint32_t>(index));
}

std::int32_t CAIInventory::IndexOfSelectID(std::int32_t id) const
{
    for (std::uint32_t i = 0; i < m_InventoryItemArray.GetCount(); ++i)
        if (const CInventoryItem* item = GetItemAt(i); item && item->GetUniqueSelectID() == id)
            return static_cast<std::int32_t>(i);
    return -1;
}

CInventoryItem* CAIInventory::FindItemWithSameOriginal(const CInventoryItem& item) const
{
    return FindItemByOriginalIndex(item.GetOriginalItem());
}

// Several stacks can share one original; the one with the lowest index is returned.
CInventoryItem* CAIInventory::FindItemByOriginalIndex(std::uint32_t index) const
{
    for (std::uint32_t i = 0; i < m_InventoryItemArray.GetCount(); ++i)
        if (CInventoryItem* item = GetItemAt(i); item && item->GetOriginalItem() == index) return item;
    return nullptr;
}

// The item must not be null. The hook runs after the slots are cleared, and also for a character
// without a profile or an item that was in no slot.
void CAIInventory::Unequip(CInventoryItem* item, CLayerPart* character)
{
    if (CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(character))
        profile->ClearItemFromSlots(item);
    item->OnUnequipped(character);
}

bool CAIInventory::EquipEndlessSupplyFor(CLayerPart* character, CInventoryItem& item)
{
    CAIInventory* inventory = GetFromLayerPart(character);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(character);
    if (!inventory || !profile) return false;
    SPlugInEquipNeeds needs;
    item.QueryEquipNeeds(needs);
    for (std::uint32_t i = 0; i < inventory->GetItemCount(); ++i) {
        CInventoryItem* supply = inventory->GetItemAt(i);
        // This GetItemCount is the stack's number of instances, while the inventory's in the loop
        // head is its number of entries. EquipItem stands last because it acts: it is tried on
        // matching endless stacks only, and a refusal moves the search to the next one.
        if (supply && supply->GetSlotUsedIn() == needs.slotType && supply->GetItemCount() == -1 &&
            profile->EquipItem(*inventory, i, CAICharacterProfile::kFirstEmptySlot))
            return true;
    }
    return false;
}

CInventoryItem* CAIInventory::GetDefaultWeapon(CLayerPart* character)
{
    const CAIInventory* inventory = GetFromLayerPart(character);
    if (!inventory) return nullptr;
    // The default item is held apart from the carried array and wins even when carried weapons
    // exist.
    if (inventory->m_pDefaultItem) return static_cast<CInventoryItem*>(inventory->m_pDefaultItem);
    for (std::uint32_t i = 0; i < inventory->m_InventoryItemArray.GetCount(); ++i) {
        CInventoryItem* item = inventory->GetItemAt(i);
        if (item && (item->FindPlugInOfClass(CPlugInBehaviorAttack::GetStaticClassInfo()) ||
                     item->FindPlugInOfClass(CQURNPlugInBehaviorLauncher::GetStaticClassInfo())))
            return item;
    }
    return nullptr;
}

std::int32_t CAIInventory::FindIndex(const CInventoryItem* item) const
{
    // Compares addresses without reading the item.
    for (std::uint32_t i = 0; i < m_InventoryItemArray.GetCount(); ++i)
        if (m_InventoryItemArray[i] == item) return static_cast<std::int32_t>(i);
    return -1;
}

// The index must be valid: with an empty array, the count minus 1 would wrap around. Later entries
// move down, so after erasing index 1 of 4 the former 2 and 3 are 1 and 2, and indexes kept by a
// caller are out of date.
void CAIInventory::EraseAt(std::uint32_t index)
{
    // The slot no longer owns the item: the shrinking array must not destroy it.
    m_InventoryItemArray[index] = nullptr;
    g_pItemsProperty->Resize(this, m_InventoryItemArray.GetCount() - 1, index);
    m_bChanged = 1;
}

CInventoryItem* CAIInventory::RemoveItemAt(std::uint32_t index, CLayerPart* character)
{
    CInventoryItem* item = GetItemAt(index);
    if (!item) return nullptr;
    // The item hears the put-down while it is still in the array and in its slots; only then is it
    // taken out of both.
    CPutDownMessage putDown(character, item);
    item->HandleMessage(&putDown);
    Unequip(item, character);
    EraseAt(index);
    return item;
}

bool CAIInventory::RemoveInstances(CInventoryItem* item, std::int32_t count, CLayerPart* character)
{
    if (!item) return false;
    SPlugInConsume consume;
    // A negative count asks for 0 instead of adding instances. From a stack of 5, asking for 2
    // leaves 3 and answers false; asking for 5 leaves 0, and the emptied item is deleted.
    consume.requested = count > 0 ? count : 0;
    item->ConsumeInstances(consume);
    if (consume.remaining != 0) return false;  // instances left, or an unlimited stack
    DeleteItem(item, character);
    return true;
}

// Unlike RemoveItemAt and DropItemAt, this sends no put-down message. An item that is not carried
// is left untouched.
void CAIInventory::DeleteItem(CInventoryItem* item, CLayerPart* character)
{
    // Null would find an empty entry a saved inventory may hold.
    if (!item) return;
    const std::int32_t index = FindIndex(item);
    if (index < 0) return;
    Unequip(item, character);
    // Out of the array before Discard, so that no entry points to a deleted item.
    EraseAt(static_cast<std::uint32_t>(index));
    Discard(item);
}

void CAIInventory::Discard(CInventoryItem* item)
{
    // Deleting an item in use would pull it away from under the code that is running it, so it
    // only gets a mark.
    if (item->IsInUse())
        item->SetDiscarded();
    else
        delete item;
}

void CAIInventory::DeleteAllItems(CLayerPart* character)
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(character);
    // Counts down safely with an unsigned index: 3 entries are visited as 2, 1, 0, and an empty
    // array not at all. Slots are cleared, but neither the unequip hook nor a put-down message
    // runs.
    for (std::uint32_t i = m_InventoryItemArray.GetCount(); i-- > 0;) {
        if (CInventoryItem* item = GetItemAt(i)) {
            if (profile) profile->ClearItemFromSlots(item);
            Discard(item);
        }
        // Emptied so that the resize below does not destroy the item a second time.
        m_InventoryItemArray[i] = nullptr;
    }
    g_pItemsProperty->Resize(this, 0);
    m_bChanged = 1;
}

void CAIInventory::DropItemAt(std::uint32_t index, CLayer* map, CLayerPart* character)
{
    CInventoryItem* item = GetItemAt(index);
    if (!item) return;
    static const CLocalizedCaption dropped("Dropped");
    CStr text = dropped;
    text.Append(" ").Append(item->GetWholeItemDisplayName());
    // Logged first, while the item surely exists: at the end of this method it may be deleted.
    CGameEventLog::GetInstance().AddEvent(kEventTypeEmphasized, text.GetCString(), character, -1);
    CPutDownMessage putDown(character, item);
    item->HandleMessage(&putDown);
    Unequip(item, character);
    EraseAt(index);
    constexpr float kDropRadius = 500.0f;
    constexpr float kDropYXRatio = 0.71276593f;
    // The item has already left the array, so if the ground does not take it nobody owns it and it
    // must be discarded here.
    if (!item->DropOnGround(map, character, SFloatPair{}, kDropRadius, kDropYXRatio)) Discard(item);
}

std::int32_t CAIInventory::GetEncumbranceTotal()
{
    // The cached total stands until CheckEncumbrance or InvalidateEncumbranceTotal clears the
    // flag; AddItem and EraseAt do not clear it themselves.
    if (m_bEncumbranceValid) return m_nEncumbranceTotal;
    // Summed in 64 bits, so two items of 2,000,000,000 make 4,000,000,000 and are then cut to
    // 2,147,483,647, where a 32-bit sum would overflow.
    std::int64_t total = 0;
    for (std::uint32_t i = 0; i < m_InventoryItemArray.GetCount(); ++i)
        if (const CInventoryItem* item = GetItemAt(i)) total += item->GetEncumbrance();
    const std::int64_t most = std::numeric_limits<std::int32_t>::max();
    m_nEncumbranceTotal = static_cast<std::int32_t>(total < most ? total : most);
    m_bEncumbranceValid = 1;
    return m_nEncumbranceTotal;
}

void CAIInventory::Update(CLayerPart* part, float timeStep)
{
    CAIBase::Update(part, timeStep);
    CheckEncumbrance(part);
}

void CAIInventory::CheckEncumbrance(CLayerPart* character)
{
    // Cleared before any early return, so the total is renewed even for a character without a
    // profile.
    m_bEncumbranceValid = 0;
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(character);
    if (!profile) return;
    static std::uint32_t carryWeight = kNoIndex;
    CDerivedCharacterAttributeList& attributes = GetDerivedCharacterAttributeList();
    // The index is shared by all inventories and kept between calls. It is looked up again if it
    // was not found before or no longer names an entry in the list.
    if (carryWeight == kNoIndex || attributes.GetItemName(carryWeight) == nullptr)
        carryWeight = attributes.FindIndexByName("CarryWeight", 0);
    float weight = 0.0f;
    // Without a usable capacity nothing is decided: no action runs and the remembered state stays
    // as it was.
    if (carryWeight == kNoIndex || !profile->GetDerivedAttributeValue(carryWeight, weight) || !std::isfinite(weight))
        return;
    // A weight of 12.5 gives 12 and 13.5 gives 14. At capacity 12 a total of 12 is still fine and
    // 13 encumbers; a weight of 0.5 gives 0 and ends the check below.
    const float capacity = std::nearbyint(weight);  // halves to even
    if (capacity < 1.0f) return;
    const bool encumbered = static_cast<float>(GetEncumbranceTotal()) > capacity;
    // Runs on the change only, not on every update spent encumbered. The flag is written after
    // both tests, so during the action WasEncumberedLastUpdate still gives the old state.
    if (encumbered && !m_bWasEncumbered) ExecuteCannedAction("Encumbered", character);
    if (!encumbered && m_bWasEncumbered) ExecuteCannedAction("No longer Encumbered", character);
    m_bWasEncumbered = encumbered ? 1 : 0;
}

IMPLEMENT_CLASS_INFO(CEncumbranceTotal, CExpression, 1.0f)

void CEncumbranceTotal::RegisterProperties(CClassInfo& info)
{
    info.AppendCategory("RPG Variable");
}

// On false the result is left unwritten. The total may be the cached one, and as a float it can
// lose its last digits above 16,777,216.
bool CEncumbranceTotal::Evaluate(CAICharacterProfile* context, float& result)
{
    CAIInventory* inventory = context ? CAIInventory::GetFromLayerPart(context->GetActor()) : nullptr;
    if (!inventory) return false;
    result = static_cast<float>(inventory->GetEncumbranceTotal());
    return true;
}
