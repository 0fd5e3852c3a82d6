#pragma once
// CInventoryWindow: the HUD's inventory, the side window that the stat bar's Inventory button
// opens on the left. It shows the player's items in the item list (CCharacterInventoryWindow),
// filtered by five radio buttons (all, armour, weapons, miscellaneous, quest items), the gold and
// the weight carried against the carry weight, and the equipped items in their ten slots. Its
// Drop Gold button sends the gold drop request; its close button and Escape close it.
//
// Everything it shows comes from the local character sheet; every change goes to the server.
// Pictures the data lacks leave their buttons showing their captions and draw nothing.
//
// Contract: main thread only; closing it tells the stat bar (CHudSideWindow).

#include "rpg/screens/hud/HudSideWindow.h"
#include "rpg/screens/inventory/InventoryWindowParts.h"

#include <cstdint>

class CCharacterInventoryWindow;
class CJButton;
class CJStaticText;

class CInventoryWindow : public CHudSideWindow {
public:
    explicit CInventoryWindow(CJWindow* parent);

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    bool Key(std::uint32_t code) override;

    CCharacterInventoryWindow* GetItemList() const { return m_pItemList; }
    CJStaticText*              GetGoldLabel() const { return m_Readouts.gold; }
    CJStaticText*              GetWeightLabel() const { return m_Readouts.weight; }
    // The five filter buttons, "Show All" first.
    CJButton* GetFilterButton(std::size_t index) const
    {
        return index < kInventoryFilterCount ? m_pFilters[index] : nullptr;
    }

    void OnCloseClicked();

private:
    CJButton*                  m_pClose = nullptr;  // children from here on
    CJButton*                  m_pFilters[kInventoryFilterCount] = {};
    CJButton*                  m_pDropGold = nullptr;
    SInventoryReadouts         m_Readouts;
    CCharacterInventoryWindow* m_pItemList = nullptr;
};
