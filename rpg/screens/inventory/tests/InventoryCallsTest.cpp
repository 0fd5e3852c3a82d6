// The inventory's four requests, sent by the client half and read by the server half as player
// 1's message: equipping (with the two-handed rule), unequipping, dropping and using an item, and
// what the server refuses: short payloads, ids the sender does not carry, a dead sender, a player
// without a character. Also the quick item bar's choice of call and the local sheet's early
// selection.
#include "rpg/content/AICharacterProfile.h"
#include "rpg/content/AIInventory.h"
#include "rpg/content/InventoryClientData.h"
#include "rpg/content/InventoryItem.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/CharacterClientData.h"
#include "rpg/rules/CharacterSlotType.h"
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/session/net/GameSessionCallbacks.h"
#include "rpg/session/net/MessageBlock.h"
#include "rpg/session/net/PeerMessage.h"
#include "rpg/session/net/RemoteCall.h"
#include "rpg/world/entities/EntityWalking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kSelect = "CCharacterInventoryWindow::Server_HandleInventoryItemSelectFromClient";
constexpr const char* kDrop = "CCharacterInventoryWindow::Server_HandleInventoryItemDropFromClient";
constexpr const char* kUse = "CCharacterInventoryWindow::Server_HandleInventoryItemUseFromClient";

class InventoryCallsTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        for (const auto& [name, slots] : {std::pair{"!None", 1}, {"Hand", 2}, {"HotKey", 1}, {"Weapon", 2}})
            Put(std::string("Resources/Character Slot Types/") + name + ".CharacterSlotType",
                Object("CCharacterSlotType", "Number Of Slots=" + std::to_string(slots) + "\n"));
        PutDerived("(HP) Hit Points", 20.0f);
        PutDerived("CarryWeight", 100.0f);
        Rescan();
        m_Game = std::make_unique<CTestQurnGame>();
        for (Hero& hero : m_Heroes) {
            hero.character = std::make_unique<CEntityWalking>();
            hero.character->ResetToDefaults();
            hero.character->AddAI(new CAICharacterProfile);
            auto* inventory = new CAIInventory;
            inventory->ResetToDefaults();
            hero.character->AddAI(inventory);
            hero.profile = CAICharacterProfile::GetFromLayerPart(hero.character.get());
            hero.inventory = CAIInventory::GetFromLayerPart(hero.character.get());
            ASSERT_NE(hero.profile, nullptr);
            ASSERT_NE(hero.inventory, nullptr);
            m_Game->GetPlayerCharacters().Add(hero.character.get());
        }
    }
    void TearDown() override
    {
        m_Game->GetPlayerCharacters().RemoveAll();
        for (Hero& hero : m_Heroes) hero.character.reset();
        m_Game.reset();
        RolePlayingDataTest::TearDown();
    }

    struct Hero {
        std::unique_ptr<CEntityWalking> character;
        CAICharacterProfile*            profile = nullptr;  // owned by the character
        CAIInventory*                   inventory = nullptr;
    };

    // Player 1 carries a new item; answers its unique select id.
    std::int32_t Carry(const char* slot, const char* hands = "One")
    {
        auto* item = new CInventoryItem;
        item->ResetToDefaults();
        const std::string body = std::string("Slot Used In=") + slot + "\nNumber Hands Needed=" + hands +
                                 "\nPlugIn Behaviors=Array\n{\nPlugIn Behavior="
                                 "CInventoryItemPlugInBehaviorMergeMultipleInstances\n{\nCurrent Count=1\n"
                                 "Maximum Count=1\n}\n}\n";
        EXPECT_TRUE(LoadText(*item, Object("CInventoryItem", body)));
        Inventory().AddItem(item, m_Heroes[1].character.get());
        return Inventory().GetItemAt(Inventory().GetItemCount() - 1)->GetUniqueSelectID();
    }
    CAIInventory&        Inventory() { return *m_Heroes[1].inventory; }
    CAICharacterProfile& Profile() { return *m_Heroes[1].profile; }
    static std::uint32_t SlotType(const char* name) { return GetCharacterSlotTypeList().FindIndexByName(name, 0); }
    CInventoryItem*      Equipped(const char* type, std::uint32_t slot) { return Profile().GetEquippedItem(SlotType(type), slot); }
    CInventoryItem*      ItemOf(std::int32_t id) { return Inventory().FindItemBySelectID(id); }

    // The call's block with the payload bytes, read by the server as `sender`'s message.
    void Deliver(const char* call, const std::vector<std::uint8_t>& payload, std::uint32_t sender = 1)
    {
        const CFunctionBlockReader* reader = CFunctionBlockReader::Find(call);
        ASSERT_NE(reader, nullptr);
        CMessageBlock toServer;
        toServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
        ASSERT_TRUE(toServer.BeginBlock(*reader, reader->GetDeliveryMode()));
        toServer.WriteBytes(payload.data(), static_cast<std::uint32_t>(payload.size()));
        CMessageBlock atServer;
        atServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
        ReadAtServer(toServer, atServer, sender);
    }
    // `atServer` keeps the call names the sender's block has sent so far.
    void ReadAtServer(const CMessageBlock& sent, CMessageBlock& atServer, std::uint32_t sender = 1)
    {
        m_Game->GetNetSessionCallbacks().SetCurrentSender(sender);
        ReadPeerMessage(atServer, sent.GetData(), sent.GetSize());
    }
    static std::vector<std::uint8_t> Id(std::int32_t id, int selectedBit = -1)
    {
        std::vector<std::uint8_t> bytes(4);
        std::memcpy(bytes.data(), &id, 4);
        if (selectedBit >= 0) bytes.push_back(static_cast<std::uint8_t>(selectedBit));
        return bytes;
    }

    std::unique_ptr<CTestQurnGame> m_Game;
    Hero                           m_Heroes[2];
};

TEST_F(InventoryCallsTest, TheServerEquipsUnequipsDropsAndUsesTheSendersItem)
{
    const std::int32_t sword = Carry("Weapon", "Two");
    const std::int32_t shield = Carry("Hand");
    const std::int32_t potion = Carry("HotKey");

    Deliver(kSelect, Id(shield, 1));
    EXPECT_EQ(Equipped("Hand", 0), ItemOf(shield));
    Deliver(kSelect, Id(sword, 1));
    EXPECT_EQ(Equipped("Weapon", 0), ItemOf(sword));
    EXPECT_EQ(Equipped("Hand", 0), nullptr) << "a two-handed weapon empties the hands";
    Deliver(kSelect, Id(sword, 0));
    EXPECT_EQ(Equipped("Weapon", 0), nullptr);
    EXPECT_EQ(m_Heroes[0].profile->GetEquippedItem(SlotType("Weapon"), 0), nullptr) << "only the sender's";

    // The last instance of a used item is used up.
    Deliver(kUse, Id(potion));
    EXPECT_EQ(ItemOf(potion), nullptr);
    Deliver(kDrop, Id(shield));
    EXPECT_EQ(ItemOf(shield), nullptr);
    EXPECT_EQ(Inventory().GetItemCount(), 1u);
}

TEST_F(InventoryCallsTest, TheServerIgnoresShortPayloadsUnknownIdsDeadSendersAndPlayersWithoutCharacters)
{
    const std::int32_t shield = Carry("Hand");
    const std::int32_t junk = Carry("!None");
    const struct {
        const char*               what;
        const char*               call;
        std::vector<std::uint8_t> payload;
        std::uint32_t             sender;
    } cases[] = {
        {"select without its flag", kSelect, Id(shield), 1},
        {"select of an unknown id", kSelect, Id(shield + 100, 1), 1},
        {"a slot type that cannot be equipped", kSelect, Id(junk, 1), 1},
        {"a drop two bytes long", kDrop, {1, 2}, 1},
        {"a drop of another player's id", kDrop, Id(-1), 1},
        {"a use without its id", kUse, {}, 1},
        {"a player without a character", kDrop, Id(shield), 7},
        {"a player whose character lacks the item", kDrop, Id(shield), 0},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        Deliver(bad.call, bad.payload, bad.sender);
        EXPECT_EQ(Inventory().GetItemCount(), 2u);
        EXPECT_EQ(Equipped("Hand", 0), nullptr);
    }

    // A dead character's calls change nothing.
    m_Heroes[1].character->TakeDamage(1000.0f, 0, nullptr, true);
    ASSERT_LE(m_Heroes[1].character->GetHitPoints(), 0.0f);
    Deliver(kSelect, Id(shield, 1));
    Deliver(kDrop, Id(shield));
    EXPECT_EQ(Equipped("Hand", 0), nullptr);
    EXPECT_EQ(Inventory().GetItemCount(), 2u);
}

TEST_F(InventoryCallsTest, TheClientSendsWhatTheServerReadsAndShowsTheSelectionAtOnce)
{
    const std::int32_t shield = Carry("Hand");
    const std::int32_t potion = Carry("HotKey");
    CCharacterClientData& sheet = GetLocalCharacterClientData();
    sheet.FillFromCharacter(Profile(), m_Heroes[1].character.get());
    CMessageBlock* toServer = m_Game->GetNetSessionCallbacks().GetToServerBlock();
    ASSERT_NE(toServer, nullptr);
    CMessageBlock atServer;
    atServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    const auto sendAndRead = [&](auto send) {
        toServer->Reset();
        send();
        ReadAtServer(*toServer, atServer);
    };

    sendAndRead([&] { CCharacterInventoryWindow::SendInventoryItemSelect(shield, true); });
    EXPECT_EQ(Equipped("Hand", 0), ItemOf(shield));
    EXPECT_TRUE(sheet.GetPlayersInventory()->FindItemByUniqueSelectID(shield)->IsSelected());

    // The quick item bar uses a "HotKey" item and equips any other.
    sendAndRead([&] { CCharacterInventoryWindow::SendInventoryItemSelect(shield, false); });
    EXPECT_EQ(Equipped("Hand", 0), nullptr);
    sendAndRead([&] { CCharacterInventoryWindow::UseOrEquipInventoryItem(shield); });
    EXPECT_EQ(Equipped("Hand", 0), ItemOf(shield));
    sendAndRead([&] { CCharacterInventoryWindow::UseOrEquipInventoryItem(potion); });
    EXPECT_EQ(ItemOf(potion), nullptr);
    sendAndRead([&] { CCharacterInventoryWindow::UseOrEquipInventoryItem(potion + 100); });
    EXPECT_EQ(Inventory().GetItemCount(), 1u);
    sendAndRead([&] { CCharacterInventoryWindow::SendInventoryItemDrop(shield); });
    EXPECT_EQ(ItemOf(shield), nullptr);

    // A dead character's sheet sends no selection.
    m_Heroes[1].character->TakeDamage(1000.0f, 0, nullptr, true);
    sheet.FillFromCharacter(Profile(), m_Heroes[1].character.get());
    toServer->Reset();
    CCharacterInventoryWindow::SendInventoryItemSelect(shield, true);
    EXPECT_EQ(toServer->GetSize(), 0u);
}

}  // namespace
