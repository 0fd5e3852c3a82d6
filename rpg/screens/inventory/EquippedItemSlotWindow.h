#pragma once
// CEquippedItemSlotWindow: one equipment slot of the inventory window (a slot type and, for the
// two ring fingers, a sub-slot). It shows the picture of the player's item equipped there, scaled
// to fit, and as hover text the slot's name with the item's name below it.
//
// Contract: main thread only; the window finds its item in the local sheet on every draw.

#include "rpg/core/text/Str.h"
#include "rpg/windows/base/Window.h"

#include <cstdint>
#include <memory>

class CFrame;
class CInventoryClientItem;

class CEquippedItemSlotWindow : public CJWindow {
public:
    CEquippedItemSlotWindow(CJWindow* parent, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            const char* slotType, std::int32_t subSlot);
    ~CEquippedItemSlotWindow() override;

    void Draw(COffsetClippedProxyFrame& frame) override;
    bool OnHover(POINT point) override;
    // The item shown, or none (null); a new picture only when the item's picture differs.
    void SetItem(const CInventoryClientItem* item);

    const CStr&   GetHoverText() const { return m_HoverText; }
    std::uint32_t GetShownImage() const { return m_nShownImage; }

private:
    std::uint32_t           m_nSlotType;     // kNoIndex when the rules lack the slot type
    std::int32_t            m_nSubSlot;
    std::uint32_t           m_nShownImage = 0;  // 0: none
    CStr                    m_HoverText;
    std::unique_ptr<CFrame> m_pScaledFrame;
};
