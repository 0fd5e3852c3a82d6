#pragma once
// CCharacterInventoryWindow: the inventory's item list and its four requests to the server
//
// The list shows one inventory of the local character sheet, the player's own or the stock of the
// merchant the player trades with, as rows of item picture buttons (CInventoryItemButton): the
// items that pass the filter, in the order of their grouping category's sort priority, category,
// picture and id. A row holds the items of one equipment slot; short neighbouring rows are then
// merged (CInventoryItemRow::CanMerge). The list rebuilds when the filter changes or the number
// of items in its inventory does, and keeps its scroll position. In merchant mode a single item
// is selected at a time, a price stands under each priced item that is no quest item, and the
// owner hears of selections and double clicks.
//
// The item list never changes the character itself: equipping or unequipping, using and dropping
// an item, and dropping gold, are remote calls to the server, which applies them to the sending
// player's character; the next character sheet from the server shows the result. An item is named
// by the unique select id its inventory gave it. The merchant window and the quick item bar send
// through the same calls.
//
//   "CCharacterInventoryWindow::Server_HandleInventoryItemSelectFromClient": id (u32), selected (1 bit)
//   "CCharacterInventoryWindow::Server_HandleInventoryItemDropFromClient":   id (u32)
//   "CCharacterInventoryWindow::Server_HandleInventoryItemUseFromClient":    id (u32)
//   "CCharacterInventoryWindow::Server_HandleGoldDropFromClient":            nothing
//
// Bad input: a call from a player without a character with an inventory and a profile, a payload
// shorter than its fields, an id the sender's inventory does not carry and any call while the
// character is dead are ignored (gold drop also while it talks). Equipping into a slot type the
// rules refuse changes nothing. No refusal is answered.
//
// Contract: main thread only.

#include "rpg/screens/inventory/InventoryItemFilters.h"
#include "rpg/screens/inventory/InventoryItemRow.h"
#include "rpg/windows/base/PanelWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class CInventoryClientData;
class CInventoryItemButton;
class CJClickHandler;
class CJStaticText;
class CMessageBlock;

class CCharacterInventoryWindow : public CJPanelWindow {
public:
    enum ESource : std::int32_t { kPlayersInventory = 0, kMerchantsInventory = 1 };
    enum EMode : std::int32_t { kInventoryMode = 0, kMerchantMode = 1 };
    static constexpr std::int32_t kWidth = 350;
    static constexpr std::int32_t kUsableWidth = kWidth - 15;
    static constexpr std::int32_t kInventoryHeight = 285;
    static constexpr std::int32_t kMerchantHeight = 330;

    CCharacterInventoryWindow(CJWindow* parent, ESource source, EMode mode);
    ~CCharacterInventoryWindow() override;

    void Update(float elapsed) override;
    bool OnHover(POINT point) override;

    void         SetFilter(InventoryItemFilter filter);
    std::int32_t GetSelectedItem() const { return m_nSelectedItem; }
    void         ClearSelection();
    void         SetSelectionHandler(CJClickHandler* handler);  // takes ownership
    void         SetActivateHandler(CJClickHandler* handler);   // takes ownership
    void         OnItemToggled(CInventoryItemButton* button);
    void         OnItemActivated(CInventoryItemButton* button);

    const std::vector<CInventoryItemButton*>& GetItemButtons() const { return m_ItemButtons; }
    const std::vector<std::unique_ptr<CInventoryItemRow>>& GetRows() const { return m_Rows; }
    // The localized last hover line of usable items.
    static const char* UseHintCaption();
    // Orders two client items as the list shows them: true when `a` goes first.
    static bool CompareItems(const CInventoryClientItem& a, const CInventoryClientItem& b);

    // Client: equips (true) or unequips the item; only while the local sheet says the character
    // is alive. The local sheet's item shows the new state at once.
    static void SendInventoryItemSelect(std::int32_t uniqueSelectId, bool selected);
    static void SendInventoryItemDrop(std::int32_t uniqueSelectId);
    static void SendInventoryItemUse(std::int32_t uniqueSelectId);
    static void SendGoldDrop();
    // Client (quick item bar): uses a "HotKey" item, equips any other the local sheet lists,
    // without the item list's checks of requirements and slot type.
    static void UseOrEquipInventoryItem(std::int32_t uniqueSelectId);

    // Server handlers, called with the block at the payload.
    static void Server_HandleInventoryItemSelectFromClient(CMessageBlock& block);
    static void Server_HandleInventoryItemDropFromClient(CMessageBlock& block);
    static void Server_HandleInventoryItemUseFromClient(CMessageBlock& block);
    static void Server_HandleGoldDropFromClient(CMessageBlock& block);

private:
    const CInventoryClientData* Source() const;
    void Rebuild();
    CInventoryItemButton* CreateItemButton(const CInventoryClientItem& item);
    void PlaceItem(std::size_t index);
    void MergeRows();
    void AddPriceLabel(CInventoryItemButton& button, const CInventoryClientItem& item);

    std::vector<CInventoryItemButton*>              m_ItemButtons;  // children, in sorted order
    std::vector<CJStaticText*>                      m_PriceLabels;  // children, merchant mode
    std::uint32_t                                   m_nItemCount = 0;
    std::vector<std::unique_ptr<CInventoryItemRow>> m_Rows;
    ESource                                         m_eSource;
    EMode                                           m_eMode;
    std::unique_ptr<CJClickHandler>                 m_pSelectionHandler;
    std::unique_ptr<CJClickHandler>                 m_pActivateHandler;
    std::int32_t                                    m_nSelectedItem = -1;
    InventoryItemFilter                             m_pFilter = &IsAnyItem;
};
