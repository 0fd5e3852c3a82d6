/*
 * Runs a trade between the player's item list and the merchant's, one selected item at a time. A
 * selection in either list goes through SetSelection, which stores the item's id and side and
 * refreshes the name, quantity, total and button. Pressing the button or activating a list entry
 * leads to OnBuySellPressed, which may ask first, and then to BuySell, which checks and sends the
 * request. The item is looked up by its id at each step instead of being held by pointer. The
 * constructor pauses the game and registers the window as the current one; the destructor undoes
 * both and ends the merchant session.
 */
#include "rpg/screens/inventory/MerchantWindow.h"

#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/merchants/MerchantWindowCalls.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/SpinBox.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/controls/ThemedWindow.h"
#include "rpg/windows/frames/MessageBox.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::uint32_t kEscapeKey = 27, kLoadWindowKey = 2, kSaveWindowKey = 20, kQuickLoadKey = 26;
constexpr std::int32_t  kCentred = 1;        // the fonts' centred alignment
constexpr std::int32_t  kCentredPlace = 6;   // the toolkit's centred placement
constexpr std::int32_t  kControlsY = 400;
// Also the right limit for the item name, which starts further left on the same line.
constexpr std::int32_t  kQuantityX = 640;

const CLocalizedCaption kCloseCaption("Close merchant window");
const CLocalizedCaption kBuyCaption("Buy");
const CLocalizedCaption kSellCaption("Sell");
const CLocalizedCaption kSorryCaption("Sorry");
const CLocalizedCaption kNotEnoughGold("You do not have enough gold to buy this item");
const CLocalizedCaption kCannotSell("You can not sell this item");
const CLocalizedCaption kTotalCost("Total cost");
const CLocalizedCaption kTotalSale("Total sale price");
const CLocalizedCaption kQuantityCaption("Quantity");
const CLocalizedCaption kGoldCaption("Gold");
const CLocalizedCaption kCancelCaption("Cancel");
const CLocalizedCaption kConfirmationCaption("Confirmation");
const CLocalizedCaption kSellEquipped("This item is currently equipped.  Are you sure you want to sell it?");

constexpr const char* kPrimaryTheme = "QURN Primary Skin Theme";

// The open merchant window, or null. The constructor sets it and the destructor clears it, and
// OnOpenWindow opens no second window while it is set.
CMerchantWindow* g_pCurrent = nullptr;

// Maps a side to the inventory its items come from: buying takes from the merchant's, selling from
// the player's. The result can be null, and SelectedItem checks for that.
CInventoryClientData* SideInventory(CMerchantWindow::ESide side)
{
    CCharacterClientData& sheet = GetLocalCharacterClientData();
    return side == CMerchantWindow::kBuying ? sheet.GetMerchantsInventory() : sheet.GetPlayersInventory();
}

// Counts a missing inventory as no money, so a purchase with a total above 0 is then refused.
std::int64_t PlayersMoney()
{
    const CInventoryClientData* inventory = GetLocalInventoryClientData();
    return inventory ? inventory->GetMoney() : 0;
}

// The confirmation box may outlive the window, so its button finds the current one.
void SellAfterConfirmation()
{
    // BuySell looks the selection up afresh, so it does nothing if the item has gone while the box
    // was open.
    if (CMerchantWindow* window = CMerchantWindow::GetCurrent()) window->BuySell();
}

// A modal box of the primary skin theme, centred on the screen.
CJMessageBox* OpenBox(const char* title, const char* text, const char* caption)
{
    CScreenWindow* screen = CScreenWindow::GetInstance();
    // Callers that add buttons to the box must check for this null.
    if (!screen) return nullptr;
    CJThemedWindow theme(kPrimaryTheme);
    auto* box = new CJMessageBox(&theme, CStr(title), text, nullptr, caption, nullptr);
    box->SetModal(true);
    screen->AddChildAtTop(box, kCentredPlace, nullptr, kDefaultDistance, kDefaultDistance, 0);
    return box;
}

}  // namespace

CMerchantWindow* CMerchantWindow::GetCurrent() { return g_pCurrent; }

void CMerchantWindow::OnOpenWindow()
{
    CGameBase*     game = GetGame();
    CScreenWindow* screen = CScreenWindow::GetInstance();
    // A second open call while one window stands belongs to the same trade on this machine.
    if (!game || !screen || g_pCurrent) return;
    // The stat bar is the preferred parent; the screen stands in when there is no bar.
    CJWindow* bar = CQurnStatBar::GetInstance();
    game->AddWindow(new CMerchantWindow(bar ? bar : screen), false);
}

CMerchantWindow::CMerchantWindow(CJWindow* parent) : CJFramedWindow(parent, "")
{
    g_pCurrent = this;
    // Paired with the Resume in the destructor, so the game stays paused for as long as the window
    // exists.
    if (CGameBase* game = GetGame()) game->Pause(true);
    SetSize(kWidth, kHeight);
    MoveTo(0, 0);
    SetModal(true);
    SetMovable(false);

    m_pClose = new CJButton(this, "");
    m_pClose->SetClickHandler(new CJMemberClickHandler<CMerchantWindow>(*this, &CMerchantWindow::OnCloseClicked));
    SetUpPictureButton(*this, *m_pClose, kCloseCaption.GetCString(), "Merchant Window Close Button");
    if (!FindInterfaceFrame("Merchant Window Close Button Pressed"))
        m_pClose->MoveTo(kWidth - m_pClose->GetWidth() - 8, 8);

    // Both lists report activation to the same method but selection to separate ones, because the
    // selection handler is what tells which side the item is on.
    const auto addList = [this](CCharacterInventoryWindow::ESource source, void (CMerchantWindow::*onSelection)(),
                                std::int32_t x, std::int32_t y) {
        auto* list = new CCharacterInventoryWindow(this, source, CCharacterInventoryWindow::kMerchantMode);
        list->SetSelectionHandler(new CJMemberClickHandler<CMerchantWindow>(*this, onSelection));
        list->SetActivateHandler(new CJMemberClickHandler<CMerchantWindow>(*this, &CMerchantWindow::OnListActivated));
        AddChildAtBack(list, 0, nullptr, 0, 0, kPlaceNoGrow);
        list->MoveTo(x, y);
        return list;
    };
    m_pPlayerList = addList(CCharacterInventoryWindow::kPlayersInventory, &CMerchantWindow::OnPlayerListSelection, 24, 61);
    m_pMerchantList =
        addList(CCharacterInventoryWindow::kMerchantsInventory, &CMerchantWindow::OnMerchantListSelection, 426, 51);
    // The handlers bind to this window instead of to one list, so that a single click filters both
    // sides.
    AddInventoryFilterButtons(*this, m_pFilters, [this](InventoryItemFilter filter) -> CJClickHandler* {
        return new CJMemberClickHandlerWithArg<CMerchantWindow, InventoryItemFilter>(*this, filter,
                                                                                     &CMerchantWindow::SetFilter);
    });
    AddTradeControls();
    // Must follow AddTradeControls, since it writes to the labels, the quantity box and the button
    // made there. It puts them in the state for no selection.
    SetSelection(-1, kBuying);
    AddEquippedItemSlotWindows(*this);
}

// Creates the controls that SetSelection and UpdateTotal fill in. Their texts and the quantity's
// range depend on the selected item and are set there.
void CMerchantWindow::AddTradeControls()
{
    m_pItemName = AddInventoryLabel(*this, 420, kControlsY, "");
    m_pGoldHotspot = AddInventoryLabel(*this, 313, 345, kGoldCaption.GetCString());
    m_pGoldHotspot->SetSize(28, 23);
    m_Readouts = AddInventoryReadouts(*this);

    m_pQuantity = new CJSpinBox(this, "", "19999");
    m_pQuantity->SetDrawLayer(1);
    m_pQuantity->SetHoverText(kQuantityCaption.GetCString(), true);
    m_pQuantity->SetStep(1.0f);
    AddChildAtBack(m_pQuantity, 0, nullptr, 0, 0, kPlaceNoGrow);
    m_pQuantity->MoveTo(kQuantityX, kControlsY);

    m_pTotal = AddInventoryLabel(*this, 700, kControlsY, "");
    m_pBuySell = new CJButton(this, kSellCaption.GetCString());
    m_pBuySell->SetDrawLayer(1);
    m_pBuySell->SetClickHandler(new CJMemberClickHandler<CMerchantWindow>(*this, &CMerchantWindow::OnBuySellPressed));
    AddChildAtBack(m_pBuySell, 0, nullptr, 0, 0, kPlaceNoGrow);
    m_pBuySell->FitToCaption();
    m_pBuySell->MoveTo(750, kControlsY);
}

// Clean-up sits here and not in the close handlers, so it runs however the window comes to be
// destroyed.
CMerchantWindow::~CMerchantWindow()
{
    if (CGameBase* game = GetGame()) game->Resume(true);
    // Clears the pointer only if it still names this window, so another window's registration is
    // left alone.
    if (g_pCurrent == this) g_pCurrent = nullptr;
    CQurnStatBar::OnWindowClosed(this);
    SendMerchantSessionEnded();
}

void CMerchantWindow::OnCloseClicked() { RequestClose(); }

void CMerchantWindow::SetFilter(InventoryItemFilter filter)
{
    m_pPlayerList->SetFilter(filter);
    m_pMerchantList->SetFilter(filter);
}

// Clears the other list first, because the window holds one id and one side: the two lists must
// not both show a selection.
void CMerchantWindow::OnPlayerListSelection()
{
    m_pMerchantList->ClearSelection();
    SetSelection(m_pPlayerList->GetSelectedItem(), kSelling);
}

void CMerchantWindow::OnMerchantListSelection()
{
    m_pPlayerList->ClearSelection();
    SetSelection(m_pMerchantList->GetSelectedItem(), kBuying);
}

void CMerchantWindow::OnListActivated() { OnBuySellPressed(); }

// Null when nothing is selected, when that side has no inventory, or when the id is no longer in
// it. Callers must expect null even after a valid selection.
CInventoryClientItem* CMerchantWindow::SelectedItem() const
{
    CInventoryClientData* inventory = m_nSelectedItem == -1 ? nullptr : SideInventory(m_eSide);
    return inventory ? inventory->FindItemByUniqueSelectID(m_nSelectedItem) : nullptr;
}

std::int32_t CMerchantWindow::Quantity(const CInventoryClientItem& item) const
{
    const std::int32_t typed = TruncateToInt32(static_cast<float>(m_pQuantity->GetEdit()->GetCaptionAsFloat()));
    // Keeps the number within the stack: 12 typed for a stack of 5 gives 5, and 0 gives 1. The
    // inner max turns a stack of 0 into 1, as std::clamp needs an upper bound that is not below
    // the lower one.
    return std::clamp(typed, 1, std::max(item.GetQuantity(), 1));
}

// An id of -1 means no selection and disables the button and the quantity box. BuySell also calls
// this with the unchanged id to refresh everything after part of a stack is traded.
void CMerchantWindow::SetSelection(std::int32_t uniqueSelectId, ESide side)
{
    // Side and id are stored before anything else, since SelectedItem and UpdateTotal read them
    // from the members.
    m_eSide = side;
    m_nSelectedItem = uniqueSelectId;
    const bool buying = side == kBuying;
    m_pBuySell->SetCaption((buying ? kBuyCaption : kSellCaption).GetCString());
    const bool selected = uniqueSelectId != -1;
    m_pBuySell->SetEnabled(selected);
    m_pQuantity->SetEnabled(selected);
    if (const CInventoryClientItem* item = SelectedItem()) {
        m_pItemName->SetCaption(item->GetName().GetCString());
        // The name may run up to the quantity box less one margin. With its left edge at 420 and a
        // margin of 8 that is 640 - 8 - 420 = 212 pixels; the max rules out a negative width.
        m_pItemName->SetWidth(std::max(0, kQuantityX - GetMargin() - m_pItemName->GetRect().left));
        m_pTotal->SetHoverText((buying ? kTotalCost : kTotalSale).GetCString(), true, false);
        const std::int32_t stack = item->GetQuantity();
        // Only a real stack offers a choice. A single item turns the box off again after it was
        // enabled above.
        if (stack > 1) {
            m_pQuantity->SetRange(1.0f, static_cast<float>(stack));
        } else {
            m_pQuantity->SetEnabled(false);
        }
        // The whole stack is the preset, so a press without typing trades all of it.
        m_pQuantity->GetEdit()->SetCaption(std::to_string(std::max(stack, 1)).c_str());
    } else {
        m_pItemName->SetCaption("");
        m_pQuantity->GetEdit()->SetCaption("");
    }
    // Comes last because the total is worked out from the quantity text just set.
    UpdateTotal();
}

void CMerchantWindow::UpdateTotal()
{
    // Starts undimmed each time, as the code below only ever dims; otherwise the state of the
    // previous item would stay.
    m_pBuySell->SetDimmed(false);
    const CInventoryClientItem* item = SelectedItem();
    if (!item) {
        m_pTotal->SetCaption("");
        return;
    }
    const bool         quest = IsQuestItem(*item);
    // The product is taken in 64 bits: a price of 50000 times 50000 pieces is 2500000000, more
    // than 32 signed bits can hold.
    const std::int64_t total = quest ? 0 : std::int64_t{item->GetPrice()} * Quantity(*item);
    m_pTotal->SetCaption(std::to_string(total).c_str());
    // Buying dims when the total exceeds the player's money, so a total equal to it still passes.
    // Selling dims for quest items, which BuySell refuses with a message.
    if (m_eSide == kBuying ? total > PlayersMoney() : quest) m_pBuySell->SetDimmed(true);
}

// Recalculates the total when the quantity box reports a change; other notifications go on to the
// base class.
void CMerchantWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (sender == m_pQuantity && code == kNotifyChanged) {
        UpdateTotal();
        return;
    }
    CJFramedWindow::NotifyParent(sender, code);
}

void CMerchantWindow::OnBuySellPressed()
{
    const CInventoryClientItem* item = SelectedItem();
    // Only the selling side asks, and only for an item whose IsSelected is true, which the box
    // text describes as equipped.
    if (m_eSide == kSelling && item && item->IsSelected()) {
        if (CJMessageBox* box = OpenBox(kConfirmationCaption.GetCString(), kSellEquipped.GetCString(),
                                        kCancelCaption.GetCString())) {
            box->AddButton(kSellCaption.GetCString(), new CJFunctionClickHandler(&SellAfterConfirmation));
            box->AssignHotKeys();
        }
        // Returns even when no box could be opened, so such an item is not sold without the
        // confirmation.
        return;
    }
    BuySell();
}

void CMerchantWindow::ShowRefusal(const char* text) { OpenBox(kSorryCaption.GetCString(), text, nullptr); }

// Checks the selected item and sends the trade. The refusals come before any request and leave the
// selection and the stack as they are, so the player can change the quantity and press again.
void CMerchantWindow::BuySell()
{
    CInventoryClientItem* item = SelectedItem();
    if (!item) return;
    const std::int32_t quantity = Quantity(*item);
    const std::int64_t total = std::int64_t{item->GetPrice()} * quantity;
    const bool         buying = m_eSide == kBuying;
    if (buying && total > PlayersMoney()) {
        ShowRefusal(kNotEnoughGold.GetCString());
        return;
    }
    // Stands before the test for price 0, so a quest item without a price is refused and not
    // dropped.
    if (!buying && IsQuestItem(*item)) {
        ShowRefusal(kCannotSell.GetCString());
        return;
    }
    // An item worth nothing is dropped instead of sold. The drop request carries only the id, so
    // the quantity typed plays no part.
    if (!buying && item->GetPrice() == 0) {
        CCharacterInventoryWindow::SendInventoryItemDrop(m_nSelectedItem);
        SetSelection(-1, kBuying);
        return;
    }
    SendBuySell(m_nSelectedItem, buying, item->GetPrice(), quantity);
    // The whole stack is traded, so no item is left to select. The second test covers a stack of 0
    // or less, for which Quantity gives 1 and the equality fails.
    if (quantity == item->GetQuantity() || item->GetQuantity() <= 0) {
        m_pPlayerList->ClearSelection();
        m_pMerchantList->ClearSelection();
        SetSelection(-1, kBuying);
        return;
    }
    // The local stack shrinks at once: trading 3 of 10 leaves 7, and the SetSelection call then
    // sets the range to 1 to 7 and presets 7.
    item->SetQuantity(item->GetQuantity() - quantity);
    SetSelection(m_nSelectedItem, m_eSide);
}

void CMerchantWindow::Update(float elapsed)
{
    UpdateInventoryReadouts(m_Readouts);
    CJFramedWindow::Update(elapsed);
}

void CMerchantWindow::Draw(COffsetClippedProxyFrame& frame)
{
    // The theme's frame and the skin's frames round the item lists, the lists under the
    // background picture (seen where the picture is transparent), both inventories' names, then
    // the buttons, labels and slots on top.
    DrawFrame(frame);
    DrawItemListFrame(*this, frame, *m_pPlayerList);
    DrawItemListFrame(*this, frame, *m_pMerchantList);
    DrawChildren(frame, 0);
    static SKeptIndex   kept;
    CFrameList&         frames = GetFrameList();
    const std::uint32_t background = frames.FindKept("Merchant Window Background", kept);
    if (CFrame* picture = background < frames.GetCount() ? frames.GetAt(background) : nullptr)
        frame.BlitAt(picture, 0, 0, GetNormalBlitType());
    if (CFont* font = GetHeadingFont()) {
        const CCharacterClientData& sheet = GetLocalCharacterClientData();
        // A quarter and three quarters of the width are the middles of the left and right halves,
        // so each name is centred over its own side. A missing inventory just leaves its name out.
        if (const CInventoryClientData* own = sheet.GetPlayersInventory())
            font->DrawText(&frame, kWidth / 4, 4, own->GetDisplayName(), kCentred, 0);
        if (const CInventoryClientData* goods = sheet.GetMerchantsInventory())
            font->DrawText(&frame, 3 * kWidth / 4, 4, goods->GetDisplayName(), kCentred, 0);
    }
    DrawChildren(frame, 1);
}

bool CMerchantWindow::HotKey(std::uint32_t code)
{
    // The base class goes first, and a key it handles neither closes the window nor ends its modal
    // state.
    if (CJFramedWindow::HotKey(code)) return true;
    if (code == kEscapeKey) {
        RequestClose();
        return true;
    }
    if (code == kLoadWindowKey || code == kSaveWindowKey || code == kQuickLoadKey) {
        // The game handles the key once this window no longer holds the screen.
        SetModal(false);
        RequestClose();
    }
    // False even after the close request above, so the load and save keys still count as
    // unhandled, while Escape is used up here.
    return false;
}
