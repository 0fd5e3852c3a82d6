// Trading over the network: a host at 127.0.0.2 opens a trade for the character of a game client
// at 127.0.0.3, a process of its own. The player has 100 gold, a quest letter and an equipped
// dagger worth 4; the merchant a stack of 5 draughts at 10 and a crown at 71 ("Buy Price" 1,
// "Sell Price" 0.5). On the client's merchant window: buying 3 draughts leaves 70 gold, a stack
// of 3 and the merchant's 2 on the host, and the lowered stack stays selected; the crown, one
// gold too many, greys Buy and is refused with a Sorry box; the letter totals 0 and is refused;
// the equipped dagger is sold only after the confirmation; a forged purchase at -100 changes
// nothing on the host. Every step waits for an event; time limits are only safety nets.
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
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/screens/inventory/InventoryItemButton.h"
#include "rpg/screens/inventory/MerchantWindow.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/session/net/tests/SessionTestKit.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/SpinBox.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/frames/MessageBox.h"
#include "rpg/windows/themes/SkinTheme.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <unistd.h>

namespace {

constexpr char kHost[] = "127.0.0.2";

// An item's text: its name and value, a stack of `count` when above 1, and further lines.
std::string ItemText(const char* name, float value, int count, const std::string& extra = "")
{
    std::string body = std::string("CInventoryItem\n{\nDisplay Name=") + name + "\nValue=CConstant\n{\nConstant Value=" +
                       std::to_string(value) + "\n}\n" + extra;
    if (count > 1)
        body += "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CInventoryItemPlugInBehaviorMergeMultipleInstances\n{\n"
                "Current Count=" + std::to_string(count) + "\nMaximum Count=99\n}\n}\n";
    return body + "}\n";
}

CInventoryItem* NewItem(const std::string& text)
{
    auto* item = new CInventoryItem;
    item->ResetToDefaults();
    EXPECT_TRUE(LoadText(*item, text));
    return item;
}

// The game's session whose joining players get a character with 100 gold, a quest letter and
// an equipped dagger.
class CHostGame : public CTestQurnGame {
public:
    void        CreatePlayers(CLayer*, std::int32_t, const char*, std::int32_t) override {}
    CLayerPart* CreatePlayerCharacter(std::uint32_t player) override
    {
        CLayerPart* character = MakeCharacter(player);
        auto*       profile = new CAICharacterProfile;
        character->AddAI(profile);
        auto* inventory = new CAIInventory;
        inventory->ResetToDefaults();
        character->AddAI(inventory);
        inventory->SetMoney(100.0f);
        inventory->AddItem(NewItem(ItemText("Letter", 6.0f, 1, "Catagory for display Grouping=Quest Items\n")), character);
        inventory->AddItem(NewItem(ItemText("Dagger", 4.0f, 1, "Slot Used In=Hand\n")), character);
        profile->EquipItem(*inventory, inventory->GetItemCount() - 1, CAICharacterProfile::kFirstEmptySlot);
        return character;
    }
};

class MerchantTradeNetworkTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // Slot type 0 ("!None") is no slot; equipping looks at "Hand" and "Weapon".
        for (const auto& [name, slots] : {std::pair{"!None", 1}, {"Hand", 2}, {"Weapon", 2}})
            Put(std::string("Resources/Character Slot Types/") + name + ".CharacterSlotType",
                Object("CCharacterSlotType", "Number Of Slots=" + std::to_string(slots) + "\n"));
        Put("Resources/Canned/Buy Price.can", Object("CCannedObject", "Object=" + Constant(1.0f)));
        Put("Resources/Canned/Sell Price.can", Object("CCannedObject", "Object=" + Constant(0.5f)));
        for (const char* category : {"General", "Quest Items"})
            Put(std::string("Resources/Inventory/Grouping Catagories/") + category + ".InventoryGroupingCategory.txt",
                Object("CInventoryGroupingCategory", ""));
        // The window's Sorry and confirmation boxes are of the primary skin theme.
        Put("Resources/Skin Themes/QURN Primary Skin Theme.property", Object("CJWindowClassicTheme", ""));
        Rescan();
    }
};

// The copy's item of that name, or null.
const CInventoryClientItem* Named(const CInventoryClientData* copy, const char* name)
{
    for (std::uint32_t i = 0; copy && i < copy->GetItemCount(); ++i)
        if (std::string(copy->GetItem(i)->GetName().GetCString()) == name) return copy->GetItem(i);
    return nullptr;
}

std::int32_t ShownCount(const CInventoryClientData* copy, const char* name)
{
    const CInventoryClientItem* item = Named(copy, name);
    return item ? item->GetQuantity() : 0;
}

// Clicks the list's button of the item, as the player does; false when the list shows none.
bool ClickItem(CCharacterInventoryWindow& list, const CInventoryClientItem* item)
{
    for (CInventoryItemButton* button : list.GetItemButtons())
        if (item && button->GetUniqueSelectId() == item->GetUniqueSelectID()) {
            button->Click();
            return true;
        }
    return false;
}

std::string Caption(CJWindow* window) { return window->GetCaptionText(); }

// The text without its white space (a box wraps a long text).
std::string Letters(std::string text)
{
    std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
    return text;
}

// The message box in front of the screen when it has the title and the text, else null.
CJMessageBox* FrontBox(CLayerHolder& game, const char* title, const char* text)
{
    auto* box = dynamic_cast<CJMessageBox*>(game.GetScreenWindow()->GetFirstChild());
    if (!box || Caption(box) != title) return nullptr;
    for (CJWindow* child = box->GetFirstChild(); child; child = child->GetNextSibling())
        if (dynamic_cast<CJStaticText*>(child) && Letters(Caption(child)) == Letters(text)) return box;
    return nullptr;
}

// Clicks the button; false when that wrote anything for the server.
bool ClickSendsNothing(CLayerHolder& game, CJButton& button)
{
    const CMessageBlock& toServer = *game.GetSessionCallbacks().GetToServerBlock();
    const std::uint32_t  before = toServer.GetSize();
    button.Click();
    return toServer.GetSize() == before;
}

// The client's half: exit codes from 30 on name the step that failed.
int TradeOnTheClient(CTestGame& game, int done, const std::unique_ptr<CFont>& font)
{
    CFrame screen;
    screen.Create(800, 600, 16);
    game.InitWindows(&screen, nullptr, nullptr, font.get(), nullptr);
    CCharacterClientData& sheet = GetLocalCharacterClientData();
    const auto own = [&] { return sheet.GetPlayersInventory(); };
    const auto goods = [&] { return sheet.GetMerchantsInventory(); };
    CMerchantWindow* window = nullptr;
    if (!RunFrames(game, [&] {
            window = CMerchantWindow::GetCurrent();
            return window && ShownCount(goods(), "Draught") == 5 && Named(goods(), "Crown") && Named(own(), "Dagger") &&
                   own()->GetMoney() == 100 && window->GetMerchantList()->GetItemButtons().size() == 2;
        }))
        return 31;

    // Three of the five draughts.
    const std::int32_t draughts = Named(goods(), "Draught")->GetUniqueSelectID();
    if (!ClickItem(*window->GetMerchantList(), Named(goods(), "Draught"))) return 32;
    window->GetQuantityField()->GetEdit()->SetCaption("3");
    window->UpdateTotal();
    if (Caption(window->GetBuySellButton()) != "Buy" || Caption(window->GetTotalLabel()) != "30" ||
        window->GetBuySellButton()->IsDimmed())
        return 33;
    window->GetBuySellButton()->Click();
    if (!RunFrames(game, [&] { return own()->GetMoney() == 70 && ShownCount(own(), "Draught") == 3; })) return 34;
    if (ShownCount(goods(), "Draught") != 2 || window->GetSelectedItem() != draughts ||
        window->GetMerchantList()->GetSelectedItem() != draughts ||
        Caption(window->GetQuantityField()->GetEdit()) != "2")
        return 35;

    // The crown costs one gold more than the player has.
    if (!ClickItem(*window->GetMerchantList(), Named(goods(), "Crown"))) return 36;
    if (Caption(window->GetTotalLabel()) != "71" || !window->GetBuySellButton()->IsDimmed()) return 37;
    if (!ClickSendsNothing(game, *window->GetBuySellButton())) return 38;
    CJMessageBox* sorry = FrontBox(game, "Sorry", "You do not have enough gold to buy this item");
    if (!sorry) return 38;
    sorry->GetButton()->Click();

    // The quest letter sells for nothing and not at all.
    if (!ClickItem(*window->GetPlayerList(), Named(own(), "Letter"))) return 39;
    if (Caption(window->GetTotalLabel()) != "0" || !window->GetBuySellButton()->IsDimmed()) return 40;
    if (!ClickSendsNothing(game, *window->GetBuySellButton())) return 41;
    sorry = FrontBox(game, "Sorry", "You can not sell this item");
    if (!sorry) return 41;
    sorry->GetButton()->Click();

    // The equipped dagger: asked first, sold on the confirmation's Sell.
    if (!ClickItem(*window->GetPlayerList(), Named(own(), "Dagger"))) return 42;
    if (!Named(own(), "Dagger")->IsSelected() || Caption(window->GetTotalLabel()) != "2") return 43;
    if (!ClickSendsNothing(game, *window->GetBuySellButton())) return 44;
    CJMessageBox* confirm =
        FrontBox(game, "Confirmation", "This item is currently equipped.  Are you sure you want to sell it?");
    if (!confirm) return 44;
    CJButton* sell = nullptr;
    for (CJWindow* child = confirm->GetFirstChild(); child; child = child->GetNextSibling())
        if (auto* button = dynamic_cast<CJButton*>(child); button && Caption(button) == "Sell") sell = button;
    if (!sell) return 45;
    sell->Click();
    if (!RunFrames(game, [&] { return own()->GetMoney() == 72 && !Named(own(), "Dagger"); })) return 46;

    // A forged purchase of a draught at -100, then the window closes, which ends the trade.
    SendBuySell(draughts, true, -100, 1);
    window->RequestClose();
    if (!RunFrames(game, [&] { return !CMerchantWindow::GetCurrent() && HasByte(done); })) return 47;
    game.GetNetSession()->Close();
    return 0;
}

TEST_F(MerchantTradeNetworkTest, TheClientsWindowBuysRefusesAsksAndTheHostKeepsItsPrices)
{
    int go[2], done[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(done), 0);
    // Before the host has any threads.
    CChildProcessGuard client(ForkSessionChild(go[0], [&] {
        CQURNLayerHolder::RegisterResourceFolders();  // the role-playing lists, as the host's game has them
        GetSkinThemeList().SetFolder("Skin Themes", "Resources|Skin Themes", 0);
        CGameClient client("client", "127.0.0.3");
        if (!client.Join(kHost, "Ann")) return 30;
        return TradeOnTheClient(client.Game(), done[0], MakeFont(10.0f));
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
    game.AddPartToLayer(trader, map);
    CLayerPart* stockPart = MakeCharacter(0);
    auto*       merchant = new CMerchantAI;
    merchant->ResetToDefaults();
    stockPart->AddAI(merchant);
    game.AddPartToLayer(stockPart, map);
    CLayerPart* ann = CLayerHolder::GetPlayerCharacter(1);
    merchant->OpenMerchantSession(stockPart, trader, ann, nullptr);
    ASSERT_EQ(GetMerchantInventoryPlayerIsTalkingTo(ann), stockPart);
    CAIInventory* stock = CAIInventory::GetFromLayerPart(stockPart);
    ASSERT_NE(stock, nullptr);
    stock->AddItem(NewItem(ItemText("Draught", 10.0f, 5)), nullptr);
    const std::int32_t draughts = stock->GetItemAt(0)->GetUniqueSelectID();
    stock->AddItem(NewItem(ItemText("Crown", 71.0f, 1)), nullptr);
    CAIInventory* own = CAIInventory::GetFromLayerPart(ann);
    ASSERT_NE(own, nullptr);
    // How many of the named item the inventory holds; an item that does not stack is one.
    const auto count = [](CAIInventory& inventory, const char* name) {
        for (std::uint32_t i = 0; i < inventory.GetItemCount(); ++i)
            if (std::string(inventory.GetItemAt(i)->GetDisplayName().GetCString()) == name)
                return std::max(inventory.GetItemAt(i)->GetItemCount(), 1);
        return 0;
    };

    // A client that stops early takes its character with it: the waits end then too.
    const auto left = [&] { return CLayerHolder::GetPlayerCharacter(1) != ann; };
    ASSERT_TRUE(RunFrames(game, [&] { return left() || own->GetMoney() == 70.0f; })) << "the purchase of three";
    ASSERT_FALSE(left()) << "the client ended with " << client.Wait(std::chrono::seconds(5));
    EXPECT_EQ(count(*own, "Draught"), 3);
    EXPECT_EQ(count(*stock, "Draught"), 2);
    EXPECT_EQ(stock->FindItemBySelectID(draughts)->GetItemCount(), 2) << "the merchant's stack is lowered";
    // The dagger's sale, taken off first; then the forged call and the end of the trade.
    ASSERT_TRUE(RunFrames(game, [&] { return left() || GetMerchantInventoryPlayerIsTalkingTo(ann) == nullptr; }));
    ASSERT_FALSE(left()) << "the client ended with " << client.Wait(std::chrono::seconds(5));
    EXPECT_EQ(own->GetMoney(), 72.0f) << "the forged price changed nothing";
    EXPECT_EQ(count(*stock, "Draught"), 2);
    EXPECT_EQ(count(*own, "Draught"), 3);
    EXPECT_EQ(count(*own, "Dagger"), 0);
    EXPECT_EQ(count(*stock, "Dagger"), 1);
    EXPECT_EQ(count(*own, "Letter"), 1) << "the quest item stays";
    EXPECT_EQ(count(*stock, "Crown"), 1);
    const std::uint32_t hand = GetCharacterSlotTypeList().FindIndexByName("Hand", 0);
    EXPECT_EQ(CAICharacterProfile::GetFromLayerPart(ann)->GetEquippedItem(hand, 0), nullptr);

    EXPECT_EQ(FinishClientChild(client, game, go, done), 0);
}

}  // namespace
