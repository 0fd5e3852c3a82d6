#pragma once
// CAdditionShopper
//
// Buys magic additions for one item out of the money its level is worth: a shopping strategy
// splits the budget; for each budget item a rarity is drawn and candidates are drawn from the
// item's addition group until one is new to the set and may be combined with those chosen. A set
// that finds nothing for a budget item is dropped (5 sets a strategy, 3 strategies); a set that
// completes is applied to the item.
//
// Contract: lives for one BuyAdditions call; never owns the item. Draws from g_FirstRandom.
// Main thread only.

#include <cstdint>
#include <vector>

class CInventoryItem;

class CAdditionShopper {
public:
    // True when the item got its set (or has no group and needs none); false after 3 strategies.
    bool BuyAdditions(CInventoryItem& item, float level);
    // Whether the candidate's own exclusion list names none of the chosen additions.
    bool CanAddAddition(std::uint32_t candidate);
    void ApplyChosenAdditions();

private:
    struct SChosen {
        std::uint32_t addition;
        float         money;
    };

    // A set for the strategy's budget items; false when one of them found no addition.
    bool BuySet(const class CShoppingStrategy& strategy);

    float                      m_fBudget = 0.0f;
    CInventoryItem*            m_pItem = nullptr;  // borrowed
    float                      m_fRemaining = 0.0f;
    std::vector<std::uint32_t> m_Considered;
    std::vector<SChosen>       m_Chosen;
};
