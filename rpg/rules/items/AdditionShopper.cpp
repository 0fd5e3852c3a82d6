/*
 * Turns an item's level into money and spends it on a random set of additions from the item's
 * group. BuyAdditions stores the item and the budget, then has BuySet fill m_Chosen, starting
 * again from an empty set after each failure. ApplyChosenAdditions runs only once a set is
 * complete, so a failed try leaves none of its additions on the item.
 */
#include "rpg/rules/items/AdditionShopper.h"

#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/inventory/InventoryItemRarity.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/rules/items/InventoryAddition.h"
#include "rpg/rules/items/InventoryAdditionGroup.h"
#include "rpg/rules/items/ItemLevelToMonetaryValueConversionTable.h"
#include "rpg/rules/items/ShoppingStrategy.h"

#include <algorithm>

namespace {

constexpr int kStrategies = 3;
constexpr int kSetsPerStrategy = 5;
constexpr int kRaritiesPerBudgetItem = 5;
constexpr int kDrawsPerRarity = 5;

// The last rarity whose "Occurs on" reaches a draw in [0, 100); 0 when none does.
std::uint32_t DrawRarity()
{
    const float r = g_FirstRandom.RandomFloat(0.0f, 100.0f);
    CNamedResourceList<CInventoryItemRarity>& rarities = GetInventoryItemRarityList();
    // Scans from the last rarity down: with "Occurs on" values 100, 30 and 5, a draw of 20 passes
    // over the 5 and returns index 1. Testing i-- > 0 ends the unsigned loop after index 0 and
    // handles an empty list.
    for (std::uint32_t i = rarities.GetCount(); i-- > 0;)
        if (const CInventoryItemRarity* rarity = rarities.GetAt(i); rarity && rarity->GetOccursOn() >= r) return i;
    return 0;
}

}  // namespace

bool CAdditionShopper::BuyAdditions(CInventoryItem& item, float level)
{
    m_pItem = &item;
    if (item.GetAdditionGroup() == 0) return true;
    m_fBudget = GetMonetaryValueForItemLevel(RoundToInt32(level));
    for (int s = 0; s < kStrategies; ++s) {
        const CShoppingStrategy* strategy = PickRandomShoppingStrategy(g_FirstRandom);
        if (!strategy) return true;  // no strategies: the item stays plain
        for (int set = 0; set < kSetsPerStrategy; ++set) {
            if (BuySet(*strategy)) {
                ApplyChosenAdditions();
                return true;
            }
        }
    }
    return false;
}

bool CAdditionShopper::BuySet(const CShoppingStrategy& strategy)
{
    m_fRemaining = m_fBudget;
    m_Considered.clear();
    m_Chosen.clear();
    CInventoryAdditionGroup* group = GetInventoryAdditionGroupList().GetAt(m_pItem->GetAdditionGroup());
    CNamedResourceList<CInventoryAddition>& additions = GetInventoryAdditionList();
    for (std::uint32_t i = 0; i < strategy.GetBudgetItemCount(); ++i) {
        // The share is taken from what is left, not from the whole budget: with 1000 and two
        // shares of 0.5, a first addition costing 480 leaves 520, so the second gets 260 to spend.
        const float spend = m_fRemaining * strategy.GetShareOfRemaining(i);
        bool        bought = false;
        for (int r = 0; r < kRaritiesPerBudgetItem && !bought; ++r) {
            const std::uint32_t rarity = DrawRarity();
            for (int d = 0; d < kDrawsPerRarity && !bought; ++d) {
                // A null group gives -1 like a failed pick; either uses up one of the at most 25
                // draws for this budget item.
                const std::int32_t candidate = group ? group->PickRandomAddition(rarity, g_FirstRandom) : -1;
                if (candidate < 0) continue;
                const auto index = static_cast<std::uint32_t>(candidate);
                if (std::find(m_Considered.begin(), m_Considered.end(), index) != m_Considered.end()) continue;
                if (!CanAddAddition(index)) continue;
                const CInventoryAddition* addition = additions.GetAt(index);
                float cost = 0.0f;
                if (addition) addition->GetAmountForMoney(spend, &cost);
                m_Considered.push_back(index);
                m_Chosen.push_back({index, cost});
                m_fRemaining -= cost;
                bought = true;
            }
        }
        if (!bought) return false;
    }
    // Also reached when the strategy has no budget items: the empty set counts as complete.
    return true;
}

// Records a candidate refused for an exclusion, so that BuySet passes over it for the rest of the
// set. The refusal stays valid because m_Chosen only grows until the next set clears both lists.
bool CAdditionShopper::CanAddAddition(std::uint32_t candidate)
{
    const CInventoryAddition* addition = GetInventoryAdditionList().GetAt(candidate);
    if (!addition) return false;
    for (const SChosen& chosen : m_Chosen) {
        if (addition->CannotBeCombinedWith(chosen.addition)) {
            m_Considered.push_back(candidate);
            return false;
        }
    }
    return true;
}

void CAdditionShopper::ApplyChosenAdditions()
{
    CNamedResourceList<CInventoryAddition>& additions = GetInventoryAdditionList();
    const auto count = static_cast<std::int32_t>(m_Chosen.size());
    // Hands over the cost found by BuySet, not the larger or smaller sum it had to spend, and the
    // size of the whole set with each addition.
    for (const SChosen& chosen : m_Chosen)
        if (const CInventoryAddition* addition = additions.GetAt(chosen.addition))
            m_pItem->AddAdditionForMoney(*addition, chosen.money, count);
}
