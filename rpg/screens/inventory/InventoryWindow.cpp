#include "rpg/screens/inventory/InventoryWindow.h"

#include "rpg/content/InventoryClientData.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/NormalBlitType.h"
#include "rpg/graphics2d/ProxyFrame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/rules/CharacterClientData.h"
#include "rpg/rules/DerivedCharacterAttribute.h"
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/screens/inventory/EquippedItemSlotWindow.h"
#include "rpg/screens/inventory/InventoryItemFilters.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

constexpr std::uint32_t kEscapeKey = 27;
constexpr std::int32_t  kWeightWidth = 52;

constexpr std::int32_t  kCentred = 1;  // the fonts' centred alignment

const CLocalizedCaption kWeightCaption("Weight");
const CLocalizedCaption kGoldCaption("Gold");
const CLocalizedCaption kDropGoldCaption("Drop Gold");
const CLocalizedCaption kCloseCaption("Close Inventory");
const CLocalizedCaption kTitle("Inventory");
const CLocalizedCaption kShowAll("Show All");
const CLocalizedCaption kShowArmor("Show Armor");
const CLocalizedCaption kShowWeapons("Show Weapons");
const CLocalizedCaption kShowMisc("Show Miscellaneous");
const CLocalizedCaption kShowQuest("Show Quest Items");

struct SFilterButton {
    const char*                image;
    const CLocalizedCaption*   caption;
    InventoryItemFilter        filter;
};
const SFilterButton kFilterButtons[] = {{"Show All", &kShowAll, &IsAnyItem},
                                        {"Show Armor", &kShowArmor, &IsArmorItem},
                                        {"Show Weapons", &kShowWeapons, &IsWeaponItem},
                                        {"Show Misc", &kShowMisc, &IsMiscellaneousItem},
                                        {"Show Quest Items", &kShowQuest, &IsQuestItem}};

struct SSlotWindow {
    const char*  slotType;
    std::int32_t subSlot, x, y, width, height;
};
const SSlotWindow kSlotWindows[] = {{"Finger", 0, 12, 404, 18, 18}, {"Finger", 1, 31, 385, 18, 18},
                                    {"Weapon", 0, 56, 383, 34, 32}, {"Hand", 0, 97, 376, 35, 30},
                                    {"Arm", 0, 139, 368, 33, 30},   {"Body", 0, 180, 365, 38, 32},
                                    {"Head", 0, 226, 367, 32, 32},  {"Neck", 0, 266, 374, 35, 32},
                                    {"Waist", 0, 308, 383, 33, 32}, {"Foot", 0, 350, 384, 37, 38}};

CFrame* FindFrame(const std::string& name)
{
    CFrameList&         frames = GetFrameList();
    const std::uint32_t index = frames.FindIndexByName(name.c_str(), 0);
    return index < frames.GetCount() ? frames.GetAt(index) : nullptr;
}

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

CJStaticText* AddLabel(CJWindow& parent, std::int32_t x, std::int32_t y, const char* hover)
{
    auto* label = new CJStaticText(&parent, "");
    label->SetDrawLayer(1);
    label->SetHoverText(hover, true, false);
    parent.AddChildAtBack(label, 0, nullptr, 0, 0, kPlaceNoGrow);
    label->MoveTo(x, y);
    return label;
}

}  // namespace

void SetUpPictureButton(CJWindow& parent, CJButton& button, const char* caption, const char* image)
{
    button.SetDrawLayer(1);
    button.SetCaption(caption);
    CFrame* pressed = FindFrame(std::string(image) + " Pressed");
    CFrame* hover = FindFrame(std::string(image) + " Hover");
    button.SetHoverText(caption, true);
    if (pressed && hover) {
        button.SetPicture(pressed, false, true);
        button.SetBackgroundPicture(hover);
        const auto rect = [](const CFrame& f) {
        return RECT{f.GetXOffset(), f.GetYOffset(), f.GetXOffset() + static_cast<std::int32_t>(f.GetWidth()),
                    f.GetYOffset() + static_cast<std::int32_t>(f.GetHeight())};
    };
    const RECT a = rect(*pressed), b = rect(*hover);
        button.SetRect(RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                            std::max(a.bottom, b.bottom)});
    } else {
        button.FitToCaption();
    }
    parent.AddChildAtBack(&button, 0, nullptr, 0, 0, kPlaceNoGrow);
}

CInventoryWindow::CInventoryWindow(CJWindow* parent) : CHudSideWindow(parent, "")
{
    MoveTo(0, 0);
    m_pClose = new CJButton(this, "");
    m_pClose->SetClickHandler(new CJMemberClickHandler<CInventoryWindow>(*this, &CInventoryWindow::OnCloseClicked));
    SetUpPictureButton(*this, *m_pClose, kCloseCaption.GetCString(), "Close Inventory Button");
    m_pClose->SetHotKey(kEscapeKey);
    if (!FindFrame("Close Inventory Button Pressed")) m_pClose->MoveTo(kWidth - m_pClose->GetWidth() - 8, 8);

    m_pItemList = new CCharacterInventoryWindow(this, CCharacterInventoryWindow::kPlayersInventory,
                                                CCharacterInventoryWindow::kInventoryMode);
    AddChildAtBack(m_pItemList, 0, nullptr, 0, 0, kPlaceNoGrow);
    m_pItemList->MoveTo(24, 61);
    AddFilterButtons();

    m_pDropGold = new CJButton(this, "");
    m_pDropGold->SetHoverText(kDropGoldCaption.GetCString(), true);
    m_pDropGold->SetClickHandler(new CJFunctionClickHandler(&CCharacterInventoryWindow::SendGoldDrop));
    AddChildAtBack(m_pDropGold, 0, nullptr, 0, 0, kPlaceNoGrow);
    m_pDropGold->SetRect(RECT{313, 349, 341, 372});
    AddReadouts();
    for (const SSlotWindow& slot : kSlotWindows) {
        auto* window = new CEquippedItemSlotWindow(this, slot.x, slot.y, slot.width, slot.height, slot.slotType,
                                                   slot.subSlot);
        AddChildAtBack(window, 0, nullptr, 0, 0, kPlaceNoGrow);
        window->MoveTo(slot.x, slot.y);
    }
}

void CInventoryWindow::AddFilterButtons()
{
    std::int32_t captionX = 24;  // where captioned buttons go when the data lacks their pictures
    for (std::size_t i = 0; i < std::size(kFilterButtons); ++i) {
        const SFilterButton& row = kFilterButtons[i];
        auto* button = new CJRadioButton(this, "", i == 0 ? nullptr : m_pFilters[0]);
        button->SetClickHandler(new CJMemberClickHandlerWithArg<CCharacterInventoryWindow, InventoryItemFilter>(
            *m_pItemList, row.filter, &CCharacterInventoryWindow::SetFilter));
        SetUpPictureButton(*this, *button, row.caption->GetCString(), row.image);
        if (!FindFrame(std::string(row.image) + " Pressed")) {
            button->MoveTo(captionX, 32);
            captionX += button->GetWidth() + 4;
        }
        m_pFilters[i] = button;
    }
    m_pFilters[0]->SetChecked(1);
}

void CInventoryWindow::AddReadouts()
{
    CFont* numbers = NumbersFont();
    m_pGold = AddLabel(*this, 337, 352, kGoldCaption.GetCString());
    m_pGold->SetAlignment(0);
    m_pWeightHotspot = AddLabel(*this, 61, 345, kWeightCaption.GetCString());
    m_pWeightHotspot->SetSize(25, 21);
    m_pWeight = AddLabel(*this, 13, 352, kWeightCaption.GetCString());
    m_pWeight->SetAlignment(2);
    if (numbers) {
        m_pGold->SetFont(numbers);
        m_pWeight->SetFont(numbers);
    }
    m_pWeight->SetWidth(kWeightWidth);
}

void CInventoryWindow::OnCloseClicked() { RequestClose(); }

void CInventoryWindow::Update(float elapsed)
{
    const CInventoryClientData* inventory = GetLocalInventoryClientData();
    const std::int32_t          carried = inventory ? inventory->GetEncumbrance() : 0;
    m_pWeight->SetCaption((std::to_string(carried) + "/" + std::to_string(CarryWeight())).c_str());
    m_pWeight->SetWidth(kWeightWidth);
    m_pGold->SetCaption(std::to_string(inventory ? inventory->GetMoney() : 0).c_str());
    CHudSideWindow::Update(elapsed);
}

void CInventoryWindow::Draw(COffsetClippedProxyFrame& frame)
{
    // The theme's frame, the item list under the background picture (seen where the picture is
    // transparent), the title, then the buttons, labels and slots on top.
    DrawFrame(frame);
    DrawChildren(frame, 0);
    static SKeptIndex   kept;
    CFrameList&         frames = GetFrameList();
    const std::uint32_t background = frames.FindKept("Inventory Background", kept);
    if (CFrame* picture = background < frames.GetCount() ? frames.GetAt(background) : nullptr)
        frame.BlitAt(picture, 0, 0, GetNormalBlitType());
    if (CFont* font = GetHeadingFont()) font->DrawText(&frame, kWidth / 2, 4, CStr(kTitle.GetCString()), kCentred, 0);
    DrawChildren(frame, 1);
}

bool CInventoryWindow::Key(std::uint32_t code) { return CHudSideWindow::Key(code); }
