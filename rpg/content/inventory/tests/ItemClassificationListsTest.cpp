// The four lists that classify items, over files the test writes: grouping categories (with the
// obsolete "Width" and "Height" lines), rarities with and without "Occurs on", and the two melee
// type lists that the session points at their folders.
#include "rpg/content/inventory/InventoryGroupingCategory.h"
#include "rpg/content/inventory/InventoryItemRarity.h"
#include "rpg/content/inventory/MeleeTypeLists.h"
#include "rpg/content/tests/RolePlayingData.h"

#include <gtest/gtest.h>

namespace {

class ItemClassificationListsTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        Put("Resources/Inventory/Grouping Catagories/Weapons.InventoryGroupingCategory.txt",
            Object("CInventoryGroupingCategory", "Width=3\nHeight=2\nSort Priority=1.5\n"));
        // No "Sort Priority" line, so this category shows the default of 0.
        Put("Resources/Inventory/Grouping Catagories/Quest Items.InventoryGroupingCategory.txt",
            Object("CInventoryGroupingCategory", ""));
        Put("Resources/Inventory Item Rarity/1 Common.InventoryItemRarity.txt",
            Object("CInventoryItemRarity", "Occurs on=75\n"));
        Put("Resources/Inventory Item Rarity/3 Rare.InventoryItemRarity.txt", Object("CInventoryItemRarity", ""));
        Put("Resources/Melee Skills/Blades.MeleeSkill", Object("CMeleeSkillItem", ""));
        // The folder is spelled "Weild" and the extension "Wield"; both are part of the path, and
        // the list's entry name repeats the folder's spelling.
        Put("Resources/Melee Dual Weild/Two Swords.MeleeDualWield", Object("CMeleeDualWieldItem", ""));
        Rescan();
        // Only these two lists are refreshed by hand. The melee lists are not, and their test
        // still expects one entry in each.
        GetInventoryGroupingCategoryList().Refresh();
        GetInventoryItemRarityList().Refresh();
    }
};

TEST_F(ItemClassificationListsTest, CategoriesIgnoreObsoleteSizesAndKeepTheirPriorities)
{
    auto& categories = GetInventoryGroupingCategoryList();
    // A count of 2 shows that the obsolete lines did not keep the "Weapons" file out of the list.
    ASSERT_EQ(categories.GetCount(), 2u);
    const std::uint32_t weapons = categories.FindIndexByName("Weapons", 0);
    const std::uint32_t quest   = categories.FindIndexByName("Quest Items", 0);
    // Checked with ASSERT because the priorities below are read through these pointers.
    ASSERT_NE(categories.GetAt(weapons), nullptr);
    ASSERT_NE(categories.GetAt(quest), nullptr);
    EXPECT_FLOAT_EQ(categories.GetAt(weapons)->GetSortPriority(), 1.5f);
    EXPECT_FLOAT_EQ(categories.GetAt(quest)->GetSortPriority(), 0.0f);
}

TEST_F(ItemClassificationListsTest, RaritiesDefaultToThirtyPercent)
{
    auto& rarities = GetInventoryItemRarityList();
    ASSERT_EQ(rarities.GetCount(), 2u);
    const struct {
        const char* name;
        float       occursOn;
    } cases[] = {{"1 Common", 75.0f}, {"3 Rare", 30.0f}};
    // "1 Common" keeps the 75 from its file, while "3 Rare" has no such line and falls back to 30.
    for (const auto& c : cases) {
        const CInventoryItemRarity* rarity = rarities.GetAt(rarities.FindIndexByName(c.name, 0));
        ASSERT_NE(rarity, nullptr) << c.name;
        EXPECT_FLOAT_EQ(rarity->GetOccursOn(), c.occursOn) << c.name;
    }
}

TEST_F(ItemClassificationListsTest, MeleeTypeListsNameTheirEntries)
{
    ASSERT_EQ(GetMeleeSkillList().GetCount(), 1u);
    // Entry names carry the folder below "Resources" but no extension, though FindIndexByName
    // above also finds entries by the bare name.
    EXPECT_STREQ(GetMeleeSkillList().GetItemName(0), "Melee Skills/Blades");
    // A name alone only shows that the file was found; a non-null entry shows that its object was
    // loaded as well.
    EXPECT_NE(GetMeleeSkillList().GetAt(0), nullptr);
    ASSERT_EQ(GetMeleeDualWieldList().GetCount(), 1u);
    EXPECT_STREQ(GetMeleeDualWieldList().GetItemName(0), "Melee Dual Weild/Two Swords");
    EXPECT_NE(GetMeleeDualWieldList().GetAt(0), nullptr);
}

}  // namespace
