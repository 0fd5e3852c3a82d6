// The flat copies of inventories that the character sheet carries: entries priced for the viewer
// (halves to even), reused from one fill to the next, found by select id; the own inventory's
// name, money and encumbrance, the merchant's name; the bad input that gives an empty copy; the
// merchant's multiplier on both copies; prices that follow a change of the canned objects. Then
// over the network: a host at 127.0.0.2 opens a trade for the character of a game client at
// 127.0.0.3, a process of its own, whose sheet shows its inventory and the merchant's stock at
// the host's prices; closing the window there ends the trade on the host. Every step waits for an event; time limits are only safety nets.
#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/merchants/MerchantAI.h"
#include "rpg/content/merchants/MerchantSession.h"
#include "rpg/content/merchants/MerchantWindowCalls.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <unistd.h>

namespace {

constexpr char kHost[] = "127.0.0.2";

class InventoryClientDataTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        Put("Resources/Canned/Buy Price.can", Object("CCannedObject", "Object=" + Constant(1.5f)));
        Put("Resources/Canned/Sell Price.can", Object("CCannedObject", "Object=" + Constant(0.5f)));
        Rescan();
    }

    static CInventoryItem* NewItem(float value, const char* name = "Gem")
    {
        auto* item = new CInventoryItem;
        item->ResetToDefaults();
        EXPECT_TRUE(LoadText(*item, Object("CInventoryItem", std::string("Display Name=") + name +
                                                                 "\nValue=" + Constant(value))));
        return item;
    }
    // A part with a profile (named) and an inventory, or either left out.
    static std::unique_ptr<CEntityBase> MakePart(bool profile, bool inventory)
    {
        auto part = std::make_unique<CEntityBase>();
        part->ResetToDefaults();
        if (profile) {
            auto* stats = new CAICharacterProfile;
            stats->InitializeStats(false);
            stats->SetUserAssignedName("Ann");
            part->AddAI(stats);
        }
        if (inventory) {
            auto* carried = new CAIInventory;
            carried->ResetToDefaults();
            part->AddAI(carried);
        }
        return part;
    }
};

TEST_F(InventoryClientDataTest, EntriesArePricedForTheViewerRoundedHalfToEven)
{
    const struct {
        float        value, factor;
        std::int32_t price, base;
    } cases[] = {
        {3.0f, 1.5f, 4, 3},    // 4.5 to the even 4
        {2.5f, 1.0f, 2, 2},    // the base value rounds too
        {3.5f, 1.0f, 4, 4},
        {5.0f, 0.0f, 0, 5},
        {-2.0f, 1.0f, 0, 0},   // below the sent range
        {2e7f, 1.0f, 10000000, 10000000},
    };
    for (const auto& c : cases) {
        auto viewer = MakePart(true, true);
        CAIInventory::AddItemToCharacter(NewItem(c.value), viewer.get());
        CInventoryClientData copy;
        copy.ResetToDefaults();
        copy.Fill(viewer.get(), c.factor, viewer.get(), false);
        ASSERT_EQ(copy.GetItemCount(), 1u) << c.value;
        EXPECT_EQ(copy.GetItem(0)->GetPrice(), c.price) << c.value << " x " << c.factor;
        EXPECT_EQ(copy.GetItem(0)->GetBaseValue(), c.base) << c.value;
        EXPECT_TRUE(copy.GetItem(0)->AreRequirementsMet());
    }
}

TEST_F(InventoryClientDataTest, TheCopyFollowsTheInventoryAndReusesItsEntries)
{
    auto viewer = MakePart(true, true);
    CAIInventory* inventory = CAIInventory::GetFromLayerPart(viewer.get());
    for (int i = 0; i < 5; ++i) inventory->AddItem(NewItem(static_cast<float>(i)), viewer.get());
    inventory->SetMoney(99.9f);
    CInventoryClientData copy;
    copy.ResetToDefaults();
    copy.Fill(viewer.get(), 1.0f, viewer.get(), false);
    ASSERT_EQ(copy.GetItemCount(), 5u);
    const CInventoryClientItem* first = copy.GetItem(0);
    EXPECT_EQ(copy.GetMoney(), 99);
    EXPECT_STREQ(copy.GetDisplayName().GetCString(), "Ann");

    delete inventory->RemoveItemAt(4, viewer.get());
    delete inventory->RemoveItemAt(0, viewer.get());
    copy.Fill(viewer.get(), 1.0f, viewer.get(), false);
    ASSERT_EQ(copy.GetItemCount(), 3u);
    EXPECT_EQ(copy.GetItem(0), first) << "entries are reused in place";
    EXPECT_EQ(copy.GetItem(0)->GetBaseValue(), 1);
    const std::int32_t id = inventory->GetItemAt(2)->GetUniqueSelectID();
    EXPECT_EQ(copy.FindItemByUniqueSelectID(id), copy.GetItem(2));
    EXPECT_EQ(copy.FindItemByUniqueSelectID(1), nullptr);

    // With the merchant flag a stock part without a merchant shows no name and no encumbrance.
    copy.Fill(viewer.get(), 1.0f, viewer.get(), true);
    EXPECT_STREQ(copy.GetDisplayName().GetCString(), "");
    EXPECT_EQ(copy.GetEncumbrance(), 0);
    // No part empties the list and keeps the rest.
    copy.Fill(nullptr, 1.0f, viewer.get(), true);
    EXPECT_EQ(copy.GetItemCount(), 0u);
    EXPECT_EQ(copy.GetMoney(), 99);
}

TEST_F(InventoryClientDataTest, APartWithoutInventoryOrAViewerWithoutProfileGivesAnEmptyCopy)
{
    const struct {
        bool        partInventory, viewerProfile;
        const char* what;
    } cases[] = {{false, true, "no inventory"}, {true, false, "no profile"}};
    for (const auto& c : cases) {
        auto full = MakePart(true, true);
        CAIInventory::GetFromLayerPart(full.get())->AddItem(NewItem(1.0f), full.get());
        CAIInventory::GetFromLayerPart(full.get())->SetMoney(5.0f);
        CInventoryClientData copy;
        copy.ResetToDefaults();
        copy.Fill(full.get(), 1.0f, full.get(), false);
        ASSERT_EQ(copy.GetItemCount(), 1u);
        auto part = MakePart(true, c.partInventory);
        auto viewer = MakePart(c.viewerProfile, true);
        if (c.partInventory) CAIInventory::GetFromLayerPart(part.get())->AddItem(NewItem(1.0f), part.get());
        copy.Fill(part.get(), 1.0f, viewer.get(), false);
        EXPECT_EQ(copy.GetItemCount(), 0u) << c.what;
        EXPECT_EQ(copy.GetMoney(), 0) << c.what;
        EXPECT_STREQ(copy.GetDisplayName().GetCString(), "") << c.what;
    }
}

TEST_F(InventoryClientDataTest, TheMerchantsMultiplierScalesItsPricesAndRaisesWhatItPays)
{
    const struct {
        float        multiplier;
        std::int32_t stockPrice, ownPrice;  // value 4: "Buy Price" 1.5, "Sell Price" 0.5
    } cases[] = {{1.0f, 6, 2}, {0.5f, 3, 2}, {2.0f, 12, 4}};
    for (const auto& c : cases) {
        auto player = MakePart(true, true);
        auto stock = MakePart(false, true);
        auto* merchant = new CMerchantAI;
        merchant->ResetToDefaults();
        merchant->SetPriceMultiplier(c.multiplier);
        stock->AddAI(merchant);
        CAIInventory::GetFromLayerPart(player.get())->AddItem(NewItem(4.0f), player.get());
        CAIInventory::GetFromLayerPart(stock.get())->AddItem(NewItem(4.0f), nullptr);
        auto* session = new CMerchantSessionInProgress;
        session->ResetToDefaults();
        session->Set(stock.get(), nullptr, nullptr);
        SetMerchantSession(*player, session);
        CCharacterClientData sheet;
        sheet.ResetToDefaults();
        sheet.FillFromCharacter(*CAICharacterProfile::GetFromLayerPart(player.get()), player.get());
        ASSERT_EQ(sheet.GetMerchantsInventory()->GetItemCount(), 1u);
        EXPECT_EQ(sheet.GetMerchantsInventory()->GetItem(0)->GetPrice(), c.stockPrice) << c.multiplier;
        EXPECT_EQ(sheet.GetPlayersInventory()->GetItem(0)->GetPrice(), c.ownPrice) << c.multiplier;
        EXPECT_STREQ(sheet.GetMerchantsInventory()->GetDisplayName().GetCString(), "Merchant");
    }
}

// The prices are looked up by name again when the canned objects change: a new object that sorts
// before "Buy Price" and "Sell Price" moves them in the list.
TEST_F(InventoryClientDataTest, TheSheetsPricesFollowTheCannedObjectsWhenTheListChanges)
{
    const auto sheetPrices = [] {
        auto player = MakePart(true, true);
        auto stock = MakePart(false, true);
        CAIInventory::GetFromLayerPart(player.get())->AddItem(NewItem(4.0f), player.get());
        CAIInventory::GetFromLayerPart(stock.get())->AddItem(NewItem(4.0f), nullptr);
        auto* session = new CMerchantSessionInProgress;
        session->ResetToDefaults();
        session->Set(stock.get(), nullptr, nullptr);
        SetMerchantSession(*player, session);
        CCharacterClientData sheet;
        sheet.ResetToDefaults();
        sheet.FillFromCharacter(*CAICharacterProfile::GetFromLayerPart(player.get()), player.get());
        return std::pair{sheet.GetMerchantsInventory()->GetItem(0)->GetPrice(),
                         sheet.GetPlayersInventory()->GetItem(0)->GetPrice()};
    };
    EXPECT_EQ(sheetPrices(), (std::pair{6, 2})) << "4 at 1.5 to buy and 0.5 to sell";
    Put("Resources/Canned/Another Price.can", Object("CCannedObject", "Object=" + Constant(9.0f)));
    Rescan();
    EXPECT_EQ(sheetPrices(), (std::pair{6, 2}));
}

// The game's session whose joining players get a character with a profile and an inventory
// holding two gems of value 3.
class CHostGame : public CTestQurnGame {
public:
    void        CreatePlayers(CLayer*, std::int32_t, const char*, std::int32_t) override {}
    CLayerPart* CreatePlayerCharacter(std::uint32_t player) override
    {
        CLayerPart* character = MakeCharacter(player);
        character->AddAI(new CAICharacterProfile);
        auto* inventory = new CAIInventory;
        inventory->ResetToDefaults();
        character->AddAI(inventory);
        for (int i = 0; i < 2; ++i) {
            auto* gem = new CInventoryItem;
            gem->ResetToDefaults();
            LoadText(*gem, "CInventoryItem\n{\nDisplay Name=Gem\nValue=CConstant\n{\nConstant Value=3\n}\n}\n");
            inventory->AddItem(gem, character);
        }
        return character;
    }
};

// Whether the copy holds `count` entries, each at the price.
bool ShowsAt(const CInventoryClientData* copy, std::uint32_t count, std::int32_t price)
{
    if (!copy || copy->GetItemCount() != count) return false;
    for (std::uint32_t i = 0; i < count; ++i)
        if (copy->GetItem(i)->GetPrice() != price) return false;
    return true;
}

TEST_F(InventoryClientDataTest, AClientsSheetShowsItsInventoryAndTheMerchantsStockAtTheHostsPrices)
{
    Put("Resources/Items/Gem.InventoryItem", Object("CInventoryItem", "Display Name=Gem\nValue=" + Constant(3)));
    Rescan();
    int go[2], done[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(done), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] {
        CQURNLayerHolder::RegisterResourceFolders();
        CGameClient client("client", "127.0.0.3");
        if (!client.Join(kHost, "Ann")) return 31;
        CTestGame& game = client.Game();
        // Two gems of value 3 at "Sell Price" 0.5 (1.5 to 2); ten at "Buy Price" 1.5 (4.5 to 4).
        if (!RunFrames(game, [] {
                return ShowsAt(GetLocalInventoryClientData(), 2, 2) && ShowsAt(GetLocalMerchantInventoryClientData(), 10, 4);
            }))
            return 32;
        SendMerchantSessionEnded();
        if (!RunFrames(game, [] { return GetLocalMerchantInventoryClientData()->GetItemCount() == 0; })) return 33;
        if (!RunFrames(game, [&] { return HasByte(done[0]); })) return 34;
        game.GetNetSession()->Close();
        return 0;
    }));

    BuildMathTables();
    CHostGame game;
    CLayer* map = LoadEmptyHall(game);
    ASSERT_NE(map, nullptr);
    CLayerPart* leader = MakeCharacter(0);
    leader->AddAI(new CAICharacterProfile);
    ASSERT_TRUE(HostGame(game, kHost, "Hall", map, leader));
    ASSERT_EQ(write(go[1], "g", 1), 1);
    ASSERT_TRUE(RunFrames(game, [] { return CLayerHolder::GetPlayerCharacter(1) != nullptr; }));

    CLayerPart* trader = MakeCharacter(0);
    auto* interaction = new CAIInteractionSpecifier;
    interaction->ResetToDefaults();
    trader->AddAI(interaction);
    game.AddPartToLayer(trader, map);
    CLayerPart* stock = MakeCharacter(0);
    auto* merchant = new CMerchantAI;
    merchant->ResetToDefaults();
    ASSERT_TRUE(LoadText(*merchant, Object("CMerchantAI",
                                           "Items=Array\n{\nArray Item=CMerchantListItem\n{\n"
                                           "Item=CInventoryItemGeneratorBasic\n{\nItems=Array\n{\n"
                                           "Array Item=CInventoryItemGeneratorBasicItem\n{\nItem=Items/Gem\n}\n}\n}\n"
                                           "}\n}\n")));
    stock->AddAI(merchant);
    game.AddPartToLayer(stock, map);
    CLayerPart* ann = CLayerHolder::GetPlayerCharacter(1);
    merchant->OpenMerchantSession(stock, trader, ann, nullptr);
    ASSERT_EQ(GetMerchantInventoryPlayerIsTalkingTo(ann), stock);
    // The client's close call ends the trade here.
    EXPECT_TRUE(RunFrames(game, [&] { return GetMerchantInventoryPlayerIsTalkingTo(ann) == nullptr; }));
    EXPECT_FALSE(IsNpcInDialog(trader));
    EXPECT_EQ(FinishClientChild(client, game, go, done), 0);
}

}  // namespace
