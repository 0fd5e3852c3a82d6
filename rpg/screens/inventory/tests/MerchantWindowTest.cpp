// The merchant window on the player's machine, its calls read by the server of the same game as
// player 1's: player 1 has 100 gold, a quest letter and a stack of 3 daggers; the merchant a
// stack of 5 draughts at 10 ("Buy Price" 1, "Sell Price" 0.5). A purchase of 3 leaves 70 gold
// and stacks of 3 and 2, with the lowered stack still selected; totals above the gold and quest
// items grey the button; selecting in one list clears the other; the filters reach both lists;
// the window's keys.
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/screens/inventory/InventoryItemButton.h"
#include "rpg/screens/inventory/MerchantWindow.h"
#include "rpg/screens/inventory/tests/MerchantTradeFixture.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/SpinBox.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"

#include <gtest/gtest.h>

namespace {

class MerchantWindowTest : public MerchantTradeTest {
protected:
    void SetUp() override
    {
        MerchantTradeTest::SetUp();
        m_nDraughts = Goods(10.0f, 5);
        m_nLetter = Own(6.0f, 1, "Catagory for display Grouping=Quest Items\n");
        m_nDaggers = Own(4.0f, 3);
        Refresh();
        m_Window = std::make_unique<CMerchantWindow>(nullptr);
    }
    void TearDown() override
    {
        m_Window.reset();
        GetLocalCharacterClientData().Reset();
        MerchantTradeTest::TearDown();
    }

    // The server's next character sheet for the player's machine.
    void Refresh() { GetLocalCharacterClientData().FillFromCharacter(Profile(), m_Heroes[1].character.get()); }
    void TypeQuantity(const char* text)
    {
        m_Window->GetQuantityField()->GetEdit()->SetCaption(text);
        m_Window->UpdateTotal();
    }
    std::string Total() const { return m_Window->GetTotalLabel()->GetCaptionText(); }
    std::string ButtonCaption() const { return m_Window->GetBuySellButton()->GetCaptionText(); }
    std::string Quantity() const { return m_Window->GetQuantityField()->GetEdit()->GetCaptionText(); }
    bool        Greyed() const { return m_Window->GetBuySellButton()->IsDimmed(); }
    static std::int32_t ShownQuantity(const CInventoryClientData* copy, std::int32_t id)
    {
        const CInventoryClientItem* item = copy ? copy->FindItemByUniqueSelectID(id) : nullptr;
        return item ? item->GetQuantity() : -100;
    }

    std::unique_ptr<CMerchantWindow> m_Window;
    std::int32_t                     m_nDraughts = 0, m_nLetter = 0, m_nDaggers = 0;
};

TEST_F(MerchantWindowTest, BuyingThreeOfFiveLeavesSeventyGoldAndKeepsTheLoweredStackSelected)
{
    EXPECT_EQ(CMerchantWindow::GetCurrent(), m_Window.get());
    EXPECT_FALSE(m_Window->GetBuySellButton()->IsEnabled()) << "nothing selected";
    m_Window->SetSelection(m_nDraughts, CMerchantWindow::kBuying);
    EXPECT_EQ(ButtonCaption(), "Buy");
    EXPECT_EQ(Quantity(), "5") << "the whole stack first";
    EXPECT_EQ(Total(), "50");
    TypeQuantity("3");
    EXPECT_EQ(Total(), "30");
    EXPECT_FALSE(Greyed());

    m_Window->BuySell();
    EXPECT_EQ(ShownQuantity(GetLocalMerchantInventoryClientData(), m_nDraughts), 2) << "ahead of the server";
    EXPECT_EQ(m_Window->GetSelectedItem(), m_nDraughts);
    EXPECT_EQ(Quantity(), "2");
    ReadSent();
    EXPECT_EQ(Inventory().GetMoney(), 70.0f);
    EXPECT_EQ(Stock().FindItemBySelectID(m_nDraughts)->GetItemCount(), 2);
    Refresh();
    EXPECT_EQ(GetLocalInventoryClientData()->GetMoney(), 70);

    // A typed quantity beyond the stack counts as the stack.
    TypeQuantity("900");
    EXPECT_EQ(Total(), "20");
    // Trading the whole rest clears the selection.
    m_Window->BuySell();
    EXPECT_EQ(m_Window->GetSelectedItem(), -1);
    EXPECT_EQ(Total(), "");
    ReadSent();
    EXPECT_EQ(Inventory().GetMoney(), 50.0f);
    EXPECT_EQ(Stock().GetItemCount(), 0u);
}

TEST_F(MerchantWindowTest, TotalsAboveTheGoldAndQuestItemsGreyTheButtonAndSendNothing)
{
    Inventory().SetMoney(49.0f);
    Refresh();
    m_Window->SetSelection(m_nDraughts, CMerchantWindow::kBuying);
    EXPECT_EQ(Total(), "50");
    EXPECT_TRUE(Greyed()) << "one gold too many";
    TypeQuantity("4");
    EXPECT_FALSE(Greyed());
    TypeQuantity("5");
    m_Window->BuySell();
    EXPECT_EQ(ToServer().GetSize(), 0u);

    m_Window->SetSelection(m_nLetter, CMerchantWindow::kSelling);
    EXPECT_EQ(ButtonCaption(), "Sell");
    EXPECT_EQ(Total(), "0");
    EXPECT_TRUE(Greyed());
    EXPECT_FALSE(m_Window->GetQuantityField()->IsEnabled()) << "a single item";
    m_Window->BuySell();
    EXPECT_EQ(ToServer().GetSize(), 0u);

    // Selling two of the three daggers at half their value of 4.
    m_Window->SetSelection(m_nDaggers, CMerchantWindow::kSelling);
    EXPECT_EQ(Total(), "6");
    TypeQuantity("2");
    m_Window->BuySell();
    ReadSent();
    EXPECT_EQ(Inventory().GetMoney(), 53.0f);
    EXPECT_EQ(ItemOf(m_nDaggers)->GetItemCount(), 1);
}

TEST_F(MerchantWindowTest, ASelectionInOneListClearsTheOtherAndTheFiltersReachBoth)
{
    CCharacterInventoryWindow& own = *m_Window->GetPlayerList();
    CCharacterInventoryWindow& goods = *m_Window->GetMerchantList();
    ASSERT_EQ(own.GetItemButtons().size(), 2u);
    ASSERT_EQ(goods.GetItemButtons().size(), 1u);
    goods.GetItemButtons()[0]->Click();
    EXPECT_EQ(m_Window->GetSide(), CMerchantWindow::kBuying);
    EXPECT_EQ(m_Window->GetSelectedItem(), m_nDraughts);
    CInventoryItemButton* daggers = nullptr;
    for (CInventoryItemButton* button : own.GetItemButtons())
        if (button->GetUniqueSelectId() == m_nDaggers) daggers = button;
    ASSERT_NE(daggers, nullptr);
    daggers->Click();
    EXPECT_EQ(m_Window->GetSide(), CMerchantWindow::kSelling);
    EXPECT_EQ(m_Window->GetSelectedItem(), m_nDaggers);
    EXPECT_EQ(goods.GetSelectedItem(), -1);
    EXPECT_EQ(goods.GetItemButtons()[0]->GetChecked(), 0);

    // "Show Quest Items" leaves the letter alone on the left and nothing on the right.
    m_Window->GetFilterButton(4)->Click();
    ASSERT_EQ(own.GetItemButtons().size(), 1u);
    EXPECT_EQ(own.GetItemButtons()[0]->GetUniqueSelectId(), m_nLetter);
    EXPECT_TRUE(goods.GetItemButtons().empty());
}

// Escape is the window's; F4, F5 and F11 close it but are left to the game, which refuses them
// while a modal window stands, so the window stops being modal first; other keys pass by.
TEST_F(MerchantWindowTest, EscapeIsSpentAndTheGamesKeysCloseTheWindowAndReachTheGame)
{
    EXPECT_FALSE(m_Window->HotKey('a'));
    EXPECT_TRUE(m_Window->IsModal());
    EXPECT_TRUE(m_Window->HotKey(27));
    for (const std::uint32_t gameKey : {2u, 20u, 26u}) {
        SCOPED_TRACE(gameKey);
        m_Window->SetModal(true);
        EXPECT_FALSE(m_Window->HotKey(gameKey));
        EXPECT_FALSE(m_Window->IsModal());
    }
}

}  // namespace
