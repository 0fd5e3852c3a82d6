/*
 * Shows one inventory item as a check button that stores the item's select id, not a pointer to
 * it, and looks the item up again when it needs fresh data. The constructor takes picture, flags
 * and size from the item. Update then copies quantity, equipped state and requirements into
 * members, and the drawing methods read only those. Clicks in inventory mode must pass the tests
 * in Click before SendSelect can run, while drags go through OfferInventoryDrag during the
 * movement and once more on release.
 */
#include "rpg/screens/inventory/InventoryItemButton.h"

#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/core/shell/messages/CannedAction.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/screens/inventory/DragAndDropInventoryItemMessage.h"
#include "rpg/screens/inventory/InventoryItemFilters.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/themes/ClassicTheme.h"
#include "rpg/world/holder/LayerHolder.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kHoverRefreshSeconds = 0.5f;
constexpr float kDragOpacity = 0.6f;
constexpr std::int32_t kMinimumWidth = 50;
constexpr std::int32_t kRightAligned = 2;

bool IsHotKeyItem(const CInventoryClientItem& item)
{
    const std::uint32_t hotKey = GetCharacterSlotTypeList().FindIndexByName("HotKey", 0);
    // Without the kNoIndex test, an item whose own slot index is kNoIndex would match when the
    // list has no "HotKey" type.
    return hotKey != kNoIndex && item.GetSlotUsedIn() == hotKey;
}

// The pictures behind an item the character cannot use, an equipped one and a magic one.
struct SBackground {
    const char* name;
    SKeptIndex  kept;
};
SBackground g_CannotEquipBackground{"Cannot Equip Item Background", {}};
SBackground g_EquippedBackground{"Equiped Item Background", {}};
SBackground g_MagicBackground{"Magic Item Background", {}};

bool IsCharacterAlive() { return GetLocalCharacterClientData().GetHitPoints() > 0.0f; }

// Parts joined by line breaks, each break only between two non-empty parts.
void AppendLine(std::string& text, const char* part)
{
    if (!part || !*part) return;
    if (!text.empty()) text += '\n';
    text += part;
}

}  // namespace

CInventoryItemButton::CInventoryItemButton(CJWindow* parent, const CInventoryClientItem& item, bool fromPlayer,
                                           bool inventoryMode, CJButton* partner)
    : CJCheckButton(parent, "", partner), m_nUniqueSelectId(item.GetUniqueSelectID()), m_bToggleMode(inventoryMode),
      m_bFromPlayer(fromPlayer), m_bInventoryMode(inventoryMode)
{
    CFrame* picture = ItemPicture(item.GetImage());
    if (inventoryMode) {
        SetClickHandler(new CJMemberClickHandler<CInventoryItemButton>(*this, &CInventoryItemButton::SendSelect));
        if (IsHotKeyItem(item))
            SetRightClickHandler(new CJMemberClickHandler<CInventoryItemButton>(*this, &CInventoryItemButton::SendUse));
        // In merchant mode this stays false, so OnMouseRelease sends no drop from there.
        m_bDroppable = !IsQuestItem(item);
        SetDragEnabled(m_bDroppable);
        // A slot index the list lacks leaves the item selectable; only a known slot type can
        // forbid it.
        auto& slots = GetCharacterSlotTypeList();
        const auto* slot = item.GetSlotUsedIn() < slots.GetCount()
                               ? dynamic_cast<const CCharacterSlotType*>(slots.GetAt(item.GetSlotUsedIn()))
                               : nullptr;
        m_bSlotSelectable = !slot || slot->ItemsCanBeSelected();
    }
    m_bMagic = item.IsMagic();
    m_bEquipped = item.IsSelected();
    m_bRequirementsMet = item.AreRequirementsMet();
    // Starts in step with the item, so the first Update finds no difference to correct.
    if (m_bToggleMode) SetChecked(m_bEquipped ? 1 : 0);
    m_nQuantityShown = item.GetQuantity();
    if (picture) SetPicture(picture, true, false);
    RefreshHoverText(item);
    // The text was built just above, so the timer starts from 0. Its initial value of 9.0e9 would
    // make the first Update build the text a second time.
    m_fHoverRefresh = 0.0f;
    const std::int32_t width = picture ? static_cast<std::int32_t>(picture->GetWidth()) : 0;
    const std::int32_t height = picture ? static_cast<std::int32_t>(picture->GetHeight()) : 0;
    // A picture of 32 by 40 gives a button of 50 by 40; without a picture it is 50 wide and 0
    // high.
    SetSize(std::max(width, kMinimumWidth), height);
}

CFrame* CInventoryItemButton::ItemPicture(std::uint32_t image)
{
    CModelList& models = GetModelList();
    // Index 0 means no picture, although the list may have an entry there. Callers must expect
    // null, which also results from a model without a sequence.
    if (image == 0 || image >= models.GetCount()) return nullptr;
    const CModel*      model = dynamic_cast<const CModel*>(models.GetAt(image));
    CRotationSequence* sequence = model ? model->GetSequence(0) : nullptr;
    return sequence ? sequence->GetFrame(0) : nullptr;
}

CStr CInventoryItemButton::QuantityText(std::int32_t quantity)
{
    if (quantity == 0) return CStr("");
    if (quantity < 0) return CStr("\xE2\x88\x9E");  // the infinity sign
    return CStr(std::to_string(quantity).c_str());
}

const CInventoryClientItem* CInventoryItemButton::FindItem() const
{
    // The id is looked up in one inventory only, so the button must remember which of the two it
    // came from.
    const CInventoryClientData* inventory =
        m_bFromPlayer ? GetLocalInventoryClientData() : GetLocalMerchantInventoryClientData();
    return inventory ? inventory->FindItemByUniqueSelectID(m_nUniqueSelectId) : nullptr;
}

void CInventoryItemButton::RefreshHoverText(const CInventoryClientItem& item)
{
    std::string text;
    // An empty part leaves no blank line: a name and the use hint without a description give two
    // lines.
    AppendLine(text, item.GetName().GetCString());
    AppendLine(text, item.GetDescriptionText().GetCString());
    if (m_bInventoryMode && IsHotKeyItem(item))
        AppendLine(text, CCharacterInventoryWindow::UseHintCaption());
    SetHoverText(text.c_str(), true);
}

void CInventoryItemButton::Update(float elapsed)
{
    CJCheckButton::Update(elapsed);
    const CInventoryClientItem* item = FindItem();
    // The members keep their last values, so the button goes on drawing the state it last saw.
    if (!item) return;
    m_fHoverRefresh += elapsed;
    // With updates 0.2 seconds apart the text is rebuilt on the third, when the sum reaches 0.6.
    if (m_fHoverRefresh > kHoverRefreshSeconds) {
        m_fHoverRefresh = 0.0f;
        RefreshHoverText(*item);
    }
    m_nQuantityShown = item->GetQuantity();
    // The item's state wins over the button's. A click that has checked the button is undone here
    // as long as the item still reports itself unselected, and the check returns once the item
    // data says so.
    if (m_bToggleMode && (GetChecked() != 0) != item->IsSelected()) {
        SetChecked(item->IsSelected() ? 1 : 0);
        m_bEquipped = item->IsSelected();
    }
    m_bRequirementsMet = item->AreRequirementsMet();
    if (!IsCharacterAlive()) SetEnabled(false);
}

void CInventoryItemButton::Draw(COffsetClippedProxyFrame& frame)
{
    // The base draws first so that the quantity lies on top of the picture.
    CJCheckButton::Draw(frame);
    const CStr text = QuantityText(m_nQuantityShown);
    CFont*     font = GetFont();
    if (!font || text.IsEmpty()) return;
    const RECT&        rect = GetRect();
    const std::int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    // One pixel stays free at the right and below: in a button of 50 by 40 with a font 12 high,
    // the text ends at x 49 and starts at y 27.
    font->DrawText(&frame, width - 1, height - font->GetBaseHeight() - 1, text, kRightAligned, 0);
}

void CInventoryItemButton::DrawDecoration(CFrameInterface& frame) const
{
    SBackground* background = !m_bRequirementsMet ? &g_CannotEquipBackground
                              : m_bEquipped       ? &g_EquippedBackground
                              : m_bMagic          ? &g_MagicBackground
                                                  : nullptr;
    if (!background) return;
    CFrameList&         frames = GetFrameList();
    // The lookup changes the shared record, not the button, which is why this works in a const
    // method. An index beyond the list means the picture does not exist, and nothing is drawn.
    const std::uint32_t index = frames.FindKept(background->name, background->kept);
    if (index < frames.GetCount())
        BlitTexture(frame, frames.GetAt(index), 0, 0, RECT{0, 0, GetContentWidth(), GetContentHeight()});
}

void CInventoryItemButton::Click()
{
    if (m_bInventoryMode) {
        // Tested before the slot type, so the player gets the notice even for an item whose slot
        // allows no selection.
        if (!m_bRequirementsMet) {
            ExecuteCannedAction("Cannot Equip Inventory Item", CLayerHolder::GetPlayerCharacter(0));
            return;
        }
        if (!m_bSlotSelectable) return;
    }
    // The refusals above return before this call, so they neither change the check state nor reach
    // the click handler. Merchant mode comes straight here.
    CJCheckButton::Click();
}

void CInventoryItemButton::SendSelect()
{
    // Sends the check state as it is at this moment: checked asks to equip, unchecked to unequip.
    CCharacterInventoryWindow::SendInventoryItemSelect(m_nUniqueSelectId, GetChecked() != 0);
}

void CInventoryItemButton::SendUse() { CCharacterInventoryWindow::SendInventoryItemUse(m_nUniqueSelectId); }

bool CInventoryItemButton::OnMouseDrag(POINT point, POINT, std::uint32_t, CSequence** cursor)
{
    const CInventoryClientData*  inventory = GetLocalInventoryClientData();
    const CInventoryClientItem*  item = inventory ? inventory->FindItemByUniqueSelectID(m_nUniqueSelectId) : nullptr;
    // When the item is gone, null is passed and no picture follows the pointer.
    CMousePointer::GetInstance().SetDragImage(item ? ItemPicture(item->GetImage()) : nullptr, kDragOpacity);
    CDragAndDropInventoryItemMessage message(false, m_nUniqueSelectId, 0);
    const bool overWindow = OfferInventoryDrag(*GetRoot(), point.x, point.y, message);
    // A cursor chosen by the target comes first. The drop cursor appears only where nothing
    // accepts the item and no window lies below, and otherwise the caller's cursor stays as it
    // was.
    if (cursor) {
        if (message.m_pCursor)
            *cursor = message.m_pCursor;
        else if (!message.m_bAccepted && !overWindow)
            *cursor = GetSequenceByName(GetSequenceList(), "Drop Cursor");
    }
    return true;
}

void CInventoryItemButton::OnMouseRelease(POINT point, std::uint32_t)
{
    CMousePointer::GetInstance().SetDragImage(nullptr, 1.0f);
    // A fresh message is needed, as m_bAccepted must start out false for the release.
    CDragAndDropInventoryItemMessage message(true, m_nUniqueSelectId, 0);
    const bool overWindow = OfferInventoryDrag(*GetRoot(), point.x, point.y, message);
    // The item is dropped only if all three hold. Letting go over a window that does not accept it
    // changes nothing, so a missed target does not cost the player the item.
    if (!message.m_bAccepted && !overWindow && m_bDroppable)
        CCharacterInventoryWindow::SendInventoryItemDrop(m_nUniqueSelectId);
}
