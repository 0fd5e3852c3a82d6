#pragma once
// CMerchantWindow: the trading screen the server opens on the player's machine when its
// character starts trading with a merchant. The player's items stand on the left and the
// merchant's goods on the right, each an item list in merchant mode with its prices; one item of
// either side is selected, with a quantity (the whole stack first), and Buy or Sell sends the
// trade for the item's price times the quantity. The gold, the weight carried and the equipped
// items show as in the inventory window. Closing the window ends the trade on the server.
//
// The window refuses on the player's machine, with a "Sorry" box: buying for more gold than the
// player has (the button greys as soon as the total exceeds it) and selling a quest item (total
// 0, greyed). Selling an equipped item asks first; an item worth nothing is dropped instead of
// sold. After a partial trade the local stack shows the rest ahead of the server's next sheet.
//
// Bad input: a typed quantity is taken within 1 and the stack; the server checks every trade
// again (MerchantWindowCalls.h).
//
// Contract: main thread only. At most one window is current; the game stays paused (outside
// network games) while it stands. Its keys: Escape closes it; F4, F5 and F11 close it and are
// left to the game.

#include "rpg/screens/inventory/InventoryWindowParts.h"
#include "rpg/windows/frames/FramedWindow.h"

#include <cstdint>

class CCharacterInventoryWindow;
class CInventoryClientItem;
class CJButton;
class CJSpinBox;
class CJStaticText;

class CMerchantWindow : public CJFramedWindow {
public:
    enum ESide : std::int32_t { kSelling = 0, kBuying = 1 };
    static constexpr std::int32_t kWidth = 800;
    static constexpr std::int32_t kHeight = 436;

    explicit CMerchantWindow(CJWindow* parent);
    ~CMerchantWindow() override;

    // The client's reaction to the server's open call: a window in front of the others.
    static void             OnOpenWindow();
    static CMerchantWindow* GetCurrent();

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool HotKey(std::uint32_t code) override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    void SetFilter(InventoryItemFilter filter);
    void SetSelection(std::int32_t uniqueSelectId, ESide side);
    void OnPlayerListSelection();
    void OnMerchantListSelection();
    void OnListActivated();
    void OnBuySellPressed();
    void BuySell();
    void UpdateTotal();

    ESide                      GetSide() const { return m_eSide; }
    std::int32_t               GetSelectedItem() const { return m_nSelectedItem; }
    CCharacterInventoryWindow* GetPlayerList() const { return m_pPlayerList; }
    CCharacterInventoryWindow* GetMerchantList() const { return m_pMerchantList; }
    CJSpinBox*                 GetQuantityField() const { return m_pQuantity; }
    CJStaticText*              GetTotalLabel() const { return m_pTotal; }
    CJButton*                  GetBuySellButton() const { return m_pBuySell; }
    CJStaticText*              GetGoldLabel() const { return m_Readouts.gold; }
    CJButton*                  GetFilterButton(std::size_t index) const
    {
        return index < kInventoryFilterCount ? m_pFilters[index] : nullptr;
    }

private:
    void OnCloseClicked();
    void AddTradeControls();
    // The selected item on the current side, or null when it is gone.
    CInventoryClientItem* SelectedItem() const;
    // The quantity field's value within 1 and the item's stack.
    std::int32_t Quantity(const CInventoryClientItem& item) const;
    void         ShowRefusal(const char* text);

    CJButton*                  m_pClose = nullptr;  // children from here on
    CCharacterInventoryWindow* m_pMerchantList = nullptr;
    CCharacterInventoryWindow* m_pPlayerList = nullptr;
    CJStaticText*              m_pItemName = nullptr;
    CJSpinBox*                 m_pQuantity = nullptr;
    CJStaticText*              m_pTotal = nullptr;
    CJButton*                  m_pBuySell = nullptr;
    CJButton*                  m_pFilters[kInventoryFilterCount] = {};
    CJStaticText*              m_pGoldHotspot = nullptr;
    SInventoryReadouts         m_Readouts;
    ESide                      m_eSide = kBuying;
    std::int32_t               m_nSelectedItem = -1;
};
