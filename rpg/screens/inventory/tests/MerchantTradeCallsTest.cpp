// The merchant window's buy and sell call, sent by the client half and read by the server half
// as player 1's message while player 1 trades with a merchant's stock: the server moves whole
// stacks or splits them, takes and pays gold at its own prices ("Buy Price" 1, "Sell Price" 0.5),
// takes an equipped item off before selling it, and refuses forged prices, quantities outside
// the stack, purchases the money does not cover, quest item sales, short payloads and players
// that do not trade.
#include "rpg/content/merchants/MerchantWindowCalls.h"
#include "rpg/screens/inventory/tests/MerchantTradeFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kBuySell = "CMerchantWindow::Server_HandleBuySellFromClient";

class MerchantTradeCallsTest : public MerchantTradeTest {
protected:
    // The call as the player's machine sends it, read by the server.
    void Trade(std::int32_t id, bool buy, std::int32_t price, std::int32_t quantity, std::uint32_t sender = 1)
    {
        ToServer().Reset();
        SendBuySell(id, buy, price, quantity);
        ReadSent(sender);
    }
};

TEST_F(MerchantTradeCallsTest, BuyingAndSellingMoveTheStacksAndTheGoldAtTheServersPrices)
{
    const std::int32_t draughts = Goods(10.0f, 5);
    Trade(draughts, true, 10, 3);
    EXPECT_EQ(Inventory().GetMoney(), 70.0f);
    EXPECT_EQ(CountOf(Stock(), draughts), 2) << "the merchant keeps the rest of the stack";
    ASSERT_EQ(Inventory().GetItemCount(), 1u);
    const std::int32_t bought = Inventory().GetItemAt(0)->GetUniqueSelectID();
    EXPECT_EQ(CountOf(Inventory(), bought), 3);

    // Exactly as much gold as the rest costs: the whole stack changes hands (and joins the first).
    Inventory().SetMoney(20.0f);
    Trade(draughts, true, 10, 2);
    EXPECT_EQ(Inventory().GetMoney(), 0.0f);
    EXPECT_EQ(Stock().GetItemCount(), 0u);
    EXPECT_EQ(CountOf(Inventory(), bought), 5);

    // Selling one of five at half the value: 5 gold, and the merchant takes one.
    Trade(bought, false, 5, 1);
    EXPECT_EQ(Inventory().GetMoney(), 5.0f);
    EXPECT_EQ(CountOf(Inventory(), bought), 4);
    ASSERT_EQ(Stock().GetItemCount(), 1u);
    EXPECT_EQ(Stock().GetItemAt(0)->GetItemCount(), 1);

    // An equipped item sold whole is taken off first.
    const std::int32_t shield = Own(8.0f, 1, "Slot Used In=Hand\n");
    Profile().EquipItem(Inventory(), static_cast<std::uint32_t>(Inventory().IndexOfSelectID(shield)),
                        CAICharacterProfile::kFirstEmptySlot);
    ASSERT_EQ(Equipped("Hand", 0), ItemOf(shield));
    Trade(shield, false, 4, 1);
    EXPECT_EQ(ItemOf(shield), nullptr);
    EXPECT_EQ(Equipped("Hand", 0), nullptr);
    EXPECT_EQ(Inventory().GetMoney(), 9.0f);

    // An endless stack is sold one at a time, and the buyer takes the whole item.
    const std::int32_t arrows = Goods(1.0f, -1);
    Trade(arrows, true, 1, 1);
    EXPECT_EQ(Stock().FindItemBySelectID(arrows), nullptr);
    EXPECT_EQ(Inventory().GetMoney(), 8.0f);
}

TEST_F(MerchantTradeCallsTest, TheServerRefusesForgedPricesBadQuantitiesMissingGoldQuestItemsAndNonTraders)
{
    const std::int32_t draughts = Goods(10.0f, 5);
    const std::int32_t arrows = Goods(1.0f, -1);
    const std::int32_t letter = Own(6.0f, 1, "Catagory for display Grouping=Quest Items\n");
    const std::int32_t dagger = Own(6.0f, 2);
    const auto         bytes = [](std::int32_t id, std::vector<std::int32_t> words) {
        std::vector<std::uint8_t> payload = Id(id, 1);
        for (std::int32_t word : words) {
            const auto* raw = reinterpret_cast<const std::uint8_t*>(&word);
            payload.insert(payload.end(), raw, raw + 4);
        }
        return payload;
    };
    const struct {
        const char*  what;
        std::int32_t id;
        bool         buy;
        std::int32_t price, quantity;
        std::uint32_t sender;
    } cases[] = {
        {"a negative price", draughts, true, -100, 1, 1},
        {"a price below the merchant's", draughts, true, 9, 1, 1},
        {"a sale above the merchant's price", dagger, false, 4, 1, 1},
        {"quantity 0", draughts, true, 10, 0, 1},
        {"more than the stack", draughts, true, 10, 6, 1},
        {"a negative quantity", draughts, true, 10, -2, 1},
        {"two of an endless stack", arrows, true, 1, 2, 1},
        {"more than the money", draughts, true, 10, 5, 1},
        {"an id the merchant lacks", dagger, true, 3, 1, 1},
        {"a quest item", letter, false, 3, 1, 1},
        {"a player who does not trade", draughts, true, 10, 1, 0},
        {"a player without a character", draughts, true, 10, 1, 7},
    };
    Inventory().SetMoney(40.0f);
    const auto unchanged = [&] {
        EXPECT_EQ(Inventory().GetMoney(), 40.0f);
        EXPECT_EQ(CountOf(Stock(), draughts), 5);
        EXPECT_NE(Stock().FindItemBySelectID(arrows), nullptr);
        EXPECT_EQ(CountOf(Inventory(), dagger), 2);
        EXPECT_EQ(Inventory().GetItemCount(), 2u);
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        Trade(bad.id, bad.buy, bad.price, bad.quantity, bad.sender);
        unchanged();
    }
    for (const auto& [what, payload] : {std::pair{"the id alone", Id(draughts)},
                                        {"no quantity", bytes(draughts, {10})},
                                        {"half a quantity", [&] {
                                             auto cut = bytes(draughts, {10, 1});
                                             cut.resize(cut.size() - 2);
                                             return cut;
                                         }()}}) {
        SCOPED_TRACE(what);
        Deliver(kBuySell, payload);
        unchanged();
    }
    Deliver(kBuySell, bytes(draughts, {10, 1}));
    EXPECT_EQ(CountOf(Stock(), draughts), 4) << "the whole payload is taken";
}

}  // namespace
