// The game's session makes each party member's character with a profile of its race, runs it
// every frame and logs game events for player 0; the party variables read the session's players.
// Each character also carries an inventory, weighed against its "CarryWeight".
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/log/PrintCombatTextAction.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/profile/PreexistingCharacter.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/attributes/PartyVariables.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/connections/NetPlayerInfoQURN.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Fixture that writes a tiny rule set as resource files, then builds a session over them and saves
// one empty map for the new games to load. The tests depend on the numbers chosen here: 7 starting
// skill points, Mojo 3, and an Anvil heavier than the carry capacity.
class SessionCharacterTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        Put("Resources/Skills/Lore.Skill", Object("CSkillDescription", ""));
        Put("Resources/Derived Character Attributes/Mojo.DerivedCharacterAttribute",
            Object("CDerivedCharacterAttribute", "Expression=" + Constant(3.0f)));
        // The tests treat this capacity as 9, so a single Anvil of 10 is already too much.
        PutDerived("CarryWeight", 9.4f);
        Put("Resources/Items/Anvil.InventoryItem", Object("CInventoryItem", "Encumbrance=10\n"));
        // The only race there is. Its 7 points mark a character newly made from the race, as
        // opposed to one whose own points were kept.
        Put("Resources/Elf.Race", Object("CRace", "Spendable Skill Points to Start With=7\n"));
        // Two slots of each type. The Shield fills one hand, while the Bow sits in a Weapon slot
        // and needs both hands, so the two cannot be equipped together.
        for (const char* type : {"!None", "Hand", "Weapon"})
            Put(std::string("Resources/Character Slot Types/") + type + ".CharacterSlotType",
                Object("CCharacterSlotType", "Number Of Slots=2\n"));
        // Neither the Bow nor the Shield states an Encumbrance; the load test below counts each of
        // them as 2.
        Put("Resources/Items/Bow.InventoryItem", Object("CInventoryItem", "Slot Used In=Weapon\nNumber Hands Needed=Two\n"));
        Put("Resources/Items/Shield.InventoryItem", Object("CInventoryItem", "Slot Used In=Hand\n"));
        // Printed as a combat line for player 0 each time the canned object runs.
        Put("Resources/Canned/Encumbered.can",
            Object("CCannedObject", "Object=CPrintCombatTextAction\n{\nText to print=Too heavy\n}\n"));
        m_session = std::make_unique<CTestQurnGame>();  // points the lists at their folders
        // This layer needs the session's back buffer, so it is made after the session. It is freed
        // when SetUp ends, and the games work from the saved file, whose base name is what
        // StartNewGame is given.
        std::unique_ptr<CLayer> map(new CLayer(m_session->GetBackBuffer()));
        map->SetSize(1024, 1024);
        map->SetName("Field");
        // A failed save is a fatal failure in SetUp, so googletest skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(map->SaveToFile("Levels/Field.kiv", true));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the session goes while the base fixture's data is still in
        // place.
        m_session.reset();
        RolePlayingDataTest::TearDown();
    }

    std::unique_ptr<CTestQurnGame> m_session;
};

// Starts a party of two and checks both profiles, then the event log, then the party variables,
// first during the game and again after it has ended.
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
    EXPECT_EQ(second->GetClientPlayerID(), 0) << "no connection of its own: no number";
    // The log check below expects exactly one combat line, so it also shows that these frames log
    // none of their own.
    for (int frame = 0; frame < 5; ++frame) m_session->Update(1.0f / 30.0f);

    CPrintCombatTextAction print;
    ASSERT_TRUE(LoadText(print, Object("CPrintCombatTextAction", "Text to print=Companion joined\nCharacter to show text to=\n")));
    // False is the expected result here and does not mean that nothing happened: the line still
    // reaches the log, even with no trigger or instigator passed.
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
    // Counting both party members would give 3 + 3 = 6. One player gives 3 for the sum and 3 for
    // the average.
    EXPECT_EQ(value, 3.0f);
    ASSERT_TRUE(average.Evaluate(nullptr, value));
    EXPECT_EQ(value, 3.0f);
    ASSERT_TRUE(size.Evaluate(nullptr, value));
    EXPECT_EQ(value, 1.0f);
    m_session->EndGame();
    // With no players the average still succeeds and writes 0. The variable held 1 from the party
    // size, so the 0 cannot be a leftover.
    ASSERT_TRUE(average.Evaluate(nullptr, value));
    EXPECT_EQ(value, 0.0f) << "no players";
}

// Calls the inventory's Update directly, without session frames, to show when the encumbered flag
// changes.
TEST_F(SessionCharacterTest, NewGamesGivePlayerCharactersAnInventory)
{
    ASSERT_TRUE(m_session->StartNewGame(1, "Field", nullptr, 0));
    CAIInventory* inventory = CAIInventory::GetLocalPlayerInventory();
    ASSERT_NE(inventory, nullptr);
    CInventoryItemList& items = GetInventoryItemList();
    auto* anvil = new CInventoryItem;
    // The list's Anvil is only the pattern. The character gets a separate object with the same
    // properties, and the list keeps its own.
    anvil->CopyPropertiesFrom(*items.GetAt(items.FindIndexByName("Anvil", 0)));
    ASSERT_TRUE(CAIInventory::AddItemToCharacter(anvil, m_session->GetFirstPlayerCharacter()));
    EXPECT_EQ(anvil->GetUniqueSelectID(), CAIInventory::kFirstSelectID);
    // The load is already 10 at this point, but the flag reports the last update and none has run
    // since the item was added.
    EXPECT_FALSE(inventory->WasEncumberedLastUpdate());
    inventory->Update(m_session->GetFirstPlayerCharacter(), 1.0f / 30.0f);
    EXPECT_EQ(inventory->GetEncumbranceTotal(), 10);
    EXPECT_TRUE(inventory->WasEncumberedLastUpdate()) << "10 against a capacity of 9";
    m_session->EndGame();
}

// A hosted game takes a player's character from the text stored in the record of that player's
// connection. One good file is played first, then a series of bad ones is tried, each of which
// must give a fresh character.
TEST_F(SessionCharacterTest, APlayersCharacterFileGivesItsProfileAndABadFileIsRefused)
{
    ASSERT_TRUE(HostGame(*m_session, "127.0.0.2", "Field"));
    // The cast gives null if the connection's record is of another class, which the next line
    // turns into a clear failure.
    auto* record = dynamic_cast<CNetPlayerInfoQURN*>(m_session->GetSessionCallbacks().GetConnection(0));
    ASSERT_NE(record, nullptr);
    // Hands over exactly the string's bytes, with no terminating zero.
    const auto send = [&](const std::string& file) { record->SetCharacterText({file.begin(), file.end()}); };
    // Nests the given profile lines in the block of a saved character, so each case spells out
    // only what differs.
    const auto savedCharacter = [](const std::string& profileLines) {
        return Object("CSavedCharacter", "Damage=2\nCharacter Profile=CAICharacterProfile\n{\n" + profileLines + "}\n");
    };

    // The initialized flag marks the character as complete, so its 3 points stand. The ready-made
    // characters in the last test lack the flag and receive the race's 7.
    send(savedCharacter("QURN/User Assigned Name=Hero\nQURN/Skill Points=3\nDebug/Character Was Initialized=1\n"));
    ASSERT_TRUE(m_session->StartNewGame(1, "Field", nullptr, 0));
    CAICharacterProfile* hero = CAICharacterProfile::GetPlayerProfile(0);
    ASSERT_NE(hero, nullptr);
    EXPECT_STREQ(hero->GetUserAssignedName().GetCString(), "Hero");
    EXPECT_EQ(hero->GetSkillPoints(), 3) << "a complete character keeps its points";
    EXPECT_EQ(hero->GetActor(), m_session->GetFirstPlayerCharacter());
    m_session->EndGame();

    // Each text fails for its own reason: a bare profile as the outer object, an unknown class, a
    // race with no file (only Elf exists), a tag skill with no file (only Lore exists), a block
    // that belongs to no property, a race object in place of the profile, and an unknown modifier
    // class inside an array.
    const std::string refused[] = {
        Object("CAICharacterProfile", "QURN/User Assigned Name=Hero\n"),  // no character file
        Object("CNoSuchClass", ""),
        savedCharacter("QURN/User Assigned Name=Hero\nQURN/Race=Dwarf\n"),
        savedCharacter("QURN/User Assigned Name=Hero\nSelected TagSkills=Array\n{\nTagSkill=Nothing\n}\n"),
        savedCharacter("QURN/User Assigned Name=Hero\n{\n}\n"),
        Object("CSavedCharacter", "Character Profile=CRace\n{\n}\n"),
        savedCharacter("QURN/User Assigned Name=Hero\n"
                       "Modifiers/Non-Accumulating Modifier=Array\n{\nNon-Accumulating Modifier=CNoSuchModifier\n{\n}\n}\n"),
    };
    for (const std::string& file : refused) {
        send(file);
        // No game is running to take the character, so the test owns it and frees it on every
        // pass.
        std::unique_ptr<CLayerPart> character(m_session->CreatePlayerCharacter(0));
        CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(character.get());
        ASSERT_NE(profile, nullptr) << file;
        // Several files give the valid name Hero before their bad part. An empty name therefore
        // shows that a half-read profile is thrown away whole, not kept up to the error.
        EXPECT_TRUE(profile->GetUserAssignedName().IsEmpty()) << file;
        EXPECT_EQ(profile->GetSkillPoints(), 7) << "a new character of the race";
    }
    m_session->GetNetSession()->Close();
}

TEST_F(SessionCharacterTest, APlayersCharacterIsOnTheTeamItsGameTypeGaveItsConnection)
{
    ASSERT_TRUE(HostGame(*m_session, "127.0.0.2", "Field"));
    CGameConnection* connection = m_session->GetSessionCallbacks().GetConnectionAt(0);
    ASSERT_NE(connection, nullptr);
    // Team 0 comes second, so the loop also shows that the value is read again for each character
    // and that the earlier 2 does not linger.
    for (const std::uint32_t team : {2u, 0u}) {
        connection->m_nGameType = team;
        std::unique_ptr<CLayerPart> character(m_session->CreatePlayerCharacter(0));
        EXPECT_EQ(character->GetTeamNumber(), static_cast<std::int32_t>(team));
    }
    m_session->GetNetSession()->Close();
}

// Follows one load through the frames: three items are added, two are equipped, the weight
// triggers the canned object, and the equipped weapon is dropped.
TEST_F(SessionCharacterTest, ThroughTheSessionsFramesACharacterEquipsCarriesAndDropsItsLoad)
{
    ASSERT_TRUE(m_session->StartNewGame(1, "Field", nullptr, 0));
    CLayerPart*          hero = m_session->GetFirstPlayerCharacter();
    CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(0);
    CAIInventory*        inventory = CAIInventory::GetLocalPlayerInventory();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(inventory, nullptr);
    CInventoryItemList& items = GetInventoryItemList();
    // The order fixes the inventory indices used below: 0 is the Anvil, 1 the Shield, 2 the Bow.
    for (const char* name : {"Anvil", "Shield", "Bow"}) {
        // The inventory gets a clone, so the definition in the item list stays out of the
        // character's hands.
        auto* item = static_cast<CInventoryItem*>(items.GetAt(items.FindIndexByName(name, 0))->Clone(0, 0));
        ASSERT_TRUE(CAIInventory::AddItemToCharacter(item, hero));
    }
    // Slot types are looked up by name, so the test does not rely on their order in the list.
    const std::uint32_t weapon = GetCharacterSlotTypeList().FindIndexByName("Weapon", 0);
    const std::uint32_t hand = GetCharacterSlotTypeList().FindIndexByName("Hand", 0);
    // The Shield must go on first. Only then does equipping the Bow have something to push out of
    // the hand slot.
    ASSERT_TRUE(profile->EquipItem(*inventory, 1, CAICharacterProfile::kFirstEmptySlot));
    ASSERT_TRUE(profile->EquipItem(*inventory, 2, CAICharacterProfile::kFirstEmptySlot));
    EXPECT_EQ(profile->GetEquippedItem(hand, 0), nullptr) << "the two-handed bow took the shield's hand";
    EXPECT_EQ(CAICharacterProfile::GetWeaponInUse(hero), inventory->GetItemAt(2));

    // 10 + 2 + 2 against a capacity of 9: "Encumbered" runs once over the frames. The test's
    // hero has no model, so no view area finds it: the map keeps it updated by request.
    hero->GetMap()->GetSaveData().AddMonitor(hero);
    for (int frame = 0; frame < 5; ++frame) m_session->Update(1.0f / 30.0f);
    EXPECT_TRUE(inventory->WasEncumberedLastUpdate());
    const CGameCharacterEventLog* log = GetLocalEventLog();
    ASSERT_NE(log, nullptr);
    // Five overloaded frames leave one line, so the canned object runs on becoming encumbered and
    // not on every frame.
    EXPECT_EQ(log->GetCount(CGameCharacterEventLog::kCombat), 1u);

    // Dropping the equipped bow leaves no slot naming it while the frames go on.
    profile->DropItem(2, m_session->GetCurrentActiveLayer(), hero);
    // The Anvil and the Shield remain, 10 + 2 = 12 against 9, so these frames still run with an
    // overloaded hero.
    for (int frame = 0; frame < 3; ++frame) m_session->Update(1.0f / 30.0f);
    EXPECT_EQ(profile->GetEquippedItem(weapon, 0), nullptr);
    // Three items less the Bow. It was the last one, so dropping it does not shift the indices of
    // the others.
    EXPECT_EQ(inventory->GetItemCount(), 2u);
    m_session->EndGame();
}

}  // namespace

// Checks the order of sources for a player who brought no character: the pending profile first,
// then a ready-made character chosen by player index, then a new one of the race.
TEST_F(SessionCharacterTest, APlayerWithoutACharacterGetsThePendingProfileElseTheReadyMadeOneAfterItsIndex)
{
    // Makes a character, reads its name and frees it again. The text "(none)" keeps a missing
    // profile apart from a profile with an empty name.
    const auto name = [&](std::uint32_t player) {
        std::unique_ptr<CLayerPart> character(m_session->CreatePlayerCharacter(player));
        const CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(character.get());
        return profile ? std::string(profile->GetUserAssignedName().GetCString()) : std::string("(none)");
    };
    EXPECT_EQ(name(0), "") << "no ready-made characters: a new one of the race";

    for (const char* who : {"Ann", "Bea", "Cid"})
        Put(std::string("Resources/Preexisting Characters/") + who + ".Character.txt",
            Object("CPreexistingCharacter", std::string("Character Profile=CAICharacterProfile\n{\n"
                                                        "QURN/User Assigned Name=") +
                                                who + "\nQURN/Race=Elf\n}\nDescription=Ready\n"));
    // The files were written after the session was set up, so the list has to read its folder
    // again to find them.
    GetPreexistingCharacterList().Refresh();
    const struct {
        std::uint32_t player;
        // The pick is the entry after the player's index, or the first entry when there is none;
        // it is not a remainder. Player 2 would need entry 3 of three and gets Ann. Player 9 also
        // gets Ann, where 10 modulo 3 would have given Bea.
        const char*   readyMade;
    } cases[] = {{0, "Bea"}, {1, "Cid"}, {2, "Ann"}, {9, "Ann"}};
    for (const auto& c : cases) EXPECT_EQ(name(c.player), c.readyMade) << c.player;
    std::unique_ptr<CLayerPart> character(m_session->CreatePlayerCharacter(0));
    EXPECT_EQ(CAICharacterProfile::GetFromLayerPart(character.get())->GetSkillPoints(), 7) << "the race's points";

    auto* pending = new CAICharacterProfile;
    pending->ResetToDefaults();
    pending->SetUserAssignedName("Dee");
    // The pointer is handed over and not deleted here. The two calls below show that the first
    // character made uses it up.
    m_session->SetPendingCharacterProfile(pending);
    EXPECT_EQ(name(0), "Dee");
    EXPECT_EQ(name(0), "Bea") << "the pending profile is used once";
}
