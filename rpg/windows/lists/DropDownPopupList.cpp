/*
 * Runs the open list of a drop-down control: it sizes and places itself on the root window, and
 * turns mouse, key and focus events into calls to its owner. The owner does the closing; this
 * class only tells it whether an item was chosen, the list was cancelled or the focus was lost.
 * The owner reference is looked up again for each event and tested, because it becomes null once
 * the pop-up is dismissed.
 */
#include "rpg/windows/lists/DropDownPopupList.h"

#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/lists/DropDownList.h"
#include "rpg/windows/themes/ClassicTheme.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kEnter = 13, kF4 = 20, kEscape = 27;
constexpr std::uint32_t kMostRows = 20, kTreeExtraRows = 30;

} // namespace

CJDropDownPopupList::CJDropDownPopupList(CJWindow* parent, CJDropDownList* owner, CJListSource* source,
                                         CJListFilter* filter)
    : CJListBox(parent, source, filter, 999999, 1), m_owner(owner)
{
    SetTransparentRecursive(false);
    SetModal(true);
    // A list of 5 items shows 5 rows. A tree gets 30 more because opening folders adds rows, so it
    // reaches the limit of 20 even with few items.
    const std::uint32_t rows = std::min(GetItemCount() + (IsTree() ? kTreeExtraRows : 0), kMostRows);
    SetVisibleRows(rows);
    CJWindow* root = owner->GetRoot();
    root->AddChildAtBack(this, 0, nullptr, 0, 0, kPlaceNoGrow);
    const RECT& below = owner->GetScreenRect();
    std::int32_t y = below.bottom;
    // If the list does not fit below, it goes above: with a root bottom of 600, a control from 560
    // to 580 and a height of 200, 780 is too low, so the top becomes 360. If there is no room
    // above either, the list ends at the root's bottom.
    if (y + GetHeight() > root->GetRect().bottom)
        y = below.top - GetHeight() >= 0 ? below.top - GetHeight() : root->GetRect().bottom - GetHeight();
    MoveTo(below.left, y);
    root->BringChildToFront(this);
}

void CJDropDownPopupList::CentreSelection()
{
    const std::int32_t selected = GetSelectedIndex();
    if (selected < 0) return;
    const auto rows = static_cast<std::int32_t>(GetVisibleRows());
    const std::int32_t last = static_cast<std::int32_t>(GetItemCount()) - rows;
    // With 100 items and 20 visible rows, row 50 puts row 40 first. Row 95 would give 85 and is
    // held at 80; row 3 would give -7 and is held at 0, as is a list shorter than its rows.
    const std::int32_t first = std::max(std::min(selected - rows / 2, last), 0);
    const std::int32_t offset = first * GetRowPitch();
    ScrollTo(offset, std::clamp(offset, 0, GetMaxScroll()));
}

void CJDropDownPopupList::Draw(COffsetClippedProxyFrame& frame)
{
    if (!IsTransparent()) BlitTexture(frame, GetBackgroundTexture(), 0, 0, RECT{0, 0, GetWidth(), GetHeight()});
    DrawList(frame, true);
}

bool CJDropDownPopupList::MouseDown(std::int32_t button, POINT point)
{
    if (HoldsPoint(point)) return CJListBox::MouseDown(button, point);
    if (CJDropDownList* owner = m_owner.Get()) owner->PopupCancelled();
    // A press outside is used up by the cancelling and does not go on to the window under it.
    return true;
}

bool CJDropDownPopupList::MouseUp(std::int32_t button, POINT point)
{
    // Read before the base class handles the release, which may end the capture. Without a
    // captured left button the press did not begin here, and its release must not choose anything.
    const bool captured = GetCapturedButtons() & 1;
    const bool taken = CJListBox::MouseUp(button, point);
    // Looked up after the base call, whose notices may have led to a dismissal.
    CJDropDownList* owner = m_owner.Get();
    if (button != 0 || !HoldsPoint(point) || !captured || GetSelectedIndex() < 0 || !owner) return taken;
    const auto index = static_cast<std::uint32_t>(GetSelectedIndex());
    if (GetItem(index).hasChildren) {
        if (GetItem(index).expanded)
            Collapse(index);
        else
            Expand(index);
    } else {
        owner->PopupChose();
    }
    return true;
}

bool CJDropDownPopupList::Key(std::uint32_t code)
{
    // Without a selected row there is nothing to choose, and the key goes to the list box.
    if ((code == kF4 || code == kEnter) && GetSelectedIndex() >= 0) {
        if (CJDropDownList* owner = m_owner.Get()) owner->PopupChose();
        return true;
    }
    if (code == kEscape) {
        if (CJDropDownList* owner = m_owner.Get()) owner->PopupCancelled();
        return true;
    }
    return CJListBox::Key(code);
}

void CJDropDownPopupList::SetActive(bool active)
{
    CJListBox::SetActive(active);
    if (!active && !m_bKeepOpen)
        if (CJDropDownList* owner = m_owner.Get()) owner->DismissPopup();
}

void CJDropDownPopupList::Notify(std::int32_t code)
{
    if (CJDropDownList* owner = m_owner.Get()) owner->NotifyParent(this, code);
}

void CJDropDownPopupList::Expand(std::uint32_t index)
{
    // The old value is restored at the end, not simply cleared, so that a nested call does not end
    // the protection early.
    const bool keepOpen = m_bKeepOpen;
    m_bKeepOpen = true;
    CJListBox::Expand(index);
    MeasureTexts();
    const std::int32_t u = GetFontUnit();
    SetWidth(static_cast<std::int32_t>(std::min(GetWidestText(), GetMaximumWidth())) + 2 * u + 3);
    if (CJWindow* parent = GetParent()) {
        // The rectangle is relative to the parent, so its right side is compared with the parent's
        // width: a right side of 820 in a parent 800 wide moves the list 20 to the left.
        const std::int32_t overflow = GetRect().right - parent->GetRect().right + parent->GetRect().left;
        if (overflow > 0) SetX(GetRect().left - overflow);
    }
    m_bKeepOpen = keepOpen;
}
