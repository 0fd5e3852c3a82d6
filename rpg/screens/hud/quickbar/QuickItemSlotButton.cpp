/*
 * Shows one quick slot and keeps it in step with the stored configuration. Update is the centre:
 * it checks the stored pair against the player's inventory and skills, empties the stored slot
 * where the thing is gone, and calls SetContent when the stored pair differs from the shown one.
 * SetContent rebuilds the click handler and picture but does not write to the configuration. A
 * drop writes the configuration and then shows the new pair at once, while other slots learn of
 * the change in their own Update.
 */
#include "rpg/screens/hud/quickbar/QuickItemSlotButton.h"

#include "rpg/content/inventory/AIInventory.h"
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/screens/character/CharacterSkillsWindow.h"
#include "rpg/screens/common/PictureScaling.h"
#include "rpg/screens/hud/quickbar/QuickItemBarConfiguration.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/screens/inventory/InventoryItemButton.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/world/holder/LayerHolder.h"

#include <string>

namespace {

// Indexed by slot: slot 0 has key 1 and slot 6 has key 7.
constexpr char kHotKeys[] = "1234567890";
const CColor   kDropColour(100, 255, 100, 255);
constexpr std::int32_t kRightAligned = 2;  // the fonts' layout that ends the text at x

}  // namespace

CQuickItemSlotButton::CQuickItemSlotButton(CJWindow* parent, std::uint32_t slot) : CJButton(parent, ""), m_nSlot(slot)
{
    SetOutlined(false);
    SetSmallSpacing(0);
    SetSize(kWidth, kEmptyHeight);
    // Also gives the button its digit key, through SetCaption: the base constructor's own caption
    // cannot reach this class's override.
    SetContent(-1, 0);
}

CQuickItemSlotButton::~CQuickItemSlotButton() = default;

void CQuickItemSlotButton::SetCaption(const char* text)
{
    CJButton::SetCaption(text);
    // Must follow the base call, which clears the key.
    SetHotKey(static_cast<std::uint32_t>(kHotKeys[m_nSlot % 10]));
}

// Slot 0 with a skill called Fireball gets the caption and hover text "1 Fireball". Without a
// picture the text is still set.
void CQuickItemSlotButton::ShowPicture(const CFrame* picture, const char* name)
{
    std::string caption(1, kHotKeys[m_nSlot % 10]);
    caption += " ";
    caption += name;
    SetCaption(caption.c_str());
    SetHoverText(caption.c_str(), true);
    if (picture) {
        // The scaled copy belongs to this button, because SetPicture is handed a bare pointer that
        // has to stay valid while it is shown.
        ScaleFrameToFit(*picture, kWidth, kHeight, m_pScaledPicture);
        SetPicture(m_pScaledPicture.get(), false, false);
    } else {
        m_pScaledPicture.reset();
        SetPicture(nullptr, false, false);
    }
    SetSize(kWidth, kHeight);
}

// Records the pair as shown so that Update can tell when it is out of date. The quantity starts at
// 0, which draws no number, and is filled in for items alone.
void CQuickItemSlotButton::SetContent(std::int32_t item, std::uint32_t skill)
{
    m_bUsable = true;
    m_nShownItem = item;
    m_nShownSkill = skill;
    m_nQuantity = 0;
    // Tested before the item, so a pair that holds both acts as the skill.
    if (skill != 0) {
        // The handler carries the skill's index with it, so it has to be replaced whenever the
        // content changes.
        SetClickHandler(new CJFunctionClickHandlerWithArg<std::uint32_t>(&CCharacterSkillsWindow::SendSelectSkill, skill));
        const CSkillDescription* description = GetSkillDescriptionList().GetAt(skill);
        CFrameList&              frames = GetFrameList();
        const std::uint32_t      image = description ? description->GetImage() : 0;
        // Image 0 and an index past the end of the frame list both mean no picture.
        ShowPicture(image != 0 && image < frames.GetCount() ? frames.GetAt(image) : nullptr,
                    description ? description->GetDisplayName().GetText().GetCString() : "");
    } else if (item != -1) {
        SetClickHandler(new CJFunctionClickHandlerWithArg<std::int32_t>(&CCharacterInventoryWindow::UseOrEquipInventoryItem, item));
        const CInventoryClientData* inventory = GetLocalInventoryClientData();
        const CInventoryClientItem* entry = inventory ? inventory->FindItemByUniqueSelectID(item) : nullptr;
        if (!entry) {
            // Not on the sheet yet: the next Update sees the difference and tries again.
            m_nShownItem = -1;
            return;
        }
        m_nQuantity = entry->GetQuantity();
        ShowPicture(CInventoryItemButton::ItemPicture(entry->GetImage()), entry->GetName().GetCString());
    } else {
        SetClickHandler(nullptr);
        m_pScaledPicture.reset();
        SetPicture(nullptr, false, false);
        SetCaption("");
        SetHoverText("", true);
    }
}

// The player's own inventory and profile decide when they are there, and can empty the slot.
// Without them the client's copy of the data decides, and that changes the usable flag and
// quantity but leaves the assignment alone.
void CQuickItemSlotButton::Update(float elapsed)
{
    // A drag ends where no slot hears of it: the frame goes with the dragged picture.
    if (m_bDropHighlight && !CMousePointer::GetInstance().HasDragImage()) m_bDropHighlight = false;
    const CInventoryClientData*  inventory = GetLocalInventoryClientData();
    // Without inventory data nothing can be checked, so the configuration is not fetched and the
    // slot stays as it is.
    CQuickItemBarConfiguration* configuration = inventory ? GetQuickItemBarConfiguration() : nullptr;
    if (!configuration) {
        CJButton::Update(elapsed);
        return;
    }
    const CQuickItemBarSlotConfiguration& slot = configuration->GetSlot(m_nSlot);
    if (slot.m_nItem != -1) {
        CAIInventory* own = CAIInventory::GetFromLayerPart(CLayerHolder::GetPlayerCharacter(0));
        if (own && !own->FindItemBySelectID(slot.m_nItem)) {
            m_nQuantity = 0;
            // This changes the entry that slot refers to, so the skill check below is skipped and
            // the comparison after it sees the emptied pair and clears the button.
            configuration->SetSlot(m_nSlot, -1, 0);
        } else if (const CInventoryClientItem* entry = inventory->FindItemByUniqueSelectID(slot.m_nItem)) {
            m_bUsable = true;
            m_nQuantity = entry->GetQuantity();
        } else {
            // Reached when the client's data lacks the item, even if the player's own inventory
            // still has it.
            m_bUsable = false;
        }
    }
    if (slot.m_nSkill != 0) {
        if (CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(0)) {
            // Both values must be 0 or less: a skill with base 0 and a current value of 2 stays in
            // the slot.
            if (profile->GetSkillValue(slot.m_nSkill) <= 0 && profile->GetSkillBaseValue(slot.m_nSkill) <= 0)
                configuration->SetSlot(m_nSlot, -1, 0);
        } else if (const CCharacterSkillClientData* skill = GetLocalCharacterClientData().GetSkill(slot.m_nSkill)) {
            m_bUsable = skill->m_nSkillBase > 0 || skill->m_nSkillModified > 0;
        }
    }
    // Comes after the checks so that a slot emptied above is cleared in the same frame.
    if (slot.m_nItem != m_nShownItem || slot.m_nSkill != m_nShownSkill) SetContent(slot.m_nItem, slot.m_nSkill);
    CJButton::Update(elapsed);
}

void CQuickItemSlotButton::Draw(COffsetClippedProxyFrame& frame)
{
    // An empty slot draws nothing of its own: the bar's picture shows through.
    if (m_bUsable && GetPicture()) CJButton::Draw(frame);
    // Drawn whatever the slot holds, so an empty slot can also show that it would take the drop.
    if (m_bDropHighlight) frame.DrawRectXY(0, 0, GetWidth(), GetHeight(), &kDropColour);
    // Skills and empty slots have quantity 0 and so get no number.
    if (m_nQuantity == 0 || !m_bUsable) return;
    if (CFont* font = CQurnStatBar::NumbersFont())
        font->DrawText(&frame, GetWidth(), GetHeight() - font->GetBaseHeight(),
                       CInventoryItemButton::QuantityText(m_nQuantity), kRightAligned, 0);
}

// Called while something is dragged over the slot and again when it is let go. Both calls accept
// the message and set the pointer; the release alone assigns.
void CQuickItemSlotButton::OnInventoryItemDragged(CDragAndDropInventoryItemMessage& message)
{
    // The message comes only to the window under the pointer: this slot, whose frame takes over
    // from any other slot's.
    if (CJWindow* parent = GetParent())
        for (CJWindow* sibling = parent->GetFirstChild(); sibling; sibling = sibling->GetNextSibling())
            if (auto* slot = dynamic_cast<CQuickItemSlotButton*>(sibling)) slot->m_bDropHighlight = false;
    // The frame shows during the drag and goes out on release.
    m_bDropHighlight = !message.m_bReleased;
    message.m_bAccepted = true;
    // A pointer the data lacks leaves the current one.
    static SKeptIndex   kept;
    CSequenceList&      sequences = GetSequenceList();
    const std::uint32_t cursor = sequences.FindKept("Make Shortcut Cursor", kept);
    if (cursor < sequences.GetCount()) message.m_pCursor = sequences.GetAt(cursor);
    if (!message.m_bReleased) return;
    const std::int32_t  item = message.m_nUniqueSelectId < -1 ? -1 : message.m_nUniqueSelectId;
    // The index arrives signed, and a negative one cast straight to unsigned would become a huge
    // skill index; -1 therefore becomes 0, no skill.
    const std::uint32_t skill = message.m_nSkillIndex > 0 ? static_cast<std::uint32_t>(message.m_nSkillIndex) : 0;
    // Storing the pair also empties another slot that held it, so dragging the same item to a
    // second slot moves the shortcut.
    if (CQuickItemBarConfiguration* configuration = GetQuickItemBarConfiguration()) configuration->SetSlot(m_nSlot, item, skill);
    SetContent(item, skill);
}
