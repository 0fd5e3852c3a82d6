/*
 * Looks through the local inventory on each draw for the selected item of one slot type and
 * sub-slot, and blits its picture scaled to the window. Draw hands its find to SetItem, which
 * keeps the hover text and the scaled frame for later draws. OnHover uses that text without
 * searching again.
 */
#include "rpg/screens/inventory/EquippedItemSlotWindow.h"

#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/screens/common/PictureScaling.h"
#include "rpg/screens/inventory/InventoryItemButton.h"

#include <string>

namespace {

// An index outside the list gives an empty name.
std::string SlotTypeName(std::uint32_t slotType)
{
    auto& slots = GetCharacterSlotTypeList();
    const auto* slot = slotType < slots.GetCount() ? dynamic_cast<const CCharacterSlotType*>(slots.GetAt(slotType))
                                                   : nullptr;
    return slot ? slot->GetName().GetText().GetCString() : "";
}

}  // namespace

CEquippedItemSlotWindow::CEquippedItemSlotWindow(CJWindow* parent, std::int32_t x, std::int32_t y,
                                                 std::int32_t width, std::int32_t height, const char* slotType,
                                                 std::int32_t subSlot)
    : CJWindow(parent, ""), m_nSlotType(GetCharacterSlotTypeList().FindIndexByName(slotType, 0)), m_nSubSlot(subSlot)
{
    MoveTo(x, y);
    SetSize(width, height);
    // Gives the window the slot's name as hover text before the first draw.
    SetItem(nullptr);
    SetDrawLayer(1);
}

CEquippedItemSlotWindow::~CEquippedItemSlotWindow() = default;

void CEquippedItemSlotWindow::SetItem(const CInventoryClientItem* item)
{
    if (!item) {
        // The scaled frame is not released here; image 0 is what keeps Draw from showing it.
        m_nShownImage = 0;
        m_HoverText = CStr(SlotTypeName(m_nSlotType).c_str());
        return;
    }
    // Draw comes through here each time, so this return saves scaling the picture anew for every
    // frame.
    if (item->GetImage() == m_nShownImage) return;
    m_nShownImage = item->GetImage();
    std::string text = SlotTypeName(m_nSlotType);
    const char* name = item->GetName().GetCString();
    // The line break is added only between two non-empty names.
    if (!text.empty() && name && *name) text += '\n';
    if (name) text += name;
    m_HoverText = CStr(text.c_str());
    if (CFrame* picture = CInventoryItemButton::ItemPicture(m_nShownImage))
        ScaleFrameToFit(*picture, GetWidth(), GetHeight(), m_pScaledFrame);
    else
        m_pScaledFrame.reset();
}

void CEquippedItemSlotWindow::Draw(COffsetClippedProxyFrame& frame)
{
    const CInventoryClientData* inventory = GetLocalInventoryClientData();
    const CInventoryClientItem* equipped = nullptr;
    // Stops at the first match; a null inventory ends the loop at once and leaves the slot empty.
    for (std::uint32_t i = 0; inventory && i < inventory->GetItemCount() && !equipped; ++i) {
        const CInventoryClientItem* item = inventory->GetItem(i);
        if (item && item->IsSelected() && item->GetSlotUsedIn() == m_nSlotType && item->GetSubSlotUsedIn() == m_nSubSlot)
            equipped = item;
    }
    SetItem(equipped);
    if (m_nShownImage != 0 && m_pScaledFrame) frame.BlitAt(m_pScaledFrame.get(), 0, 0, GetNormalBlitType());
}

bool CEquippedItemSlotWindow::OnHover(POINT point)
{
    // With neither a slot name nor an item name to show, the parent gets the hover.
    if (m_HoverText.IsEmpty()) return GetParent() && GetParent()->OnHover(point);
    ShowHoverText(true, m_HoverText.GetCString(), point.x, point.y);
    return true;
}
