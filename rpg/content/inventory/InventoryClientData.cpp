/*
 * Turns a live inventory into plain values that can be shown without the items themselves.
 * CInventoryClientData::Fill matches its entry list to the inventory's length, lets each entry
 * copy one item, then sets the display name, encumbrance and money. Resizing and appending go
 * through g_pItems, the array property that RegisterProperties stores, so class registration has
 * to run before a fill. Prices, quantity, sub slot and money are clamped to the same constants
 * their properties are registered with, so a changed limit reaches both.
 */
#include "rpg/content/inventory/InventoryClientData.h"

#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryGroupingCategory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/merchants/MerchantAI.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/models/ModelList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::int32_t kMaxPrice = 10000000;
constexpr std::int32_t kMaxMoney = 50000000;
constexpr std::int32_t kMaxSubSlot = 3;
// With -1 as the lowest quantity, the range -1..1022 holds 1024 values.
constexpr std::int32_t kMaxQuantity = 1022;

// Set by CInventoryClientData::RegisterProperties. The copies resize their entry lists through it,
// which keeps the count, the allocated size and the pointer in step.
const CArrayProperty* g_pItems = nullptr;  // "Items" of the copy

CVirtualArrayItemProperty* Reference(const char* name, std::uint32_t offset, CVirtualArrayBase* list)
{
    return new CVirtualArrayItemProperty(name, offset, 4, 1, list, nullptr, nullptr);
}

// Rounding comes before the clamp: 12.5 gives 12, 13.5 gives 14, -3.0 gives 0 and 20000000.0 gives
// 10000000.
std::int32_t Price(float value) { return std::clamp(RoundToInt32(value), 0, kMaxPrice); }

}  // namespace

IMPLEMENT_CLASS_INFO(CInventoryClientItem, CObject, 1.0f)

void CInventoryClientItem::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryClientItem;
    info.AddProperty(new CStringProperty("Name", MemberOffset(&C::m_Name), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CStringProperty("Description", MemberOffset(&C::m_Description), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(Reference("Image", MemberOffset(&C::m_nImage), &GetModelList()));
    info.AddProperty(new CBoolProperty("Is Selected", MemberOffset(&C::m_bSelected), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Is Magic", MemberOffset(&C::m_bMagic), 1, 1, false, nullptr));
    info.AddProperty(Reference("Grouping Category", MemberOffset(&C::m_nGroupingCategory),
                               &GetInventoryGroupingCategoryList()));
    info.GetLastProperty()->SetDisplayName("Grouping Catagory");  // the older name, read as well
    info.AddProperty(Reference("Slot Used In", MemberOffset(&C::m_nSlotUsedIn), &GetCharacterSlotTypeList()));
    info.AddProperty(new CIntProperty("Sub Slot Used In", MemberOffset(&C::m_nSubSlotUsedIn), 4, 1, 0, nullptr, 0,
                                      kMaxSubSlot));
    info.AddProperty(new CIntProperty("Price", MemberOffset(&C::m_nPrice), 4, 1, 0, nullptr, 0, kMaxPrice));
    info.AddProperty(new CIntProperty("Base Value", MemberOffset(&C::m_nBaseValue), 4, 1, 0, nullptr, 0, kMaxPrice));
    info.AddProperty(new CIntProperty("Unique Select ID", MemberOffset(&C::m_nUniqueSelectID), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Quantity", MemberOffset(&C::m_nQuantity), 4, 1, 0, nullptr, -1, kMaxQuantity));
    info.AddProperty(new CBoolProperty("Requirements Are Met", MemberOffset(&C::m_bRequirementsMet), 1, 1, true,
                                       nullptr));
}

bool CInventoryClientItem::Fill(CInventoryItem& item, CAICharacterProfile& profile, float priceFactor)
{
    // The item is not const because the name and description getters may build and cache their
    // texts on the way.
    m_Name = item.GetWholeItemDisplayName();
    m_Description = item.GetDescriptionWithWeight(&profile);
    m_nImage = item.GetInventoryWindowImage();
    m_bSelected = item.IsCurrentlyUsedByPlayer();
    m_bMagic = item.IsMagic();
    m_nGroupingCategory = item.GetGroupingCategory();
    m_nSlotUsedIn = item.GetSlotUsedIn();
    // The comparison is unsigned, so any sub slot above 3 is cut to 3 before the conversion to a
    // signed value.
    m_nSubSlotUsedIn = static_cast<std::int32_t>(std::min<std::uint32_t>(item.GetSubSlotUsedIn(), kMaxSubSlot));
    // Both prices use the same rounding, so they are equal at a factor of 1. A value of 15 at a
    // factor of 0.5 gives 7.5, shown as price 8 beside base value 15.
    m_nPrice = PriceOf(item, profile, priceFactor);
    m_nBaseValue = PriceOf(item, profile, 1.0f);
    m_nUniqueSelectID = item.GetUniqueSelectID();
    m_nQuantity = std::clamp(item.GetItemCount(), -1, kMaxQuantity);
    m_bRequirementsMet = item.MeetsRequirements(profile);
    return m_bRequirementsMet != 0;
}

std::int32_t CInventoryClientItem::PriceOf(CInventoryItem& item, CAICharacterProfile& profile, float priceFactor)
{
    return Price(item.GetValue(&profile) * priceFactor);
}

IMPLEMENT_CLASS_INFO(CInventoryClientData, CObject, 1.0f)

void CInventoryClientData::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryClientData;
    info.AddProperty(new CIntProperty("Money", MemberOffset(&C::m_nMoney), 4, 1, 0, nullptr, 0, kMaxMoney));
    auto* items = new CArrayProperty(
        "Items", MemberOffset(&C::m_nItems), 16, MemberOffset(&C::m_nItemsAlloc), MemberOffset(&C::m_Items),
        MemberOffset(&C::m_Items), true,
        new CObjectPointerProperty("Item", 0, sizeof(CObject*), 1, CInventoryClientItem::GetStaticClassInfo(), nullptr,
                                   nullptr),
        1, nullptr);
    info.AddProperty(items);
    g_pItems = items;
    info.AddProperty(new CIntProperty("Encumbrance", MemberOffset(&C::m_nEncumbrance), 4, 1, 0, nullptr, 0, 0));
    info.AddProperty(new CStringProperty("Display Name", MemberOffset(&C::m_DisplayName), sizeof(CStr), 1, "", nullptr));
}

const CInventoryClientItem* CInventoryClientData::GetItem(std::uint32_t index) const
{
    return index < m_nItems ? static_cast<const CInventoryClientItem*>(m_Items[index]) : nullptr;
}

const CInventoryClientItem* CInventoryClientData::FindItemByUniqueSelectID(std::int32_t id) const
{
    // Null entries are passed over; with duplicate ids the lowest index wins.
    for (std::uint32_t i = 0; i < m_nItems; ++i)
        if (const CInventoryClientItem* item = GetItem(i); item && item->GetUniqueSelectID() == id) return item;
    return nullptr;
}

CInventoryClientItem* CInventoryClientData::FindItemByUniqueSelectID(std::int32_t id)
{
    // The search is written once, in the const overload; the cast only gives back the access this
    // non-const call already had.
    return const_cast<CInventoryClientItem*>(std::as_const(*this).FindItemByUniqueSelectID(id));
}

void CInventoryClientData::Empty()
{
    g_pItems->Resize(this, 0, kNoIndex, true);
    m_nMoney = 0;
    m_nEncumbrance = 0;
    m_DisplayName = "";
}

void CInventoryClientData::Fill(CLayerPart* part, float priceFactor, CLayerPart* viewer, bool isMerchant)
{
    // Without a part only the entries go: money, encumbrance and display name keep their last
    // values, unlike in Empty.
    if (!part) {
        g_pItems->Resize(this, 0, kNoIndex, true);
        return;
    }
    CAIInventory* inventory = CAIInventory::GetFromLayerPart(part);
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(viewer);
    if (!inventory || !profile) {
        Empty();
        return;
    }
    const std::uint32_t count = inventory->GetItemCount();
    // Surplus entries are cut first, then the loop appends where it runs past the end. From 5
    // entries to 3 items, two entries go; from 2 to 4, indexes 2 and 3 are appended and the first
    // two are filled again.
    if (m_nItems > count) g_pItems->Resize(this, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i == m_nItems) g_pItems->AppendElement(this);
        // Only a null slot gets a new entry, set to its defaults before it is filled.
        if (!m_Items[i]) {
            auto* entry = new CInventoryClientItem;
            entry->ResetToDefaults();
            m_Items[i] = entry;
        }
        if (CInventoryItem* item = inventory->GetItemAt(i))
            static_cast<CInventoryClientItem*>(m_Items[i])->Fill(*item, *profile, priceFactor);
    }
    if (isMerchant) {
        const CMerchantAI* merchant = CMerchantAI::GetFromLayerPart(part);
        m_DisplayName = merchant ? merchant->GetDisplayName() : CStr();
        // A merchant's load is not reported; the zero also clears what an earlier fill left.
        m_nEncumbrance = 0;
    } else {
        const CAICharacterProfile* owner = CAICharacterProfile::GetFromLayerPart(part);
        m_DisplayName = owner ? owner->GetUserAssignedName() : CStr();
        // The total is read first and invalidated afterwards; the other order would have this read
        // ask for a total just marked invalid.
        m_nEncumbrance = inventory->GetEncumbranceTotal();
        inventory->InvalidateEncumbranceTotal();
    }
    // Truncation drops the fraction, so 99.9 shows as 99; a negative amount shows as 0.
    m_nMoney = std::clamp(TruncateToInt32(inventory->GetMoney()), 0, kMaxMoney);
}

const CInventoryClientData* GetLocalInventoryClientData()
{
    return GetLocalCharacterClientData().GetPlayersInventory();
}

const CInventoryClientData* GetLocalMerchantInventoryClientData()
{
    return GetLocalCharacterClientData().GetMerchantsInventory();
}
