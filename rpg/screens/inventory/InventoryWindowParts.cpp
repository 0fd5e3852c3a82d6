/*
 * Builds, refreshes and frames the controls that two windows have in common. Fixed tables give the
 * filters and the equipment slots, and the Add functions turn their rows into children of the
 * parent passed in. Picture buttons take place and size from their frames' offsets, so the artwork
 * decides the layout and captions step in where it is absent. The readouts are created once, and
 * the caller then passes them to UpdateInventoryReadouts whenever the figures should be read
 * again.
 */
#include "rpg/screens/inventory/InventoryWindowParts.h"

#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/screens/inventory/EquippedItemSlotWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/themes/AlphaSkinData.h"
#include "rpg/windows/themes/AlphaTheme.h"
#include "rpg/windows/themes/SkinBorderDrawing.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The weight label keeps this width whatever its text, which holds its right-aligned end in place.
constexpr std::int32_t kWeightWidth = 52;
constexpr std::int32_t kLeftAligned = 0, kRightAligned = 2;

const CLocalizedCaption kWeightCaption("Weight");
const CLocalizedCaption kGoldCaption("Gold");
const CLocalizedCaption kShowAll("Show All");
const CLocalizedCaption kShowArmor("Show Armor");
const CLocalizedCaption kShowWeapons("Show Weapons");
const CLocalizedCaption kShowMisc("Show Miscellaneous");
const CLocalizedCaption kShowQuest("Show Quest Items");

// One filter button: the stem of its picture names, to which " Pressed" and " Hover" are added,
// its caption, and the test that an item must pass to be listed.
struct SFilterButton {
    const char*              image;
    const CLocalizedCaption* caption;
    InventoryItemFilter      filter;
};
// The order is the order of the buttons handed back, and the first row leads the radio group and
// starts checked.
const SFilterButton kFilterButtons[kInventoryFilterCount] = {{"Show All", &kShowAll, &IsAnyItem},
                                                             {"Show Armor", &kShowArmor, &IsArmorItem},
                                                             {"Show Weapons", &kShowWeapons, &IsWeaponItem},
                                                             {"Show Misc", &kShowMisc, &IsMiscellaneousItem},
                                                             {"Show Quest Items", &kShowQuest, &IsQuestItem}};

// One equipment slot; subSlot tells apart slots of the same type, and the place is relative to the
// parent window.
struct SSlotWindow {
    const char*  slotType;
    std::int32_t subSlot, x, y, width, height;
};
const SSlotWindow kSlotWindows[] = {{"Finger", 0, 12, 404, 18, 18}, {"Finger", 1, 31, 385, 18, 18},
                                    {"Weapon", 0, 56, 383, 34, 32}, {"Hand", 0, 97, 376, 35, 30},
                                    {"Arm", 0, 139, 368, 33, 30},   {"Body", 0, 180, 365, 38, 32},
                                    {"Head", 0, 226, 367, 32, 32},  {"Neck", 0, 266, 374, 35, 32},
                                    {"Waist", 0, 308, 383, 33, 32}, {"Foot", 0, 350, 384, 37, 38}};

// Falls back to the first font when the list has none of that name, and answers null only when
// there is no list or it is empty, or when the chosen entry itself is null.
CFont* NumbersFont()
{
    CFontList*          fonts = GetFontList();
    const std::uint32_t count = fonts ? fonts->GetCount() : 0;
    if (count == 0) return nullptr;
    const std::uint32_t index = fonts->FindIndexByName("Numbers", 0);
    return static_cast<CFont*>(fonts->GetItem(index < count ? index : 0));
}

// The modified carry weight of the local sheet; 0 when the rules or the sheet lack it.
std::int32_t CarryWeight()
{
    static SKeptIndex   kept;
    const std::uint32_t index = GetDerivedCharacterAttributeList().FindKept("CarryWeight", kept);
    const std::int32_t* value = GetLocalCharacterClientData().GetDerivedAttributesModified().At(index);
    return value ? *value : 0;
}

// The area a frame covers when drawn at its own offset, right and bottom exclusive: offset 10, 20
// and size 30 x 15 give {10, 20, 40, 35}.
RECT FrameRect(const CFrame& f)
{
    return RECT{f.GetXOffset(), f.GetYOffset(), f.GetXOffset() + static_cast<std::int32_t>(f.GetWidth()),
                f.GetYOffset() + static_cast<std::int32_t>(f.GetHeight())};
}

}  // namespace

CFrame* FindInterfaceFrame(const char* name)
{
    // A result at or beyond the count means that the name was not found.
    CFrameList&         frames = GetFrameList();
    const std::uint32_t index = frames.FindIndexByName(name, 0);
    return index < frames.GetCount() ? frames.GetAt(index) : nullptr;
}

void SetUpPictureButton(CJWindow& parent, CJButton& button, const char* caption, const char* image)
{
    button.SetDrawLayer(1);
    button.SetCaption(caption);
    CFrame* pressed = FindInterfaceFrame((std::string(image) + " Pressed").c_str());
    CFrame* hover = FindInterfaceFrame((std::string(image) + " Hover").c_str());
    button.SetHoverText(caption, true);
    // Both pictures are required; with just one of them the button falls back to its caption.
    if (pressed && hover) {
        button.SetPicture(pressed, false, true);
        button.SetBackgroundPicture(hover);
        const RECT a = FrameRect(*pressed), b = FrameRect(*hover);
        // The smallest rectangle holding both pictures, so neither is cut off: {10, 20, 40, 35}
        // and {8, 22, 38, 36} give {8, 20, 40, 36}. The button then scrolls by 8, 20, and the
        // first picture lands at 2, 0 inside it.
        const RECT area{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                        std::max(a.bottom, b.bottom)};
        button.SetRect(area);
        // The pictures draw at their own offsets, which place them in the parent: scrolled by the
        // rectangle's corner they land in the button, where its pixel hit test looks too.
        button.SetScrollPosition(area.left, area.top);
    } else {
        button.FitToCaption();
    }
    parent.AddChildAtBack(&button, 0, nullptr, 0, 0, kPlaceNoGrow);
}

void AddInventoryFilterButtons(CJWindow& parent, CJButton* (&buttons)[kInventoryFilterCount],
                               const std::function<CJClickHandler*(InventoryItemFilter)>& makeHandler)
{
    std::int32_t captionX = 24;  // where captioned buttons go when the data lacks their pictures
    for (std::size_t i = 0; i < kInventoryFilterCount; ++i) {
        const SFilterButton& row = kFilterButtons[i];
        // The first button gets no leader and the later ones get buttons[0], so the loop must
        // store that entry before its second pass.
        auto* button = new CJRadioButton(&parent, "", i == 0 ? nullptr : buttons[0]);
        button->SetClickHandler(makeHandler(row.filter));
        SetUpPictureButton(parent, *button, row.caption->GetCString(), row.image);
        // Only captioned buttons advance captionX. With widths 60 and 70 they stand at 24 and 88,
        // and the next would go to 162.
        if (!FindInterfaceFrame((std::string(row.image) + " Pressed").c_str())) {
            button->MoveTo(captionX, 32);
            captionX += button->GetWidth() + 4;
        }
        buttons[i] = button;
    }
    buttons[0]->SetChecked(1);
}

CJStaticText* AddInventoryLabel(CJWindow& parent, std::int32_t x, std::int32_t y, const char* hover)
{
    auto* label = new CJStaticText(&parent, "");
    label->SetDrawLayer(1);
    label->SetHoverText(hover, true, false);
    parent.AddChildAtBack(label, 0, nullptr, 0, 0, kPlaceNoGrow);
    label->MoveTo(x, y);
    return label;
}

SInventoryReadouts AddInventoryReadouts(CJWindow& parent)
{
    SInventoryReadouts readouts;
    readouts.gold = AddInventoryLabel(parent, 337, 352, kGoldCaption.GetCString());
    readouts.gold->SetAlignment(kLeftAligned);
    // This label never gets a caption here; its fixed size gives the area where the hover text
    // applies.
    readouts.weightHotspot = AddInventoryLabel(parent, 61, 345, kWeightCaption.GetCString());
    readouts.weightHotspot->SetSize(25, 21);
    readouts.weight = AddInventoryLabel(parent, 13, 352, kWeightCaption.GetCString());
    readouts.weight->SetAlignment(kRightAligned);
    // Without any font the labels keep the one they already have.
    if (CFont* numbers = NumbersFont()) {
        readouts.gold->SetFont(numbers);
        readouts.weight->SetFont(numbers);
    }
    readouts.weight->SetWidth(kWeightWidth);
    return readouts;
}

// Both labels must be set, as they are used unchecked. With no local inventory the weight carried
// and the gold show as 0.
void UpdateInventoryReadouts(const SInventoryReadouts& readouts)
{
    const CInventoryClientData* inventory = GetLocalInventoryClientData();
    const std::int32_t          carried = inventory ? inventory->GetEncumbrance() : 0;
    readouts.weight->SetCaption((std::to_string(carried) + "/" + std::to_string(CarryWeight())).c_str());
    // Set again after the caption, so the right-aligned text ends at 13 + 52 = 65 in the parent,
    // however long it is.
    readouts.weight->SetWidth(kWeightWidth);
    readouts.gold->SetCaption(std::to_string(inventory ? inventory->GetMoney() : 0).c_str());
}

void DrawItemListFrame(const CJWindow& window, CFrameInterface& frame, const CJWindow& list)
{
    // The cast gives null for a theme of another kind and for no theme at all; either way no
    // border is drawn.
    const auto* skin = dynamic_cast<const CJWindowAlphaTheme*>(window.GetTheme());
    const CSkinBorder* border = skin ? skin->GetOptions().m_pListBoxBorder : nullptr;
    if (border) DrawSkinBorderEdge(window, frame, list.GetRect(), *border, false);
}

void AddEquippedItemSlotWindows(CJWindow& parent)
{
    for (const SSlotWindow& slot : kSlotWindows) {
        auto* window = new CEquippedItemSlotWindow(&parent, slot.x, slot.y, slot.width, slot.height, slot.slotType,
                                                   slot.subSlot);
        parent.AddChildAtBack(window, 0, nullptr, 0, 0, kPlaceNoGrow);
        // The table's place is applied once more after the child is added, so it has the last word
        // over the placement done there.
        window->MoveTo(slot.x, slot.y);
    }
}
