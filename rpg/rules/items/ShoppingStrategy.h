#pragma once
// CShoppingStrategy and the strategy list
//
// How an item generator splits its money budget over the magic additions it buys: one budget
// item per addition, in buying order. Each purchase gets its item's share of what remains after
// the earlier additions were paid at their actual cost, and the last takes the rest, so only the
// ratios between the budget items count. "Used" weighs the strategy in the random draw.
// Files are "<Name>.AdditionShoppingStrategy.txt" below
// "Resources/Inventory/Addition Shopping Strategies".
//
// Contract: budget items from some index onward that sum to 0 (or less) give a share of 0, so
// nothing is bought for them; an empty list draws no strategy. Main thread only.

#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

#include <cstdint>

class CShoppingStrategy : public CObject {
    DECLARE_CLASS_INFO(CShoppingStrategy)

public:
    ~CShoppingStrategy() override { DestroyOwnFields(); }

    std::uint32_t GetBudgetItemCount() const { return m_nFractions; }
    // The part of the remaining budget that budget item `i` receives: 1 for the last item, else
    // its fraction of the fractions from `i` on; 0 past the end or for a sum that is not positive.
    float         GetShareOfRemaining(std::uint32_t i) const;
    float         GetUsed() const { return m_fUsed; }

private:
    float*        m_FractionOfBudget = nullptr;  // "Budget Per addition", owned through its property
    std::uint32_t m_nFractions = 0;
    std::uint32_t m_nFractionsCapacity = 0;
    float         m_fUsed = 30.0f;  // "Used", the weight in the draw
};

CNamedResourceList<CShoppingStrategy>& GetShoppingStrategyList();

// A strategy drawn against the "Used" weights: the first whose running sum reaches a draw in
// [0, sum), the last when none does; null when the list is empty.
CShoppingStrategy* PickRandomShoppingStrategy(CR250Random& random = g_FirstRandom);
