// The game's session makes each party member's character with a profile of its race, runs it
// every frame and logs game events for player 0; the party variables read the session's players.
// Each character also carries an inventory, weighed against its "CarryWeight".
#include "rpg/content/AICharacterProfile.h"
#include "rpg/content/AIInventory.h"
#include "rpg/content/GameEventLog.h"
#include "rpg/content/InventoryItem.h"
#include "rpg/content/PrintCombatTextAction.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/CharacterSlotType.h"
#include "rpg/rules/PartyVariables.h"
#include "rpg/session/QURNLayerHolder.h"
#include "rpg/world/Layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The game's session without a loading picture (the test data has none).
class CTestGame : public CQURNLayerHolder {
public:
    CTestGame() : CQURNLayerHolder(800u, 600u) {}
    CFrame* GetLoadingScreenFrame(const char*) override { return nullptr; }
};

// Each test gets a new session and a saved map "Field" to start its game on. The skill, race,
// items and slot types are written before the session exists, since its constructor sets up the
// lists that read them.
class SessionCharacterTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        Put("Resources/Skills/Lore.Skill", Object("CSkillDescription", ""));
        Put("Resources/Derived Character Attributes/Mojo.DerivedCharacterAttribute",
            Object("CDerivedCharacterAttribute", "Expression=" + Constant(3.0f)));
        // The capacity counts as a whole number: 9.4 carries 9.
        PutDerived("CarryWeight", 9.4f);
        // Heavier than the capacity by itself, so one anvil is enough to encumber a character.
        Put("Resources/Items/Anvil.InventoryItem", Object("CInventoryItem", "Encumbrance=10\n"));
        Put("Resources/Elf.Race", Object("CRace", "Spendable Skill Points to Start With=7\n"));
        for (const char* type : {"!None", "Hand", "Weapon"})
            Put(std::string("Resources/Character Slot Types/") + type + ".CharacterSlotType",
                Object("CCharacterSlotType", "Number Of Slots=2\n"));
        // The bow sits in the Weapon slot but needs both hands, so it competes with the shield,
        // which sits in a Hand slot.
        Put("Resources/Items/Bow.InventoryItem", Object("CInventoryItem", "Slot Used In=Weapon\nNumber Hands Needed=Two\n"));
        Put("Resources/Items/Shield.InventoryItem", Object("CInventoryItem", "Slot Used In=Hand\n"));
        // Printed as a combat line for player 0 each time the canned object runs.
        Put("Resources/Canned/Encumbered.can",
            Object("CCannedObject", "Object=CPrintCombatTextAction\n{\nText to print=Too heavy\n}\n"));
        m_session = std::make_unique<CTestGame>();  // points the lists at their folders
        std::unique_ptr<CLayer> map(new CLayer(m_session->GetBackBuffer()));
        map->SetSize(1024, 1024);
        map->SetName("Field");
        // Only the file matters: the map object goes at the end of SetUp, and StartNewGame later
        // loads the level by the name "Field".
        ASSERT_TRUE(map->SaveToFile("Levels/Field.kiv", true));
    }
    void TearDown() override
    {
        // The session goes first, while the fonts and lists it works with are still loaded; the
        // base class then unloads and rescans them.
        m_session.reset();
        RolePlayingDataTest::TearDown();
    }

    std::unique_ptr<CTestGame> m_session;
};

// Follows one game from start to end: profiles made from the race, a few frames, a logged line,
// the party variables and the state after EndGame.
TEST_F(SessionCharacterTest, ANewGamesCharactersStartWithTheirRaceAndPlayerZeroKeepsTheLog)
{
    ASSERT_TRUE(m_session->StartNewGame(2, "Field", nullptr, 0));
    ASSERT_EQ(m_session->GetNumPlayerCharacters(), 2u);
    CAICharacterProfile* first = CAICharacterProfile::GetPlayerProfile(0);
    CAICharacterProfile* second = CAICharacterProfile::GetPlayerProfile(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetActor(), m_session->GetFirstPlayerCharacter());
    EXPECT_TRUE(first->WasInitialized());
    EXPECT_EQ(first->GetSkillPoints(), 7) << "the race's starting points";
    EXPECT_EQ(second->GetClientPlayerID(), 1);
    for (int frame = 0; frame < 5; ++frame) m_session->Update(1.0f / 30.0f);

    CPrintCombatTextAction print;
    ASSERT_TRUE(LoadText(print, Object("CPrintCombatTextAction", "Text to print=Companion joined\nCharacter to show text to=\n")));
    // The action returns false here and yet logs its line, so the log is what shows that it ran.
    EXPECT_FALSE(print.Execute(m_session->GetCurrentActiveLayer(), nullptr, nullptr, nullptr));
    const CGameCharacterEventLog* log = GetLocalEventLog();
    ASSERT_NE(log, nullptr);
    ASSERT_EQ(log->GetCount(CGameCharacterEventLog::kCombat), 1u);
    EXPECT_EQ(log->GetEntry(CGameCharacterEventLog::kCombat, 0)->m_nType, kEventTypeEvent);

    CPartyMojo total;
    CAverageMojo average;
    CPartySize size;
    float value = 0.0f;
    // A single-player game has one player, however large its party.
    ASSERT_TRUE(total.Evaluate(nullptr, value));
    EXPECT_EQ(value, 3.0f);
    ASSERT_TRUE(average.Evaluate(nullptr, value));
    EXPECT_EQ(value, 3.0f);
    ASSERT_TRUE(size.Evaluate(nullptr, value));
    EXPECT_EQ(value, 1.0f);
    m_session->EndGame();
    // With no players left there is nothing to divide by: the average must still evaluate, and to
    // 0.
    ASSERT_TRUE(average.Evaluate(nullptr, value));
    EXPECT_EQ(value, 0.0f) << "no players";
}

TEST_F(SessionCharacterTest, NewGamesGivePlayerCharactersAnInventory)
{
    ASSERT_TRUE(m_session->StartNewGame(1, "Field", nullptr, 0));
    CAIInventory* inventory = CAIInventory::GetLocalPlayerInventory();
    ASSERT_NE(inventory, nullptr);
    CInventoryItemList& items = GetInventoryItemList();
    auto* anvil = new CInventoryItem;
    // The list's entry is the shared definition, so the character gets an item of its own with the
    // same properties. After the successful add the test no longer deletes it.
    anvil->CopyPropertiesFrom(*items.GetAt(items.FindIndexByName("Anvil", 0)));
    ASSERT_TRUE(CAIInventory::AddItemToCharacter(anvil, m_session->GetFirstPlayerCharacter()));
    EXPECT_EQ(anvil->GetUniqueSelectID(), CAIInventory::kFirstSelectID);
    // Adding an item does not weigh the load. The flag changes only in Update, which is called
    // directly below without running the session's frames.
    EXPECT_FALSE(inventory->WasEncumberedLastUpdate());
    inventory->Update(m_session->GetFirstPlayerCharacter(), 1.0f / 30.0f);
    EXPECT_EQ(inventory->GetEncumbranceTotal(), 10);
    EXPECT_TRUE(inventory->WasEncumberedLastUpdate()) << "10 against a capacity of 9";
    m_session->EndGame();
}

TEST_F(SessionCharacterTest, ThroughTheSessionsFramesACharacterEquipsCarriesAndDropsItsLoad)
{
    ASSERT_TRUE(m_session->StartNewGame(1, "Field", nullptr, 0));
    // These pointers belong to the running game and are used only until EndGame.
    CLayerPart*          hero = m_session->GetFirstPlayerCharacter();
    CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(0);
    CAIInventory*        inventory = CAIInventory::GetLocalPlayerInventory();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(inventory, nullptr);
    CInventoryItemList& items = GetInventoryItemList();
    // The order fixes the inventory indices used below: Anvil 0, Shield 1, Bow 2. Each item is a
    // clone, so the definitions in the list stay unchanged.
    for (const char* name : {"Anvil", "Shield", "Bow"}) {
        auto* item = static_cast<CInventoryItem*>(items.GetAt(items.FindIndexByName(name, 0))->Clone(0, 0));
        ASSERT_TRUE(CAIInventory::AddItemToCharacter(item, hero));
    }
    // The second argument is the index returned for an unknown name.
    const std::uint32_t weapon = GetCharacterSlotTypeList().FindIndexByName("Weapon", 0);
    const std::uint32_t hand = GetCharacterSlotTypeList().FindIndexByName("Hand", 0);
    // The shield goes on first, so that equipping the bow has something to push out of the hand.
    ASSERT_TRUE(profile->EquipItem(*inventory, 1, CAICharacterProfile::kFirstEmptySlot));
    ASSERT_TRUE(profile->EquipItem(*inventory, 2, CAICharacterProfile::kFirstEmptySlot));
    EXPECT_EQ(profile->GetEquippedItem(hand, 0), nullptr) << "the two-handed bow took the shield's hand";
    // The slot refers to the very object in the inventory, not to a copy.
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUse(hero), inventory->GetItemAt(2));

    // 10 + 2 + 2 against a capacity of 9: "Encumbered" runs once over the frames. The test's
    // hero has no model, so no view area finds it: the map keeps it updated by request.
    hero->GetMap()->GetSaveData().AddMonitor(hero);
    for (int frame = 0; frame < 5; ++frame) m_session->Update(1.0f / 30.0f);
    EXPECT_TRUE(inventory->WasEncumberedLastUpdate());
    const CGameCharacterEventLog* log = GetLocalEventLog();
    ASSERT_NE(log, nullptr);
    // The load stays too heavy in all five frames, but the line is printed once: the canned object
    // runs when the character becomes encumbered, not on every update.
    EXPECT_EQ(log->GetCount(CGameCharacterEventLog::kCombat), 1u);

    // Dropping the equipped bow leaves no slot naming it while the frames go on.
    profile->DropItem(2, m_session->GetCurrentActiveLayer(), hero);
    // These frames run the profile and inventory after the drop, where a slot still naming the bow
    // would be used.
    for (int frame = 0; frame < 3; ++frame) m_session->Update(1.0f / 30.0f);
    EXPECT_EQ(profile->GetEquippedItem(weapon, 0), nullptr);
    // The anvil and the shield remain; the shield lost its hand to the bow but never left the
    // inventory.
    EXPECT_EQ(inventory->GetItemCount(), 2u);
    m_session->EndGame();
}

}  // namespace
