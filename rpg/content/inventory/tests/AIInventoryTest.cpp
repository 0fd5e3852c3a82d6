// A character's inventory over items and data the test writes: select ids, items absorbed on
// pick-up, consuming, removing and deleting, the encumbrance check against "CarryWeight" with its
// canned objects, the total as an expression, and saving and reading back.
#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/inventory/InventoryItemPlugInBehavior.h"
#include "rpg/content/inventory/InventoryMessages.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/EntityBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

// Counts the runs of the canned encumbrance objects.
class CTestEncumbranceAction : public CAction {
    DECLARE_CLASS_INFO(CTestEncumbranceAction)
public:
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++s_nRuns[m_nWhich];
        return true;
    }
    // Static because the counted objects are made by loading canned files and the test never holds
    // one. Index 0 counts Encumbered.can, index 1 No longer Encumbered.can.
    static int s_nRuns[2];

private:
    std::int32_t m_nWhich = 0;
};
int CTestEncumbranceAction::s_nRuns[2] = {0, 0};
IMPLEMENT_CLASS_INFO(CTestEncumbranceAction, CAction, 1.0f)
void CTestEncumbranceAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Which", MemberOffset(&CTestEncumbranceAction::m_nWhich), 4, 1, 0, nullptr, 0, 1));
}

// A counted stack that, with "Absorb" set, takes itself out of the game on pick-up (like money).
class CTestCountPlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CTestCountPlugIn)
public:
    std::int32_t GetItemCount() override { return m_nCount; }
    // Takes at most what is there, lowers the request by that much and adds the rest to remaining:
    // a count of 5 asked for 3 ends at 2, with the request at 0 and remaining up by 2. An endless
    // supply, count -1, sets remaining to -1 and leaves the request as it came.
    void         ConsumeInstances(SPlugInConsume& consume) override
    {
        if (m_nCount == -1) {
            consume.remaining = -1;
            return;
        }
        const std::int32_t taken = std::min(consume.requested, m_nCount);
        m_nCount -= taken;
        consume.requested -= taken;
        consume.remaining += m_nCount;
    }
    bool HandleMessage(CMessage* message) override
    {
        // The type id has to match before the cast below, which checks nothing itself.
        if (!m_nAbsorb || message->m_nTypeId != CPickUpMessage::TypeId()) return false;
        static_cast<CPickUpMessage*>(message)->m_pItem->SetMergedAway();
        return true;
    }

private:
    std::int32_t m_nCount = 1;
    std::int32_t m_nAbsorb = 0;
};
IMPLEMENT_CLASS_INFO(CTestCountPlugIn, CPlugInBehavior, 1.0f)
void CTestCountPlugIn::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Count", MemberOffset(&CTestCountPlugIn::m_nCount), 4, 1, 1, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Absorb", MemberOffset(&CTestCountPlugIn::m_nAbsorb), 4, 1, 0, nullptr, 0, 0));
}

namespace {

class AIInventoryTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // The counters are static and would otherwise carry runs over from an earlier test in the
        // same process.
        CTestEncumbranceAction::s_nRuns[0] = CTestEncumbranceAction::s_nRuns[1] = 0;
        Put("Resources/Canned/Encumbered.can", Object("CCannedObject", "Object=CTestEncumbranceAction\n{\n}\n"));
        Put("Resources/Canned/No longer Encumbered.can",
            Object("CCannedObject", "Object=CTestEncumbranceAction\n{\nWhich=1\n}\n"));
        Rescan();
    }

    // A character with a profile and an inventory; "CarryWeight" is written before it is made.
    void MakeCharacter(float carryWeight)
    {
        PutDerived("CarryWeight", carryWeight);
        Rescan();
        // A second call destroys the earlier character along with its inventory, so item pointers
        // from before are dead; m_pInventory is pointed at the new one below.
        m_pCharacter = std::make_unique<CEntityBase>();
        m_pCharacter->ResetToDefaults();
        auto* profile = new CAICharacterProfile;
        profile->InitializeStats(false);
        m_pCharacter->AddAI(profile);
        m_pInventory = new CAIInventory;
        m_pInventory->ResetToDefaults();
        m_pCharacter->AddAI(m_pInventory);
    }

    // Loads the item from text, so its count comes from a CTestCountPlugIn; a count of -1 makes an
    // endless supply. The caller owns the result until an inventory accepts it.
    static CInventoryItem* NewItem(int weight, int count = 1, bool absorb = false)
    {
        auto* item = new CInventoryItem;
        item->ResetToDefaults();
        const std::string body = "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CTestCountPlugIn\n{\nCount=" +
                                 std::to_string(count) + "\nAbsorb=" + (absorb ? "1" : "0") +
                                 "\n}\n}\nEncumbrance=" + std::to_string(weight) + "\n";
        EXPECT_TRUE(LoadText(*item, Object("CInventoryItem", body)));
        return item;
    }

    std::unique_ptr<CEntityBase> m_pCharacter;
    CAIInventory*                m_pInventory = nullptr;  // the character's
};

// An absorbed item still uses up an id: the first takes 4200 and vanishes, so the two that stay
// get 4201 at index 0 and 4202 at index 1.
TEST_F(AIInventoryTest, SelectIdsCountFrom4200AlsoPastAbsorbedItems)
{
    MakeCharacter(100.0f);
    ASSERT_EQ(CAIInventory::GetFromLayerPart(m_pCharacter.get()), m_pInventory);
    EXPECT_TRUE(CAIInventory::AddItemToCharacter(NewItem(1, 1, true), m_pCharacter.get()));  // absorbed: 4200
    EXPECT_TRUE(CAIInventory::AddItemToCharacter(NewItem(1), m_pCharacter.get()));
    EXPECT_TRUE(CAIInventory::AddItemToCharacter(NewItem(1), m_pCharacter.get()));
    ASSERT_EQ(m_pInventory->GetItemCount(), 2u);
    EXPECT_EQ(m_pInventory->GetItemAt(0)->GetUniqueSelectID(), 4201);
    EXPECT_EQ(m_pInventory->IndexOfSelectID(4202), 1);
    EXPECT_EQ(m_pInventory->IndexOfSelectID(4200), -1);
    EXPECT_EQ(m_pInventory->FindItemBySelectID(4200), nullptr);
    EXPECT_EQ(m_pInventory->GetItemAt(2), nullptr);
    EXPECT_EQ(m_pInventory->RemoveItemAt(2, m_pCharacter.get()), nullptr);

    CEntityBase stranger;
    stranger.ResetToDefaults();
    // The stranger has no inventory, so the call fails and ownership does not move; the unique_ptr
    // frees the item.
    std::unique_ptr<CInventoryItem> kept(NewItem(1));
    EXPECT_FALSE(CAIInventory::AddItemToCharacter(kept.get(), &stranger));  // the caller keeps it
}

TEST_F(AIInventoryTest, ConsumingRemovingAndDeleting)
{
    MakeCharacter(100.0f);
    CInventoryItem* arrows = NewItem(1, 5);
    CInventoryItem* endless = NewItem(1, -1);
    CInventoryItem* rock = NewItem(1);
    for (CInventoryItem* item : {arrows, endless, rock}) m_pInventory->AddItem(item, m_pCharacter.get());

    EXPECT_FALSE(m_pInventory->RemoveInstances(arrows, 3, m_pCharacter.get()));
    EXPECT_FALSE(m_pInventory->RemoveInstances(arrows, -7, m_pCharacter.get()));  // a negative count takes none
    // Passed straight on, -7 would raise the count: the plug-in's min(-7, 2) is -7, and 2 + 7
    // gives 9. The 2 here shows that the inventory holds a negative request back.
    EXPECT_EQ(arrows->GetItemCount(), 2);
    EXPECT_FALSE(m_pInventory->RemoveInstances(endless, 1, m_pCharacter.get()));
    // Taking the last two drops the whole entry, so arrows must not be used from here on. That
    // leaves endless at index 0 and rock at index 1.
    EXPECT_TRUE(m_pInventory->RemoveInstances(arrows, 2, m_pCharacter.get()));
    ASSERT_EQ(m_pInventory->GetItemCount(), 2u);

    // RemoveItemAt hands the item to the caller. The DeleteItem call below has to ignore an item
    // that is not carried, or the unique_ptr would free rock a second time.
    std::unique_ptr<CInventoryItem> taken(m_pInventory->RemoveItemAt(1, m_pCharacter.get()));
    EXPECT_EQ(taken.get(), rock);
    m_pInventory->DeleteItem(taken.get(), m_pCharacter.get());  // not carried: left alone
    ASSERT_EQ(m_pInventory->GetItemCount(), 1u);
    m_pInventory->DeleteAllItems(m_pCharacter.get());
    EXPECT_EQ(m_pInventory->GetItemCount(), 0u);
}

TEST_F(AIInventoryTest, EncumbranceRunsItsCannedObjectsOnChange)
{
    // The carried weight is 10 in each case. The results fit a capacity rounded to the nearest
    // whole number: 9.6 becomes 10, which 10 does not exceed, while 9.4 becomes 9, which it does.
    // A capacity of 0 sets no limit. The 9.4 case has to stay last, because the steps after the
    // loop go on with its encumbered character.
    const struct {
        float carryWeight;
        bool  encumbered;
    } cases[] = {{10.4f, false}, {9.6f, false}, {0.0f, false}, {9.4f, true}};
    for (const auto& c : cases) {
        CTestEncumbranceAction::s_nRuns[0] = CTestEncumbranceAction::s_nRuns[1] = 0;
        MakeCharacter(c.carryWeight);
        m_pInventory->AddItem(NewItem(6), m_pCharacter.get());
        m_pInventory->AddItem(NewItem(4), m_pCharacter.get());
        m_pInventory->AddItem(NewItem(-3), m_pCharacter.get());  // a negative weight counts as 0
        for (int frame = 0; frame < 3; ++frame) m_pInventory->Update(m_pCharacter.get(), 1.0f / 30.0f);
        EXPECT_EQ(m_pInventory->GetEncumbranceTotal(), 10) << c.carryWeight;
        EXPECT_EQ(m_pInventory->WasEncumberedLastUpdate(), c.encumbered) << c.carryWeight;
        EXPECT_EQ(CTestEncumbranceAction::s_nRuns[0], c.encumbered ? 1 : 0) << c.carryWeight;

        CEncumbranceTotal total;
        float value = 0.0f;
        ASSERT_TRUE(total.Evaluate(CAICharacterProfile::GetFromLayerPart(m_pCharacter.get()), value));
        EXPECT_FLOAT_EQ(value, 10.0f);
        EXPECT_FALSE(total.Evaluate(nullptr, value));
    }
    // Dropping below the capacity again runs the other canned object once.
    delete m_pInventory->RemoveItemAt(0, m_pCharacter.get());
    // Entry 0 was the item of weight 6, so 4 is left against a capacity of 9.4. The second update
    // must not run the object again.
    m_pInventory->Update(m_pCharacter.get(), 1.0f / 30.0f);
    m_pInventory->Update(m_pCharacter.get(), 1.0f / 30.0f);
    EXPECT_FALSE(m_pInventory->WasEncumberedLastUpdate());
    EXPECT_EQ(CTestEncumbranceAction::s_nRuns[1], 1);
}

TEST_F(AIInventoryTest, InventoriesSaveAndReadBack)
{
    MakeCharacter(100.0f);
    m_pInventory->AddItem(NewItem(3, 7), m_pCharacter.get());
    m_pInventory->AddItem(NewItem(2), m_pCharacter.get());
    m_pInventory->SetMoney(12.5f);
    const std::string text = WriteText(*m_pInventory);
    CAIInventory copy;
    copy.ResetToDefaults();
    ASSERT_TRUE(LoadText(copy, text)) << text;
    ASSERT_EQ(copy.GetItemCount(), 2u);
    EXPECT_EQ(copy.GetItemAt(0)->GetItemCount(), 7);
    EXPECT_EQ(copy.GetItemAt(1)->GetUniqueSelectID(), 4201);
    EXPECT_FLOAT_EQ(copy.GetMoney(), 12.5f);
    // The stack of 7 adds 3 and the other item 2: this plug-in's count does not multiply the
    // weight.
    EXPECT_EQ(copy.GetEncumbranceTotal(), 5);
}

}  // namespace

namespace {

// Items stacked by the merge behaviour.
class ItemStackTest : public RolePlayingDataTest {
protected:
    // Gives a melee weapon item whose second plug-in keeps the count. Name and value are
    // parameters because stacks merge only when both match; the value is set after loading, not
    // through the text.
    static CInventoryItem* Stack(int current, float value = 1.0f, const char* name = "Arrow", int maximum = 999)
    {
        auto* item = new CInventoryItem;
        item->ResetToDefaults();
        const std::string body = "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CInventoryItemPlugInBehaviorWeaponMelee\n"
                                 "{\n}\nPlugIn Behavior=CInventoryItemPlugInBehaviorMergeMultipleInstances\n{\n"
                                 "Current Count=" + std::to_string(current) + "\nMaximum Count=" +
                                 std::to_string(maximum) + "\n}\n}\nDisplay Name=" + name + "\n";
        EXPECT_TRUE(LoadText(*item, Object("CInventoryItem", body)));
        item->SetValue(value);
        return item;
    }
};

TEST_F(ItemStackTest, NewStacksFillCarriedOnesOfTheSameNameAndValue)
{
    // Each row adds a stack of 5 to a carried one with a maximum of 999. From 997 there is room
    // for 2, so the carried stack fills up and 3 stay as a new entry; from 990 all 5 fit, giving
    // 995, and the new item disappears.
    const struct {
        int         carried;
        float       value;
        const char* name;
        int         carriedAfter;
        int         newEntry;  // 0: merged away
    } cases[] = {
        {997, 1.0f, "Arrow", 999, 3},
        {990, 1.0f, "Arrow", 995, 0},
        {999, 1.0f, "Arrow", 999, 5},  // full: nothing merges
        {10, 1.5f, "Arrow", 10, 5},    // another value
        {10, 1.0f, "Bolt", 10, 5},     // another name
        {-1, 1.0f, "Arrow", -1, 5},    // an endless supply takes nothing
    };
    for (const auto& c : cases) {
        CAIInventory inventory;
        inventory.ResetToDefaults();
        inventory.AddItem(Stack(c.carried), nullptr);
        inventory.AddItem(Stack(5, c.value, c.name), nullptr);
        EXPECT_EQ(inventory.GetItemAt(0)->GetItemCount(), c.carriedAfter) << c.carried << c.name << c.value;
        ASSERT_EQ(inventory.GetItemCount(), c.newEntry ? 2u : 1u) << c.carried << c.name << c.value;
        if (c.newEntry) {
            EXPECT_EQ(inventory.GetItemAt(1)->GetItemCount(), c.newEntry);
        }
    }
}

TEST_F(ItemStackTest, ConsumingTakesWhatIsThereAndKeepsEndlessSupplies)
{
    CAIInventory inventory;
    inventory.ResetToDefaults();
    CInventoryItem* two = Stack(2);
    CInventoryItem* endless = Stack(-1);
    inventory.AddItem(two, nullptr);
    inventory.AddItem(endless, nullptr);
    // Asking for 3 of 2 takes both and removes the entry; the result does not tell that one was
    // short.
    EXPECT_TRUE(inventory.RemoveInstances(two, 3, nullptr));
    EXPECT_FALSE(inventory.RemoveInstances(endless, 3, nullptr));
    ASSERT_EQ(inventory.GetItemCount(), 1u);
    EXPECT_EQ(inventory.GetItemAt(0)->GetItemCount(), -1);

    CInventoryItem* four = Stack(4, 10.0f);
    four->SetStackSize(20);
    // The total worth is kept: 4 pieces at 10 make 40, which spread over 20 pieces gives 2 each.
    EXPECT_FLOAT_EQ(four->GetValue(nullptr), 2.0f);
    EXPECT_EQ(four->GetItemCount(), 20);
    delete four;
}

TEST_F(ItemStackTest, EachCountingPlugInTakesWhatTheOnesBeforeItLeft)
{
    const struct {
        int current, requested;
        // The last three columns are the plug-in's own count, the request left for the next
        // plug-in and the remaining total. A stack of 2 asked for 3 leaves 1 to the next; an
        // endless one meets the whole request and reports -1.
        int countAfter, requestedAfter, remaining;
    } cases[] = {{2, 3, 0, 1, 0}, {5, 3, 2, 0, 2}, {-1, 3, -1, 0, -1}};
    for (const auto& c : cases) {
        CInventoryItemPlugInBehaviorMergeMultipleInstances stack;
        stack.ResetToDefaults();
        // The rows rely on a default stack holding 0: adding 5 gives 5, and adding -1 gives the
        // endless mark.
        stack.AddInstances(c.current);
        SPlugInConsume consume;
        consume.requested = c.requested;
        stack.ConsumeInstances(consume);
        EXPECT_EQ(stack.GetItemCount(), c.countAfter) << c.current;
        EXPECT_EQ(consume.requested, c.requestedAfter) << c.current;
        EXPECT_EQ(consume.remaining, c.remaining) << c.current;
    }

    // One item of two stacks, 2 and 5: taking 3 empties the first and takes one of the second.
    auto* pair = new CInventoryItem;
    pair->ResetToDefaults();
    const char* const stack = "PlugIn Behavior=CInventoryItemPlugInBehaviorMergeMultipleInstances\n{\nCurrent Count=";
    ASSERT_TRUE(LoadText(*pair, Object("CInventoryItem", std::string("PlugIn Behaviors=Array\n{\n") + stack + "2\n}\n" +
                                                             stack + "5\n}\n}\n")));
    CAIInventory inventory;
    inventory.ResetToDefaults();
    inventory.AddItem(pair, nullptr);
    // False because remaining adds up over both plug-ins, 0 from the first and 4 from the second,
    // so the item still holds something.
    EXPECT_FALSE(inventory.RemoveInstances(pair, 3, nullptr));
    EXPECT_EQ(pair->GetPlugIn(0)->GetItemCount(), 0);
    EXPECT_EQ(pair->GetPlugIn(1)->GetItemCount(), 4);
    // The first stack has nothing to give and the second gives its last 4; with 0 remaining the
    // item goes, and pair must not be used after this.
    EXPECT_TRUE(inventory.RemoveInstances(pair, 4, nullptr));
    EXPECT_EQ(inventory.GetItemCount(), 0u);
}

}  // namespace
