#pragma once
// The fixture of the merchant window's tests: player 1 of the inventory calls' fixture trades
// with a merchant's stock part and has 100 gold; merchants ask the value ("Buy Price" 1) and pay
// half of it ("Sell Price" 0.5); items of the grouping category "Quest Items" are quest items.
// What the player's machine sends is read by the server as player 1's message.
#include "rpg/content/merchants/MerchantSession.h"
#include "rpg/screens/inventory/tests/InventoryCallsFixture.h"

#include <memory>
#include <string>

class MerchantTradeTest : public InventoryCallsTest {
protected:
    void SetUp() override
    {
        InventoryCallsTest::SetUp();
        Put("Resources/Canned/Buy Price.can", Object("CCannedObject", "Object=" + Constant(1.0f)));
        Put("Resources/Canned/Sell Price.can", Object("CCannedObject", "Object=" + Constant(0.5f)));
        for (const char* category : {"General", "Quest Items"})
            Put(std::string("Resources/Inventory/Grouping Catagories/") + category + ".InventoryGroupingCategory.txt",
                Object("CInventoryGroupingCategory", ""));
        Rescan();
        m_Stock = std::make_unique<CEntityWalking>();
        m_Stock->ResetToDefaults();
        auto* stock = new CAIInventory;
        stock->ResetToDefaults();
        m_Stock->AddAI(stock);
        auto* session = new CMerchantSessionInProgress;
        session->ResetToDefaults();
        session->Set(m_Stock.get(), nullptr, nullptr);
        SetMerchantSession(*m_Heroes[1].character, session);
        Inventory().SetMoney(100.0f);
        m_AtServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    }
    void TearDown() override
    {
        SetMerchantSession(*m_Heroes[1].character, nullptr);
        m_Stock.reset();
        InventoryCallsTest::TearDown();
    }

    CAIInventory& Stock() { return *CAIInventory::GetFromLayerPart(m_Stock.get()); }
    // A new item worth `value` in the inventory, with the further property lines; a `count` other
    // than 1 makes it a stack, which merges into an earlier stack. Answers its id.
    std::int32_t Stack(CAIInventory& into, CLayerPart* owner, float value, int count, const std::string& extra = "")
    {
        auto* item = new CInventoryItem;
        item->ResetToDefaults();
        const std::string stacking = "PlugIn Behaviors=Array\n{\nPlugIn Behavior="
                                     "CInventoryItemPlugInBehaviorMergeMultipleInstances\n{\nCurrent Count=" +
                                     std::to_string(count) + "\nMaximum Count=99\n}\n}\n";
        const std::string body = "Value=" + Constant(value) + extra + (count == 1 ? "" : stacking);
        EXPECT_TRUE(LoadText(*item, Object("CInventoryItem", body)));
        into.AddItem(item, owner);
        return into.GetItemAt(into.GetItemCount() - 1)->GetUniqueSelectID();
    }
    std::int32_t Goods(float value, int count) { return Stack(Stock(), nullptr, value, count); }
    std::int32_t Own(float value, int count, const std::string& extra = "")
    {
        return Stack(Inventory(), m_Heroes[1].character.get(), value, count, extra);
    }
    static std::int32_t CountOf(CAIInventory& inventory, std::int32_t id)
    {
        CInventoryItem* item = inventory.FindItemBySelectID(id);
        return item ? item->GetItemCount() : 0;
    }
    CMessageBlock& ToServer() { return *m_Game->GetSessionCallbacks().GetToServerBlock(); }
    // The server reads what the player's machine has sent since the last call.
    void ReadSent(std::uint32_t sender = 1)
    {
        ReadAtServer(ToServer(), m_AtServer, sender);
        ToServer().Reset();
    }

    std::unique_ptr<CEntityWalking> m_Stock;     // the merchant's stock part
    CMessageBlock                   m_AtServer;  // keeps the call names the client has sent so far
};
