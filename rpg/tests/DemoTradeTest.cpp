// Trading on the demo town, played through QURN itself on the headless back end by a session
// script. The ready-made Corin begins, takes the smith's quest on (which closes the smith's
// question), clicks the gold pile south-west of him and then the trader on the square: the hero
// walks to each through the point-and-click controller; the gold becomes money, and at the trader
// the trade opens, restocking his ten goods. F9 saves the game while the trade is open; Escape
// closes the trade, and the trader's farewell in the dialogue window shows that it ended on the
// server (the trade's after-closed action). The quick
// save, loaded by this process, holds the trade, and the character sheet filled from it shows
// both inventories at the trader's prices.

#include "rpg/tests/DemoGame.h"
#include "rpg/tests/KeptScreenshot.h"
#include "rpg/tests/SessionScript.h"

#include "rpg/content/AICharacterProfile.h"
#include "rpg/content/AIInventory.h"
#include "rpg/content/DialogTreeInProgress.h"
#include "rpg/content/InventoryClientData.h"
#include "rpg/content/MerchantAI.h"
#include "rpg/content/MerchantSession.h"
#include "rpg/core/objects/ObjectList.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/models/compiler/main/DemoContent.h"
#include "rpg/rules/CharacterClientData.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/GameCreation.h"
#include "rpg/session/QURNLayerHolder.h"
#include "rpg/world/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"
#include "platform/win32/tests/XWindowTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Screen points of the demo at 800 x 600.
constexpr int kCorinRowX = 37, kCorinRowY = 148;        // the creator's ready-made list
constexpr int kBeginX = 437, kBeginY = 565;             // the creator's Begin
constexpr int kSecondReplyX = 480, kSecondReplyY = 549; // the smith's second reply, in the button bar
constexpr int kGoldX = 320, kGoldY = 358;               // the gold pile
constexpr int kTraderX = 600, kTraderY = 268;           // the trader
constexpr int kRestWhileThePathIsTested = 12;           // passes

class DemoTrade : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        CopyDemoGame(m_root);
        fs::copy_file(QURN_PROGRAM, m_root / "QURN");
    }
    void TearDown() override
    {
        delete GetGame();
        ScreenTest::TearDown();
    }
    // Runs QURN through the script to its end, which must close it with 0.
    void Run(const SessionScript& script)
    {
        std::ofstream(m_root / "session.txt") << script.Text();
        CStartedProgram qurn;
        {
            CScopedVariable backend("PLATFORM_BACKEND", "headless");
            CScopedVariable session("PLATFORM_SCRIPT", (m_root / "session.txt").c_str());
            CScopedVariable locks("PLATFORM_LOCK_DIR", m_root.c_str());
            CScopedVariable registry("PLATFORM_REGISTRY_DIR", (m_root / "registry").c_str());
            ASSERT_TRUE(qurn.Start('"' + (m_root / "QURN").string() + "\" /SkipMovies"));
        }
        EXPECT_EQ(qurn.Finish(300000), 0u);
    }
    // The quick save loaded into a new game object of this process.
    void LoadQuickSave()
    {
        delete GetGame();
        CreateGameSession();
        if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->Destroy();
        Game().SetActive(true);
        ASSERT_TRUE(Game().LoadGame(CQURNLayerHolder::kQuickSavePath));
        ASSERT_NE(Game().GetFirstPlayerCharacter(), nullptr);
    }
    CQURNLayerHolder& Game() { return *static_cast<CQURNLayerHolder*>(GetGame()); }
    CLayerPart&       Hero() { return *Game().GetFirstPlayerCharacter(); }
    CLayerPart*       Find(const char* name)
    {
        CObjectList found;
        Game().GetCurrentActiveLayer()->GetSortList().NameQuery(found, name, 0, 0, 0);
        CLayerPart* part = found.GetCount() ? static_cast<CLayerPart*>(found[0]) : nullptr;
        found.Clear();
        return part;
    }
};

// Prices by item name, with how many entries carry each.
struct SPriced {
    std::int32_t  price = 0;
    std::uint32_t entries = 0;
};
std::map<std::string, SPriced> PricesOf(const CInventoryClientData& copy)
{
    std::map<std::string, SPriced> prices;
    for (std::uint32_t i = 0; i < copy.GetItemCount(); ++i) {
        const CInventoryClientItem* item = copy.GetItem(i);
        SPriced& entry = prices[item->GetName().GetCString()];
        entry.price = item->GetPrice();
        ++entry.entries;
    }
    return prices;
}

TEST_F(DemoTrade, AClickOnTheTraderOpensTheTradeAtHisPricesAndEscapeEndsIt)
{
    const fs::path trading = m_root / "trading.tga", farewell = m_root / "farewell.tga";
    SessionScript  script(150);
    script.Key("S").Wait(20).Click(kCorinRowX, kCorinRowY).Click(kBeginX, kBeginY).Wait(20);
    script.Click(kSecondReplyX, kSecondReplyY).Wait(20);
    script.Hover(kGoldX, kGoldY).Wait(kRestWhileThePathIsTested).Click(kGoldX, kGoldY).Wait(150);
    script.Hover(kTraderX, kTraderY).Wait(kRestWhileThePathIsTested).Click(kTraderX, kTraderY).Wait(300);
    script.Screenshot(trading).Key("F9").Wait(60);
    script.Key("Esc").Wait(20).Screenshot(farewell);
    Run(script.Close());
    ExpectScreenshotMatches(trading, "TradeOpenScreen.tga");
    ExpectScreenshotMatches(farewell, "TradeFarewellScreen.tga");

    LoadQuickSave();
    EXPECT_EQ(Find(demo::kGoldPile), nullptr) << "the gold was picked up";
    CAIInventory* inventory = CAIInventory::GetFromLayerPart(&Hero());
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->GetMoney(), 10.0f) << "the coins became money, not an item";
    CLayerPart* stock = GetMerchantInventoryPlayerIsTalkingTo(&Hero());
    ASSERT_NE(stock, nullptr) << "the save was taken while trading";
    EXPECT_STREQ(stock->GetName(), demo::kTraderStock);
    EXPECT_TRUE(IsNpcInDialog(Find(demo::kTrader)));
    const CMerchantAI* merchant = CMerchantAI::GetFromLayerPart(stock);
    ASSERT_NE(merchant, nullptr);
    EXPECT_GT(merchant->GetTimeOfLastRestocking(), 0.0f) << "the first trade restocked";

    // The sheet as the game fills it: the trader asks 1.5 times the value (22.5 rounds to even
    // 22) and pays half of it for the hero's goods.
    CCharacterClientData& sheet = GetLocalCharacterClientData();
    CAICharacterProfile*  profile = CAICharacterProfile::GetFromLayerPart(&Hero());
    ASSERT_NE(profile, nullptr);
    sheet.FillFromCharacter(*profile, &Hero());
    ASSERT_NE(sheet.GetMerchantsInventory(), nullptr);
    EXPECT_EQ(sheet.GetMerchantsInventory()->GetItemCount(), 10u);
    const std::map<std::string, SPriced> goods = PricesOf(*sheet.GetMerchantsInventory());
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_EQ(goods.at("Healing Draught").price, 22);
    EXPECT_EQ(goods.at("Healing Draught").entries, 5u);
    EXPECT_EQ(goods.at("Rusty Dagger").price, 6);
    EXPECT_EQ(goods.at("Rusty Dagger").entries, 5u);
    ASSERT_NE(sheet.GetPlayersInventory(), nullptr);
    EXPECT_EQ(sheet.GetPlayersInventory()->GetMoney(), 10);
    EXPECT_EQ(PricesOf(*sheet.GetPlayersInventory()).at("Short Sword").price, 15);
}

}  // namespace
