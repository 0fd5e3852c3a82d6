#pragma once
// CQuickItemSlotButton: one of the seven quick slots along the stat bar's top edge. It shows what
// its slot of the quick item bar configuration holds (the skill's or the item's picture scaled
// into 35 x 28, the item's quantity in the corner) and uses it on a click or its digit key: a
// skill is selected on the server, an item used or equipped. An item dragged from the inventory
// or a spell dragged from the skills page is taken while the pointer is over the slot (a green
// frame, the make-shortcut pointer) and assigned when let go there.
//
// Each frame the slot follows the configuration and the player: an item gone from the player's
// own inventory (in single player) or a skill without value empties the slot; on a network
// client the slot stays assigned and draws nothing while the item or skill cannot be used.
//
// Bad input: a dropped item id or skill index is taken as a shortcut only; every use of it is
// checked against the local sheet (items) or by the server (both). Main thread only.

#include "rpg/screens/inventory/DragAndDropInventoryItemMessage.h"
#include "rpg/windows/controls/Button.h"

#include <cstdint>
#include <memory>

class CFrame;

class CQuickItemSlotButton : public CJButton, public CInventoryDropTarget {
public:
    static constexpr std::int32_t kWidth = 35;
    static constexpr std::int32_t kEmptyHeight = 27;
    static constexpr std::int32_t kHeight = 28;

    CQuickItemSlotButton(CJWindow* parent, std::uint32_t slot);
    ~CQuickItemSlotButton() override;

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override;
    void OnInventoryItemDragged(CDragAndDropInventoryItemMessage& message) override;
    // A caption clears a window's hot key: the slot's digit stays.
    void SetCaption(const char* text) override;

    // Rebuilds the picture, caption and click for the pair.
    void SetContent(std::int32_t item, std::uint32_t skill);

    std::uint32_t GetSlot() const { return m_nSlot; }
    std::int32_t  GetShownItem() const { return m_nShownItem; }
    std::uint32_t GetShownSkill() const { return m_nShownSkill; }
    std::int32_t  GetQuantity() const { return m_nQuantity; }
    bool          IsUsable() const { return m_bUsable; }
    bool          IsDropHighlighted() const { return m_bDropHighlight; }

private:
    void ShowPicture(const CFrame* picture, const char* name);

    std::uint32_t           m_nSlot;
    bool                    m_bDropHighlight = false;
    std::unique_ptr<CFrame> m_pScaledPicture;
    std::int32_t            m_nShownItem = -1;
    std::uint32_t           m_nShownSkill = 0;
    std::int32_t            m_nQuantity = 0;
    bool                    m_bUsable = true;
};
