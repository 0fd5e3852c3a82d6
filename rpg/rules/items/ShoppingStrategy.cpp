/*
 * Describes how a budget is split over successive purchases and draws which split to use. The
 * fractions and the draw weight are filled in through the registered properties.
 * PickRandomShoppingStrategy draws from the list that GetShoppingStrategyList sets up on first
 * use; GetShareOfRemaining then answers for one purchase at a time, in ascending order of index.
 */
#include "rpg/rules/items/ShoppingStrategy.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"

IMPLEMENT_CLASS_INFO(CShoppingStrategy, CObject, 1.0f)

void CShoppingStrategy::RegisterProperties(CClassInfo& info)
{
    using C = CShoppingStrategy;
    // Describes one array element rather than a member, hence the offset 0 where "Used" passes a
    // member offset.
    auto* spend = new CFloatProperty("Spend", "% of budget", 0, 4, 0, 0.5f, nullptr, 0.0f, 1.0f, 100.0f);
    spend->SetHelpText("All the budget items in this strategy should add up to 100%");
    info.AddProperty(new CArrayProperty("Budget Per addition", MemberOffset(&C::m_nFractions), 16,
                                        MemberOffset(&C::m_nFractionsCapacity), MemberOffset(&C::m_FractionOfBudget),
                                        MemberOffset(&C::m_FractionOfBudget), true, spend, 0, nullptr));
    auto* used = new CFloatProperty("Used", "% of the items", MemberOffset(&C::m_fUsed), 4, 1, 30.0f, nullptr, 0.0f,
                                    100.0f);
    used->SetHelpText("How often to use this shopping strategy");
    info.AddProperty(used);
}

// Fractions of 0.5, 0.3 and 0.2 give shares of 0.5, 0.3 / 0.5 = 0.6 and 1. A budget of 1000 spent
// in full is thus split into 500, 300 and 200.
float CShoppingStrategy::GetShareOfRemaining(std::uint32_t i) const
{
    const std::uint32_t count = m_nFractions;
    if (i >= count) return 0.0f;
    if (i == count - 1) return 1.0f;
    float rest = 0.0f;
    for (std::uint32_t j = i; j < count; ++j) rest += m_FractionOfBudget[j];
    // Shares of nothing buy nothing rather than dividing by 0.
    if (!(rest > 0.0f)) return 0.0f;
    return m_FractionOfBudget[i] / rest;
}

CNamedResourceList<CShoppingStrategy>& GetShoppingStrategyList()
{
    static CNamedResourceList<CShoppingStrategy> list("AdditionShoppingStrategy.txt", nullptr);
    // The initializer of a static runs once, so the folder is set and the list registered during
    // the first call, before any caller gets the list.
    static const bool registered =
        (list.SetFolder("Addition Shopping Strategies", "Resources|Inventory/Addition Shopping Strategies", 0),
         list.RegisterInIndex("Addition Shopping Strategies", "Resources|Inventory/Addition Shopping Strategies"),
         true);
    (void)registered;
    return list;
}

CShoppingStrategy* PickRandomShoppingStrategy(CR250Random& random)
{
    CNamedResourceList<CShoppingStrategy>& list = GetShoppingStrategyList();
    const std::uint32_t count = list.GetCount();
    if (count == 0) return nullptr;
    float sum = 0.0f;
    for (std::uint32_t i = 0; i < count; ++i)
        if (const CShoppingStrategy* strategy = list.GetAt(i)) sum += strategy->GetUsed();
    // When the weights are all 0, the draw is 0 as well and the first strategy that is not null
    // wins. The generator is not advanced in that case.
    const float draw = sum > 0.0f ? random.RandomFloat(0.0f, sum) : 0.0f;
    float running = 0.0f;
    for (std::uint32_t i = 0; i < count; ++i) {
        CShoppingStrategy* strategy = list.GetAt(i);
        if (!strategy) continue;
        // With weights 30 and 10 a draw of 35 passes the first strategy (30) and stops at the
        // second (40).
        running += strategy->GetUsed();
        if (running >= draw) return strategy;
    }
    return list.GetAt(count - 1);
}
