/*
 * Makes random items around a trigger part: Execute repeats MakePass until the minimum is met, the
 * maximum is reached or a pass adds nothing. The running count goes into each pass and comes back
 * from it, so the maximum holds for the whole run and not per pass. Each entry names an item list
 * entry, which is cloned and put on the map by the clone's own DropOnGround.
 */
#include "rpg/content/inventory/ActionInventoryItemGenerator.h"

#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <memory>

namespace {

constexpr float kDropRadius = 500.0f;
constexpr float kDropYXRatio = 1.0f;
constexpr std::uint32_t kChanceBoundWithoutMinimum = 100;

}  // namespace

IMPLEMENT_CLASS_INFO(CGenerateItemTypeAndChance, CObject, 1.0f)

void CGenerateItemTypeAndChance::RegisterProperties(CClassInfo& info)
{
    using C = CGenerateItemTypeAndChance;
    info.AddProperty(new CVirtualArrayItemProperty("Item To Generate", MemberOffset(&C::m_nItem), 4, 1,
                                                   &GetInventoryItemList(), nullptr, nullptr));
    auto* chance = new CIntProperty("Create Chance", MemberOffset(&C::m_nChance), 4, 1, 50, nullptr, 0, 100);
    chance->SetHelpText("%");
    info.AddProperty(chance);
}

IMPLEMENT_CLASS_INFO(CActionInventoryItemGenerator, CAction, 1.0f)

void CActionInventoryItemGenerator::RegisterProperties(CClassInfo& info)
{
    using C = CActionInventoryItemGenerator;
    info.AppendCategory("Action/Depreciated legacy junk");
    info.AddProperty(new CIntProperty("Minimum items must create", MemberOffset(&C::m_nMinimum), 4, 1, 0, nullptr, 0,
                                      9999));
    info.AddProperty(new CIntProperty("Maximum items can create", MemberOffset(&C::m_nMaximum), 4, 1, 3, nullptr, 1,
                                      9999));
    info.AddProperty(new CArrayProperty(
        "Generate Chance", MemberOffset(&C::m_nEntries), 16, MemberOffset(&C::m_nEntriesAlloc),
        MemberOffset(&C::m_GenerateItemTypeAndChanceArray), MemberOffset(&C::m_GenerateItemTypeAndChanceArray), true,
        new CObjectPointerProperty("Generate Item Chance", 0, sizeof(CObject*), 1,
                                   CGenerateItemTypeAndChance::GetStaticClassInfo(),
                                   CGenerateItemTypeAndChance::GetStaticClassInfo(), nullptr),
        1, nullptr));
}

bool CActionInventoryItemGenerator::Execute(CMap* map, CLayerPart* triggerPart, CAI*, CLayerPart*)
{
    // -1 marks the largest chance as not worked out yet; once found it is kept for later runs.
    // With chances 20 and 70 it becomes 70, and r is drawn below 70, so the second entry qualifies
    // in every pass.
    if (m_nMinimum != 0 && m_nLargestChance == -1 && m_nEntries >= 1) {
        for (std::uint32_t i = 0; i < m_nEntries; ++i)
            if (const auto* entry = static_cast<const CGenerateItemTypeAndChance*>(m_GenerateItemTypeAndChanceArray[i]))
                m_nLargestChance = std::max(m_nLargestChance, entry->GetChance());
    }
    std::int32_t made = 0;
    do {
        const std::int32_t before = made;
        made = MakePass(map, triggerPart, made);
        // The maximum is tested first, so it wins over a larger minimum.
        if (made >= m_nMaximum) return true;
        // No entries (or none that can make an item): further passes would make nothing either.
        if (made == before) break;
    } while (made < m_nMinimum);
    return true;
}

std::int32_t CActionInventoryItemGenerator::MakePass(CMap* map, CLayerPart* triggerPart, std::int32_t made)
{
    const auto bound = m_nMinimum == 0 ? kChanceBoundWithoutMinimum
                                       : static_cast<std::uint32_t>(std::max(m_nLargestChance, 0));
    const auto r = static_cast<std::int32_t>(g_FirstRandom.Random(bound));
    // The random start keeps the first entries from using up the maximum every time. With 4
    // entries and start 2 the order is 2, 3, 0, 1.
    const std::uint32_t start = g_FirstRandom.Random(m_nEntries);
    for (std::uint32_t step = 0; step < m_nEntries; ++step) {
        const auto* entry =
            static_cast<const CGenerateItemTypeAndChance*>(m_GenerateItemTypeAndChanceArray[(start + step) % m_nEntries]);
        // A chance equal to r qualifies: with r 50, chances 50 and 80 can make an item and 49
        // cannot.
        if (!entry || entry->GetChance() < r) continue;
        CInventoryItemList& items = GetInventoryItemList();
        // An index past the end of the item list gives no item, and the entry is skipped without
        // being counted.
        const CInventoryItem* original = entry->GetItem() < items.GetCount() ? items.GetAt(entry->GetItem()) : nullptr;
        std::unique_ptr<CInventoryItem> item(original ? static_cast<CInventoryItem*>(original->Clone(0, 0)) : nullptr);
        if (!item) continue;
        // After a drop the pick-up action on the ground part holds the item, so the pointer lets
        // go of it; otherwise the pointer deletes the copy. Both outcomes count towards the
        // limits.
        if (item->DropOnGround(map, triggerPart, SFloatPair{0.0f, 0.0f}, kDropRadius, kDropYXRatio)) item.release();
        if (++made >= m_nMaximum) return made;
    }
    return made;
}
