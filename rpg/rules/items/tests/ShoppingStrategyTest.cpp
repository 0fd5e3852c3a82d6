// Shopping strategies over files the test writes: the share of the remaining budget that each
// budget item receives, spent as an item generator spends it, and the weighted draw.
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/rules/items/ShoppingStrategy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture for both tests: each strategy is written as a text file in the test's data folder and
// then looked up through the shared strategy list, so the file reader is exercised along with the
// arithmetic.
class ShoppingStrategies : public DataFolderTest {
protected:
    static void PutStrategy(const char* name, const std::vector<float>& fractions, float used)
    {
        std::string body = "Budget Per addition=Array\n{\n";
        // Every fraction becomes one Spend line, in order, so the position in the vector is the
        // budget item index the tests query. std::to_string writes six decimals, for example
        // 0.300000.
        for (float fraction : fractions) body += "Spend=" + std::to_string(fraction) + "\n";
        body += "}\nUsed=" + std::to_string(used) + "\n";
        Put(std::string("Data/Resources/Inventory/Addition Shopping Strategies/") + name +
                ".AdditionShoppingStrategy.txt",
            "CShoppingStrategy\n{\n" + body + "}\n");
    }
    static CShoppingStrategy* Strategy(const char* name)
    {
        auto& list = GetShoppingStrategyList();
        // The refresh lets the lookup see files that PutStrategy has only just written.
        list.Refresh();
        return list.GetAt(list.FindIndexByName(name, 0));
    }
};

TEST_F(ShoppingStrategies, EachBudgetItemGetsItsShareOfWhatRemains)
{
    PutStrategy("Three", {0.5f, 0.3f, 0.2f}, 30.0f);
    PutStrategy("Doubled", {0.2f, 0.2f, 0.4f}, 30.0f);
    PutStrategy("Empty Tail", {1.0f, 0.0f, 0.0f}, 30.0f);
    const CShoppingStrategy* three = Strategy("Three");
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->GetBudgetItemCount(), 3u);
    // A budget of 1000 whose first addition costs 600: the rest is split 0.3 to 0.2.
    float remaining = 1000.0f;
    const float costs[] = {600.0f, 240.0f, 160.0f};
    const float spends[] = {500.0f, 240.0f, 160.0f};
    for (std::uint32_t i = 0; i < 3; ++i) {
        // Each share is the item's fraction over the sum of its own and all later fractions:
        // 0.5/1.0 of 1000 is 500, 0.3/0.5 of the 400 left is 240, and 0.2/0.2 of the last 160 is
        // 160.
        EXPECT_NEAR(three->GetShareOfRemaining(i) * remaining, spends[i], 1e-3f) << i;
        remaining -= costs[i];
    }
    const CShoppingStrategy* doubled = Strategy("Doubled");
    ASSERT_NE(doubled, nullptr);
    // The fractions need not add up to 1: 0.2/0.8, then 0.2/0.6, then 0.4/0.4.
    EXPECT_FLOAT_EQ(doubled->GetShareOfRemaining(0), 0.25f);
    EXPECT_FLOAT_EQ(doubled->GetShareOfRemaining(1), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(doubled->GetShareOfRemaining(2), 1.0f);
    // An index past the last budget item gets nothing.
    EXPECT_FLOAT_EQ(doubled->GetShareOfRemaining(3), 0.0f);
    const CShoppingStrategy* tail = Strategy("Empty Tail");
    ASSERT_NE(tail, nullptr);
    EXPECT_FLOAT_EQ(tail->GetShareOfRemaining(1), 0.0f);  // a share of nothing, not NaN
    // The last item takes all that is left, even with a fraction of 0 of its own.
    EXPECT_FLOAT_EQ(tail->GetShareOfRemaining(2), 1.0f);
}

TEST_F(ShoppingStrategies, DrawsFollowTheUsedWeights)
{
    GetShoppingStrategyList().Refresh();
    EXPECT_EQ(PickRandomShoppingStrategy(), nullptr) << "no strategies";
    PutStrategy("A Never", {1.0f}, 0.0f);
    PutStrategy("B Never", {1.0f}, 0.0f);
    CShoppingStrategy* first = Strategy("A Never");
    CR250Random random;
    // A fixed seed makes the draws the same on every run.
    random.Seed(7);
    // When all weights are 0 the draw still has to return a strategy, the first one, and not null.
    for (int draw = 0; draw < 10; ++draw) EXPECT_EQ(PickRandomShoppingStrategy(random), first);

    PutStrategy("C Always", {1.0f}, 50.0f);
    CShoppingStrategy* always = Strategy("C Always");
    for (int draw = 0; draw < 10; ++draw) {
        CShoppingStrategy* drawn = PickRandomShoppingStrategy(random);
        // B Never must not come up: its weight is 0 and it is not first in the list.
        EXPECT_TRUE(drawn == always || drawn == first) << "only a draw of exactly 0 picks the first";
    }
}

}  // namespace
