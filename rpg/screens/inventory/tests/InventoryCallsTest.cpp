// The inventory's four requests, sent by the client half and read by the server half as player
// 1's message: equipping (with the two-handed rule), unequipping, dropping and using an item, and
// what the server refuses: short payloads, ids the sender does not carry, a dead sender, a player
// without a character. Dropping gold runs the data's action once per press, never while the
// sender talks or is dead. Also the quick item bar's choice of call and the local sheet's early
// selection.
#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/screens/inventory/tests/InventoryCallsFixture.h"
#include "rpg/script/Action.h"

#include <gtest/gtest.h>

// Counts its runs: the data's reaction to the Drop Gold button.
class CTestGoldDropAction : public CAction {
    DECLARE_CLASS_INFO(CTestGoldDropAction)
public:
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++s_nRuns;
        return true;
    }
    static int s_nRuns;
};
int CTestGoldDropAction::s_nRuns = 0;
IMPLEMENT_CLASS_INFO(CTestGoldDropAction, CAction, 1.0f)
void CTestGoldDropAction::RegisterProperties(CClassInfo&) {}

namespace {

constexpr const char* kGoldDrop = "CCharacterInventoryWindow::Server_HandleGoldDropFromClient";
constexpr const char* kSelect = "CCharacterInventoryWindow::Server_HandleInventoryItemSelectFromClient";
constexpr const char* kDrop = "CCharacterInventoryWindow::Server_HandleInventoryItemDropFromClient";
constexpr const char* kUse = "CCharacterInventoryWindow::Server_HandleInventoryItemUseFromClient";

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

TEST_F(InventoryCallsTest, DroppingGoldRunsTheDatasActionUnlessTheSenderTalksOrIsDead)
{
    const int before = CTestGoldDropAction::s_nRuns;
    Deliver(kGoldDrop, {});
    Deliver(kGoldDrop, {});
    EXPECT_EQ(CTestGoldDropAction::s_nRuns, before + 2) << "once per press";
    Deliver(kGoldDrop, {}, 7);
    EXPECT_EQ(CTestGoldDropAction::s_nRuns, before + 2) << "a player without a character";

    auto* conversation = new CDialogTreeInProgress;
    conversation->ResetToDefaults();
    SetDialogInProgress(*m_Heroes[1].character, conversation);
    Deliver(kGoldDrop, {});
    EXPECT_EQ(CTestGoldDropAction::s_nRuns, before + 2) << "talking";
    SetDialogInProgress(*m_Heroes[1].character, nullptr);
    m_Heroes[1].character->TakeDamage(1000.0f, 0, nullptr, true);
    Deliver(kGoldDrop, {});
    EXPECT_EQ(CTestGoldDropAction::s_nRuns, before + 2) << "dead";
}

TEST_F(InventoryCallsTest, TheClientSendsWhatTheServerReadsAndShowsTheSelectionAtOnce)
{
    const std::int32_t shield = Carry("Hand");
    const std::int32_t potion = Carry("HotKey");
    CCharacterClientData& sheet = GetLocalCharacterClientData();
    sheet.FillFromCharacter(Profile(), m_Heroes[1].character.get());
    CMessageBlock* toServer = m_Game->GetSessionCallbacks().GetToServerBlock();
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
