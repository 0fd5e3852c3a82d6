// Item generators over data the test writes: the weighted draw, the level table, the lists'
// base items, additional magic, and finished items with additions bought on a seeded stream.
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/inventory/InventoryItemRarity.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/actions/GenerateInventoryItemAction.h"
#include "rpg/rules/items/InventoryAddition.h"
#include "rpg/rules/items/InventoryAdditionGroup.h"
#include "rpg/rules/items/InventoryItemGenerator.h"
#include "rpg/rules/items/ItemLevelToMonetaryValueConversionTable.h"
#include "rpg/rules/items/ShoppingStrategy.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A level expression that counts its evaluations.
class CCountedLevel : public CExpression {
    DECLARE_CLASS_INFO(CCountedLevel)
public:
    // Ignores the profile, so the action can be run without a character.
    bool Evaluate(CAICharacterProfile*, float& result) override
    {
        ++s_nEvaluations;
        result = 5.0f;
        return true;
    }
    // Static because the action builds its level expression from text, which leaves the test no
    // pointer to the instance. The count carries over between runs and has to be reset before
    // each.
    static int s_nEvaluations;
};
int CCountedLevel::s_nEvaluations = 0;
// Gives the class the type information by which the action text in the last test can name it.
IMPLEMENT_CLASS_INFO(CCountedLevel, CExpression, 1.0f)
void CCountedLevel::RegisterProperties(CClassInfo&) {}

namespace {

// Fixture with a small but complete set of item data: a sword worth 100 that takes weapon
// additions, a rock with neither value nor group, three additions, one strategy with two equal
// shares and a table of five levels. The expected values in the tests follow from these numbers,
// so a change here shifts them.
class ItemGenerators : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        PutObject("Inventory Item Rarity/0 Common.InventoryItemRarity.txt", "CInventoryItemRarity", "Occurs on=100\n");
        PutObject("Inventory Item Rarity/3 Rare.InventoryItemRarity.txt", "CInventoryItemRarity", "Occurs on=30\n");
        PutObject("Inventory/!Unknown.AdditionGroup.txt", "CInventoryAdditionGroup", "");
        PutObject("Inventory/Weapons.AdditionGroup.txt", "CInventoryAdditionGroup", "");
        // Amounts rise from 5 at 50 to 10 at 100. A budget of 80 buys 5 + 30 / 50 * 5 = 8, which
        // costs 80 again, and nothing can cost more than 100.
        const std::string curve = "Value/Maximum Value=100\nValue/Inbetween Value=50\n"
                                  "Value/Inbetween Addition Ammount=5\nValue/Maximum Addition Ammount=10\n";
        PutAddition("Fire", curve + "Addition Rarity=0 Common\nDescription/Description=Burns\n");
        PutAddition("Ice", curve + "Addition Rarity=0 Common\nDescription/Description=Freezes\n");
        // The exclusion is one-sided, as Holy lists Fire but Fire does not list Holy. Holy also
        // has no description, so items with it show only the text of their other addition.
        PutAddition("Holy", curve + "Addition Rarity=3 Rare\nAdditions Cannot Be Combined With=Array\n{\n"
                                    "Addition Cannot Be Combined With=Weapons/Fire\n}\n");
        PutObject("Items/Sword.InventoryItem", "CInventoryItem",
                  "Display Name=Sword\nValue=CConstant\n{\nConstant Value=100\n}\nInventory Addition Group=Weapons\n");
        // Without an addition group the rock gets no additions at any level, and without a value
        // it counts 0.
        PutObject("Items/Rock.InventoryItem", "CInventoryItem", "Display Name=Rock\n");
        // Half of the budget goes to the first purchase, and the second takes whatever is left
        // after the first was paid.
        PutObject("Inventory/Addition Shopping Strategies/Two.AdditionShoppingStrategy.txt", "CShoppingStrategy",
                  "Budget Per addition=Array\n{\nSpend=0.5\nSpend=0.5\n}\n");
        PutObject("Item Level To Monetary Value Conversion Table.txt", "CItemLevelToMonetaryValueConversionTable",
                  "Monetary Values=Array\n{\nMonetary Value for level=10\nMonetary Value for level=20\n"
                  "Monetary Value for level=40\nMonetary Value for level=80\nMonetary Value for level=160\n}\n");
        GetInventoryItemRarityList().Refresh();
        GetInventoryAdditionGroupList().Refresh();
        GetInventoryAdditionList().Refresh();
        GetShoppingStrategyList().Refresh();
        GetInventoryItemList().SetFolder("Inventory Items", "Resources", 0);
        GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
        // Has to come after the refreshes above, because it sorts the additions that were loaded
        // into the groups that were loaded.
        BuildInventoryAdditionGroups();
        // Generators draw from this shared stream when no other is passed. Seeding it for each
        // test makes the results independent of the tests that ran before.
        g_FirstRandom.Seed(250);
    }
    void TearDown() override
    {
        // These two lists outlive a single test, so the folder from SetUp is replaced before the
        // base fixture tears down.
        GetInventoryItemList().SetFolder("Inventory Items", "", 0);
        GetGeneralObjectList().SetFolder("General Object and Rules", "", 0);
        DataFolderTest::TearDown();
    }
    static void PutObject(const std::string& path, const char* className, const std::string& body)
    {
        Put("Data/Resources/" + path, std::string(className) + "\n{\n" + body + "}\n");
    }
    static void PutAddition(const char* name, const std::string& body)
    {
        PutObject(std::string("Inventory/Inventory Additions/Weapons/") + name + ".InventoryAddition",
                  "CInventoryAddition", std::string("Display Name=") + name + "\n" + body);
    }
    // Builds a generator from the text of its properties and takes the class name from the type,
    // so the two cannot disagree. The caller supplies only what goes between the outer braces.
    template <typename Generator>
    static std::unique_ptr<Generator> Make(const std::string& body)
    {
        auto generator = std::make_unique<Generator>();
        generator->ResetToDefaults();
        // A failed load is reported with EXPECT, because ASSERT returns without a value and does
        // not compile in a function that returns one.
        EXPECT_TRUE(LoadText(*generator, std::string(Generator::GetStaticClassInfo()->GetName()) + "\n{\n" + body +
                                             "}\n"));
        return generator;
    }
    // Yields one complete array entry, so several can be joined inside the same "Items" array.
    static std::string BasicItem(const char* item, int weight)
    {
        return "Array Item=CInventoryItemGeneratorBasicItem\n{\nWeighting=" + std::to_string(weight) +
               "\nItem=Items/" + item + "\n}\n";
    }
};

TEST_F(ItemGenerators, WeightedDrawsGiveTheFirstEntryOneDrawMore)
{
    // A twin of the seeded stream tells each draw r of the sum 20; every r from 0 to 19 turns up,
    // and the entry it wins is the same on every draw: entry 0 for r = 0 .. 10, entry 1 for the 9
    // others.
    const std::uint32_t weights[] = {10, 10};
    // Equal seeds keep the twin in step only while PickWeightedIndex takes exactly one number from
    // the generator per call.
    CR250Random         random(1), twin(1);
    std::vector<int>    winnerOfDraw(20, -1);
    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t r = twin.Random(20);
        const int           winner = static_cast<int>(PickWeightedIndex(weights, sizeof(weights[0]), 2, random));
        // An entry of -1 means that this draw has not turned up yet. Any left at the end would
        // make the two counts below miss their sum of 20.
        ASSERT_TRUE(winnerOfDraw[r] == -1 || winnerOfDraw[r] == winner) << r;
        winnerOfDraw[r] = winner;
    }
    // The running sum of entry 0 is 10, and a draw equal to it still belongs to that entry, which
    // gives it 0 to 10.
    EXPECT_EQ(std::count(winnerOfDraw.begin(), winnerOfDraw.end(), 0), 11);
    EXPECT_EQ(std::count(winnerOfDraw.begin(), winnerOfDraw.end(), 1), 9);
    const std::uint32_t zeros[] = {0, 0, 0};
    EXPECT_EQ(PickWeightedIndex(zeros, sizeof(zeros[0]), 3, random), 0u);
    // An empty list answers 0 just like a won first entry, so a caller has to check for emptiness
    // itself.
    EXPECT_EQ(PickWeightedIndex(nullptr, 4, 0, random), 0u);
    // A negative "Weighting" (-5 in the unsigned member) counts 0: the entry never wins.
    const std::uint32_t negative[] = {10, static_cast<std::uint32_t>(-5), 10};
    for (int i = 0; i < 200; ++i) ASSERT_NE(PickWeightedIndex(negative, sizeof(negative[0]), 3, random), 1u) << i;
}

TEST_F(ItemGenerators, LevelsReadTheTableClampedToItsEnds)
{
    const CItemLevelToMonetaryValueConversionTable* table = GetItemLevelToMonetaryValueConversionTable();
    ASSERT_NE(table, nullptr);
    // Levels count from 1: level 1 reads the first value and level 5 the last. -3 and 0 therefore
    // end at 10, and 99 at 160.
    const struct {
        int   level;
        float value;
    } cases[] = {{-3, 10.0f}, {0, 10.0f}, {1, 10.0f}, {2, 20.0f}, {5, 160.0f}, {99, 160.0f}};
    for (const auto& c : cases) EXPECT_EQ(table->GetMonetaryValueForLevel(c.level), c.value) << c.level;
    // Generating rounds the level, halves to even: 2.5 buys with level 2's 20, 3.5 with level 4's 80;
    // levels beyond the integers buy with the table's ends.
    auto swords = Make<CInventoryItemGeneratorBasic>("Items=Array\n{\n" + BasicItem("Sword", 1) + "}\n");
    // The expected value is the sword's own 100 plus what its additions cost: level 2 adds 20,
    // level 4 adds 80 and the upper end of the table adds 160.
    for (const auto& [level, value] :
         {std::pair{2.5f, 120.0f}, {3.5f, 180.0f}, {1e10f, 260.0f}, {-1e10f, 110.0f}}) {
        // The generated item belongs to the caller, and the pointer deletes it after each round.
        std::unique_ptr<CInventoryItem> sword(swords->Generate(nullptr, level));
        ASSERT_NE(sword, nullptr);
        EXPECT_EQ(sword->GetValue(nullptr), value) << level;
    }
    // A table without values has no end to clamp to and answers 0.
    CItemLevelToMonetaryValueConversionTable empty;
    empty.ResetToDefaults();
    EXPECT_EQ(empty.GetMonetaryValueForLevel(3), 0.0f);
}

TEST_F(ItemGenerators, ListsMakeBaseItems)
{
    // A list without entries makes no item, so the result can be null.
    EXPECT_EQ(Make<CInventoryItemGeneratorBasic>("")->CreateBaseItem(nullptr), nullptr);
    std::unique_ptr<CInventoryItem> rock(
        Make<CInventoryItemGeneratorBasic>("Items=Array\n{\n" + BasicItem("Sword", 0) + BasicItem("Rock", 0) + "}\n")
            ->CreateBaseItem(nullptr));
    ASSERT_NE(rock, nullptr);
    EXPECT_STREQ(rock->GetDisplayName().GetCString(), "Sword") << "all weights 0: the first entry";

    // The mojo list: the first entry whose maximum reaches the mojo, else the last.
    const std::string entries = "Items=Array\n{\nArray Item=CInventoryItemGeneratorMojoListItem\n{\nMax Mojo=1\n"
                                "Item=CInventoryItemGeneratorBasic\n{\nItems=Array\n{\n" + BasicItem("Rock", 1) +
                                "}\n}\n}\nArray Item=CInventoryItemGeneratorMojoListItem\n{\nMax Mojo=3\n"
                                "Item=CInventoryItemGeneratorBasic\n{\nItems=Array\n{\n" + BasicItem("Sword", 1) +
                                "}\n}\n}\n}\n";
    // The maximum is inclusive: mojo 1 still gets the rock, 2 passes on to the sword, and 9 is
    // above both maxima and takes the last entry.
    for (const auto& [mojo, name] : {std::pair{1.0f, "Rock"}, {2.0f, "Sword"}, {9.0f, "Sword"}}) {
        auto list = Make<CInventoryItemGeneratorMojoList>("Mojo Expression=CConstant\n{\nConstant Value=" +
                                                          std::to_string(mojo) + "\n}\n" + entries);
        std::unique_ptr<CInventoryItem> item(list->CreateBaseItem(nullptr));
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->GetDisplayName().GetCString(), name) << mojo;
    }
}

// A chance of 1 makes the outcome certain, so this test depends on no particular random numbers.
TEST_F(ItemGenerators, AdditionalMagicGivesItsShareOfItemsOneAddition)
{
    auto magic = Make<CInventoryItemGeneratorAdditionalMagic>(
        "Items=Array\n{\n" + BasicItem("Sword", 1) + "}\nChance Has Additional Magic=1\n"
        "Additional Magic=Array\n{\nArray Item=CInventoryItemGeneratorAdditionalMagicItem\n{\n"
        "Addition=Weapons/Ice\nLevel=5\n}\n}\n");
    // Calls CreateBaseItem instead of Generate, so no strategy buys further additions and Ice can
    // only come from the generator's own list.
    std::unique_ptr<CInventoryItem> sword(magic->CreateBaseItem(nullptr));
    ASSERT_NE(sword, nullptr);
    EXPECT_STREQ(sword->GetWholeItemDisplayName().GetCString(), "Sword of Ice");
    EXPECT_EQ(sword->GetValue(nullptr), 200.0f) << "100 plus the maximum of 100 that 160 buys";
}

// Each expected line reads name, value and descriptions of one item. All twenty come from one
// stream, so an extra or a missing random draw anywhere in the generation changes the lines that
// follow it. With weights 10 and 5, thirteen of them are swords and seven are rocks.
TEST_F(ItemGenerators, ASeededMixedListMakesTheGoldenItems)
{
    auto list = Make<CInventoryItemGeneratorMixedList>(
        "Items=Array\n{\nArray Item=CInventoryItemGeneratorMixedListItem\n{\nWeighting=10\n"
        "Item=CInventoryItemGeneratorBasic\n{\nItems=Array\n{\n" + BasicItem("Sword", 1) + "}\n}\n}\n"
        "Array Item=CInventoryItemGeneratorMixedListItem\n{\nWeighting=5\n"
        "Item=CInventoryItemGeneratorBasic\n{\nItems=Array\n{\n" + BasicItem("Rock", 1) + "}\n}\n}\n}\n");
    // Level 5 is worth 160: the strategy spends 80 on each of two additions, each worth 80.
    const char* const golden[] = {
        "Sword of Fire and Ice = 260 / Burns; Freezes", "Rock = 0 / ",
        "Sword of Ice and Fire = 260 / Freezes; Burns", "Sword of Fire and Ice = 260 / Burns; Freezes",
        "Rock = 0 / ", "Rock = 0 / ",
        "Sword of Holy and Fire = 260 / Burns",  // Fire's own list does not exclude Holy
        "Sword of Holy and Fire = 260 / Burns", "Sword of Ice and Fire = 260 / Freezes; Burns",
        "Rock = 0 / ", "Sword of Ice and Holy = 260 / Freezes",
        "Sword of Holy and Fire = 260 / Burns", "Rock = 0 / ",
        "Sword of Ice and Fire = 260 / Freezes; Burns", "Sword of Ice and Fire = 260 / Freezes; Burns",
        "Sword of Fire and Ice = 260 / Burns; Freezes", "Rock = 0 / ", "Rock = 0 / ",
        "Sword of Ice and Fire = 260 / Freezes; Burns", "Sword of Ice and Fire = 260 / Freezes; Burns",
    };
    for (const char* expected : golden) {
        std::unique_ptr<CInventoryItem> item(list->Generate(nullptr, 5.0f));
        ASSERT_NE(item, nullptr);
        std::string description = item->GetWholeItemDescription(nullptr).GetCString();
        // Puts the descriptions on one line to match the expected text. The replacement contains
        // no line break, so each pass removes one and the loop ends.
        for (std::size_t at = description.find('\n'); at != std::string::npos; at = description.find('\n'))
            description.replace(at, 1, "; ");
        // The cast drops any fraction, so only the whole part of the value is compared.
        EXPECT_EQ(std::string(item->GetWholeItemDisplayName().GetCString()) + " = " +
                      std::to_string(static_cast<int>(item->GetValue(nullptr))) + " / " + description,
                  expected);
    }
}

// The level expression is evaluated anew for each item, which the counter makes visible: three
// items mean three evaluations.
TEST_F(ItemGenerators, TheGenerateActionDrawsALevelForEachItemNearItsLocation)
{
    CLayer map;
    ASSERT_TRUE(map.SetSize(256, 256));
    auto* chest = new CEntityBase;
    chest->ResetToDefaults();
    // The action text refers to its location by this name.
    chest->SetName("Chest");
    map.AddLayerPart(chest);
    // Rocks have no ground model: made, then deleted rather than dropped.
    const std::string list = "Item List=CInventoryItemGeneratorMixedList\n{\nItems=Array\n{\n"
                             "Array Item=CInventoryItemGeneratorMixedListItem\n{\nItem=CInventoryItemGeneratorBasic\n"
                             "{\nItems=Array\n{\n" + BasicItem("Rock", 1) + "}\n}\n}\n}\n}\n";
    // With a location that is not found the action stops before it evaluates a level, hence 0
    // evaluations, yet Execute still returns true.
    for (const auto& [location, evaluations] : {std::pair{"Chest", 3}, {"Nobody", 0}}) {
        CCountedLevel::s_nEvaluations = 0;
        auto action = Make<CGenerateInventoryItemAction>(std::string("Number of items to generate=3\n"
                                                                     "Level of item to generate=CCountedLevel\n{\n}\n"
                                                                     "Location=") + location + "\n" + list);
        EXPECT_TRUE(action->Execute(&map, chest, nullptr, nullptr)) << location;
        EXPECT_EQ(CCountedLevel::s_nEvaluations, evaluations) << location;
    }
}

}  // namespace
