// Inventory items over files the test writes: names and the damage text of descriptions, the
// weight line, stack values, the list's original index, the older picture key, quest items, the
// equip hooks, a saved damage span that no longer fits its text, and magic additions applied.
#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/inventory/InventoryGroupingCategory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/inventory/InventoryItemRarity.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/items/InventoryAddition.h"
#include "rpg/rules/items/InventoryAdditionGroup.h"
#include "rpg/script/expressions/Expression.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

// A counting plug-in whose damage text counts the times it was asked.
class CTestStackPlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CTestStackPlugIn)
public:
    std::int32_t GetItemCount() override { return m_nCount; }
    // The argument becomes the new total instead of being added to the old one; the count of 20
    // expected by the stack size test rests on this.
    void         AddInstances(std::int32_t count) override { m_nCount = count; }
    void         DescribeDamageRange(PlugInDamageRangeRecord& description) override
    {
        // Text is written in pass 0 only, so other passes over the same record leave both the text
        // and the counter alone.
        if (description.pass != 0) return;
        description.text.AppendWithSeparator(description.separator, "hits");
        // The counter is raised before it is printed, so the first request after a reset reads
        // "hits1". The number in a description therefore tells how often the damage text was
        // really built.
        description.text.AppendNumber(++s_nDescribed);
    }
    // Shared by all instances, clones included, so it has to be set back to 0 wherever a test
    // expects "hits1" again.
    static int s_nDescribed;

private:
    std::int32_t m_nCount = 1;
};
int CTestStackPlugIn::s_nDescribed = 0;
IMPLEMENT_CLASS_INFO(CTestStackPlugIn, CPlugInBehavior, 1.0f)
void CTestStackPlugIn::RegisterProperties(CClassInfo& info)
{
    // Ties the "Count" line of an item's text to the member, which is how StackOf gives an item
    // its stack size.
    info.AddProperty(new CIntProperty("Count", MemberOffset(&CTestStackPlugIn::m_nCount), 4, 1, 1, nullptr, 0, 0));
}

namespace {

// Lines for a plug-in array with one counting plug-in. The text ends in a newline, so further
// property lines can be appended directly.
std::string StackOf(int count)
{
    return "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CTestStackPlugIn\n{\nCount=" + std::to_string(count) +
           "\n}\n}\n";
}

class InventoryItemTest : public RolePlayingDataTest {
protected:
    // The files are written before the rescan and the category list is refreshed after it, so the
    // lists see what this test wrote. The odd spelling of the folder belongs to the path and has
    // to stay.
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        CTestStackPlugIn::s_nDescribed = 0;
        Put("Resources/Inventory/Grouping Catagories/Quest Items.InventoryGroupingCategory.txt",
            Object("CInventoryGroupingCategory", ""));
        Put("Resources/Inventory/Grouping Catagories/General.InventoryGroupingCategory.txt",
            Object("CInventoryGroupingCategory", ""));
        // An object without any lines, so tests on it see the defaults, such as the name "unnamed"
        // and the weight 2.
        Put("Resources/Items/Bare.InventoryItem", Object("CInventoryItem", ""));
        Put("Resources/Items/Letter.InventoryItem",
            Object("CInventoryItem", "Display Name=Letter\nDescription=Sealed.\nCatagory for display Grouping=Quest "
                                     "Items\nEncumbrance=3\n"));
        // The marker %s[damage] is the place where the plug-ins' text goes: with one counting
        // plug-in the description reads "Sharp (hits1)."
        Put("Resources/Items/Sword.InventoryItem",
            Object("CInventoryItem", StackOf(1) + "Display Name=Sword\nDescription=Sharp (%s[damage]).\n"));
        Rescan();
        GetInventoryGroupingCategoryList().Refresh();
    }

    // Finds an item by its bare file name, without folder or extension. The list keeps the item,
    // so a test that changes one works on a clone.
    static CInventoryItem* Item(const char* name)
    {
        CInventoryItemList& items = GetInventoryItemList();
        return items.GetAt(items.FindIndexByName(name, 0));
    }
};

TEST_F(InventoryItemTest, NamesDescriptionsAndWeightLines)
{
    CInventoryItem* bare = Item("Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_STREQ(bare->GetWholeItemDisplayName().GetCString(), "unnamed");
    EXPECT_STREQ(bare->GetWholeItemDescription(nullptr).GetCString(), "");  // only the (empty) damage text
    // With no description the weight line stands alone, without a leading newline; the letter
    // below shows the newline that joins the two when there is text.
    EXPECT_STREQ(bare->GetDescriptionWithWeight(nullptr).GetCString(), "Weight = 2");

    CInventoryItem* letter = Item("Letter");
    ASSERT_NE(letter, nullptr);
    EXPECT_STREQ(letter->GetDescriptionWithWeight(nullptr).GetCString(), "Sealed.\nWeight = 3");
    // Being a quest item follows from the display grouping category "Quest Items" in the letter's
    // file; the bare item names no category.
    EXPECT_TRUE(letter->IsQuestItem());
    EXPECT_FALSE(bare->IsQuestItem());
}

TEST_F(InventoryItemTest, OnlyTheDamageTextFollowsTheStamp)
{
    CInventoryItem* sword = Item("Sword");
    ASSERT_NE(sword, nullptr);
    // The first request builds the text and asks the plug-in once; the next one, at the same
    // stamp, must return the stored text, since another question to the plug-in would show as
    // "hits2".
    EXPECT_STREQ(sword->GetWholeItemDescription(nullptr).GetCString(), "Sharp (hits1).");
    EXPECT_STREQ(sword->GetWholeItemDescription(nullptr).GetCString(), "Sharp (hits1).");  // same stamp
    // 0.6 is over the half second, so the stamp moves on and the damage text is asked for again,
    // while the words around it stay.
    AdvanceItemDescriptionStamp(0.6);
    EXPECT_STREQ(sword->GetWholeItemDescription(nullptr).GetCString(), "Sharp (hits2).");
    AdvanceItemDescriptionStamp(0.2);  // under half a second since the last advance
    EXPECT_STREQ(sword->GetWholeItemDescription(nullptr).GetCString(), "Sharp (hits2).");
}

TEST_F(InventoryItemTest, ASavedDamageSpanOutsideTheTextRebuildsIt)
{
    // The saved text "Sharp (x)." has 10 characters. The first span starts at 40, beyond its end;
    // the second has a negative length; the third starts inside but would end at 6 + 90 = 96.
    for (const char* span : {"Damage Location=40\nDamage Length=3\n", "Damage Location=2\nDamage Length=-5\n",
                             "Damage Location=6\nDamage Length=90\n"}) {
        CInventoryItem item;
        item.ResetToDefaults();
        ASSERT_TRUE(LoadText(item, Object("CInventoryItem", StackOf(1) + "Description=Sharp (%s[damage]).\n"
                                                            "Whole Item Description=Sharp (x).\n" + span)));
        // The stale "x" is gone, so the text was rebuilt from the description and not patched at
        // the saved span.
        EXPECT_STREQ(item.GetWholeItemDescription(nullptr).GetCString(), "Sharp (hits1).") << span;
        // Each round expects "hits1" from a new item, and the shared counter would otherwise go on
        // to "hits2".
        CTestStackPlugIn::s_nDescribed = 0;
    }
}

TEST_F(InventoryItemTest, ListItemsNameThemselvesAsTheirOriginal)
{
    CInventoryItemList& items = GetInventoryItemList();
    for (const char* name : {"Bare", "Letter", "Sword"}) {
        // The index is looked up by name, so the test does not depend on the order of the list.
        const std::uint32_t index = items.FindIndexByName(name, 0);
        ASSERT_NE(items.GetAt(index), nullptr) << name;
        EXPECT_EQ(items.GetAt(index)->GetOriginalItem(), index) << name;
    }
}

TEST_F(InventoryItemTest, TheFileWrittenBackOnLoadNamesTheItemAsItsOwnOriginal)
{
    CInventoryItemList& items = GetInventoryItemList();
    for (const char* name : {"Bare", "Letter", "Sword"}) {
        const std::uint32_t index = items.FindIndexByName(name, 0);
        ASSERT_NE(items.GetAt(index), nullptr) << name;
        // Reads the file on disk and not the list's object, to see what loading wrote there.
        // Binary mode hands the line ends to LoadText unchanged.
        std::ifstream file(std::string("Data/Resources/Items/") + name + ".InventoryItem", std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // This item is not in the list, so the original index it reports can only come from the
        // text that was read.
        CInventoryItem readBack;
        readBack.ResetToDefaults();
        ASSERT_TRUE(LoadText(readBack, written)) << written;
        EXPECT_EQ(readBack.GetOriginalItem(), index) << written;
    }
}

TEST_F(InventoryItemTest, StackSizeSpreadsTheValueOverTheInstances)
{
    // The value is divided by the count before the change, not by the new size of 20: 10 / 4 = 2.5
    // gives 2 and 14 / 4 = 3.5 gives 4. 1 / 5 = 0.2 would round to 0 and is held at 1.
    const struct {
        int   instances;
        float value;
        float valueAfter;
        int   countAfter;
    } cases[] = {
        {1, 10.0f, 10.0f, 1},  // a single item is left alone
        {4, 10.0f, 2.0f, 20},  // 2.5 rounds to even
        {5, 1.0f, 1.0f, 20},   // a positive value never becomes 0
        {4, 14.0f, 4.0f, 20},  // 3.5 rounds to even
    };
    for (const auto& c : cases) {
        CInventoryItem item;
        item.ResetToDefaults();
        ASSERT_TRUE(LoadText(item, Object("CInventoryItem", StackOf(c.instances))));
        // The value has to be set before the stack size, because SetStackSize works out the new
        // value from it.
        item.SetValue(c.value);
        item.SetStackSize(20);
        EXPECT_FLOAT_EQ(item.GetValue(nullptr), c.valueAfter) << c.instances << " worth " << c.value;
        EXPECT_EQ(item.GetItemCount(), c.countAfter) << c.instances << " worth " << c.value;
    }
}

TEST_F(InventoryItemTest, SetValueReplacesAnExpressionByAConstant)
{
    CInventoryItem item;
    item.ResetToDefaults();
    // The item starts with an expression that is no constant, so SetValue has to put a new
    // expression in its place and cannot just store a number in the old one.
    ASSERT_TRUE(LoadText(item, Object("CInventoryItem", "Value=CHasSpirit\n{\n}\n")));
    item.SetValue(7.0f);
    ASSERT_NE(item.GetValueExpression(), nullptr);
    EXPECT_TRUE(item.GetValueExpression()->IsKindOf(CConstant::GetStaticClassInfo()));
    EXPECT_FLOAT_EQ(item.GetValue(nullptr), 7.0f);
}

TEST_F(InventoryItemTest, EquippingTwiceKeepsTheFirstSubSlot)
{
    CInventoryItem item;
    item.ResetToDefaults();
    item.OnEquipped(1, nullptr);
    // The item is already in use, so this call changes nothing: the sub-slot stays 1 until the
    // item is taken off.
    item.OnEquipped(2, nullptr);
    EXPECT_TRUE(item.IsCurrentlyUsedByPlayer());
    EXPECT_EQ(item.GetSubSlotUsedIn(), 1u);
    item.OnUnequipped(nullptr);
    EXPECT_FALSE(item.IsCurrentlyUsedByPlayer());
    // Taking the item off resets the sub-slot together with the flag, so no old slot number is
    // left behind.
    EXPECT_EQ(item.GetSubSlotUsedIn(), CInventoryItem::kUnequippedSubSlot);
}

TEST_F(InventoryItemTest, ItemsSaveAndReadBack)
{
    CInventoryItem* sword = Item("Sword");
    ASSERT_NE(sword, nullptr);
    const std::string text = WriteText(*sword);
    CInventoryItem copy;
    copy.ResetToDefaults();
    ASSERT_TRUE(LoadText(copy, text)) << text;
    EXPECT_STREQ(copy.GetDisplayName().GetCString(), "Sword");
    EXPECT_EQ(copy.GetOriginalItem(), sword->GetOriginalItem());
    // The single instance comes from the counting plug-in, which is saved and read back with the
    // item.
    EXPECT_EQ(copy.GetItemCount(), 1);
    EXPECT_EQ(copy.GetInventoryWindowImage(), 0u);
}

}  // namespace

namespace {

// Magic additions applied to a sword, each priced on its own curve.
class ItemAdditionTest : public InventoryItemTest {
protected:
    // The base class goes first, since it sets up the test's data and the items. Only the two
    // lists that read the files added here are refreshed afterwards.
    void SetUp() override
    {
        InventoryItemTest::SetUp();
        Put("Resources/Inventory Item Rarity/3 Rare.InventoryItemRarity.txt", Object("CInventoryItemRarity", ""));
        Put("Resources/Inventory/!Unknown.AdditionGroup.txt", Object("CInventoryAdditionGroup", ""));
        GetInventoryItemRarityList().Refresh();
        GetInventoryAdditionGroupList().Refresh();
    }
    // An addition worth 10 + money / 10 at money 0 to 100, with the named lines.
    static std::unique_ptr<CInventoryAddition> Addition(const char* name, const std::string& extra = "")
    {
        auto addition = std::make_unique<CInventoryAddition>();
        addition->ResetToDefaults();
        // `extra` is appended last and must consist of whole lines. An ASSERT cannot be used in a
        // function that returns a value, so a failed load is reported and the addition is still
        // returned.
        EXPECT_TRUE(LoadText(*addition, Object("CInventoryAddition",
                                               std::string("Display Name=") + name + "\nDescription/Description=" +
                                                   name + " magic\nValue/Maximum Value=100\n"
                                                   "Value/Inbetween Value=50\nValue/Inbetween Addition Ammount=5\n"
                                                   "Value/Maximum Addition Ammount=10\n" + extra)));
        return addition;
    }
};

TEST_F(ItemAdditionTest, ListItemsWithoutAGroupFindOneByTheirNameOrSlotType)
{
    // The first two names are plurals: the item "Sword" finds "Swords" and the slot type "Weapon"
    // finds "Weapons". The third is reached only by an item that names it.
    for (const char* name : {"Swords", "Weapons", "Inventory Scrolls"})
        Put(std::string("Resources/Inventory/") + name + ".AdditionGroup.txt", Object("CInventoryAdditionGroup", ""));
    for (const char* name : {"!None", "Weapon"})
        Put(std::string("Resources/Character Slot Types/") + name + ".CharacterSlotType",
            Object("CCharacterSlotType", ""));
    // No group is called after the axe, so its slot type decides.
    Put("Resources/Items/Axe.InventoryItem", Object("CInventoryItem", "Slot Used In=Weapon\n"));
    // The slot type alone would lead to "Weapons"; the group named in the file must win over it.
    Put("Resources/Items/Sabre.InventoryItem",
        Object("CInventoryItem", "Slot Used In=Weapon\nInventory Addition Group=Inventory Scrolls\n"));
    Rescan();
    // The groups are refreshed before the items, so that they are in their list when the items
    // look for one.
    GetInventoryAdditionGroupList().Refresh();
    GetInventoryItemList().Refresh();
    const struct {
        const char* item;
        const char* group;
    } cases[] = {
        {"Sword", "Inventory/Swords"},             // by the item's name, ignoring case
        {"Axe", "Inventory/Weapons"},              // by its slot type
        {"Bare", "Inventory/!Unknown"},            // neither: no group
        {"Sabre", "Inventory/Inventory Scrolls"},  // a group of its own stays
    };
    CNamedResourceList<CInventoryAdditionGroup>& groups = GetInventoryAdditionGroupList();
    for (const auto& c : cases) {
        ASSERT_NE(Item(c.item), nullptr) << c.item;
        EXPECT_STREQ(groups.GetItemName(Item(c.item)->GetAdditionGroup()), c.group) << c.item;
    }
}

TEST_F(ItemAdditionTest, NamesJoinByTheNumberToAdd)
{
    const struct {
        std::int32_t numberToAdd;
        const char*  name;
    } cases[] = {{3, "Sword of A, B and C"}, {1, "Sword of A, B, C"}, {0, "Sword of A and B and C"}};
    for (const auto& c : cases) {
        // Every case works on a clone of its own, as names added to the list's sword would pile up
        // from case to case.
        std::unique_ptr<CInventoryItem> sword(static_cast<CInventoryItem*>(Item("Sword")->Clone(0, 0)));
        // The number tells which addition is the last one. With 3 the third gets "and"; with 1 the
        // later ones only get commas; with 0 no end is known and each later one gets "and".
        for (const char* name : {"A", "B", "C"}) sword->AddAdditionAtMinimum(*Addition(name), c.numberToAdd);
        EXPECT_STREQ(sword->GetWholeItemDisplayName().GetCString(), c.name);
    }
}

TEST_F(ItemAdditionTest, AnAdditionAddsItsValueWeightMagicGradeRequirementsAndDescription)
{
    std::unique_ptr<CInventoryItem> sword(static_cast<CInventoryItem*>(Item("Sword")->Clone(0, 0)));
    sword->SetValue(100.0f);
    std::unique_ptr<CInventoryAddition> fire = Addition("Fire", "Encumbrance=-5\nItem Grade=Special\n"
                                                                "Requirements=Array\n{\nRequirement=CConstant\n{\n"
                                                                "Constant Value=1\n}\n}\n");
    // The return value is the money really spent: 50 lies within the addition's range and is used
    // in full, while the 500 offered below is cut to 100.
    EXPECT_EQ(sword->AddAdditionForMoney(*fire, 50.0f, 2), 50.0f);
    EXPECT_EQ(fire->GetValue(nullptr), 0.0f) << "the list's addition is only a template";
    EXPECT_EQ(sword->AddAdditionForMoney(*Addition("Ice"), 500.0f, 2), 100.0f) << "clamped to the maximum";
    EXPECT_STREQ(sword->GetWholeItemDisplayName().GetCString(), "Sword of Fire and Ice");
    // The 100 set above plus the 50 and the 100 spent on the two additions.
    EXPECT_EQ(sword->GetValue(nullptr), 250.0f);
    EXPECT_EQ(sword->GetEncumbrance(), 4) << "2, then -5 read as 0, then the default 2";
    EXPECT_TRUE(sword->IsMagic());
    // The grade comes from Fire; Ice has no grade line and, though applied later, does not set it
    // back.
    EXPECT_EQ(sword->GetItemGrade(), CInventoryItem::kSpecial);
    EXPECT_EQ(sword->GetRequirementCount(), 1u);
    // This is the sword's own counting plug-in; neither addition brings one.
    EXPECT_EQ(sword->GetPlugInCount(), 1u);
    const CStr description = sword->GetWholeItemDescription(nullptr);
    // The additions' descriptions follow each other in the order they were applied, one to a line.
    // Find gives -1 when the text is absent.
    EXPECT_NE(description.Find("Fire magic\nIce magic"), -1) << description.GetCString();
}

}  // namespace
