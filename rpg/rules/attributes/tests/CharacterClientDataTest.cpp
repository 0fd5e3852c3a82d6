// The character sheet: what a fill shows, what its change-only message carries, what a client
// refuses, and a player's perk choice reaching the server.
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/screens/character/CharacterPerksWindow.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/session/players/PlayerListClientData.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The name under which the sheet's client call is registered; Message and the hand-built block
// both look it up.
const char kSheetCall[] = "CNetPlayerInfoQURN::Client_ReciveCharacterData";

// Gives each test a small set of game data and one hero built from it. Tests change the hero, take
// a snapshot with Fill, and pass it through Message and Receive into the local client copy, as a
// server and a client would. Server and client share this process and therefore the same resource
// lists.
class CharacterSheet : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // Agility comes first in the attribute list and Strength second, so index 1 in the tests
        // below is Strength.
        for (const char* name : {"Agility", "Strength"})
            Put(std::string("Resources/Character Attributes/") + name + ".CharacterAttribute",
                Object("CCharacterAttribute", ""));
        // Ten hit points make the damage figures in the tests easy to convert: damage 3 leaves 7,
        // or 70 percent.
        PutDerived("(HP) Hit Points", 10.0f);
        // Large and without the display flag, so a sheet that leaked it would show 500 where 0 is
        // expected.
        PutDerived("Hidden Power", 500.0f);
        PutDerived("Shown Power", 12.4f, "Display In Attributes Window=1\n");
        Put("Resources/Plain.Race", Object("CRace", ""));  // every attribute 15
        Put("Resources/Perks/Tough.Perk", Object("CCharacterPerk", "Display Name=Tough\n"));
        // The resources have to be on disk and scanned before the hero is made, since its
        // statistics are initialized from these lists.
        Rescan();
        m_pHero = new CEntityWalking;
        m_pHero->ResetToDefaults();
        m_pProfile = new CAICharacterProfile;
        m_pProfile->ResetToDefaults();
        m_pHero->AddAI(m_pProfile);
        m_pProfile->InitializeStats(false);
        // The local sheet is one object shared by the whole process, so it is emptied before and
        // after each test to keep an earlier message from satisfying a later check.
        GetLocalCharacterClientData().Reset();
    }
    void TearDown() override
    {
        // The player list may still point to the hero, so it is cleared before the hero is
        // deleted.
        CLayerHolder::SetPlayers(0, {});
        GetLocalCharacterClientData().Reset();
        delete m_pHero;
        RolePlayingDataTest::TearDown();
    }

    // A sheet is a snapshot: later changes to the hero show only in a new Fill.
    std::unique_ptr<CCharacterClientData> Fill()
    {
        auto sheet = std::make_unique<CCharacterClientData>();
        sheet->FillFromCharacter(*m_pProfile, m_pHero);
        return sheet;
    }

    // The server's message of `sheet` against `baseline` (none: a new sheet).
    static std::vector<std::uint8_t> Message(const CCharacterClientData& sheet, const CCharacterClientData* baseline)
    {
        CMessageBlock block;
        block.BuildReaderList(CFunctionBlockReader::kClientCallKind);
        const CFunctionBlockReader* call = CFunctionBlockReader::Find(kSheetCall);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns the bytes.
        EXPECT_TRUE(call && block.BeginBlock(*call, call->GetDeliveryMode()));
        sheet.WriteToMessage(block, baseline);
        return {block.GetData(), block.GetData() + block.GetSize()};
    }

    // Reads with a new block, as a receiver that knows nothing but the bytes. The answer is the
    // reader's: false when the message is refused.
    static bool Receive(const std::vector<std::uint8_t>& bytes)
    {
        CMessageBlock block;
        block.BuildReaderList(CFunctionBlockReader::kClientCallKind);
        return ReadPeerMessage(block, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }

    // The size of the message body alone, in bytes.
    static std::uint32_t BodyBytes(const CCharacterClientData& sheet, const CCharacterClientData& baseline)
    {
        // No call is begun on this block, so its size holds no call header and can be compared
        // with a count of the body's bits.
        CMessageBlock block;
        sheet.WriteToMessage(block, &baseline);
        return block.GetSize();
    }

    CEntityWalking*      m_pHero = nullptr;     // owned
    CAICharacterProfile* m_pProfile = nullptr;  // the hero's
};

TEST_F(CharacterSheet, HitPointsShowInEighthsAndALivingCharacterNeverShowsNone)
{
    struct Case {
        float hitPoints, shown;
    };
    // 7.03 is 56.24 eighths and rounds to 56, or 7.0; 7.07 is 56.56 eighths and rounds to 57, or
    // 7.125. 0.3 would round to 0.25 but shows 1, while exactly 0 stays 0.
    for (const Case& c : {Case{0.3f, 1.0f}, Case{0.0f, 0.0f}, Case{7.03f, 7.0f}, Case{7.07f, 7.125f}}) {
        // Hit points are set indirectly, as damage against the maximum of 10: 7.03 left means a
        // damage of 9.7 less 6.73, or 2.97.
        m_pHero->SetPropertyFromText("Cur Damage", std::to_string(10.0f - c.hitPoints).c_str(), nullptr);
        EXPECT_EQ(Fill()->GetHitPoints(), c.shown) << c.hitPoints;
    }
}

TEST_F(CharacterSheet, TheFillShowsStatisticsPerksAndOnlyDisplayedDerivedAttributes)
{
    m_pProfile->SetUserAssignedName("Aria");
    // Earning a perk is what makes the sheet report that another may be selected.
    m_pProfile->AwardPerk(false);
    std::unique_ptr<CCharacterClientData> sheet = Fill();
    EXPECT_STREQ(sheet->GetName().GetCString(), "Aria");
    EXPECT_TRUE(sheet->IsAllowedToSelectAnotherPerk());
    EXPECT_EQ(sheet->GetSpellFraction(), 1.0f) << "no timer runs";
    ASSERT_EQ(sheet->GetAttributesModified().GetCount(), 2u);
    EXPECT_EQ(sheet->GetAttributesModified()[0], 15);
    CDerivedCharacterAttributeList& derived = GetDerivedCharacterAttributeList();
    // The array keeps one element for each derived attribute, shown or not, so an index into the
    // list is also an index into the sheet. A hidden one holds 0 in its place, and 12.4 shows as
    // 12.
    ASSERT_EQ(sheet->GetDerivedAttributesModified().GetCount(), derived.GetCount());
    EXPECT_EQ(sheet->GetDerivedAttributesModified()[derived.FindIndexByName("Hidden Power", 0)], 0);
    EXPECT_EQ(sheet->GetDerivedAttributesModified()[derived.FindIndexByName("Shown Power", 0)], 12);
    ASSERT_NE(sheet->GetPlayersInventory(), nullptr);
    EXPECT_EQ(sheet->GetMerchantsInventory()->GetItemCount(), 0u) << "not trading: no stock";
}

// The sheet lists every player of the session: the name from the character's profile, the health
// fraction in percent to the nearest, the map position; a player without a character keeps an
// empty item. The list reaches the player's machine with the rest of the sheet.
TEST_F(CharacterSheet, ThePlayerListShowsEachPlayersNameHealthAndPlace)
{
    m_pProfile->SetUserAssignedName("Aria");
    m_pHero->SetPosition(120.0f, 45.0f);
    // Slot 0 is a player without a character, which must keep its place so that the hero stays at
    // index 1.
    CLayerHolder::SetPlayers(2, {nullptr, m_pHero});
    struct Case {
        float        damage;  // of the hero's 10 hit points
        std::int32_t health;
    };
    // Damage 6.26 leaves 37.4 percent, shown as 37; 6.24 leaves 37.6, shown as 38. Damage of 12
    // exceeds the 10 hit points and shows 0, not a negative percentage.
    for (const Case& c : {Case{6.26f, 37}, Case{6.24f, 38}, Case{0.0f, 100}, Case{12.0f, 0}}) {
        m_pHero->SetPropertyFromText("Cur Damage", std::to_string(c.damage).c_str(), nullptr);
        const std::unique_ptr<CCharacterClientData> filled = Fill();
        const CPlayerListClientData*                list = filled->GetPlayerList();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetPlayerCount(), 2u);
        const CPlayerListClientDataItem* nobody = list->GetPlayer(0);
        ASSERT_NE(nobody, nullptr);
        EXPECT_TRUE(nobody->GetName().IsEmpty());
        EXPECT_EQ(nobody->GetHealth(), 0);
        const CPlayerListClientDataItem* aria = list->GetPlayer(1);
        ASSERT_NE(aria, nullptr);
        EXPECT_STREQ(aria->GetName().GetCString(), "Aria");
        EXPECT_EQ(aria->GetHealth(), c.health) << c.damage;
        EXPECT_EQ(aria->GetX(), 120.0f);
        EXPECT_EQ(aria->GetY(), 45.0f);
    }

    // With no baseline the message carries a whole new sheet, so the emptied local copy can take
    // it.
    std::unique_ptr<CCharacterClientData> sheet = Fill();
    ASSERT_TRUE(Receive(Message(*sheet, nullptr)));
    const CPlayerListClientData* received = GetLocalCharacterClientData().GetPlayerList();
    ASSERT_NE(received, nullptr);
    ASSERT_EQ(received->GetPlayerCount(), 2u);
    EXPECT_STREQ(received->GetPlayer(1)->GetName().GetCString(), "Aria");
}

TEST_F(CharacterSheet, PickingLocksShowsTheCharactersLockPickingMode)
{
    EXPECT_FALSE(Fill()->IsPickingLocks());
    // The mode is set on the character, not on the sheet, so it takes another fill to see it.
    SetTryingToPickLock(*m_pHero, true);
    EXPECT_TRUE(Fill()->IsPickingLocks());
}

// The targeting windows of a client open on these two.
TEST_F(CharacterSheet, TheSheetCarriesTheProfilesTargetedBodyPartAndAccuracyToTheClient)
{
    // In list order these are Arms 0, Head 1, Legs 2 and Torso 3, which gives the 3 and the 2
    // expected below.
    for (const char* part : {"Arms", "Head", "Legs", "Torso"})
        Put(std::string("Resources/Target Body Parts/") + part + ".TargetBodyPart", Object("CTargetBodyPart", ""));
    Rescan();
    auto sheet = Fill();
    EXPECT_EQ(sheet->GetBodyPartTargeted(), 3u) << "Torso until the character chooses";
    EXPECT_EQ(sheet->GetAttackAccuracy(), 0.5f);

    // Both values differ from the starting 3 and 0.5, so the checks after the message cannot pass
    // on an unchanged profile.
    SetTargetedBodyPart(*m_pProfile, 2);
    SetAttackAccuracy(*m_pProfile, 0.6f);
    sheet = Fill();
    ASSERT_TRUE(Receive(Message(*sheet, nullptr)));
    EXPECT_EQ(GetLocalCharacterClientData().GetBodyPartTargeted(), 2u);
    EXPECT_EQ(GetLocalCharacterClientData().GetAttackAccuracy(), 0.6f);
}

TEST_F(CharacterSheet, AStatisticBeyondTheIntegerRangeShowsTheLargestTheWireCarries)
{
    const std::uint32_t strength = GetCharacterAttributeList().FindIndexByName("Strength", 0);
    // 1e10 is beyond the int32 range of about 2.1e9, so the fill has to saturate instead of
    // converting the float directly.
    m_pProfile->AddAttributeTemporaryModifier(strength, 1e10f);
    std::unique_ptr<CCharacterClientData> sheet = Fill();
    EXPECT_EQ(sheet->GetAttributesModified()[strength], INT32_MAX);
    ASSERT_TRUE(Receive(Message(*sheet, nullptr)));
    // The wire's limit is lower than the sheet's: the server's copy holds INT32_MAX while the
    // client receives 3000.
    EXPECT_EQ(GetLocalCharacterClientData().GetAttributesModified()[strength], 3000);
}

TEST_F(CharacterSheet, OneChangedAttributeTravelsAsThatElementAlone)
{
    std::unique_ptr<CCharacterClientData> first = Fill();
    // The client must hold `first` before it can read a message that carries only the differences
    // from it.
    ASSERT_TRUE(Receive(Message(*first, nullptr)));
    EXPECT_TRUE(GetLocalCharacterClientData().IsEqualTo(*first));

    std::unique_ptr<CCharacterClientData> same = Fill();
    EXPECT_TRUE(same->IsEqualTo(*first));
    const std::uint32_t properties = CCharacterClientData::GetStaticClassInfo()->GetPropertyCount();
    // Adding 7 before dividing by 8 rounds the bits up to whole bytes: 9 bits take 2 bytes.
    EXPECT_EQ(BodyBytes(*same, *first), (properties + 7) / 8) << "one bit for each property";

    // Strength goes from 15 to 17 and Agility stays, so of the two element bits only one is
    // followed by a value.
    m_pProfile->AddAttributeTemporaryModifier(GetCharacterAttributeList().FindIndexByName("Strength", 0), 2.0f);
    std::unique_ptr<CCharacterClientData> second = Fill();
    // A bit per property, the count bit, one bit per element and the changed value's 11 or 12.
    EXPECT_EQ(BodyBytes(*second, *first), (properties + 1 + 2 + 12 + 7) / 8);
    // The baseline given to the writer is the sheet the client already holds; the unchanged
    // properties keep their values from there.
    ASSERT_TRUE(Receive(Message(*second, first.get())));
    EXPECT_EQ(GetLocalCharacterClientData().GetAttributesModified()[1], 17);
    EXPECT_TRUE(GetLocalCharacterClientData().IsEqualTo(*second));
}

TEST_F(CharacterSheet, AClientRefusesMoreElementsThanItsListsAndObjectsOfAnotherClass)
{
    // Written while both attributes exist, so that it announces two elements; after the file is
    // removed and rescanned the reader's list has one.
    const std::vector<std::uint8_t> full = Message(*Fill(), nullptr);
    std::filesystem::remove("Data/Resources/Character Attributes/Agility.CharacterAttribute");
    Rescan();
    EXPECT_FALSE(Receive(full)) << "two attributes for a list of one";
    // The refused message must leave no elements behind, not just answer false.
    EXPECT_EQ(GetLocalCharacterClientData().GetAttributesModified().GetCount(), 0u);

    // "Players Inventory" (the 35th property) announced as a character profile.
    CMessageBlock block;
    block.BuildReaderList(CFunctionBlockReader::kClientCallKind);
    const CFunctionBlockReader* call = CFunctionBlockReader::Find(kSheetCall);
    ASSERT_TRUE(call && block.BeginBlock(*call, call->GetDeliveryMode()));
    // A true bit marks a property as unchanged, so 34 of them bring the reader to the 35th without
    // any values between.
    for (int i = 0; i < 34; ++i) block.WriteBool(true);
    for (bool bit : {false, true, false, false}) block.WriteBool(bit);  // changed, present, other, not declared
    CClassRegistry& registry = CClassRegistry::GetInstance();
    block.WriteListIndex(registry.FindIndexByName("CAICharacterProfile", 0), registry);
    // The class exists in the registry, so the refusal is for its being the wrong class for this
    // property, not for an unknown index.
    EXPECT_FALSE(Receive({block.GetData(), block.GetData() + block.GetSize()}));
    EXPECT_EQ(GetLocalCharacterClientData().GetPlayersInventory(), nullptr);
}

TEST_F(CharacterSheet, AClientRefusesMoreQuestStatusesThanItHasQuests)
{
    Put("Resources/Quests/First.Quest.txt", Object("CQuestDefinition", ""));
    Put("Resources/Quests/Second.Quest.txt", Object("CQuestDefinition", ""));
    Rescan();
    // Two statuses fit the two quests exactly and are accepted; three are one too many. This tests
    // both sides of the limit.
    for (const std::uint32_t statuses : {2u, 3u}) {
        GetLocalCharacterClientData().Reset();
        std::unique_ptr<CCharacterClientData> sheet = Fill();
        // The remainder keeps each quest index at 0 or 1, so with three statuses only their number
        // is out of bounds, not any index.
        for (std::uint32_t i = 0; i < statuses; ++i) sheet->GetQuestStatusManager().AddQuestStatus(i % 2);
        EXPECT_EQ(Receive(Message(*sheet, nullptr)), statuses == 2u) << statuses << " statuses for two quests";
        EXPECT_EQ(GetLocalCharacterClientData().GetQuestStatusManager().GetCount(), statuses == 2u ? 2u : 0u);
    }
}

TEST_F(CharacterSheet, APerkChoiceIsGivenToTheSendersOwnCharacterWithTheRulesTested)
{
    CTestQurnGame game;
    auto* other = new CEntityWalking;
    other->ResetToDefaults();
    auto* otherProfile = new CAICharacterProfile;
    otherProfile->ResetToDefaults();
    other->AddAI(otherProfile);
    // The order of adding sets the player numbers: `other` is player 0 and the hero player 1.
    game.GetPlayerCharacters().Add(other);
    game.GetPlayerCharacters().Add(m_pHero);
    // Player 0 has a perk to spend and the hero has none, so a choice credited to the wrong player
    // would show up in the other profile.
    otherProfile->AwardPerk(false);

    const std::uint32_t tough = GetCharacterPerkList().FindIndexByName("Tough", 0);
    CMessageBlock toServer;
    toServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    const CFunctionBlockReader* call = CFunctionBlockReader::Find("CCharacterPerksWindow::Server_HandlePerkSelectionFromClient");
    ASSERT_NE(call, nullptr);
    auto choose = [&] {
        // The block is reused for each choice but read by a new one, so both its bytes and its
        // list tables start afresh.
        toServer.Reset();
        toServer.ResetListTables();
        EXPECT_TRUE(toServer.BeginBlock(*call, call->GetDeliveryMode()));
        toServer.WriteListIndex(tough, GetCharacterPerkList());
        std::vector<std::uint8_t> bytes(toServer.GetData(), toServer.GetData() + toServer.GetSize());
        CMessageBlock atServer;
        atServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
        // The sender comes from the session, not from the message, which names only the perk.
        game.GetSessionCallbacks().SetCurrentSender(1);
        return ReadPeerMessage(atServer, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    };
    // A choice the rules turn down is still a well-formed message, so the read answers true; only
    // the selected perks tell whether it was granted.
    EXPECT_TRUE(choose());
    EXPECT_EQ(m_pProfile->GetSelectedPerks().GetCount(), 0u) << "player 1 has earned no perk";
    EXPECT_EQ(otherProfile->GetSelectedPerks().GetCount(), 0u) << "nor chooses for player 0";
    m_pProfile->AwardPerk(false);
    EXPECT_TRUE(choose());
    EXPECT_EQ(m_pProfile->GetSelectedPerks().GetCount(), 1u);
    EXPECT_TRUE(choose());
    EXPECT_EQ(m_pProfile->GetSelectedPerks().GetCount(), 1u) << "its one rank is held";
    // The game's list is emptied first so that it holds no pointer to the deleted character; the
    // hero is left for TearDown to delete.
    game.GetPlayerCharacters().RemoveAll();
    delete other;
}

}  // namespace
