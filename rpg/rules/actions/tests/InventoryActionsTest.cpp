// Inventory actions on a party of three: quest items shared by every player character, normal
// items for the instigator alone, stacks logged with their quantity, the trigger deleted only
// when the item was taken, magic additions on a standard item, and slot types read from their
// folder.
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryGroupingCategory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/inventory/InventoryItemRarity.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/actions/ActionGiveInventoryItem.h"
#include "rpg/rules/actions/InventoryActions.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/items/InventoryAddition.h"
#include "rpg/rules/items/InventoryAdditionGroup.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/windows/controls/FlashingButton.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Three player characters with a profile and an inventory each, and a chest with neither. The
// items cover the three cases: Letter is a quest item, Sword an ordinary one, and Arrows a stack.
class InventoryActions : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        for (const char* category : {"Quest Items", "General", "Keepsakes"})
            Put(std::string("Resources/Inventory/Grouping Catagories/") + category + ".InventoryGroupingCategory.txt",
                Object("CInventoryGroupingCategory", ""));
        // The grouping category "Quest Items" is what makes the Letter shared; the Sword names no
        // category.
        Put("Resources/Items/Letter.InventoryItem",
            Object("CInventoryItem", "Display Name=Letter\nCatagory for display Grouping=Quest Items\n"));
        Put("Resources/Items/Sword.InventoryItem", Object("CInventoryItem", "Display Name=Sword\n"));
        // One entry that stands for 20 arrows: the count lives in the merge plug-in, not in 20
        // separate items.
        Put("Resources/Items/Arrows.InventoryItem",
            Object("CInventoryItem", "Display Name=Arrows\nPlugIn Behaviors=Array\n{\nPlugIn Behavior="
                                     "CInventoryItemPlugInBehaviorMergeMultipleInstances\n{\nCurrent Count=20\n}\n}\n"));
        // A magic addition for the standard give: its rarity and groups as additions need them.
        for (const char* rarity : {"0 Common", "3 Rare"})
            Put(std::string("Resources/Inventory Item Rarity/") + rarity + ".InventoryItemRarity.txt",
                Object("CInventoryItemRarity", ""));
        for (const char* group : {"!Unknown", "Weapons"})
            Put(std::string("Resources/Inventory/") + group + ".AdditionGroup.txt", Object("CInventoryAdditionGroup", ""));
        // The folder below "Inventory Additions" is part of the name, so a give action refers to
        // this one as "Weapons/Sparks".
        Put("Resources/Inventory/Inventory Additions/Weapons/Sparks.InventoryAddition",
            Object("CInventoryAddition", "Display Name=Sparks\n"));
        Put("Resources/Character Slot Types/Weapon.CharacterSlotType",
            Object("CCharacterSlotType", "Name=Weapon\nNumber Of Slots=2\nItems In This Slot Can Be Selected=0\n"));
        // The files must all be written before this rescan. The lists are then refreshed one by
        // one, with rarities and groups ahead of the additions that need them.
        Rescan();
        GetInventoryGroupingCategoryList().Refresh();
        GetCharacterSlotTypeList().Refresh();
        GetInventoryItemRarityList().Refresh();
        GetInventoryAdditionGroupList().Refresh();
        GetInventoryAdditionList().Refresh();
        const std::uint32_t player = GetOrRegisterCategoryBit("Player");
        ASSERT_TRUE(m_map.SetSize(200, 200));
        for (const char* name : {"Player1", "Player2", "Player3", "Chest"}) {
            auto* part = new CEntityWalking;
            part->ResetToDefaults();
            part->SetName(name);
            m_map.AddLayerPart(part);
            m_parts.push_back(part);
        }
        // Stops before the fourth part, so the chest carries no "Player" flag and has no inventory
        // that could take an item.
        for (int i = 0; i < 3; ++i) {
            m_parts[i]->AddFlags(player);
            auto* profile = new CAICharacterProfile;
            profile->ResetToDefaults();
            m_parts[i]->AddAI(profile);
            profile->SetActor(m_parts[i]);
            auto* inventory = new CAIInventory;
            inventory->ResetToDefaults();
            m_parts[i]->AddAI(inventory);
        }
        CLayerHolder::SetPlayers(3, {m_parts[0], m_parts[1], m_parts[2]});
        // The actions and the tests reach this bar through GetInstance(), so it must exist before
        // an action runs.
        m_statBar = std::make_unique<CQurnStatBar>(nullptr);
    }

    // How many entries of the item the part's inventory holds.
    static int Held(CLayerPart* part, const char* item)
    {
        // Entries are matched by the item they were made from, so a copy that was converted or
        // given additions still counts. A stack counts as one entry, whatever its quantity.
        const std::uint32_t index = GetInventoryItemList().FindIndexByName(item, 0);
        CAIInventory* inventory = CAIInventory::GetFromLayerPart(part);
        int count = 0;
        // A part without an inventory yields 0 instead of a null access.
        for (std::uint32_t i = 0; inventory && i < inventory->GetItemCount(); ++i)
            count += inventory->GetItemAt(i)->GetOriginalItem() == index ? 1 : 0;
        return count;
    }
    // The first player's event-log lines (the others' travel to their machines).
    static std::vector<std::string> Log()
    {
        std::vector<std::string> lines;
        const CGameCharacterEventLog* log = GetLocalEventLog();
        // Without a local log the result is simply empty.
        for (std::uint32_t i = 0; log && i < log->GetCount(CGameCharacterEventLog::kCombat); ++i)
            lines.emplace_back(log->GetEntry(CGameCharacterEventLog::kCombat, i)->m_Description.GetCString());
        return lines;
    }
    bool Run(CAction& action, CLayerPart* instigator, CLayerPart* trigger = nullptr)
    {
        // The helper takes the instigator first, while Execute takes the trigger part first; no
        // trigger AI is ever passed.
        return action.Execute(&m_map, trigger, nullptr, instigator);
    }

    CLayer                   m_map;
    std::vector<CLayerPart*> m_parts;  // three player characters and a chest, the map's
    std::unique_ptr<CQurnStatBar> m_statBar;  // the HUD's, whose inventory button blinks
};

TEST_F(InventoryActions, AQuestItemGivenToThePartyOfThreeGivesOneCopyEach)
{
    CActionGiveStandardInventoryItem give;
    ASSERT_TRUE(LoadText(give, Object("CActionGiveStandardInventoryItem",
                                      "Who to give to=$Party\nInventory Item To Give=Letter\n")));
    EXPECT_TRUE(Run(give, m_parts[1]));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Held(m_parts[i], "Letter"), 1) << i;
    // Three copies were handed out, but the local log belongs to the first player, so it shows a
    // single line.
    EXPECT_EQ(Log(), std::vector<std::string>{"Letter added to inventory"});
    EXPECT_EQ(CQurnStatBar::GetInstance()->GetInventoryButton()->GetRemainingFlashTime(), 10.5f);

    // Naming party members one by one still hands a quest item out once.
    ASSERT_TRUE(LoadText(give, Object("CActionGiveStandardInventoryItem",
                                      "Who to give to=Player1, Player2\nInventory Item To Give=Letter\n")));
    // Only two of the three are named, yet each count goes from 1 to 2. Giving once per name would
    // have made it 3, and giving to the named alone would have left Player3 at 1.
    EXPECT_TRUE(Run(give, m_parts[1]));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Held(m_parts[i], "Letter"), 2) << i;

    // Any name checks the first player, who holds what everyone holds.
    CActionCheckForInventoryItem check;
    ASSERT_TRUE(LoadText(check, Object("CActionCheckForInventoryItem",
                                       "Who to give check=Chest\nInventory Item To Check For=Letter\n")));
    // The chest holds nothing and the instigator is Player3, so the name plays no part in the
    // answer.
    EXPECT_TRUE(Run(check, m_parts[2]));

    CActionRemoveInventoryItem remove;
    ASSERT_TRUE(LoadText(remove, Object("CActionRemoveInventoryItem",
                                        "Who to remove from=Player1\nInventory Item To remove=Letter\n")));
    // Only Player1 is named, but one Letter leaves each inventory, 2 to 1, which keeps the three
    // alike.
    EXPECT_TRUE(Run(remove, m_parts[2]));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Held(m_parts[i], "Letter"), 1) << i;
    EXPECT_EQ(Log().back(), "Removed Letter from inventory");

    // Converted, the first holder's letter is an ordinary item, no longer taken from the others.
    CConvertQuestItemToNormalInventoryItem convert;
    ASSERT_TRUE(LoadText(convert, Object("CConvertQuestItemToNormalInventoryItem",
                                         "Inventory Item To Change=Letter\nGrouping Catagory=Keepsakes\n")));
    // No instigator is passed: the conversion looks for a holder itself and finds the first
    // player.
    EXPECT_TRUE(Run(convert, nullptr));
    // One Letter is all that each player has left, so entry 0 is the converted one.
    const CInventoryItem* converted = CAIInventory::GetFromLayerPart(m_parts[0])->GetItemAt(0);
    EXPECT_FALSE(converted->IsQuestItem());
    EXPECT_EQ(converted->GetGroupingCategory(), GetInventoryGroupingCategoryList().FindIndexByName("Keepsakes", 0));
    // The conversion changes a single copy; the second player's Letter stays a quest item.
    EXPECT_TRUE(CAIInventory::GetFromLayerPart(m_parts[1])->GetItemAt(0)->IsQuestItem());
}

TEST_F(InventoryActions, NormalItemsGoToTheInstigatorAloneAndARefusedItemLeavesTheTrigger)
{
    CActionGiveStandardInventoryItem give;
    // The whole party is named, here in capitals, yet an ordinary item ends up with the instigator
    // only.
    ASSERT_TRUE(LoadText(give, Object("CActionGiveStandardInventoryItem",
                                      "Who to give to=$PARTY\nDelete Trigger=1\nInventory Item To Give=Sword\n")));
    EXPECT_TRUE(Run(give, m_parts[0], m_parts[3]));
    ASSERT_EQ(Held(m_parts[0], "Sword"), 1);
    EXPECT_EQ(Held(m_parts[1], "Sword") + Held(m_parts[2], "Sword"), 0);
    // The chest is only marked, not deleted on the spot, so its flags can still be read here.
    EXPECT_TRUE(m_parts[3]->HasFlags(LayerPartFlags::kMarkedForDeletion));

    // The chest has no inventory: the line is logged all the same, the trigger stays.
    auto* trigger = new CEntityWalking;
    // A fresh trigger is needed because the chest was marked by the gift above and could no longer
    // show that a refusal leaves it alone.
    trigger->ResetToDefaults();
    m_map.AddLayerPart(trigger);
    ASSERT_TRUE(LoadText(give, Object("CActionGiveStandardInventoryItem",
                                      "Who to give to=Chest\nDelete Trigger=1\nInventory Item To Give=Sword\n")));
    // The receiver is the chest, not the instigator, so the Sword finds no inventory and the
    // answer is false.
    EXPECT_FALSE(Run(give, m_parts[0], trigger));
    EXPECT_FALSE(trigger->HasFlags(LayerPartFlags::kMarkedForDeletion));

    // A standard item arrives with its additions applied in order.
    ASSERT_TRUE(LoadText(give, Object("CActionGiveStandardInventoryItem",
                                      "Inventory Item To Give=Sword\nAdditions to add=Array\n{\n"
                                      "Addition to add=Weapons/Sparks\n}\n")));
    // The text names no receiver, and the Sword goes to the instigator, Player2.
    EXPECT_TRUE(Run(give, m_parts[1]));
    ASSERT_EQ(Held(m_parts[1], "Sword"), 1);
    EXPECT_STREQ(CAIInventory::GetFromLayerPart(m_parts[1])->GetItemAt(0)->GetWholeItemDisplayName().GetCString(),
                 "Sword of Sparks");

    // Checks and removals of what a character does not hold change nothing.
    CActionCheckForInventoryItem check;
    ASSERT_TRUE(LoadText(check, Object("CActionCheckForInventoryItem", "Inventory Item To Check For=Sword\n")));
    // Without a name the check looks at the instigator: Player3 never got a Sword, while Player1
    // still has the one from the first gift.
    EXPECT_FALSE(Run(check, m_parts[2]));
    EXPECT_TRUE(Run(check, m_parts[0]));
    CActionRemoveInventoryItem remove;
    ASSERT_TRUE(LoadText(remove, Object("CActionRemoveInventoryItem", "Inventory Item To remove=Sword\n")));
    // The two removals that must fail come first, so that Player1's Sword is still there for the
    // one that succeeds.
    EXPECT_FALSE(Run(remove, m_parts[2]));
    EXPECT_FALSE(Run(remove, nullptr)) << "no instigator";
    EXPECT_TRUE(Run(remove, m_parts[0]));
    EXPECT_EQ(Held(m_parts[0], "Sword"), 0);
}

TEST_F(InventoryActions, AStackIsLoggedWithItsQuantityAndWithoutTheNoticeWhenTheNoticeIsOff)
{
    CActionGiveCustomInventoryItem give;
    give.ResetToDefaults();
    give.SetNotifyPlayer(false);
    CInventoryItemList& items = GetInventoryItemList();
    // A clone is handed over, so the list keeps its own Arrows item whatever the action does with
    // the gift.
    give.SetInventoryItemToGive(
        static_cast<CInventoryItem*>(items.GetAt(items.FindIndexByName("Arrows", 0))->Clone(0, 0)));
    EXPECT_TRUE(Run(give, m_parts[0]));
    // Turning the notice off silences the button, not the log: the line still appears, with the
    // stack's quantity in brackets.
    EXPECT_EQ(Log(), std::vector<std::string>{"Arrows added to inventory (20)"});
    EXPECT_EQ(CQurnStatBar::GetInstance()->GetInventoryButton()->GetRemainingFlashTime(), 0.0f);
    // The 20 arrows arrive as one entry at index 0.
    EXPECT_EQ(CAIInventory::GetFromLayerPart(m_parts[0])->GetItemAt(0)->GetItemCount(), 20);

    // One arrow leaves a stack, the stack stays.
    CActionRemoveInventoryItem remove;
    ASSERT_TRUE(LoadText(remove, Object("CActionRemoveInventoryItem", "Inventory Item To remove=Arrows\n")));
    // The removal lowers the count from 20 to 19 and does not drop the whole entry.
    EXPECT_TRUE(Run(remove, m_parts[0]));
    EXPECT_EQ(CAIInventory::GetFromLayerPart(m_parts[0])->GetItemAt(0)->GetItemCount(), 19);
}

TEST_F(InventoryActions, SlotTypesReadTheirCountsAndSelectability)
{
    CNamedResourceList<CCharacterSlotType>& types = GetCharacterSlotTypeList();
    // The file sets 2 slots and no selection, both different from the defaults below, so these
    // checks fail if the properties are not read.
    const CCharacterSlotType* weapon = types.GetAt(types.FindIndexByName("Weapon", 0));
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->GetNumberOfSlots(), 2u);
    EXPECT_FALSE(weapon->ItemsCanBeSelected());
    // An object that was never loaded shows the defaults: one slot, selectable, and the name
    // "undefined".
    CCharacterSlotType fresh;
    fresh.ResetToDefaults();
    EXPECT_STREQ(fresh.GetName().GetText().GetCString(), "undefined");
    EXPECT_EQ(fresh.GetNumberOfSlots(), 1u);
    EXPECT_TRUE(fresh.ItemsCanBeSelected());
}

}  // namespace
