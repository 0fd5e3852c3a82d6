// A character's arrival at a clicked object: a chest locked with a key the character carries, a
// lock picked with the "Lockpick Disarm Traps" skill under seeded draws, fights and forgetting a
// triggered interaction, through a stand-in for the point-and-click controller.
#include "rpg/ai/player/Interaction.h"
#include "rpg/ai/player/InteractionArrival.h"
#include "rpg/ai/rendering/text/AIFloatingText.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/interaction/LockPicking.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The controller's side of an arrival: it holds the interaction and its character's states.
class CTestController : public CInteractionArrivalController {
public:
    CTestController() { m_Skeleton.ResetToDefaults(); }

    CInteraction* GetInteractionInProgress() const override { return m_pInteraction.get(); }
    // Takes ownership: the interaction held before is deleted, and null just drops it.
    void          SetInteraction(CInteraction* interaction) override { m_pInteraction.reset(interaction); }
    void          BlockInputUntilButtonsReleased() override { ++m_nBlocks; }
    void          RememberArrivalPositions(const SFloatPoint&, const SFloatPoint&) override { ++m_nArrivals; }
    // The null check matters because m_pDummy starts null; without it a null part would count as
    // the dummy.
    bool          IsDummyTarget(const CLayerPart* part) const override { return part && part == m_pDummy; }
    CSkeletonAI&  GetSkeleton() override { return m_Skeleton; }

    std::unique_ptr<CInteraction> m_pInteraction;
    CQURNSkeletonAI               m_Skeleton;
    const CLayerPart*             m_pDummy = nullptr;
    int                           m_nBlocks = 0;
    int                           m_nArrivals = 0;
};

// Puts a hero with a profile and an inventory on a map beside a chest whose lock names "Chest Key"
// as its key. A case sets the lock, clicks and arrives, then reads the outcome from the caption,
// the lock, the skeleton state and the counting action.
class InteractionArrival : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        PutDerived("SkillMultiplier", 1.0f);
        PutDerived("Experience Points Percent", 100.0f);
        Put("Resources/Skills/!None.Skill", Object("CSkillDescription", ""));
        // The initial value of 40 is the base of the lock-picking sums below: an adjustment of -10
        // gives 30, -9 gives 31 and -300 gives -260.
        Put("Resources/Skills/Lockpick Disarm Traps.Skill",
            Object("CSkillDescription", "Initial Value=" + Constant(40) + "Initial Minimum & Maximum=0,100\n"));
        for (const char* slot : {"!None", "Key", "Weapon", "Hand"})
            Put(std::string("Resources/Character Slot Types/") + slot + ".CharacterSlotType",
                Object("CCharacterSlotType", "Number Of Slots=1\n"));
        // The exclamation mark sorts ahead of letters, so in a list ordered by name "!None" comes
        // first and "Chest Key" does not land on index 0.
        for (const char* item : {"!None", "Chest Key"})
            Put(std::string("Resources/Items/") + item + ".InventoryItem", Object("CInventoryItem", ""));
        PutTypes();
        // Has to follow the writing of the files and precede the name lookup for the lock's key
        // further down.
        Rescan();

        m_pHero = new CEntityCharacter;
        m_pHero->ResetToDefaults();
        m_Map.AddLayerPart(m_pHero);
        m_pProfile = new CAICharacterProfile;
        m_pProfile->ResetToDefaults();
        m_pHero->AddAI(m_pProfile);
        m_pProfile->InitializeStats(false);
        m_pInventory = new CAIInventory;
        m_pInventory->ResetToDefaults();
        m_pHero->AddAI(m_pInventory);

        m_pChest = new CEntityBase;
        m_pChest->ResetToDefaults();
        m_Map.AddLayerPart(m_pChest);
        m_pLock = new CAIInteractionSpecifier;
        m_pLock->ResetToDefaults();
        m_pLock->SetAction(new CCountingAction);
        m_pLock->SetLocked(true);
        m_pLock->m_nKeyItem = GetInventoryItemList().FindIndexByName("Chest Key", 0);
        m_pChest->AddAI(m_pLock);
        // The run counter is static and outlives a test, so each one starts it from zero.
        CCountingAction::s_nRuns = 0;
    }
    void TearDown() override
    {
        // The controller outlives this method, so its interaction is dropped while the chest and
        // the hero it may refer to still exist.
        m_Controller.SetInteraction(nullptr);
        m_Map.DeleteLayerPart(m_pChest);
        m_Map.DeleteLayerPart(m_pHero);
        RolePlayingDataTest::TearDown();
    }

    // Types with the switches the cases need, besides the three the fixture writes.
    static void PutTypes()
    {
        // "Forced Fight" also forgets once triggered, so one type can show both outcomes: a fight
        // when the attack is forced, an ordinary trigger otherwise.
        const std::pair<const char*, const char*> types[] = {
            {"Forgotten", "Forget Once Triggered=1\n"},
            {"Fight", "Fight When Close=1\n"},
            {"Forced Fight", "Fight When Attack Is Forced=1\nForget Once Triggered=1\n"},
        };
        for (const auto& [name, body] : types)
            Put(std::string("Resources/Interaction Types/") + name + ".InteractionType",
                Object("CAIInteractionSpecifierType", body));
    }

    // A click on the object: the controller's interaction with it, the hero's target.
    void Click(CLayerPart* object)
    {
        // The controller owns this object from SetInteraction on; nothing here deletes it.
        auto* interaction = new CInteraction;
        interaction->ResetToDefaults();
        interaction->SetPrimaryObject(object);
        m_Controller.SetInteraction(interaction);
        // Arrival expects the hero's target to be the clicked object still. The last case of the
        // fight test clears it to show what a mismatch does.
        m_pHero->SetTarget(object);
    }
    void ClickAndArrive(CLayerPart* object)
    {
        Click(object);
        ArriveAtTarget(m_Controller, *m_pHero);
    }
    // The newest line floating over the object ("" when none).
    static std::string Caption(CLayerPart* object)
    {
        // A null from FindAI stays null through the cast, so an object that never had floating
        // text gives an empty string.
        auto* stack = static_cast<CAIFloatingText*>(object->FindAI(CAIFloatingText::GetStaticClassInfo(), false));
        return stack && stack->GetLineCount() > 0 ? stack->GetLine(0)->m_Text.GetCString() : "";
    }
    // An ended interaction shows in three places at once: the controller holds none, the hero has
    // no target and the skeleton is back in its standing state.
    bool InteractionEnded() const
    {
        return !m_Controller.m_pInteraction && !m_pHero->GetTarget() &&
               m_Controller.m_Skeleton.GetState() == SkeletonState::kInvestigate;
    }
    CInventoryItem* CarryKey()
    {
        auto* key = new CInventoryItem;
        key->ResetToDefaults();
        EXPECT_TRUE(LoadText(*key, Object("CInventoryItem", "Slot Used In=Key\n")));
        // The lock knows its key by the original item's index, so giving the new item that index
        // is what makes it fit this chest.
        key->SetOriginalItem(m_pLock->m_nKeyItem);
        m_pInventory->AddItem(key, m_pHero);
        // The item just added is taken to be the last one, hence the count minus one.
        EXPECT_TRUE(m_pProfile->EquipItem(*m_pInventory, m_pInventory->GetItemCount() - 1,
                                          CAICharacterProfile::kFirstEmptySlot));
        // The pointer is good for comparisons only until the key is used up, since that deletes
        // the item.
        return key;
    }
    // A seed of the first global generator whose first draws answer as `wanted` says.
    static std::uint32_t SeedWhere(const std::function<bool(CR250Random&)>& wanted)
    {
        // The predicate draws from the probe itself, so every seed gets a new generator. Should
        // none of the seeds up to 99999 do, the test is marked failed and 1 is returned merely to
        // let it go on.
        for (std::uint32_t seed = 1; seed < 100000; ++seed) {
            CR250Random probe(seed);
            if (wanted(probe)) return seed;
        }
        ADD_FAILURE() << "no seed found";
        return 1;
    }
    // A pick with the generator seeded so; answers whether the chest opened.
    bool Pick(std::uint32_t seed)
    {
        SetTryingToPickLock(*m_pHero, true);
        // Seeded directly before the arrival, so that the pick's first draw is the first draw the
        // probe saw for this seed.
        g_FirstRandom.Seed(seed);
        ClickAndArrive(m_pChest);
        // False covers a failed draw and a refused attempt alike; the caption tells them apart.
        return !m_pLock->IsLocked();
    }

    CLayer               m_Map;
    CTestController      m_Controller;
    CEntityCharacter*    m_pHero = nullptr;     // on the map
    CAICharacterProfile* m_pProfile = nullptr;  // the hero's
    CAIInventory*        m_pInventory = nullptr;  // the hero's
    CEntityBase*         m_pChest = nullptr;    // on the map
    CAIInteractionSpecifier* m_pLock = nullptr;  // the chest's
};

}  // namespace

TEST_F(InteractionArrival, TheFirstClickUsesUpTheKeyAndTheSecondOpensTheChest)
{
    ClickAndArrive(m_pChest);  // no key: stays locked
    EXPECT_EQ(Caption(m_pChest), "Locked");
    EXPECT_TRUE(m_pLock->IsLocked());
    EXPECT_TRUE(InteractionEnded());

    CInventoryItem* key = CarryKey();
    const std::uint32_t keySlot = GetCharacterSlotTypeList().FindIndexByName("Key", 0);
    ASSERT_EQ(m_pProfile->GetEquippedItem(keySlot, 0), key);
    // This arrival spends the key: the lock opens, and the item leaves both the inventory and its
    // slot, but the chest's action waits for another click.
    ClickAndArrive(m_pChest);
    EXPECT_EQ(Caption(m_pChest), "Unlocked");
    EXPECT_FALSE(m_pLock->IsLocked());
    EXPECT_EQ(m_pInventory->GetItemCount(), 0u);
    EXPECT_EQ(m_pProfile->GetEquippedItem(keySlot, 0), nullptr) << "no slot names the deleted key";
    EXPECT_EQ(CCountingAction::s_nRuns, 0) << "the key's click does not open the chest";
    EXPECT_TRUE(InteractionEnded());

    // The lock is already open, so this arrival goes straight to the action and the count moves
    // from 0 to 1.
    ClickAndArrive(m_pChest);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    EXPECT_EQ(CCountingAction::s_pLastTriggerPart, m_pChest);
    EXPECT_TRUE(m_Controller.m_pInteraction) << "a type that does not forget keeps the interaction";
    EXPECT_TRUE(m_Controller.m_pInteraction->m_bSpecifierTriggered);
}

// Skill 40 and adjustment -10 make a value of 30: a draw that a 30% chance wins (and 29% loses)
// opens the lock and gives 5 x 12 experience; one that 30% loses (and 31% wins) fails.
TEST_F(InteractionArrival, PickingALockIsAThirtyPercentChanceThatPaysSixtyExperience)
{
    m_pLock->m_nLockPickAdjustment = -10;
    const std::uint32_t losesAtThirty = SeedWhere([](CR250Random& r) {
        CR250Random copy;
        // The copy is taken before either generator draws, so both chances judge the same draw.
        // Losing at 0.30 and winning at 0.31 pins it between the two, and a value off by one point
        // would change the result.
        copy.CopyFrom(r);
        return !r.Chance(0.30f) && copy.Chance(0.31f);
    });
    EXPECT_FALSE(Pick(losesAtThirty));
    EXPECT_EQ(Caption(m_pChest), "Failed");
    EXPECT_EQ(GetNumTriesAtHigherSkillToPickLock(*m_pChest), 1);
    EXPECT_TRUE(IsTryingToPickLock(*m_pHero)) << "a failure keeps the mode";

    // Read after the failed attempt, so the difference checked below belongs to the successful
    // pick alone.
    const std::int32_t experience = m_pProfile->GetExperiencePoints();
    const std::uint32_t winsAtThirty = SeedWhere([](CR250Random& r) {
        CR250Random copy;
        copy.CopyFrom(r);
        // The mirror of the search above: the draw wins at 0.30 but loses at 0.29, so a value of
        // 29 would not open the lock.
        return r.Chance(0.30f) && !copy.Chance(0.29f);
    });
    EXPECT_TRUE(Pick(winsAtThirty));
    EXPECT_EQ(m_pProfile->GetExperiencePoints() - experience, 60);
    EXPECT_FALSE(IsTryingToPickLock(*m_pHero)) << "a pick that opens ends the mode";
    EXPECT_EQ(CCountingAction::s_nRuns, 1) << "a picked chest opens at once";
}

// Three failures at 30 make the lock refuse every value up to 30 without a draw; 31 may try
// again. A fresh lock never refuses a first attempt, even at the lowest value there is.
TEST_F(InteractionArrival, ThreeFailuresMakeALockTooComplexUntilTheValueRises)
{
    m_pLock->m_nLockPickAdjustment = -10;
    // Each loss is needed before the next draw is made, so an accepted seed has exactly its first
    // three draws losing at 30.
    const std::uint32_t threeLosses =
        SeedWhere([](CR250Random& r) { return !r.Chance(0.30f) && !r.Chance(0.30f) && !r.Chance(0.30f); });
    // Seeded once, outside the loop, so the attempts use up three successive draws. Calling Pick
    // here would reseed and repeat the first draw each time.
    g_FirstRandom.Seed(threeLosses);
    for (int attempt = 0; attempt < 3; ++attempt) {
        SetTryingToPickLock(*m_pHero, true);
        ClickAndArrive(m_pChest);
        EXPECT_EQ(Caption(m_pChest), "Failed") << attempt;
    }
    EXPECT_EQ(GetLowestSkillThatKnowsLockIsTooComplex(*m_pChest), 30);
    // The third failure turns the count into a recorded limit of 30, and the count starts over
    // from zero.
    EXPECT_EQ(GetNumTriesAtHigherSkillToPickLock(*m_pChest), 0);

    // The adjustments give values of 30 and 20: one equal to the recorded limit and one below it,
    // both refused.
    for (const int adjustment : {-10, -20}) {
        m_pLock->m_nLockPickAdjustment = adjustment;
        // Any seed serves, since no draw is expected. The check for zero calls counts from this
        // seeding.
        EXPECT_FALSE(Pick(1));
        EXPECT_EQ(Caption(m_pChest), "Too Complex") << adjustment;
        EXPECT_EQ(g_FirstRandom.GetCalls(), 0u) << "a refused pick draws nothing";
        EXPECT_TRUE(InteractionEnded());
    }
    // 40 - 9 = 31, one above the recorded limit, so the lock accepts an attempt again.
    m_pLock->m_nLockPickAdjustment = -9;
    const std::uint32_t winsAtThirtyOne = SeedWhere([](CR250Random& r) { return r.Chance(0.31f); });
    EXPECT_TRUE(Pick(winsAtThirtyOne));

    // A fresh lock at the lowest value there is (40 - 300) still draws, and fails.
    auto* door = new CEntityBase;
    door->ResetToDefaults();
    m_Map.AddLayerPart(door);
    auto* doorLock = new CAIInteractionSpecifier;
    doorLock->ResetToDefaults();
    doorLock->SetLocked(true);
    doorLock->m_nLockPickAdjustment = -300;
    door->AddAI(doorLock);
    SetTryingToPickLock(*m_pHero, true);
    g_FirstRandom.Seed(1);
    ClickAndArrive(door);
    EXPECT_EQ(Caption(door), "Failed");
    // One draw proves that the attempt was really made and lost, not refused beforehand.
    EXPECT_EQ(g_FirstRandom.GetCalls(), 1u);
    // The door is deleted in this test and not in TearDown, so the interaction with it goes first.
    m_Controller.SetInteraction(nullptr);
    m_Map.DeleteLayerPart(door);
}

TEST_F(InteractionArrival, AFightEntersAttackAndAForgettingTypeDropsItsInteraction)
{
    // Unlocked, so that the arrivals get past the lock and the interaction type alone decides the
    // outcome.
    m_pLock->SetLocked(false);
    // An attack keeps the interaction and runs no action, even for a type that forgets, because
    // nothing was triggered. Unforced, the same "Forced Fight" type runs the action once and drops
    // the interaction.
    const struct {
        const char* type;
        bool        forceAttack;
        bool        attacks;
        bool        forgets;
    } cases[] = {
        {"Fight", false, true, false},
        {"Forced Fight", true, true, false},
        {"Forced Fight", false, false, true},
        {"Forgotten", false, false, true},
    };
    for (const auto& c : cases) {
        // Starting from another state keeps an attack left by the previous row from passing as
        // this row's result.
        m_Controller.m_Skeleton.ChangeState(m_pHero, SkeletonState::kPatrol);
        m_pLock->SetInteractionType(c.type);
        CCountingAction::s_nRuns = 0;
        const int blocks = m_Controller.m_nBlocks;
        Click(m_pChest);
        // The flag belongs to the interaction that Click creates, so it has to be set between the
        // click and the arrival; ClickAndArrive would leave no room for it.
        m_Controller.m_pInteraction->m_bForceAttack = c.forceAttack ? 1 : 0;
        ArriveAtTarget(m_Controller, *m_pHero);
        EXPECT_EQ(m_Controller.m_Skeleton.GetState() == SkeletonState::kAttack, c.attacks) << c.type;
        EXPECT_EQ(CCountingAction::s_nRuns, c.attacks ? 0 : 1) << c.type;
        EXPECT_EQ(!m_Controller.m_pInteraction, c.forgets) << c.type;
        // The counter runs on through all rows, so only its growth is compared: one block request
        // when the interaction is forgotten, none when it is kept.
        EXPECT_EQ(m_Controller.m_nBlocks - blocks, c.forgets ? 1 : 0) << c.type;
    }

    // A walk to a point ends there; a target that changed on the way ends the interaction.
    m_Controller.m_pDummy = m_pChest;
    // With the chest posing as the dummy target, the arrival counts as the end of a walk.
    ClickAndArrive(m_pChest);
    EXPECT_TRUE(InteractionEnded());
    m_Controller.m_pDummy = nullptr;
    Click(m_pChest);
    m_pHero->SetTarget(nullptr);
    ArriveAtTarget(m_Controller, *m_pHero);
    EXPECT_TRUE(InteractionEnded());
}
