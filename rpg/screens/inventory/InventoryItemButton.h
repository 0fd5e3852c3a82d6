#pragma once
// CInventoryItemButton: one item of the inventory item list, a picture button that follows its
// client item by unique select id.
//
// In inventory mode the button's down state mirrors whether the item is equipped: a click equips
// or unequips through the server (refused, with the "Cannot Equip Inventory Item" notice, when
// the character does not meet the item's requirements, and ignored when the item's slot type
// allows no selection), a right click on a "HotKey" item uses it, and letting a dragged item go
// where no window lies drops it. In merchant mode the buttons of one list form a selection group.
// While the character is dead the buttons are disabled. The quantity stands at the lower right:
// a negative one as the infinity sign, 0 not at all. A skinned theme draws a background picture
// behind the item that tells an item the character cannot use, an equipped one and a magic one
// apart.
//
// Contract: main thread only. The button reads its item afresh each frame and does nothing while
// the item is gone from its inventory.

#include "rpg/windows/controls/Button.h"

#include <cstdint>

class CInventoryClientItem;
class CFrame;

class CInventoryItemButton : public CJCheckButton {
public:
    // `fromPlayer` names the player's inventory, else the merchant's; `partner` joins a group.
    CInventoryItemButton(CJWindow* parent, const CInventoryClientItem& item, bool fromPlayer, bool inventoryMode,
                         CJButton* partner);

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    // The state's picture behind the item: cannot be equipped, else equipped, else magic.
    void DrawDecoration(CFrameInterface& frame) const override;
    void Click() override;
    bool OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor) override;
    void OnMouseRelease(POINT point, std::uint32_t buttons) override;

    std::int32_t GetUniqueSelectId() const { return m_nUniqueSelectId; }
    std::int32_t GetQuantityShown() const { return m_nQuantityShown; }
    bool         IsDroppable() const { return m_bDroppable; }
    // The item, looked up in its inventory, or null when it is gone.
    const CInventoryClientItem* FindItem() const;
    // The text the quantity is drawn as; empty for 0.
    static CStr QuantityText(std::int32_t quantity);
    // frame 0 of sequence 0 of the item's model; null for model 0 or a model the list lacks.
    static CFrame* ItemPicture(std::uint32_t image);

private:
    void SendSelect();
    void SendUse();
    void RefreshHoverText(const CInventoryClientItem& item);

    std::int32_t m_nUniqueSelectId;
    bool         m_bToggleMode;
    bool         m_bDroppable = false;
    std::int32_t m_nQuantityShown = 0;
    bool         m_bFromPlayer;
    bool         m_bSlotSelectable = true;
    bool         m_bRequirementsMet = true;
    bool         m_bInventoryMode;
    bool         m_bEquipped = false;
    bool         m_bMagic = false;
    float        m_fHoverRefresh = 9.0e9f;  // seconds since the hover text was built
};
