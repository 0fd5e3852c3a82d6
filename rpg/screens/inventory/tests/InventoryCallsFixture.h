#pragma once
// The fixture of the tests of the inventory's and the merchant window's remote calls: two player
// characters of a game's session with a profile and an inventory each, items player 1 carries,
// and the delivery of a call's payload to the server as a player's message. The rules have the
// slot types "!None", "Hand" (2), "HotKey" and "Weapon" (2), hit points 20, a carry weight of 100
// and a "Pressed Gold Button Action" of the class CTestGoldDropAction.
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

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
        Put("Resources/Canned/Pressed Gold Button Action.can",
            Object("CCannedObject", "Object=CTestGoldDropAction\n{\n}\n"));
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

    // The player (1 unless given) carries a new item; answers its unique select id.
    std::int32_t Carry(const char* slot, const char* hands = "One", std::size_t player = 1)
    {
        auto* item = new CInventoryItem;
        item->ResetToDefaults();
        const std::string body = std::string("Slot Used In=") + slot + "\nNumber Hands Needed=" + hands +
                                 "\nPlugIn Behaviors=Array\n{\nPlugIn Behavior="
                                 "CInventoryItemPlugInBehaviorMergeMultipleInstances\n{\nCurrent Count=1\n"
                                 "Maximum Count=1\n}\n}\n";
        EXPECT_TRUE(LoadText(*item, Object("CInventoryItem", body)));
        CAIInventory& carried = *m_Heroes[player].inventory;
        carried.AddItem(item, m_Heroes[player].character.get());
        return carried.GetItemAt(carried.GetItemCount() - 1)->GetUniqueSelectID();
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
        m_Game->GetSessionCallbacks().SetCurrentSender(sender);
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
