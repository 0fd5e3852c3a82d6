/*
 * Registers the plug-in classes that items carry and implements stacking, where one item stands
 * for many instances. Merging moves instances out of another item's merge plug-in into this one;
 * consuming lowers the open request by what this stack holds and adds the rest to a running total.
 * The count -1 means endless, so it is tested before any arithmetic that would treat it as a
 * number.
 */
#include "rpg/content/inventory/InventoryItemPlugInBehavior.h"

#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/values/IntProperty.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_ABSTRACT_CLASS_INFO(CInventoryItemPlugInBehavior, CPlugInBehavior, 1.0f)
void CInventoryItemPlugInBehavior::RegisterProperties(CClassInfo&) {}

IMPLEMENT_ABSTRACT_CLASS_INFO(CInventoryItemPlugInBehaviorWeapon, CInventoryItemPlugInBehavior, 1.0f)
void CInventoryItemPlugInBehaviorWeapon::RegisterProperties(CClassInfo&) {}

IMPLEMENT_CLASS_INFO(CInventoryItemPlugInBehaviorWeaponMelee, CInventoryItemPlugInBehaviorWeapon, 1.0f)
void CInventoryItemPlugInBehaviorWeaponMelee::RegisterProperties(CClassInfo&) {}

IMPLEMENT_CLASS_INFO(CInventoryItemPlugInBehaviorWeaponProjectile, CInventoryItemPlugInBehaviorWeapon, 1.0f)
void CInventoryItemPlugInBehaviorWeaponProjectile::RegisterProperties(CClassInfo&) {}

IMPLEMENT_CLASS_INFO(CInventoryItemPlugInBehaviorShield, CInventoryItemPlugInBehavior, 1.0f)
void CInventoryItemPlugInBehaviorShield::RegisterProperties(CClassInfo& info)
{
    auto* chance = new CIntProperty("Shield/Block Chance", MemberOffset(&CInventoryItemPlugInBehaviorShield::m_nBlockChance),
                                    4, 1, 50, nullptr, 0, 100);
    chance->SetHelpText("0 to 100");
    info.AddProperty(chance);
}

IMPLEMENT_CLASS_INFO(CInventoryItemPlugInBehaviorMergeMultipleInstances, CInventoryItemPlugInBehavior, 1.0f)

void CInventoryItemPlugInBehaviorMergeMultipleInstances::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryItemPlugInBehaviorMergeMultipleInstances;
    auto* current = new CIntProperty("MultipleInstances/Current Count", MemberOffset(&C::m_nCurrentCount), 4, 1, 5,
                                     nullptr, 0, 999999);
    current->AddValueName(kInfinite, "Infinite");
    info.AddProperty(current);
    info.AddProperty(new CIntProperty("MultipleInstances/Maximum Count", MemberOffset(&C::m_nMaximumCount), 4, 1, 999,
                                      nullptr, 0, 999999));
}

bool CInventoryItemPlugInBehaviorMergeMultipleInstances::CanMerge(CInventoryItem& item, CInventoryItem& other) const
{
    // Tests this stack only; whether the other one is endless is checked in MergeFrom. A stack at
    // 999 of 999 has no room and refuses.
    if (m_nCurrentCount == kInfinite || m_nCurrentCount >= m_nMaximumCount) return false;
    if (item.GetWholeItemDisplayName().Compare(other.GetWholeItemDisplayName()) != 0) return false;
    // Both values are read without a character and compared exactly. Values that cannot be
    // evaluated read as 0 and so match each other.
    return item.GetValue(nullptr) == other.GetValue(nullptr);
}

void CInventoryItemPlugInBehaviorMergeMultipleInstances::MergeFrom(CInventoryItem& item, CInventoryItem& other)
{
    // Holds only once CanMerge has passed: an endless count would give the maximum plus 1, and a
    // count above the maximum a negative room.
    const std::int32_t room = m_nMaximumCount - m_nCurrentCount;
    if (!CanMerge(item, other)) return;
    auto* theirs = static_cast<CInventoryItemPlugInBehaviorMergeMultipleInstances*>(
        other.FindPlugInOfClass(GetStaticClassInfo()));
    // An endless stack is not poured into a counted one; its -1 would pass the test below and take
    // an instance away.
    if (!theirs || theirs->m_nCurrentCount == kInfinite || other.GetItemCount() == kInfinite) return;
    // With 990 of 999 here and 20 there, room is 9: this stack ends at 999 and the other keeps 11.
    // Exactly 9 there would fit whole and take the path below.
    if (theirs->m_nCurrentCount > room) {
        m_nCurrentCount += room;
        theirs->m_nCurrentCount -= room;
        return;
    }
    // Their count stays as it was, so the flag, not the count, tells that the other stack is
    // spent.
    m_nCurrentCount += theirs->m_nCurrentCount;
    other.SetMergedAway();
}

void CInventoryItemPlugInBehaviorMergeMultipleInstances::AddInstances(std::int32_t count)
{
    // Replaces the count instead of adding to it: 7 gives 7, -1 stays endless, -3 gives 0. The
    // maximum is not applied here.
    m_nCurrentCount = count == kInfinite || count > 0 ? count : 0;
}

void CInventoryItemPlugInBehaviorMergeMultipleInstances::ConsumeInstances(SPlugInConsume& consume)
{
    // An endless stack meets the whole request and keeps its count.
    if (m_nCurrentCount == kInfinite) {
        consume.requested = 0;
        consume.remaining = kInfinite;
        return;
    }
    // Negative input counts as 0, so a request cannot add instances. Asking 5 of a stack of 3
    // takes 3, leaves it at 0 and keeps 2 requested; asking 2 of a stack of 5 leaves 3, which
    // raise a remaining count of 4 to 7.
    const std::int32_t requested = std::max(consume.requested, 0);
    const std::int32_t held = std::max(m_nCurrentCount, 0);
    const std::int32_t taken = std::min(requested, held);
    m_nCurrentCount = held - taken;
    consume.requested = requested - taken;
    // Once a plug-in reported an endless supply the item is never used up.
    if (consume.remaining != kInfinite)
        consume.remaining = SaturateToInt32(std::int64_t{consume.remaining} + m_nCurrentCount);
}
