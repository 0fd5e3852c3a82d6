// Merchants where the session runs: a trade opened by the merchant character's interaction (as a
// player's arrival runs it) restocks the merchant when due, marks both sides and is priced on the
// character sheet; the window's close call ends it with the after-closed action (the window itself
// opens in the program's trade, DemoTrade). Also the restock clock, the other merchant actions
// and the bad input around trades. One host on 127.0.0.2 with its own player character; the
// merchant sells "Gem"s of value 3.
#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/merchants/MerchantAI.h"
#include "rpg/content/merchants/MerchantActions.h"
#include "rpg/content/merchants/MerchantSession.h"
#include "rpg/content/merchants/MerchantWindowCalls.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/script/Action.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/travel/ArePlayersReadyToRelocateMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Counts its runs: the after-closed action of the trades. It notes whether the trader was still
// marked as talking when it ran, as a farewell that starts a conversation with him would see it.
class CTestClosedAction : public CAction {
    DECLARE_CLASS_INFO(CTestClosedAction)
public:
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++s_nRuns;
        s_bTraderTalkingWhenRun = s_pTrader && IsNpcInDialog(s_pTrader);
        return true;
    }
    static int         s_nRuns;
    static CLayerPart* s_pTrader;
    static bool        s_bTraderTalkingWhenRun;
};
int         CTestClosedAction::s_nRuns = 0;
CLayerPart* CTestClosedAction::s_pTrader = nullptr;
bool        CTestClosedAction::s_bTraderTalkingWhenRun = false;
IMPLEMENT_CLASS_INFO(CTestClosedAction, CAction, 1.0f)
void CTestClosedAction::RegisterProperties(CClassInfo&) {}

// The game session's answer to a party that may not change maps, counted by its "Reply": 1 for
// "You must gather your party", 2 for "Party Not Ready To Make Map Transition".
class CTestRelocateReply : public CAction {
    DECLARE_CLASS_INFO(CTestRelocateReply)
public:
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        s_Replies.push_back(m_nReply);
        return true;
    }
    static std::vector<std::int32_t> s_Replies;

private:
    std::int32_t m_nReply = 0;
};
std::vector<std::int32_t> CTestRelocateReply::s_Replies;
IMPLEMENT_CLASS_INFO(CTestRelocateReply, CAction, 1.0f)
void CTestRelocateReply::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CIntProperty("Reply", MemberOffset(&CTestRelocateReply::m_nReply), 4, 1, 0, nullptr, 0, 0));
}

namespace {

// The game's session with no characters of its own: the test puts them on the map.
class CHostGame : public CTestQurnGame {
public:
    void        CreatePlayers(CLayer*, std::int32_t, const char*, std::int32_t) override {}
    CLayerPart* CreatePlayerCharacter(std::uint32_t player) override { return MakeCharacter(player); }
};

std::string StockLine(int quantity)
{
    return "Array Item=CMerchantListItem\n{\nQuantity=" + std::to_string(quantity) +
           "\nItem=CInventoryItemGeneratorBasic\n{\nItems=Array\n{\nArray Item=CInventoryItemGeneratorBasicItem\n{\n"
           "Weighting=10\nItem=Items/Gem\n}\n}\n}\n}\n";
}

void CollectReport(const char* text, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(text); }

class MerchantTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        Put("Resources/Items/Gem.InventoryItem", Object("CInventoryItem", "Display Name=Gem\nValue=" + Constant(3)));
        Put("Resources/Canned/Buy Price.can", Object("CCannedObject", "Object=" + Constant(1.5f)));
        Put("Resources/Canned/Sell Price.can", Object("CCannedObject", "Object=" + Constant(0.5f)));
        Rescan();
        CLayerHolder::SetGameTime(0.0);
        CTestClosedAction::s_nRuns = 0;
        m_pMap = LoadEmptyHall(m_Game);
        ASSERT_NE(m_pMap, nullptr);
        m_pPlayer = MakeCharacter(0);
        auto* profile = new CAICharacterProfile;
        profile->InitializeStats(false);
        m_pPlayer->AddAI(profile);
        m_pPlayer->AddAI(NewInventory());
        ASSERT_TRUE(HostGame(m_Game, "127.0.0.2", "Hall", m_pMap, m_pPlayer));
        // The merchant's character opens the trade when a player arrives at it.
        m_pInteraction = new CAIInteractionSpecifier;
        m_pInteraction->ResetToDefaults();
        ASSERT_TRUE(LoadText(*m_pInteraction,
                             Object("CAIInteractionSpecifier",
                                    "Action=CDisplayMerchantWindowAction\n{\nLayerPart name of merchants inventory=Stock\n"
                                    "After Closed Action=CTestClosedAction\n{\n}\n}\n")));
        m_pTrader = AddPart("Trader", m_pInteraction);
        CTestClosedAction::s_pTrader = m_pTrader;
        m_pMerchant = new CMerchantAI;
        m_pMerchant->ResetToDefaults();
        ASSERT_TRUE(LoadText(*m_pMerchant, Object("CMerchantAI", "Items=Array\n{\n" + StockLine(10) + "}\n")));
        m_pStock = AddPart("Stock", m_pMerchant);
        m_PreviousListener = SetScriptReportListener(&CollectReport, &m_Reports);
    }
    void TearDown() override
    {
        SetScriptReportListener(m_PreviousListener, nullptr);
        CTestClosedAction::s_pTrader = nullptr;
        if (CNetSession* session = m_Game.GetNetSession()) session->Close();
        CLayerHolder::SetGameTime(0.0);
        RolePlayingDataTest::TearDown();
    }

    static CAIInventory* NewInventory()
    {
        auto* inventory = new CAIInventory;
        inventory->ResetToDefaults();
        return inventory;
    }
    CLayerPart* AddPart(const char* name, CAIBase* ai)
    {
        CLayerPart* part = MakeCharacter(0);
        part->SetName(name);
        if (ai) part->AddAI(ai);
        m_Game.AddPartToLayer(part, m_pMap);
        return part;
    }
    template <typename Action>
    static std::unique_ptr<Action> Make(const std::string& body)
    {
        auto action = std::make_unique<Action>();
        action->ResetToDefaults();
        EXPECT_TRUE(LoadText(*action, Object(Action::GetStaticClassInfo()->GetName(), body)));
        return action;
    }
    // The display action over the named parts, with a counted after-closed action.
    bool OpenTrade(const char* stock = "Stock", const char* trader = "Trader")
    {
        auto action = Make<CDisplayMerchantWindowAction>(std::string("LayerPart name of merchants inventory=") +
                                                          stock + "\nLayerPart name of merchants character=" + trader +
                                                          "\nAfter Closed Action=CTestClosedAction\n{\n}\n");
        return action->Execute(m_pMap, m_pTrader, nullptr, m_pPlayer);
    }
    // The window's close call from player 0, read where the session runs.
    void WindowClosedByPlayer()
    {
        m_Game.GetSessionCallbacks().SetCurrentSender(0);
        CMessageBlock block;
        CFunctionBlockReader::Find("CMerchantWindow::Server_MerchantSessionEnded")->Read(block);
    }
    std::uint32_t StockCount() const { return CAIInventory::GetFromLayerPart(m_pStock)->GetItemCount(); }
    bool MayRelocate()
    {
        CArePlayersReadyToRelocateMessage question(m_pPlayer);
        m_Game.HandleMessage(question);
        return question.IsReady();
    }

    CHostGame                m_Game;
    CLayer*                  m_pMap = nullptr;
    CLayerPart*              m_pPlayer = nullptr;
    CLayerPart*              m_pTrader = nullptr;
    CAIInteractionSpecifier* m_pInteraction = nullptr;  // the trader's
    CLayerPart*              m_pStock = nullptr;
    CMerchantAI*             m_pMerchant = nullptr;
    std::vector<std::string> m_Reports;
    ScriptReportListener     m_PreviousListener = nullptr;
};

TEST_F(MerchantTest, ATradeOpenedOnArrivalRestocksMarksBothSidesIsPricedAndEndsWithItsAction)
{
    g_FirstRandom.Seed(112);
    CLayerHolder::SetGameTime(42.0);
    // As the player's arrival at the merchant's character runs its interaction.
    ASSERT_TRUE(m_pInteraction->GetAction()->Execute(m_pMap, m_pTrader, m_pInteraction, m_pPlayer));
    EXPECT_EQ(StockCount(), 10u);
    EXPECT_EQ(m_pMerchant->GetTimeOfLastRestocking(), 42.0f);
    EXPECT_EQ(GetMerchantInventoryPlayerIsTalkingTo(m_pPlayer), m_pStock);
    EXPECT_TRUE(IsNpcInDialog(m_pTrader));
    EXPECT_FALSE(MayRelocate());

    // The sheet prices the stock at round-half-even(3 x "Buy Price" 1.5 x multiplier 1) = 4.
    CCharacterClientData sheet;
    sheet.ResetToDefaults();
    sheet.FillFromCharacter(*CAICharacterProfile::GetFromLayerPart(m_pPlayer), m_pPlayer);
    const CInventoryClientData* stock = sheet.GetMerchantsInventory();
    ASSERT_NE(stock, nullptr);
    ASSERT_EQ(stock->GetItemCount(), 10u);
    for (std::uint32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(stock->GetItem(i)->GetPrice(), 4) << i;
        EXPECT_STREQ(stock->GetItem(i)->GetName().GetCString(), "Gem") << i;
    }
    EXPECT_STREQ(stock->GetDisplayName().GetCString(), "Merchant");

    // The player's machine closes its window.
    SendMerchantSessionEnded();
    ASSERT_TRUE(RunFrames(m_Game, [&] { return CTestClosedAction::s_nRuns == 1; })) << "the close reached the server";
    EXPECT_FALSE(CTestClosedAction::s_bTraderTalkingWhenRun) << "the trade has ended before its action runs";
    EXPECT_FALSE(IsNpcInDialog(m_pTrader));
    EXPECT_EQ(GetMerchantInventoryPlayerIsTalkingTo(m_pPlayer), nullptr);
    EXPECT_TRUE(MayRelocate());
    // A close call from a player who no longer trades does nothing.
    WindowClosedByPlayer();
    EXPECT_EQ(CTestClosedAction::s_nRuns, 1);
}

TEST_F(MerchantTest, APartyScatteredWhileTradingIsToldToGatherFirst)
{
    Put("Resources/Canned/You must gather your party.can", Object("CCannedObject", "Object=CTestRelocateReply\n{\nReply=1\n}\n"));
    Put("Resources/Canned/Party Not Ready To Make Map Transition.can",
        Object("CCannedObject", "Object=CTestRelocateReply\n{\nReply=2\n}\n"));
    Rescan();
    CTestRelocateReply::s_Replies.clear();
    ASSERT_TRUE(OpenTrade());
    CLayerPart* companion = AddPart("Companion", nullptr);
    const FloatPoint at = m_pPlayer->GetMapPosition();
    const struct {
        float                      dx;  // of the second player's character from the mover
        std::vector<std::int32_t> replies;
    } cases[] = {{600.0f, {1}}, {100.0f, {2}}};
    m_Game.GetPlayerCharacters().Add(companion);
    for (const auto& c : cases) {
        companion->SetMapPositionXY(at.x + c.dx, at.y);
        CTestRelocateReply::s_Replies.clear();
        EXPECT_FALSE(MayRelocate()) << c.dx;
        EXPECT_EQ(CTestRelocateReply::s_Replies, c.replies) << c.dx;
    }
    m_Game.GetPlayerCharacters().RemoveAt(m_Game.GetNumPlayerCharacters() - 1);
}

TEST_F(MerchantTest, AMerchantRestocksOnlyWhenMoreThanItsTimeHasPassed)
{
    auto ifNecessary = Make<CRestockMerchantIfNecessaryAction>("Merchant=Stock\n");
    CLayerHolder::SetGameTime(1000.0);
    ASSERT_TRUE(ifNecessary->Execute(m_pMap, nullptr, nullptr, m_pPlayer)) << "never restocked: due";
    ASSERT_EQ(StockCount(), 10u);
    // A gem the player sold stays until the next restock.
    auto* sold = new CInventoryItem;
    sold->ResetToDefaults();
    CAIInventory::GetFromLayerPart(m_pStock)->AddItem(sold, nullptr);
    const struct {
        double time;
        bool   restocks;
    } cases[] = {{1900.0, false}, {1900.5, true}};
    for (const auto& c : cases) {
        CLayerHolder::SetGameTime(c.time);
        EXPECT_EQ(ifNecessary->Execute(m_pMap, nullptr, nullptr, m_pPlayer), c.restocks) << c.time;
        EXPECT_EQ(StockCount(), c.restocks ? 10u : 11u) << c.time;
    }
    CLayerHolder::SetGameTime(1901.0);
    EXPECT_TRUE(Make<CForceMerchantToRestockAction>("Merchant=Stock\n")->Execute(m_pMap, nullptr, nullptr, m_pPlayer));
    EXPECT_EQ(m_pMerchant->GetTimeOfLastRestocking(), 1901.0f);

    // A restock time below 900 in a file reads 900; a negative quantity makes nothing.
    CMerchantAI quick;
    quick.ResetToDefaults();
    ASSERT_TRUE(LoadText(quick, Object("CMerchantAI", "Time Between Restock=60\nItems=Array\n{\n" + StockLine(-3) + "}\n")));
    CLayerPart* part = AddPart("Quick", nullptr);
    quick.Restock(part);
    EXPECT_EQ(CAIInventory::GetFromLayerPart(part)->GetItemCount(), 0u) << "the missing inventory is made";
    CLayerHolder::SetGameTime(1901.0 + 900.0);
    EXPECT_FALSE(quick.IsRestockDue());
}

TEST_F(MerchantTest, ThePriceActionsSetAndAdjustTheMultiplier)
{
    auto adjust = Make<CAdjustMerchantPriceMultiplierAction>("Merchant=Stock\n");
    EXPECT_TRUE(adjust->Execute(m_pMap, nullptr, nullptr, m_pPlayer));
    EXPECT_TRUE(adjust->Execute(m_pMap, nullptr, nullptr, m_pPlayer));
    EXPECT_FLOAT_EQ(m_pMerchant->GetPriceMultiplier(), 1.2f);
    EXPECT_TRUE(Make<CSetMerchantPriceMultiplierAction>("Merchant=Stock\nPrice Multiplier=0.5\n")
                    ->Execute(m_pMap, nullptr, nullptr, m_pPlayer));
    EXPECT_EQ(m_pMerchant->GetPriceMultiplier(), 0.5f);
    // Parts that are no merchant, or none at all: false, silently.
    for (const char* target : {"Trader", "Nobody"}) {
        EXPECT_FALSE(Make<CAdjustMerchantPriceMultiplierAction>(std::string("Merchant=") + target + "\n")
                         ->Execute(m_pMap, nullptr, nullptr, m_pPlayer))
            << target;
        EXPECT_FALSE(Make<CForceMerchantToRestockAction>(std::string("Merchant=") + target + "\n")
                         ->Execute(m_pMap, nullptr, nullptr, m_pPlayer))
            << target;
    }
    EXPECT_TRUE(m_Reports.empty());
}

TEST_F(MerchantTest, ASecondTradeEndsTheFirstAndMissingPartsAreReported)
{
    ASSERT_TRUE(OpenTrade());
    ASSERT_TRUE(OpenTrade());
    EXPECT_EQ(CTestClosedAction::s_nRuns, 1) << "the first trade ended with its end steps";
    EXPECT_TRUE(IsNpcInDialog(m_pTrader));
    WindowClosedByPlayer();
    EXPECT_EQ(CTestClosedAction::s_nRuns, 2);
    EXPECT_FALSE(IsNpcInDialog(m_pTrader));

    // A stock part without a merchant, a merchant character that is no interaction object.
    const struct {
        const char* stock;
        const char* trader;
    } cases[] = {{"Trader", "Trader"}, {"Stock", "Stock"}, {"Nobody", "Trader"}};
    for (const auto& c : cases) {
        m_Reports.clear();
        EXPECT_FALSE(OpenTrade(c.stock, c.trader)) << c.stock << " " << c.trader;
        ASSERT_EQ(m_Reports.size(), 1u);
        EXPECT_EQ(m_Reports[0], "Merchant window could not be opened because the merchant's character and/or "
                                "inventory could not be found");
        EXPECT_EQ(GetMerchantInventoryPlayerIsTalkingTo(m_pPlayer), nullptr);
        EXPECT_FALSE(IsNpcInDialog(m_pTrader));
    }
}

}  // namespace
