// The item list's window: rebuilding its rows of item buttons, its selection and its handlers.
#include "rpg/screens/inventory/CharacterInventoryWindow.h"

#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/inventory/InventoryGroupingCategory.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/screens/common/PictureButtonsTheme.h"
#include "rpg/screens/inventory/InventoryItemButton.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::int32_t kRowGap = CInventoryItemRow::kGap;
// Added below each row in merchant mode only, for the price labels that hang under the buttons.
constexpr std::int32_t kPriceLabelRoom = 17;

const CLocalizedCaption kUseHint("Right-click on item to use it.");
// The "%d" in these captions is filled in by WithNumber and not by a printf call, so a translation
// that lacks it is shown unchanged.
const CLocalizedCaption kValue("Value: %d gold pieces");
const CLocalizedCaption kValueEach("Value: %d gold pieces each");
const CLocalizedCaption kCost("Cost: %d gold pieces");
const CLocalizedCaption kCostEach("Cost: %d gold pieces each");

// An index beyond the category list, or an entry of another type, sorts with priority 0.
float SortPriority(std::uint32_t category)
{
    auto& categories = GetInventoryGroupingCategoryList();
    if (category >= categories.GetCount()) return 0.0f;
    const auto* entry = dynamic_cast<const CInventoryGroupingCategory*>(categories.GetAt(category));
    return entry ? entry->GetSortPriority() : 0.0f;
}

// The caption with its first "%d" replaced by the number.
std::string WithNumber(const char* caption, std::int32_t number)
{
    std::string text = caption;
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

}  // namespace

// The first Rebuild runs here, so the list has its rows as soon as it is constructed.
CCharacterInventoryWindow::CCharacterInventoryWindow(CJWindow* parent, ESource source, EMode mode)
    : CJPanelWindow(parent, "~CCharacterInventoryWindow"), m_eSource(source), m_eMode(mode)
{
    SetWidth(kWidth);
    Rebuild();
}

CCharacterInventoryWindow::~CCharacterInventoryWindow() = default;

const char* CCharacterInventoryWindow::UseHintCaption() { return kUseHint.GetCString(); }

// Can be null, so callers test the result and treat null as an empty inventory.
const CInventoryClientData* CCharacterInventoryWindow::Source() const
{
    return m_eSource == kMerchantsInventory ? GetLocalMerchantInventoryClientData() : GetLocalInventoryClientData();
}

// Compares by priority, then category, picture and select id, the first difference deciding. Two
// categories that share a priority still stay apart: with priority 0 for both, items of category 2
// all come before those of category 5. The select id comes last so that items with the same
// picture keep a fixed order from one rebuild to the next.
bool CCharacterInventoryWindow::CompareItems(const CInventoryClientItem& a, const CInventoryClientItem& b)
{
    const float pa = SortPriority(a.GetGroupingCategory()), pb = SortPriority(b.GetGroupingCategory());
    if (pa != pb) return pa < pb;
    if (a.GetGroupingCategory() != b.GetGroupingCategory()) return a.GetGroupingCategory() < b.GetGroupingCategory();
    if (a.GetImage() != b.GetImage()) return a.GetImage() < b.GetImage();
    return a.GetUniqueSelectID() < b.GetUniqueSelectID();
}

void CCharacterInventoryWindow::SetFilter(InventoryItemFilter filter)
{
    // Null means no filtering. Rebuild calls m_pFilter without a test, so the member must never
    // become null.
    m_pFilter = filter ? filter : &IsAnyItem;
    Rebuild();
}

void CCharacterInventoryWindow::ClearSelection()
{
    m_nSelectedItem = -1;
    for (CInventoryItemButton* button : m_ItemButtons) button->SetChecked(0);
}

// Takes ownership of the handler and deletes the one held before; null removes it.
void CCharacterInventoryWindow::SetSelectionHandler(CJClickHandler* handler) { m_pSelectionHandler.reset(handler); }

void CCharacterInventoryWindow::SetActivateHandler(CJClickHandler* handler) { m_pActivateHandler.reset(handler); }

// Click handler of the buttons in merchant mode. It reads the check state the click has left
// behind: unchecking the selected item leaves -1, which stands for no selection.
void CCharacterInventoryWindow::OnItemToggled(CInventoryItemButton* button)
{
    m_nSelectedItem = button->GetChecked() != 0 ? button->GetUniqueSelectId() : -1;
    if (m_pSelectionHandler) m_pSelectionHandler->Invoke();
}

void CCharacterInventoryWindow::OnItemActivated(CInventoryItemButton* button)
{
    if (!m_pActivateHandler) return;
    // Checked explicitly, whatever state the preceding clicks left the button in. The selection is
    // stored and announced before the activate handler runs, so that handler already finds the
    // item selected.
    button->SetChecked(1);
    m_nSelectedItem = button->GetUniqueSelectId();
    if (m_pSelectionHandler) m_pSelectionHandler->Invoke();
    m_pActivateHandler->Invoke();
}

void CCharacterInventoryWindow::Update(float elapsed)
{
    CJPanelWindow::Update(elapsed);
    const CInventoryClientData* source = Source();
    const std::uint32_t         count = source ? source->GetItemCount() : 0;
    // Only a changed number of items rebuilds the rows. Changes of quantity or equipped state need
    // no rebuild, because each button follows its own item in its Update.
    if (count == m_nItemCount) return;
    // Rebuild sets the virtual size anew, so the scroll position is saved before it and put back
    // afterwards.
    const std::int32_t scroll = GetScrollY();
    Rebuild();
    SetScrollY(scroll);
}

bool CCharacterInventoryWindow::OnHover(POINT point)
{
    if (CJWindow* child = ChildAtPoint(point)) return child->OnHover(point);
    // Between the buttons a single blank replaces the hover text, and true marks the hover as
    // handled here.
    ShowHoverText(true, " ", point.x, point.y);
    return true;
}

void CCharacterInventoryWindow::Rebuild()
{
    // The vectors hold plain pointers, so the windows are destroyed before the pointers to them
    // are dropped.
    for (CInventoryItemButton* button : m_ItemButtons) button->Destroy();
    for (CJStaticText* label : m_PriceLabels) label->Destroy();
    m_ItemButtons.clear();
    m_PriceLabels.clear();
    m_Rows.clear();

    const CInventoryClientData* source = Source();
    // Counted before filtering, because Update compares this with the inventory's full count. With
    // 10 items of which the filter passes 3, storing 3 would cause a rebuild on every update.
    m_nItemCount = source ? source->GetItemCount() : 0;
    std::vector<const CInventoryClientItem*> items;
    for (std::uint32_t i = 0; i < m_nItemCount; ++i) {
        const CInventoryClientItem* item = source->GetItem(i);
        if (item && m_pFilter(*item)) items.push_back(item);
    }
    // Sorting must come before the buttons are made: from here on items[i] and m_ItemButtons[i]
    // belong together, which the price labels rely on.
    std::stable_sort(items.begin(), items.end(),
                     [](const CInventoryClientItem* a, const CInventoryClientItem* b) { return CompareItems(*a, *b); });
    for (const CInventoryClientItem* item : items) m_ItemButtons.push_back(CreateItemButton(*item));
    for (std::size_t i = 0; i < m_ItemButtons.size(); ++i) PlaceItem(i);
    MergeRows();

    // Vertical positions wait until MergeRows is done, since a merge can change a row's height and
    // the number of rows. With gap g and a first row 40 high, the second row starts at 2g + 40, or
    // 2g + 57 in merchant mode.
    std::int32_t y = kRowGap;
    for (const auto& row : m_Rows) {
        // The test for i >= 0 keeps a negative first index from being used on m_ItemButtons.
        for (std::int32_t i = row->GetFirst(); i >= 0 && i <= row->GetLast(); ++i) {
            CInventoryItemButton* button = m_ItemButtons[static_cast<std::size_t>(i)];
            // All buttons of a row get the row's height, so their lower edges line up.
            button->SetHeight(row->GetHeight());
            button->SetY(y);
        }
        y += row->GetHeight() + kRowGap + (m_eMode == kMerchantMode ? kPriceLabelRoom : 0);
    }
    for (std::size_t i = 0; i < m_ItemButtons.size(); ++i) {
        AddChildAtBack(m_ItemButtons[i], 0, nullptr, 0, 0, kPlaceNoGrow);
        // Comes after the button has its final place and height, because the label is positioned
        // from the button's rectangle.
        if (m_eMode == kMerchantMode) AddPriceLabel(*m_ItemButtons[i], *items[i]);
    }
    SetVirtualSize(0, y);
    SetHeight(m_eSource == kMerchantsInventory ? kMerchantHeight : kInventoryHeight);
    SetScrollable(true);
}

CInventoryItemButton* CCharacterInventoryWindow::CreateItemButton(const CInventoryClientItem& item)
{
    // The buttons take the picture buttons' theme through a short-lived parent; the list adopts
    // them afterwards.
    CPictureButtonsThemeParent themed;
    const bool inventoryMode = m_eMode == kInventoryMode;
    // In merchant mode every later button names the first one as partner, which ties them into one
    // group. In inventory mode there is no partner, as several items can be equipped at once.
    CJButton*  partner = !inventoryMode && !m_ItemButtons.empty() ? m_ItemButtons.front() : nullptr;
    auto* button = new CInventoryItemButton(&themed, item, m_eSource == kPlayersInventory, inventoryMode, partner);
    if (!inventoryMode) {
        // Both handlers refer to this window and carry the button as argument. In inventory mode
        // the button has installed its own click handler in its constructor.
        button->SetClickHandler(new CJMemberClickHandlerWithArg<CCharacterInventoryWindow, CInventoryItemButton*>(
            *this, button, &CCharacterInventoryWindow::OnItemToggled));
        button->SetDoubleClickHandler(new CJMemberClickHandlerWithArg<CCharacterInventoryWindow, CInventoryItemButton*>(
            *this, button, &CCharacterInventoryWindow::OnItemActivated));
    }
    return button;
}

// Must be called with rising indexes, because a row records its buttons as an unbroken range from
// first to last.
void CCharacterInventoryWindow::PlaceItem(std::size_t index)
{
    CInventoryItemButton&       button = *m_ItemButtons[index];
    const CInventoryClientData* source = Source();
    // An item that is no longer found counts as slot 0.
    const auto slotOf = [source](const CInventoryItemButton& b) {
        const CInventoryClientItem* item = source ? source->FindItemByUniqueSelectID(b.GetUniqueSelectId()) : nullptr;
        return item ? item->GetSlotUsedIn() : 0u;
    };
    if (m_Rows.empty()) m_Rows.push_back(std::make_unique<CInventoryItemRow>());
    const CInventoryItemRow* last = m_Rows.back().get();
    // An empty row is never full, so a button wider than the usable width still gets a row of its
    // own.
    const bool full = !last->IsEmpty() && last->GetWidth() + button.GetWidth() + kRowGap > kUsableWidth;
    // Items of different slots start on separate rows at first; MergeRows may join those rows
    // again where they fit.
    const bool otherSlot =
        !last->IsEmpty() && slotOf(*m_ItemButtons[static_cast<std::size_t>(last->GetLast())]) != slotOf(button);
    if (full || otherSlot) m_Rows.push_back(std::make_unique<CInventoryItemRow>());
    button.SetX(m_Rows.back()->Append(static_cast<std::int32_t>(index), button.GetWidth(), button.GetHeight()));
}

void CCharacterInventoryWindow::MergeRows()
{
    std::size_t i = 1;
    while (i < m_Rows.size()) {
        CInventoryItemRow& into = *m_Rows[i - 1];
        const CInventoryItemRow& from = *m_Rows[i];
        // After a merge i stays put, so the grown row is tested against the next one as well: if B
        // goes into A, C is then compared with A.
        if (!into.CanMerge(from, kUsableWidth)) {
            ++i;
            continue;
        }
        for (std::int32_t b = from.GetFirst(); b >= 0 && b <= from.GetLast(); ++b) {
            CInventoryItemButton& button = *m_ItemButtons[static_cast<std::size_t>(b)];
            button.SetX(into.Append(b, button.GetWidth(), button.GetHeight()));
        }
        // Erased only after the loop, because `from` refers to the row that goes away here.
        m_Rows.erase(m_Rows.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CCharacterInventoryWindow::AddPriceLabel(CInventoryItemButton& button, const CInventoryClientItem& item)
{
    // Quest items and items with price 0 get no label.
    if (item.GetPrice() == 0 || IsQuestItem(item)) return;
    auto* label = new CJStaticText(this, std::to_string(item.GetPrice()).c_str());
    label->SetAlignment(1);
    label->SetWidth(button.GetWidth());
    const bool merchant = m_eSource == kMerchantsInventory, each = item.GetQuantity() > 1;
    const CLocalizedCaption& caption = merchant ? (each ? kCostEach : kCost) : (each ? kValueEach : kValue);
    label->SetHoverText(WithNumber(caption.GetCString(), item.GetPrice()).c_str(), true, false);
    const CFont*       font = label->GetFont();
    // A fifth of the font height, by which the label overlaps the button's lower edge: height 14
    // gives 14 / 5 = 2 pixels. Without a font there is no overlap.
    const std::int32_t unit = font ? const_cast<CFont*>(font)->GetBaseHeight() / 5 : 0;
    const RECT         place = button.GetRect();
    AddChildAtBack(label, 0, nullptr, 0, 0, kPlaceNoGrow);
    label->MoveTo(place.left, place.bottom - unit);
    // Remembered so that the next Rebuild can destroy it.
    m_PriceLabels.push_back(label);
}
