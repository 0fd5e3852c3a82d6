// A character's equipment over slot types, items and skills the test writes: equipping with the
// first free slot and the two-handed rule, items leaving the inventory leave every slot, skills
// chosen during a shot, what the character attacks with, and saving the slots with the
// inventory they name.
#include "rpg/ai/plugins/PlugInBehavior.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/interaction/AIInteractionType.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/rules/actions/ActionGiveInventoryItem.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A launcher's share of equipping: it needs the slot type named by "Needs" beside it.
class CTestNeedsPlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CTestNeedsPlugIn)
public:
    // Hands over the slot type index as read from the text. An item whose block leaves out "Needs"
    // answers 0, the entry that stands for no slot.
    void QueryEquipNeeds(SPlugInEquipNeeds& needs) override { needs.slotType = m_nNeeds; }

private:
    std::uint32_t m_nNeeds = 0;
};
IMPLEMENT_CLASS_INFO(CTestNeedsPlugIn, CPlugInBehavior, 1.0f)
void CTestNeedsPlugIn::RegisterProperties(CClassInfo& info)
{
    // The property ties the stored number to the slot type list, so test text names the type.
    // "Needs=Potion" is expected to arrive here as the index SlotType("Potion") gives.
    info.AddProperty(new CVirtualArrayItemProperty("Needs", MemberOffset(&CTestNeedsPlugIn::m_nNeeds), 4, 1,
                                                   &GetCharacterSlotTypeList(), nullptr, nullptr));
}

// A use that takes its own item out of the user's inventory and deletes it, as a scroll that
// burns when read.
class CTestBurningUsePlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CTestBurningUsePlugIn)
public:
    void Use(CPlugInUseContext& context) override
    {
        // The container is the item being used and the target is its user, so the casts hold only
        // when the use comes from an inventory item. DeleteItem frees that item, whatever its
        // count, so nothing after the call may touch it.
        CAIInventory::GetFromLayerPart(context.target)
            ->DeleteItem(static_cast<CInventoryItem*>(context.container), context.target);
    }
};
IMPLEMENT_CLASS_INFO(CTestBurningUsePlugIn, CPlugInBehavior, 1.0f)
void CTestBurningUsePlugIn::RegisterProperties(CClassInfo&) {}

// A weapon plug-in that answers the weapon-value query with its "Value".
class CTestWeaponValuePlugIn : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CTestWeaponValuePlugIn)
public:
    std::int32_t GetWeaponValue() override { return m_nValue; }

private:
    // Stays 0 when the block has no "Value", which the weapon-value query passes over in favour of
    // a later plug-in's answer.
    std::int32_t m_nValue = 0;
};
IMPLEMENT_CLASS_INFO(CTestWeaponValuePlugIn, CPlugInBehavior, 1.0f)
void CTestWeaponValuePlugIn::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(
        new CIntProperty("Value", MemberOffset(&CTestWeaponValuePlugIn::m_nValue), 4, 1, 0, nullptr, 0, 0));
}

// Fixture that writes its own slot types and skills as text resources, then builds one character
// over them. Carry, Item, Equip and Equipped work on that character through the indices Carry
// returns, so an index is good only until an item before it leaves the inventory.
class EquipmentTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // Entry 0 of the slot types stands for "cannot be equipped".
        for (const auto& [name, slots] : {std::pair{"!None", 1}, {"Hand", 2}, {"Weapon", 2}, {"Potion", 1}})
            Put(std::string("Resources/Character Slot Types/") + name + ".CharacterSlotType",
                Object("CCharacterSlotType", "Number Of Slots=" + std::to_string(slots) + "\n"));
        Put("Resources/Skills/!None.Skill", Object("CSkillDescription", ""));
        // Mud starts at 0 so that one known skill has no value and cannot be selected. Fire at 30
        // can be brought to exactly 0 by a modifier of -30.
        for (const auto& [name, value] : {std::pair{"Fire", 30.0f}, {"Ice", 20.0f}, {"Mud", 0.0f}})
            Put(std::string("Resources/Skills/") + name + ".Skill",
                Object("CSkillDescription", "Initial Value=" + Constant(value) + "Initial Minimum & Maximum=0,100\n"));
        // With a multiplier of 1 the tests expect a skill to be worth its initial value, such as
        // 30 for Fire.
        PutDerived("SkillMultiplier", 1.0f);
        PutDerived("CarryWeight", 100.0f);
        // The scan has to follow every Put and come before the character: the profile is expected
        // to hold one slot array for each slot type known by then.
        Rescan();
        NewCharacter();
    }

    // A fresh character with a profile and an inventory.
    void NewCharacter()
    {
        // Assigning the new entity destroys the previous one, and the profile and inventory
        // pointers refer to the old parts until they are set again below. Item pointers and
        // indices taken from the earlier character must not be used afterwards.
        m_pCharacter = std::make_unique<CEntityBase>();
        m_pCharacter->ResetToDefaults();
        m_pProfile = new CAICharacterProfile;
        m_pCharacter->AddAI(m_pProfile);  // begins: initialised, with empty slots
        m_pInventory = new CAIInventory;
        m_pInventory->ResetToDefaults();
        m_pCharacter->AddAI(m_pInventory);
    }

    // Looks the name up on each call, so tests don't depend on the order in which the scan lists
    // the slot types.
    static std::uint32_t SlotType(const char* name) { return GetCharacterSlotTypeList().FindIndexByName(name, 0); }
    // The id ("0x%08X") of the object whose block follows `owner` in the text.
    static std::string IdAfter(const std::string& text, const char* owner)
    {
        // Finds the owner first, then the next id label after it. "Object ID=" is 10 characters
        // long and so is an id such as 0x0000002A, hence both tens below. If either search fails,
        // an id of zeros with the same length is returned.
        std::size_t at = text.find(owner);
        at = at == std::string::npos ? at : text.find("Object ID=", at);
        return at == std::string::npos ? std::string("0x00000000") : text.substr(at + 10, 10);
    }
    static std::uint32_t Skill(const char* name) { return GetSkillDescriptionList().FindIndexByName(name, 0); }

    // Carries a new item; answers its index.
    std::uint32_t Carry(const char* slot, const char* hands = "One", const char* plugIns = "", int count = 1,
                        const std::string& extra = "")
    {
        // The item is built from text like a resource: the caller's plug-ins come first, then the
        // merging plug-in that holds the count. A count of -1 means an endless supply. The
        // inventory owns the item once it is added.
        auto* item = new CInventoryItem;
        item->ResetToDefaults();
        const std::string body = std::string("Slot Used In=") + slot + "\nNumber Hands Needed=" + hands +
                                 "\nPlugIn Behaviors=Array\n{\n" + plugIns +
                                 "PlugIn Behavior=CInventoryItemPlugInBehaviorMergeMultipleInstances\n{\n"
                                 "Current Count=" + std::to_string(count) + "\nMaximum Count=1\n}\n}\n" + extra;
        // EXPECT is used because an ASSERT returns without a value, which gtest allows only in
        // void functions.
        EXPECT_TRUE(LoadText(*item, Object("CInventoryItem", body)));
        m_pInventory->AddItem(item, m_pCharacter.get());
        // The new item is taken to be the last one: three calls on an empty inventory give 0, 1
        // and 2.
        return m_pInventory->GetItemCount() - 1;
    }
    CInventoryItem* Item(std::uint32_t index) const { return m_pInventory->GetItemAt(index); }
    CInventoryItem* Equipped(const char* type, std::uint32_t slot) const
    {
        return m_pProfile->GetEquippedItem(SlotType(type), slot);
    }
    bool Equip(std::uint32_t index, std::uint32_t slot = CAICharacterProfile::kFirstEmptySlot)
    {
        // The profile keeps the slots while the inventory keeps the items, so both take part.
        // Without a slot argument the profile picks the first empty one, or slot 0 when all are
        // taken.
        return m_pProfile->EquipItem(*m_pInventory, index, slot);
    }
    // True when no slot of any type names the item.
    bool InNoSlot(const CInventoryItem* item) const
    {
        // Asks for two slots even of one-slot types, which is fine because a slot past the type's
        // count answers null. The item must not be null, since an empty slot would then count as a
        // match.
        for (std::uint32_t type = 0; type < GetCharacterSlotTypeList().GetCount(); ++type)
            for (std::uint32_t slot = 0; slot < 2; ++slot)
                if (m_pProfile->GetEquippedItem(type, slot) == item) return false;
        return true;
    }

    // Owns the character and with it the two parts below, which is why the fixture never deletes
    // them itself.
    std::unique_ptr<CEntityBase> m_pCharacter;
    CAICharacterProfile*         m_pProfile = nullptr;    // the character's
    CAIInventory*                m_pInventory = nullptr;  // the character's
};

TEST_F(EquipmentTest, SlotsFillInOrderAndRefuseWhatCannotBeEquipped)
{
    // Four arrays for four slot types: entry 0 has one too, although nothing can be equipped
    // there.
    ASSERT_EQ(m_pProfile->GetEquipmentSlotArrayCount(), 4u);
    // The declarations run left to right, so a, b, c and rock are items 0 to 3.
    const std::uint32_t a = Carry("Hand"), b = Carry("Hand"), c = Carry("Hand"), rock = Carry("!None");
    EXPECT_TRUE(Equip(a));
    EXPECT_TRUE(Equip(b));
    EXPECT_EQ(Equipped("Hand", 1), Item(b));
    EXPECT_EQ(Item(b)->GetSubSlotUsedIn(), 1u);
    // Slots 0 and 1 hold a and b. With no empty slot left, c goes into slot 0 and pushes out a,
    // whose own record of being equipped must be cleared as well.
    EXPECT_TRUE(Equip(c)) << "all taken: slot 0";
    EXPECT_EQ(Equipped("Hand", 0), Item(c));
    EXPECT_FALSE(Item(a)->IsCurrentlyUsedByPlayer());
    EXPECT_EQ(Item(a)->GetSubSlotUsedIn(), CInventoryItem::kUnequippedSubSlot);

    EXPECT_FALSE(Equip(rock));
    // Hand has slots 0 and 1, so 2 is the first number that must be refused.
    EXPECT_FALSE(Equip(a, 2)) << "past the type's slots";
    EXPECT_FALSE(Equip(99));
    // A select id the inventory does not know answers -1, which no operation by index takes.
    const auto unknown = static_cast<std::uint32_t>(m_pInventory->IndexOfSelectID(1));
    // Cast to unsigned, -1 becomes 4294967295, far past the last item, so equipping, using and
    // dropping must each refuse it.
    EXPECT_FALSE(Equip(unknown));
    EXPECT_FALSE(m_pProfile->UseItem(unknown, m_pCharacter.get()));
    EXPECT_FALSE(m_pProfile->DropItem(unknown, nullptr, m_pCharacter.get()));
    // The refused calls must leave all four items carried.
    EXPECT_EQ(m_pInventory->GetItemCount(), 4u);
    EXPECT_EQ(Equipped("Hand", 2), nullptr);
    EXPECT_EQ(m_pProfile->GetEquippedItem(99, 0), nullptr);

    // Only a was displaced earlier, so b is still in Hand slot 1 at this point.
    m_pProfile->UnequipItem(*m_pInventory, b);
    EXPECT_TRUE(InNoSlot(Item(b)));
    EXPECT_FALSE(Item(b)->IsCurrentlyUsedByPlayer());
}

TEST_F(EquipmentTest, ATwoHandedBowEmptiesBothHandsAndAShieldUnequipsIt)
{
    const std::uint32_t sword = Carry("Hand"), shield = Carry("Hand"), bow = Carry("Weapon", "Two");
    Equip(sword);
    Equip(shield);
    // The bow goes into a Weapon slot, yet needing two hands it also empties both Hand slots. The
    // sword and shield stay in the inventory and only stop being used.
    ASSERT_TRUE(Equip(bow));
    EXPECT_EQ(Equipped("Hand", 0), nullptr);
    EXPECT_EQ(Equipped("Hand", 1), nullptr);
    EXPECT_FALSE(Item(sword)->IsCurrentlyUsedByPlayer());
    EXPECT_FALSE(Item(shield)->IsCurrentlyUsedByPlayer());

    // A hand item in turn drives out the two-handed weapon. The bow had emptied both hands, so the
    // shield lands in slot 0, not in slot 1 where it was before.
    ASSERT_TRUE(Equip(shield));
    EXPECT_TRUE(InNoSlot(Item(bow)));
    EXPECT_FALSE(Item(bow)->IsCurrentlyUsedByPlayer());
    EXPECT_EQ(Equipped("Hand", 0), Item(shield));
}

TEST_F(EquipmentTest, ItemsLeavingTheInventoryLeaveEverySlot)
{
    // Each way out, with the bow equipped before it.
    using Leave = void (*)(CAIInventory&, CLayerPart*, CInventoryItem*);
    // The lambdas capture nothing, so they convert to plain function pointers. The bow has a count
    // of 1, so consuming one instance removes it entirely. RemoveItemAt hands the item to its
    // caller, which therefore deletes it.
    const struct {
        const char* way;
        Leave       leave;
    } cases[] = {
        {"delete", [](CAIInventory& inv, CLayerPart* me, CInventoryItem* bow) { inv.DeleteItem(bow, me); }},
        {"consume", [](CAIInventory& inv, CLayerPart* me, CInventoryItem* bow) { inv.RemoveInstances(bow, 1, me); }},
        {"remove", [](CAIInventory& inv, CLayerPart* me, CInventoryItem*) { delete inv.RemoveItemAt(0, me); }},
        {"delete all", [](CAIInventory& inv, CLayerPart* me, CInventoryItem*) { inv.DeleteAllItems(me); }},
    };
    for (const auto& c : cases) {
        // Starting from an empty inventory makes the bow item 0, which the "remove" case counts
        // on.
        m_pInventory->DeleteAllItems(m_pCharacter.get());
        const std::uint32_t bow = Carry("Weapon", "Two");
        ASSERT_TRUE(Equip(bow));
        // The pointer is fetched while the bow is still carried; after the call below it points to
        // freed memory and must not be read.
        CInventoryItem* gone = Item(bow);
        c.leave(*m_pInventory, m_pCharacter.get(), gone);
        EXPECT_EQ(Equipped("Weapon", 0), nullptr) << c.way;  // ASan: no slot reads the freed item
        EXPECT_EQ(m_pInventory->GetItemCount(), 0u) << c.way;
    }

    // Resetting the slots forgets the items and leaves them with the inventory.
    const std::uint32_t bow = Carry("Weapon", "Two");
    Equip(bow);
    m_pProfile->ResetEquipmentSlots();
    EXPECT_EQ(Equipped("Weapon", 0), nullptr);
    ASSERT_EQ(m_pInventory->GetItemCount(), 1u);
    // The reset clears only the profile's side: the item still records the Weapon slot type,
    // unlike after UnequipItem.
    EXPECT_EQ(Item(0)->GetSlotUsedIn(), SlotType("Weapon"));
}

TEST_F(EquipmentTest, UsingAPotionClearsItsSlotOnlyWithTheLastInstance)
{
    // Two separate stacks, one of three and one of a single potion, so that both outcomes of a use
    // are seen.
    const std::uint32_t potions = Carry("Potion", "None", "", 3);
    const std::uint32_t last = Carry("Potion", "None", "", 1);
    Equip(potions);
    // UseItem answers whether the item was used up. With three instances the first use doesn't
    // exhaust the stack, so it answers false and the slot keeps the item.
    EXPECT_FALSE(m_pProfile->UseItem(potions, m_pCharacter.get()));
    EXPECT_EQ(Equipped("Potion", 0), Item(potions));
    // Potion has a single slot, so this replaces the larger stack, which remains in the inventory
    // and is the one item counted at the end.
    Equip(last);
    EXPECT_TRUE(m_pProfile->UseItem(last, m_pCharacter.get()));
    EXPECT_EQ(Equipped("Potion", 0), nullptr);
    EXPECT_EQ(m_pInventory->GetItemCount(), 1u);
    // An index past the end also answers false, so false alone doesn't show that a use took place.
    EXPECT_FALSE(m_pProfile->UseItem(7, m_pCharacter.get()));
}

TEST_F(EquipmentTest, AnItemWhoseUseTakesItAwayIsUsedUp)
{
    // Although the stack holds three, the plug-in deletes the whole item. One use therefore
    // empties the inventory, and UseItem must report it as used up without looking at its count
    // again.
    const std::uint32_t scrolls = Carry("Potion", "None", "PlugIn Behavior=CTestBurningUsePlugIn\n{\n}\n", 3);
    ASSERT_TRUE(Equip(scrolls));
    EXPECT_TRUE(m_pProfile->UseItem(scrolls, m_pCharacter.get()));  // ASan: the burnt scroll is not read
    EXPECT_EQ(m_pInventory->GetItemCount(), 0u);
    EXPECT_EQ(Equipped("Potion", 0), nullptr);
}

TEST_F(EquipmentTest, ASkillChosenDuringAShotIsAppliedWhenTheShotEnds)
{
    ASSERT_EQ(m_pProfile->GetSkillValue(Skill("Fire")), 30);
    // Choices are deferred only in this mode, where the character attacks with the selected skill.
    m_pProfile->SetWeaponMode(CAICharacterProfile::kSecondaryWeapon);
    // Selecting answers the skill's value, here 30.
    EXPECT_EQ(m_pProfile->SelectSkill(Skill("Fire")), 30);
    m_pProfile->BeginShooting();
    m_pProfile->SelectSkill(Skill("Ice"));
    // While the shot lasts, Fire remains selected and Ice is merely remembered, so the shot keeps
    // the skill it began with.
    EXPECT_EQ(m_pProfile->GetSelectedSkill(), Skill("Fire"));
    EXPECT_EQ(m_pProfile->GetSkillToSelectWhenShotEnds(), Skill("Ice"));
    m_pProfile->SelectSkill(Skill("Mud"));  // no value: only the deferred choice is dropped
    EXPECT_EQ(m_pProfile->GetSkillToSelectWhenShotEnds(), 0u);
    // Ice has to be chosen again because trying Mud dropped it; otherwise ending the shot would
    // have nothing to apply.
    m_pProfile->SelectSkill(Skill("Ice"));
    m_pProfile->EndShooting();
    EXPECT_FALSE(m_pProfile->IsShooting());
    EXPECT_EQ(m_pProfile->GetSelectedSkill(), Skill("Ice"));

    m_pProfile->SetWeaponMode(CAICharacterProfile::kPrimaryWeapon);  // not deferred in mode 0
    m_pProfile->BeginShooting();
    m_pProfile->SelectSkill(Skill("Fire"));
    // The change from Ice to Fire takes effect at once, though the shot has not ended.
    EXPECT_EQ(m_pProfile->GetSelectedSkill(), Skill("Fire"));
}

TEST_F(EquipmentTest, AnUpdateUnselectsASkillThatLostItsValueUnlessItsShotIsUnderWay)
{
    // Each row gives the mode in force when the update runs, whether the character is a player,
    // and what should survive Fire falling to 0. In the first row the shot being fired protects
    // Fire, but the deferred Ice is dropped all the same.
    const struct {
        std::int32_t mode;       // during the shot
        bool         player;
        bool         keptSelected;
        bool         keptDeferred;
    } cases[] = {
        {CAICharacterProfile::kSecondaryWeapon, true, true, false},  // the skill's own shot
        {CAICharacterProfile::kPrimaryWeapon, true, false, false},
        {CAICharacterProfile::kPrimaryWeapon, false, true, true},    // only players' skills
    };
    for (const char* category : {"Player", "Player Friend", "Enemy"})
        Put(std::string("Categories/Entity Categories/") + category + ".txt", Object("CCategoryDefinition", ""));
    Rescan();
    // The categories written above must be scanned before their bits can be looked up.
    CLayerHolder::LookUpCategoryBits();
    // With a bit of 0, AddFlags would add nothing and the player rows would run as non-players.
    ASSERT_NE(CLayerHolder::GetPlayerCategoryBit(), 0u);
    for (const auto& c : cases) {
        NewCharacter();
        if (c.player) m_pCharacter->AddFlags(CLayerHolder::GetPlayerCategoryBit());
        // Every case begins in skill mode so that Ice is really deferred. The row's own mode is
        // set only afterwards, with the shot still under way.
        m_pProfile->SetWeaponMode(CAICharacterProfile::kSecondaryWeapon);
        m_pProfile->SelectSkill(Skill("Fire"));
        m_pProfile->BeginShooting();
        m_pProfile->SelectSkill(Skill("Ice"));
        ASSERT_EQ(m_pProfile->GetSkillToSelectWhenShotEnds(), Skill("Ice"));
        m_pProfile->SetWeaponMode(c.mode);
        // 30 - 30 leaves 0, below the 1 a skill needs to remain selectable.
        m_pProfile->AddSkillModifier(Skill("Fire"), -30);
        ASSERT_LT(m_pProfile->GetSkillValue(Skill("Fire")), 1);
        m_pProfile->Update(m_pCharacter.get(), 0.1f);
        EXPECT_EQ(m_pProfile->GetSelectedSkill(), c.keptSelected ? Skill("Fire") : 0u) << c.mode << c.player;
        EXPECT_EQ(m_pProfile->GetSkillToSelectWhenShotEnds(), c.keptDeferred ? Skill("Ice") : 0u) << c.mode << c.player;
    }

    NewCharacter();  // not shooting at all
    m_pCharacter->AddFlags(CLayerHolder::GetPlayerCategoryBit());
    m_pProfile->SelectSkill(Skill("Fire"));
    // The first update shows that a skill worth 30 is left alone, so the later loss comes from the
    // modifier and not from updating as such.
    m_pProfile->Update(m_pCharacter.get(), 0.1f);
    EXPECT_EQ(m_pProfile->GetSelectedSkill(), Skill("Fire")) << "a skill with a value stays";
    m_pProfile->AddSkillModifier(Skill("Fire"), -30);
    m_pProfile->Update(m_pCharacter.get(), 0.1f);
    EXPECT_EQ(m_pProfile->GetSelectedSkill(), 0u);
}

TEST_F(EquipmentTest, TheWeaponInUseFollowsModeSlotAndDefault)
{
    CLayerPart* me = m_pCharacter.get();
    // With nothing carried there is no default weapon either.
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUse(me), nullptr);
    // The plain item is 0, the fists 1 and the launcher 2. Expecting the fists shows that an item
    // without an attack is passed over and that a later one does not replace the first found.
    Carry("!None");
    const std::uint32_t fists = Carry("!None", "One", "PlugIn Behavior=CPlugInBehaviorAttack\n{\n}\n");
    Carry("!None", "One", "PlugIn Behavior=CQURNPlugInBehaviorLauncher\n{\n}\n");
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUse(me), Item(fists)) << "the first weapon carried";
    const std::uint32_t bow = Carry("Weapon", "Two");
    // The bow is put in slot 1 on purpose: slot 0, the selected one, stays empty, so the carried
    // default is still used.
    Equip(bow, 1);
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUse(me), Item(fists)) << "the selected weapon index is 0";
    m_pProfile->SetSelectedWeaponIndex(1);
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUse(me), Item(bow));
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUseData(me), Item(bow));
    // None of the bow's plug-ins gives a weapon value, so the answer is 0 although a weapon is in
    // use.
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUseValue(me), 0);

    m_pProfile->SetWeaponMode(CAICharacterProfile::kSecondaryWeapon);  // no skill selected: entry 0
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUse(me), GetSkillDescriptionList().GetAt(0));
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUseValue(me), 0);
    // The data query answers only for items, so a skill in use gives null.
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUseData(me), nullptr);
    m_pProfile->SelectSkill(Skill("Ice"));
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUse(me), GetSkillDescriptionList().GetAt(Skill("Ice")));
    // In skill mode the value is the skill's index, not its strength: Ice gives its place in the
    // list, not 20.
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUseValue(me), static_cast<std::int32_t>(Skill("Ice")));
}

TEST_F(EquipmentTest, TheWeaponValueIsTheFirstNonZeroAnswerOfTheEquippedWeapon)
{
    CLayerPart* me = m_pCharacter.get();
    // The answers in order are 0, 7 and 9. The first is skipped as zero and 7 ends the search, so
    // 9 is never the result.
    const char* const valued = "PlugIn Behavior=CTestWeaponValuePlugIn\n{\n}\n"
                               "PlugIn Behavior=CTestWeaponValuePlugIn\n{\nValue=7\n}\n"
                               "PlugIn Behavior=CTestWeaponValuePlugIn\n{\nValue=9\n}\n";
    // This item would be the default weapon and would answer 3, but the value query considers only
    // the selected slot, so 0 is expected.
    Carry("!None", "One", "PlugIn Behavior=CPlugInBehaviorAttack\n{\n}\nPlugIn Behavior=CTestWeaponValuePlugIn\n{\n"
                          "Value=3\n}\n");
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUseValue(me), 0) << "the default weapon is not equipped";
    ASSERT_TRUE(Equip(Carry("Weapon", "Two", valued), 0));
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUseValue(me), 7);
    // Slot 1 is empty. The value falls to 0 and does not fall back on slot 0 or on the carried
    // default.
    m_pProfile->SetSelectedWeaponIndex(1);
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUseValue(me), 0) << "nothing in the selected slot";
}

TEST_F(EquipmentTest, SlotsSaveAndReadBackWithTheInventoryTheyName)
{
    // An item carried ahead of the bow makes the bow item 1, so a slot that came back naming
    // simply the first item would be noticed.
    Carry("Hand");
    const std::uint32_t bow = Carry("Weapon", "Two");
    Equip(bow, 1);
    const std::string saved = WriteText(*m_pCharacter, StreamMode::SavedGame);

    CEntityBase copy;
    copy.ResetToDefaults();
    ASSERT_TRUE(LoadText(copy, saved, StreamMode::SavedGame)) << saved;
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(&copy);
    CAIInventory* inventory = CAIInventory::GetFromLayerPart(&copy);
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(inventory->GetItemCount(), 2u);
    // Compares pointers within the copy: the slot must name the copy's own bow, not an equal item
    // elsewhere.
    EXPECT_EQ(profile->GetEquippedItem(SlotType("Weapon"), 1), inventory->GetItemAt(1));
    EXPECT_EQ(profile->GetEquippedItem(SlotType("Weapon"), 0), nullptr);
    // After loading, slots and inventory must still be linked, so that deleting the bow empties
    // its slot.
    inventory->DeleteItem(inventory->GetItemAt(1), &copy);
    EXPECT_EQ(profile->GetEquippedItem(SlotType("Weapon"), 1), nullptr);
}

TEST_F(EquipmentTest, AnEndlessSupplyOfWhatAnItemNeedsIsEquipped)
{
    // The bow asks for something in the Potion slot type, while the sword has no such plug-in and
    // so needs nothing.
    const std::uint32_t bow = Carry("Weapon", "Two", "PlugIn Behavior=CTestNeedsPlugIn\n{\nNeeds=Potion\n}\n");
    const std::uint32_t sword = Carry("Weapon");
    EXPECT_FALSE(CAIInventory::EquipEndlessSupplyFor(m_pCharacter.get(), *Item(bow))) << "no supply";
    Carry("Potion", "One", "", 5);  // counted, not endless
    // Five potions run out, so they don't count as a supply, even though they are of the right
    // type.
    EXPECT_FALSE(CAIInventory::EquipEndlessSupplyFor(m_pCharacter.get(), *Item(bow)));
    const std::uint32_t arrows = Carry("Potion", "One", "", -1);
    EXPECT_TRUE(CAIInventory::EquipEndlessSupplyFor(m_pCharacter.get(), *Item(bow)));
    // The item with count -1 is chosen although the counted one comes before it in the inventory.
    EXPECT_EQ(Equipped("Potion", 0), Item(arrows));
    EXPECT_FALSE(CAIInventory::EquipEndlessSupplyFor(m_pCharacter.get(), *Item(sword))) << "needs nothing";
    CEntityBase bare;
    bare.ResetToDefaults();
    EXPECT_FALSE(CAIInventory::EquipEndlessSupplyFor(&bare, *Item(bow))) << "no inventory";
}

TEST_F(EquipmentTest, SavedSlotsNamingAnythingButACarriedItemReadEmpty)
{
    Carry("Hand");
    Equip(Carry("Weapon", "Two"), 1);
    const std::string saved = WriteText(*m_pCharacter, StreamMode::SavedGame);
    // The bow is the only item equipped, so the first slot written with an id is its slot.
    // "Equipment=" has 10 characters, and the id is the 10 that follow.
    const std::size_t bowReference = saved.find("Equipment=0x");
    ASSERT_NE(bowReference, std::string::npos) << saved;
    const std::string bow = saved.substr(bowReference + 10, 10);
    // The reference and its entry in the table of referenced objects; same-length ids keep the
    // table's saved location valid.
    for (const char* owner : {"Activity=CAICharacterProfile", "Activity=CAIInventory", "PlugIn Behavior="}) {
        // Each round points the slot at a real object of the save that is no carried item: the
        // profile, the inventory or a plug-in.
        std::string hostile = saved;
        hostile.replace(bowReference + 10, 10, IdAfter(saved, owner));
        // The last place the bow's id appears is its table entry, so the search runs from the end.
        // Both places must change together, or the slot would name an id the table does not list.
        hostile.replace(hostile.rfind(bow), 10, IdAfter(saved, owner));
        CEntityBase copy;
        copy.ResetToDefaults();
        // The load as a whole must still succeed; only the slot with the wrong reference reads as
        // empty.
        ASSERT_TRUE(LoadText(copy, hostile, StreamMode::SavedGame)) << owner;
        const CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(&copy);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->GetEquippedItem(SlotType("Weapon"), 1), nullptr) << owner;
    }
}

// Dropping items on a map: the pick-up entity of the ground model and its interaction.
class ItemDropTest : public EquipmentTest {
protected:
    void SetUp() override
    {
        // The base comes first because it prepares the data folder that Put writes to and the
        // character placed at the end.
        EquipmentTest::SetUp();
        for (const char* name : {"!None", "Bow"}) {
            CModel model;
            model.ResetToDefaults();
            model.SetCompiledName((std::string("-") + name).c_str());
            Put(std::string("Cache/Models/") + name + ".mdl16",
                WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { model.WriteBinary(stream); }));
        }
        // The folder is set only after both model files are written, so that the list can find
        // them by name.
        GetModelList().SetFolder("Models", "Models", 0);
        ASSERT_TRUE(m_Map.SetSize(640, 480));
        m_pCharacter->SetPosition(100, 100);
    }
    void TearDown() override
    {
        // The model list is shared by the whole process, so its folder is changed back before the
        // base class takes down the test's data.
        GetModelList().SetFolder("Models", "", 0);
        EquipmentTest::TearDown();
    }
    std::vector<CEntityAnimated*> EntitiesOnTheMap()
    {
        CObjectList found;
        // The query is limited to CEntityAnimated, which is what makes the static_cast below
        // valid.
        m_Map.GetSortList().ClassQuery(found, CEntityAnimated::GetStaticClassInfo(), 0, 0, 0);
        std::vector<CEntityAnimated*> entities;
        for (std::uint32_t i = 0; i < found.GetCount(); ++i) entities.push_back(static_cast<CEntityAnimated*>(found[i]));
        return entities;
    }

    CLayer m_Map;
};

TEST_F(ItemDropTest, ADroppedBowLeavesItsSlotAndLiesOnTheMapForTheNextCharacterToPickUp)
{
    // The bow is item 0 and the note item 1. Only the bow names a model for lying on the ground.
    const std::uint32_t bow = Carry("Weapon", "Two", "", 1, "Display Name=Bow\nModel/On the ground=Bow\n");
    const std::uint32_t note = Carry("!None", "None", "", 1, "Display Name=Note\n");  // no ground model
    Equip(bow);
    m_pProfile->DropItem(bow, &m_Map, m_pCharacter.get());
    EXPECT_EQ(Equipped("Weapon", 0), nullptr);
    ASSERT_EQ(m_pInventory->GetItemCount(), 1u);
    // Dropping the bow moved the note from index 1 to 0, hence the subtraction.
    m_pInventory->DropItemAt(note - 1, &m_Map, m_pCharacter.get());  // gone from the game, not leaked
    EXPECT_EQ(m_pInventory->GetItemCount(), 0u);
    m_pInventory->DropItemAt(0, &m_Map, m_pCharacter.get());  // nothing left to drop

    const std::vector<CEntityAnimated*> entities = EntitiesOnTheMap();
    // Two items were dropped but only one entity exists: without a ground model the note leaves
    // nothing on the map.
    ASSERT_EQ(entities.size(), 1u);
    CEntityAnimated* lying = entities[0];
    EXPECT_EQ(lying->GetModelIndex(), GetModelList().FindIndexByName("Bow", 0));
    // The item's display name travels as the entity's comment, a dynamic value that may be absent,
    // so it is checked for null before it is read.
    const auto* comment = static_cast<const CStr*>(lying->GetDynamicValue(GetCommentProperty()));
    ASSERT_NE(comment, nullptr);
    EXPECT_STREQ(comment->GetCString(), "Bow");
    auto* specifier =
        static_cast<CAIInteractionSpecifier*>(lying->FindAI(CAIInteractionSpecifier::GetStaticClassInfo(), false));
    ASSERT_NE(specifier, nullptr);
    EXPECT_EQ(specifier->GetInteractionType(), GetInteractionSpecifierTypeList().FindIndexByName("GetCloseThenPickUp", 0));
    EXPECT_EQ(specifier->GetHighlightSelfTime(), 2.0f);
    ASSERT_NE(specifier->GetAction(), nullptr);

    // Another character on the map walks up and interacts: it gets the bow, unequipped, and the
    // entity goes.
    auto* picker = new CEntityBase;
    picker->ResetToDefaults();
    // The map holds the picker from here on, so the test removes it through DeleteLayerPart at the
    // end.
    m_Map.AddLayerPart(picker);
    auto* inventory = new CAIInventory;
    inventory->ResetToDefaults();
    picker->AddAI(inventory);
    EXPECT_TRUE(specifier->Interact(lying, picker));
    ASSERT_EQ(inventory->GetItemCount(), 1u);
    EXPECT_STREQ(inventory->GetItemAt(0)->GetWholeItemDisplayName().GetCString(), "Bow");
    EXPECT_FALSE(inventory->GetItemAt(0)->IsCurrentlyUsedByPlayer());
    // The entity is only marked for deletion, not freed during the interaction, which is why its
    // flags can still be read here.
    EXPECT_NE(lying->GetFlags() & LayerPartFlags::kMarkedForDeletion, 0u);
    m_Map.DeleteLayerPart(picker);
}

}  // namespace
