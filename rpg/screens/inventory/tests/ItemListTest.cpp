// The item list on the local sheet of player 1, who trades: a new row at each change of the slot
// used in (four hand items and a weapon would fit one row), the list's heights for the player's
// inventory and the merchant's stock, and dragging: a dragged item is offered to the nearest
// window under the pointer that takes items, and an item let go where no window lies is dropped
// through the server, never a quest item and never one let go over a window.
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/screens/inventory/DragAndDropInventoryItemMessage.h"
#include "rpg/screens/inventory/InventoryItemButton.h"
#include "rpg/screens/inventory/tests/MerchantTradeFixture.h"
#include "rpg/windows/base/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A window that takes dragged items and records what it was offered.
class CTestDropTarget : public CJWindow, public CInventoryDropTarget {
public:
    CTestDropTarget() : CJWindow(nullptr, "") {}
    void OnInventoryItemDragged(CDragAndDropInventoryItemMessage& message) override
    {
        m_Offered.push_back(message.m_nUniqueSelectId);
        message.m_bAccepted = true;
    }
    std::vector<std::int32_t> m_Offered;
};

class ItemListTest : public MerchantTradeTest {
protected:
    void TearDown() override
    {
        GetLocalCharacterClientData().Reset();
        MerchantTradeTest::TearDown();
    }
    void Refresh() { GetLocalCharacterClientData().FillFromCharacter(Profile(), m_Heroes[1].character.get()); }
    static std::unique_ptr<CCharacterInventoryWindow> List(CCharacterInventoryWindow::ESource source)
    {
        return std::make_unique<CCharacterInventoryWindow>(nullptr, source, CCharacterInventoryWindow::kInventoryMode);
    }
};

TEST_F(ItemListTest, ASlotChangeStartsARowAndTheListIsTallerForTheMerchantsStock)
{
    for (int i = 0; i < 4; ++i) Own(1.0f, 1, "Slot Used In=Hand\n");
    Own(1.0f, 1, "Slot Used In=Weapon\n");
    Goods(1.0f, 1);
    Refresh();
    const auto own = List(CCharacterInventoryWindow::kPlayersInventory);
    ASSERT_EQ(own->GetItemButtons().size(), 5u);
    // Five buttons of 50 take 280 of the 335 pixels, but the weapon opens a row, and rows of four
    // and one do not merge (286 pixels is past 70 %, and four buttons past the other two tests).
    ASSERT_EQ(own->GetRows().size(), 2u);
    EXPECT_EQ(own->GetRows()[0]->GetCount(), 4);
    EXPECT_EQ(own->GetRows()[1]->GetCount(), 1);
    EXPECT_EQ(own->GetHeight(), CCharacterInventoryWindow::kInventoryHeight);
    EXPECT_EQ(List(CCharacterInventoryWindow::kMerchantsInventory)->GetHeight(), CCharacterInventoryWindow::kMerchantHeight);
}

TEST_F(ItemListTest, ADraggedItemGoesToTheNearestTakerUnderThePointerOrIsDroppedOverTheWorld)
{
    const std::int32_t shield = Own(1.0f, 1, "Slot Used In=Hand\n");
    const std::int32_t letter = Own(1.0f, 1, "Catagory for display Grouping=Quest Items\n");
    Refresh();

    // Screen 0..800; the taker at (100, 100) holds a plain child at (10, 10).
    CJWindow screen(nullptr, "");
    screen.SetRect(RECT{0, 0, 800, 600});
    auto* taker = new CTestDropTarget;
    screen.AddChildAtBack(taker, 0, nullptr, 0, 0, kPlaceNoGrow);
    taker->SetRect(RECT{100, 100, 300, 200});
    auto* inner = new CJWindow(taker, "");
    taker->AddChildAtBack(inner, 0, nullptr, 0, 0, kPlaceNoGrow);
    inner->SetRect(RECT{10, 10, 50, 50});
    const struct {
        const char*  where;
        std::int32_t x, y;
        bool         overWindow, accepted;
    } cases[] = {
        {"over the taker's child", 120, 120, true, true},
        {"over the taker itself", 250, 150, true, true},
        {"over the world", 500, 400, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        CDragAndDropInventoryItemMessage message(true, shield, 0);
        EXPECT_EQ(OfferInventoryDrag(screen, c.x, c.y, message), c.overWindow);
        EXPECT_EQ(message.m_bAccepted, c.accepted);
    }
    EXPECT_EQ(taker->m_Offered, (std::vector<std::int32_t>{shield, shield}));

    // The list's buttons: the shield can be dropped, the letter never. The screen owns the list.
    auto* own = new CCharacterInventoryWindow(&screen, CCharacterInventoryWindow::kPlayersInventory,
                                              CCharacterInventoryWindow::kInventoryMode);
    screen.AddChildAtBack(own, 0, nullptr, 0, 0, kPlaceNoGrow);
    own->MoveTo(400, 0);
    CInventoryItemButton *shieldButton = nullptr, *letterButton = nullptr;
    for (CInventoryItemButton* button : own->GetItemButtons())
        (button->GetUniqueSelectId() == shield ? shieldButton : letterButton) = button;
    ASSERT_NE(shieldButton, nullptr);
    ASSERT_NE(letterButton, nullptr);
    EXPECT_FALSE(letterButton->IsDroppable());
    letterButton->OnMouseRelease(POINT{500, 400}, 0);
    shieldButton->OnMouseRelease(POINT{120, 120}, 0);
    EXPECT_EQ(ToServer().GetSize(), 0u) << "let go over a window or a quest item: nothing is sent";
    shieldButton->OnMouseRelease(POINT{500, 400}, 0);
    ReadSent();
    EXPECT_EQ(ItemOf(shield), nullptr) << "dropped through the server";
    EXPECT_NE(ItemOf(letter), nullptr);
}

}  // namespace
