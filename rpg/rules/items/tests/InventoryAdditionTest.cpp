// Magic additions over files the test writes: pricing on the three-point curve, the amount and
// named expressions bound at pricing, sorting into groups by rarity with included groups, the
// random pick stepping down the rarities, and the automatic group from the file's folder.
#include "rpg/content/inventory/InventoryItemRarity.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/items/InventoryAddition.h"
#include "rpg/rules/items/InventoryAdditionGroup.h"
#include "rpg/script/expressions/Expression.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Fixture that writes rarities, groups and additions as resource files and has the global lists
// read them. A test puts its files first and then calls Rescan, as files written later stay
// unknown to the lists. Tests that look into a group's additions also call
// BuildInventoryAdditionGroups after that.
class InventoryAdditions : public DataFolderTest {
protected:
    // The defaults of every addition name the group "!Unknown" and the rarity "3 Rare".
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The leading digit is the index by which the tests ask for a rarity: At("A", 3) reads the
        // additions of "3 Rare".
        for (const char* rarity : {"0 Common", "1 Uncommon", "2 Scarce", "3 Rare"})
            Put(std::string("Data/Resources/Inventory Item Rarity/") + rarity + ".InventoryItemRarity.txt",
                "CInventoryItemRarity\n{\n}\n");
        PutGroup("!Unknown");
        Rescan();
    }
    // Each x is a sum of money and the y after it the addition amount bought for it; the points
    // run from minimum over in-between to maximum.
    static std::string Curve(float x0, float y0, float x1, float y1, float x2, float y2)
    {
        auto f = [](float v) { return std::to_string(v); };
        return "Value/Minimum Value=" + f(x0) + "\nValue/Minimum Addition Ammount=" + f(y0) +
               "\nValue/Inbetween Value=" + f(x1) + "\nValue/Inbetween Addition Ammount=" + f(y1) +
               "\nValue/Maximum Value=" + f(x2) + "\nValue/Maximum Addition Ammount=" + f(y2) + "\n";
    }
    // The path may contain a folder, as in "Rings/Gold", and that folder matters for additions
    // that name no group.
    static void PutAddition(const std::string& path, const std::string& body)
    {
        Put("Data/Resources/Inventory/Inventory Additions/" + path + ".InventoryAddition",
            "CInventoryAddition\n{\n" + body + "}\n");
    }
    static void PutGroup(const char* name, const std::string& body = "")
    {
        Put(std::string("Data/Resources/Inventory/") + name + ".AdditionGroup.txt",
            "CInventoryAdditionGroup\n{\n" + body + "}\n");
    }
    static void Rescan()
    {
        // Additions name a rarity and a group, so they are read after both of those lists.
        GetInventoryItemRarityList().Refresh();
        GetInventoryAdditionGroupList().Refresh();
        GetInventoryAdditionList().Refresh();
    }
    static std::uint32_t Index(const char* name) { return GetInventoryAdditionList().FindIndexByName(name, 0); }
    static std::uint32_t Group(const char* name) { return GetInventoryAdditionGroupList().FindIndexByName(name, 0); }
    // A multiset keeps duplicates but ignores order, so a test can tell that an addition was
    // merged in twice. A rarity without an array gives an empty set.
    static std::multiset<std::uint32_t> At(const char* group, std::uint32_t rarity)
    {
        const CAdditionArray* array = GetInventoryAdditionGroupList().GetAt(Group(group))->GetAdditions(rarity);
        std::multiset<std::uint32_t> indexes;
        for (std::uint32_t i = 0; array && i < array->GetCount(); ++i) indexes.insert(array->GetAt(i));
        return indexes;
    }
};

// The money is turned into an amount on the curve, the amount is rounded, and the cost is read
// back from the curve at the rounded amount. For 500 the amount is 5 + 400 / 900 * 5 = 7.22,
// rounded to 7, and 7 costs 100 + 2 / 5 * 900 = 460.
TEST_F(InventoryAdditions, MoneyBuysTheRoundedAmountAtTheCostThatAmountIsWorth)
{
    // Rounding can move the cost either way: 7 in the last case buys 4 at a cost of 8, more than
    // was offered. In the fifth case 0.4 rounds to 0, and extending the first segment down to 0
    // gives 10 - 0.4 / 1.6 * 10 = 7.5.
    const struct {
        std::string curve;
        float       money, amount, cost;
    } cases[] = {
        {Curve(0, 1, 100, 5, 1000, 10), 50.0f, 3.0f, 50.0f},
        {Curve(0, 1, 100, 5, 1000, 10), 500.0f, 7.0f, 460.0f},
        {Curve(0, 1, 100, 5, 1000, 10), 20000.0f, 10.0f, 1000.0f},  // clamped to the maximum
        {Curve(0, 1, 100, 5, 1000, 10), -5.0f, 1.0f, 0.0f},         // clamped to the minimum
        {Curve(10, 0.4f, 20, 2, 30, 3), 10.0f, 0.0f, 7.5f},          // the cost falls below the minimum
        {Curve(0, 0, 10, 5, 20, 10), 5.0f, 2.0f, 4.0f},              // 2.5 rounds to 2
        {Curve(0, 0, 10, 5, 20, 10), 7.0f, 4.0f, 8.0f},              // 3.5 rounds to 4
    };
    for (const auto& c : cases) {
        CInventoryAddition addition;
        // The text holds nothing but the curve, so the defaults have to be in place for everything
        // else.
        addition.ResetToDefaults();
        ASSERT_TRUE(LoadText(addition, "CInventoryAddition\n{\n" + c.curve + "}\n"));
        // No case expects -1, so a cost that was never written fails the comparison below.
        float cost = -1.0f;
        EXPECT_EQ(addition.GetAmountForMoney(c.money, &cost), c.amount) << c.money;
        EXPECT_NEAR(cost, c.cost, 1e-3f) << c.money;
        EXPECT_EQ(addition.GetValue(nullptr), 0.0f) << "pricing alone changes nothing";
    }
}

// "Burn" is defined as twice the addition amount and is read in two places, the description's
// placeholder and a requirement. Both have to follow when the addition is priced.
TEST_F(InventoryAdditions, PricingBindsTheAmountAndTheNamedExpressionsThatReadIt)
{
    CInventoryAddition addition;
    addition.ResetToDefaults();
    ASSERT_TRUE(LoadText(addition, "CInventoryAddition\n{\nDisplay Name=Fire\nDescription/Description=Burns for "
                                   "%d[Burn]\n" + Curve(0, 1, 100, 5, 1000, 10) +
                                   "Description/Expressions=CNamedExpressionsArray\n{\nExpressions=Array\n{\n"
                                   "Array Count=1\nArray Item=CNamedExpressionsArrayItem\n{\nName=Burn\n"
                                   "Expression=CMultiply\n{\nOperand1=CInventoryAdditionAmmountExpression\n{\n}\n"
                                   "Operand2=CConstant\n{\nConstant Value=2\n}\n}\n}\n}\n}\n"
                                   "Requirements=Array\n{\n"
                                   "Requirement=CInventoryAdditionsNamedExpressionExpression\n{\n"
                                   "Expression Name=Burn\n}\n}\n}\n"));
    EXPECT_TRUE(addition.IsMagic()) << "additions are magic unless they say otherwise";
    // A sample value sets the amount that 500 would buy but leaves the addition's own value at 0.
    // SetMoney below replaces that amount and also makes the cost count as value.
    addition.SetSampleValue(500.0f);
    EXPECT_EQ(addition.GetAdditionAmount(), 7.0f);
    EXPECT_EQ(addition.GetValue(nullptr), 0.0f);
    EXPECT_EQ(addition.SetMoney(50.0f), 50.0f);
    EXPECT_EQ(addition.GetAdditionAmount(), 3.0f);
    EXPECT_EQ(addition.GetValue(nullptr), 50.0f);
    EXPECT_STREQ(addition.GetFilledDescription().GetCString(), "Burns for 6");
    float bound = 0.0f;
    ASSERT_NE(addition.GetRequirement(0), nullptr);
    // A null profile is enough, since the expression reads only a constant and the bound amount: 3
    // * 2 = 6.
    ASSERT_TRUE(static_cast<CExpression*>(addition.GetRequirement(0))->Evaluate(nullptr, bound));
    EXPECT_EQ(bound, 6.0f) << "named expressions see the new amount";
}

TEST_F(InventoryAdditions, GroupsSortByRarityTakeInOtherGroupsAndPickDownward)
{
    // A and B include each other, so building the groups has to cope with a cycle.
    PutGroup("A", "Other Group that are part of this group=Array\n{\nInventory Addition Group=B\n}\n");
    PutGroup("B", "Other Group that are part of this group=Array\n{\nInventory Addition Group=A\n}\n");
    PutGroup("Low");
    PutAddition("a1", "Inventory Addition Group=A\nAddition Rarity=1 Uncommon\n");
    PutAddition("b3", "Inventory Addition Group=B\nAddition Rarity=3 Rare\n");
    PutAddition("low0", "Inventory Addition Group=Low\nAddition Rarity=0 Common\n");
    PutAddition("none", "Addition Rarity=0 Common\n");  // no group: offered by none
    Rescan();
    // Sorts what the lists hold at this moment, so it has to follow Rescan.
    BuildInventoryAdditionGroups();
    // A merges B, which merges A first: A's own addition reaches A twice.
    EXPECT_EQ(At("A", 1), (std::multiset<std::uint32_t>{Index("a1"), Index("a1")}));
    EXPECT_EQ(At("A", 3), (std::multiset<std::uint32_t>{Index("b3")}));
    // B took a1 over before A took in B's entries, so B holds it once while A holds it twice.
    EXPECT_EQ(At("B", 1), (std::multiset<std::uint32_t>{Index("a1")}));
    // The addition "none" falls back to this group by default, yet the group does not offer it.
    EXPECT_TRUE(At("!Unknown", 0).empty());

    CR250Random random(7);
    const CInventoryAdditionGroup* low = GetInventoryAdditionGroupList().GetAt(Group("Low"));
    const CInventoryAdditionGroup* b = GetInventoryAdditionGroupList().GetAt(Group("B"));
    // The only addition sits at rarity 0, so requests for 1 to 3 all step down to it.
    for (std::uint32_t rarity = 0; rarity < 4; ++rarity)
        EXPECT_EQ(low->PickRandomAddition(rarity, random), static_cast<std::int32_t>(Index("low0")));
    EXPECT_EQ(b->PickRandomAddition(0, random), -1) << "nothing at or below rarity 0";
    // B has additions at rarities 1 and 3. A request for 2 goes down to 1 and never up to 3.
    EXPECT_EQ(b->PickRandomAddition(2, random), static_cast<std::int32_t>(Index("a1")));
}

// The folder name is looked for inside the group names without regard to case. "Earrings" contains
// "rings" and comes before "Rings", so it wins over the exact name.
TEST_F(InventoryAdditions, AnAdditionWithoutAGroupJoinsTheFirstNamedLikeItsFolder)
{
    PutGroup("Earrings");
    PutGroup("Rings");
    PutAddition("Rings/Gold", "");
    PutAddition("Boots/Swift", "");
    // Rescan alone is enough here: the automatic group is there without
    // BuildInventoryAdditionGroups.
    Rescan();
    EXPECT_EQ(GetInventoryAdditionList().GetAt(Index("Rings/Gold"))->GetGroup(), Group("Earrings"));
    // No group name contains "Boots", and the addition is left with index 0.
    EXPECT_EQ(GetInventoryAdditionList().GetAt(Index("Boots/Swift"))->GetGroup(), 0u);
    EXPECT_EQ(FindInventoryAdditionGroupByWord("RING"), static_cast<std::int32_t>(Group("Earrings")));
    // A word that matches nothing gives -1, which differs from the 0 that GetGroup reports above.
    EXPECT_EQ(FindInventoryAdditionGroupByWord("staff"), -1);
}

}  // namespace
