// Trading on the demo town, played through QURN itself on the headless back end by a session
// script. The ready-made Corin begins, takes the smith's quest on with its advance of 25 gold
// (which closes the smith's question), clicks the gold pile south-west of him and then the trader on the square: the hero
// walks to each through the point-and-click controller; the gold becomes money, and at the trader
// the trade opens, restocking his ten goods, in the merchant window. Corin sells his sword (the
// trader pays half its value of 30) and buys a healing draught at one and a half times its value
// of 15 (22.5, rounded half to even to 22). Escape closes the window; the trader's farewell in
// the dialogue window shows that the trade ended on the server (the trade's after-closed
// action). F9 then saves the game, and the quick save, loaded by this process, holds the goods
// and the gold where the trade left them. The advance alone buys a draught, which a right click on
// it in the inventory window drinks.

#include "rpg/tests/DemoProgramTest.h"
#include "rpg/tests/KeptScreenshot.h"

#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/merchants/MerchantAI.h"
#include "rpg/content/merchants/MerchantSession.h"
#include "rpg/models/compiler/main/DemoContent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Screen points of the demo at 800 x 600.
constexpr int kCorinRowX = 37, kCorinRowY = 148;        // the creator's ready-made list
constexpr int kBeginX = 437, kBeginY = 565;             // the creator's Begin
constexpr int kFirstReplyX = 472, kFirstReplyY = 523;   // the smith's first reply, in the button bar
constexpr int kGoldX = 320, kGoldY = 358;               // the gold pile
constexpr int kTraderX = 600, kTraderY = 268;           // the trader
constexpr int kOwnFirstX = 55, kOwnFirstY = 74;         // the merchant window's first item of the hero's
constexpr int kGoodsFirstX = 457, kGoodsFirstY = 64;    // and of the trader's
constexpr int kBuySellX = 765, kBuySellY = 408;         // the window's Buy/Sell button
constexpr int kRestWhileThePathIsTested = 12;           // passes
constexpr int kInventoryX = 46, kInventoryY = 454;      // the stat bar's Inventory button
constexpr int kFirstItemX = 54, kFirstItemY = 74;       // the inventory window's first item

using DemoTrade = DemoProgramTest;

// How many of the inventory's items carry the name.
std::uint32_t CountNamed(CAIInventory& inventory, const char* name)
{
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < inventory.GetItemCount(); ++i)
        if (CInventoryItem* item = inventory.GetItemAt(i); item && item->GetDisplayName().Compare(CStr(name)) == 0) ++count;
    return count;
}

TEST_F(DemoTrade, TheHeroSellsHisSwordBuysADraughtAndEscapeEndsTheTrade)
{
    const fs::path trading = m_root / "trading.tga", traded = m_root / "traded.tga", farewell = m_root / "farewell.tga";
    SessionScript  script(150);
    script.Key("S").Wait(20).Click(kCorinRowX, kCorinRowY).Click(kBeginX, kBeginY).Wait(20);
    script.Click(kFirstReplyX, kFirstReplyY).Wait(20);
    script.Hover(kGoldX, kGoldY).Wait(kRestWhileThePathIsTested).Click(kGoldX, kGoldY).Wait(150);
    script.Hover(kTraderX, kTraderY).Wait(kRestWhileThePathIsTested).Click(kTraderX, kTraderY).Wait(300);
    script.Screenshot(trading);
    script.Click(kOwnFirstX, kOwnFirstY).Wait(5).Click(kBuySellX, kBuySellY).Wait(40);
    script.Click(kGoodsFirstX, kGoodsFirstY).Wait(5).Click(kBuySellX, kBuySellY).Wait(40).Screenshot(traded);
    script.Key("Esc").Wait(20).Screenshot(farewell).Key("F9").Wait(60);
    ASSERT_NO_FATAL_FAILURE(Run(script.Close()));
    ExpectScreenshotMatches(trading, "TradeOpenScreen.tga");
    ExpectScreenshotMatches(traded, "TradeDoneScreen.tga");
    ExpectScreenshotMatches(farewell, "TradeFarewellScreen.tga");

    ASSERT_NO_FATAL_FAILURE(LoadQuickSave());
    EXPECT_EQ(Find(demo::kGoldPile), nullptr) << "the gold was picked up";
    CAIInventory* inventory = CAIInventory::GetFromLayerPart(&Hero());
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->GetMoney(), static_cast<float>(demo::kSmithAdvance) + 10.0f + 15.0f - 22.0f)
        << "the advance, 10 picked up, 15 for the sword, 22 for the draught";
    EXPECT_EQ(CountNamed(*inventory, "Short Sword"), 0u);
    EXPECT_EQ(CountNamed(*inventory, "Healing Draught"), 1u);
    EXPECT_EQ(GetMerchantInventoryPlayerIsTalkingTo(&Hero()), nullptr) << "Escape ended the trade";
    CLayerPart* stockPart = Find(demo::kTraderStock);
    ASSERT_NE(stockPart, nullptr);
    CAIInventory* stock = CAIInventory::GetFromLayerPart(stockPart);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(CountNamed(*stock, "Healing Draught"), 4u);
    EXPECT_EQ(CountNamed(*stock, "Rusty Dagger"), 5u);
    EXPECT_EQ(CountNamed(*stock, "Short Sword"), 1u);
    const CMerchantAI* merchant = CMerchantAI::GetFromLayerPart(stockPart);
    ASSERT_NE(merchant, nullptr);
    EXPECT_GT(merchant->GetTimeOfLastRestocking(), 0.0f) << "the first trade restocked";
}

// The smith's first question as the town loads: its first reply takes the quest on and pays the
// advance, with which the hero buys a draught and has the rest; a right click on the draught, the
// inventory's first item, drinks it.
TEST_F(DemoTrade, TheAdvanceForTheQuestTakenAsTheTownLoadsBuysADraughtThatARightClickDrinks)
{
    SessionScript script(150);
    script.Key("S").Wait(20).Click(kCorinRowX, kCorinRowY).Click(kBeginX, kBeginY).Wait(20);
    script.Click(kFirstReplyX, kFirstReplyY).Wait(20);
    script.Hover(kTraderX, kTraderY).Wait(kRestWhileThePathIsTested).Click(kTraderX, kTraderY).Wait(300);
    script.Click(kGoodsFirstX, kGoodsFirstY).Wait(5).Click(kBuySellX, kBuySellY).Wait(40);
    script.Key("Esc").Wait(20).Click(kInventoryX, kInventoryY).Hover(600, 200).Wait(20);
    script.RightClick(kFirstItemX, kFirstItemY).Wait(20).Key("F9").Wait(60);
    ASSERT_NO_FATAL_FAILURE(Run(script.Close()));

    ASSERT_NO_FATAL_FAILURE(LoadQuickSave());
    CAIInventory* inventory = CAIInventory::GetFromLayerPart(&Hero());
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->GetMoney(), static_cast<float>(demo::kSmithAdvance) - 22.0f);
    EXPECT_EQ(CountNamed(*inventory, "Healing Draught"), 0u) << "bought, then drunk";
    EXPECT_EQ(CountNamed(*inventory, "Short Sword"), 1u);
}

}  // namespace
