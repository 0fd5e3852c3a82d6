// How a list box reacts to the user: navigation and tree keys, type-ahead search with path
// completion, presses and drags that select, double clicks that open and activate, the wheel,
// and hover texts for described or cut-off items. Selections made here notify the parent.
#include "rpg/windows/lists/ListBox.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ScrollBar.h"
#include "rpg/windows/lists/Header.h"

#include "platform/win32/system/Clock.h"

#include <algorithm>

namespace {

// These codes lie below 32, clear of the printable characters, so one number can carry either a
// key or typed text.
constexpr std::uint32_t kHome = 5, kUp = 6, kPageUp = 7, kBackspace = 8, kTab = 9, kDown = 10, kLeft = 11,
                        kRight = 12, kEnd = 14, kPageDown = 15;
constexpr std::uint32_t kSearchLifetimeMs = 2000;

// Set while a double click is offered to a list's children, so that the list's own drag
// selection does not react to it.
bool g_bRoutingDoubleClick = false;

// The part of an entry name after its last "\" or "/".
CStr FileNamePart(const CStr& name)
{
    // Both searches run backwards from the last character, and the later separator wins: in
    // "a\b/c.txt" they are at 1 and 3, which leaves "c.txt". Without either, both are negative and
    // the whole name is returned.
    const int slash = std::max(name.FindChar(u'/', name.GetLength() - 1, false),
                               name.FindChar(u'\\', name.GetLength() - 1, false));
    return slash >= 0 ? name.MidFrom(slash + 1) : name;
}

} // namespace

// ---- search ----------------------------------------------------------------------------------

void CJListBox::ClearSearch()
{
    m_searchText.Empty();
    m_nMatchPosition = 0;
    m_nLastSearchKeyTime = 0;
}

// Returns the first matching row, or -1 with *matchPosition untouched. It uses Find, not
// FindNoCase, so case counts here, unlike in the search for a beginning and the one in the
// source's array.
std::int32_t CJListBox::FindContaining(const CStr& text, std::int32_t* matchPosition, bool leavesOnly) const
{
    CStr itemText;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (leavesOnly && m_items[i].hasChildren) continue;
        GetItemText(itemText, static_cast<std::int32_t>(i));
        const int at = itemText.Find(text, 0);
        if (at >= 0) {
            *matchPosition = at;
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Searches from start to the end, then once more from 0, so a repeated search wraps round: with
// start 4 and 6 entries it tries 4, 5, then 0 onwards. The result is an array index that callers
// use as an item id, and the match position counts from the start of the file-name part.
std::int32_t CJListBox::FindInSourceArray(const CStr& text, std::int32_t* matchPosition, std::int32_t start) const
{
    CVirtualArrayBase* array = m_pSource ? m_pSource->GetArray() : nullptr;
    if (!array) return -1;
    if (start < 0) start = 0;
    CStr name;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t i = static_cast<std::uint32_t>(start); i < array->GetCount(); ++i) {
            array->GetItemNameString(name, i);
            const int at = FileNamePart(name).FindNoCase(text, 0);
            if (at >= 0) {
                *matchPosition = at;
                return static_cast<std::int32_t>(i);
            }
        }
        // A first pass from 0 has already seen the whole array.
        if (start == 0) break;
        start = 0;
    }
    return -1;
}

void CJListBox::SelectFound(std::int32_t id, std::int32_t matchPosition)
{
    // The item may not be listed, for instance under a closed parent. Revealing it changes the
    // rows, so its index is looked up again afterwards.
    if (IndexOfId(id) < 0) RevealId(id);
    SelectIndex(IndexOfId(id), false);
    m_nMatchPosition = matchPosition;
}

bool CJListBox::HandleTypedChar(std::uint32_t code)
{
    // Any code other than printable ASCII or backspace ends the search and is reported as not
    // handled.
    if ((code < 32 || code > 126) && code != kBackspace) {
        ClearSearch();
        return false;
    }
    const std::uint32_t now = GetTickCount();
    // Must come before wasEmpty is read: after a pause, a backspace then finds no text and is left
    // to others, and a character starts a new search.
    if (now - m_nLastSearchKeyTime > kSearchLifetimeMs) m_searchText.Empty();
    m_nLastSearchKeyTime = now;
    const bool wasEmpty = m_searchText.IsEmpty();
    if (code == kBackspace) {
        if (wasEmpty) return false;
        m_searchText.Delete(m_searchText.GetLength() - 1, 1);
    } else {
        m_searchText.AppendChar(static_cast<char>(code));
    }

    // (a) a leaf beginning with the text, any case; (b) a leaf containing it; (c) any item
    // containing it; (d) an entry of the source's array whose file-name part contains it.
    const int length = m_searchText.GetLength();
    CStr itemText;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].hasChildren) continue;
        GetItemText(itemText, static_cast<std::int32_t>(i));
        if (itemText.CompareNoCaseN(m_searchText, length) == 0) {
            SelectIndex(static_cast<std::int32_t>(i), false);
            m_nMatchPosition = 0;
            return true;
        }
    }
    std::int32_t match = 0;
    // Leaves go first, so an item with children is chosen when no listed leaf contains the text.
    std::int32_t index = FindContaining(m_searchText, &match, true);
    if (index < 0) index = FindContaining(m_searchText, &match, false);
    if (index >= 0) {
        SelectIndex(index, false);
        m_nMatchPosition = match;
        return true;
    }
    // Reaches entries that have no row at the moment; SelectFound then reveals the hit.
    const std::int32_t id = FindInSourceArray(m_searchText, &match, 0);
    if (id >= 0) {
        SelectFound(id, match);
        return true;
    }
    // Takes back a character that leads nowhere: with "Wol" matched and no name containing "Wolx",
    // typing x leaves "Wol", and the highlight still fits the selected item.
    if (!wasEmpty) {
        m_searchText.Delete(m_searchText.GetLength() - 1, 1);
        if (m_bErrorBeep) PlayInterfaceSound("Player Error.wav");
    }
    return true;
}

// ---- keys -------------------------------------------------------------------------------------

bool CJListBox::IsEnabledIndex(std::int32_t index) const
{
    // Indices out of range, including the -1 of a failed search, answer false before the source is
    // asked.
    return index >= 0 && static_cast<std::size_t>(index) < m_items.size() &&
           m_pSource->IsItemEnabled(m_items[index].id);
}

// Starts with index itself and moves by step, which must not be 0. With rows 3 and 4 disabled, a
// search from 3 by 1 gives 5; running off either end gives -1, as does an empty list.
std::int32_t CJListBox::FirstEnabledFrom(std::int32_t index, std::int32_t step) const
{
    for (; index >= 0 && static_cast<std::size_t>(index) < m_items.size(); index += step)
        if (IsEnabledIndex(index)) return index;
    return -1;
}

// Returns true for its keys even when nothing is selected, so in a tree + - * and / do not become
// search text.
bool CJListBox::TreeKey(std::uint32_t code)
{
    const std::int32_t selected = m_nSelected;
    switch (code) {
    case kLeft:
        if (selected < 0) return true;
        if (m_items[selected].expanded) {
            Collapse(static_cast<std::uint32_t>(selected));
        } else if (m_items[selected].depth > 0) {
            // On an item that is not expanded, Left moves to the parent; at depth 0 the selection
            // stays.
            SelectId(m_items[selected].parentId, false);
        }
        return true;
    case kRight:
    case '+':
        if (selected >= 0) Expand(static_cast<std::uint32_t>(selected));
        return true;
    case '*':
        // The size is read again on each round, so children that Expand adds further down are
        // visited and opened in turn.
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].hasChildren && !m_items[i].expanded) Expand(static_cast<std::uint32_t>(i));
        return true;
    case '-':
        if (selected >= 0) Collapse(static_cast<std::uint32_t>(selected));
        return true;
    case '/':
        // Goes from the end, so deeper items close before the parents above them. Collapse can
        // shorten the list, hence the second check of i against the size.
        for (std::size_t i = m_items.size(); i-- > 0;)
            if (i < m_items.size() && m_items[i].expanded) Collapse(static_cast<std::uint32_t>(i));
        return true;
    default: return false;
    }
}

// Finds a target row for each key, then selects it. With no enabled row in the searched direction
// the target is -1, which clears the selection.
bool CJListBox::NavigationKey(std::uint32_t code)
{
    const auto count = static_cast<std::int32_t>(m_items.size());
    const std::int32_t selected = m_nSelected, rows = static_cast<std::int32_t>(m_nVisibleRows);
    std::int32_t target;
    switch (code) {
    case kHome: target = FirstEnabledFrom(0, 1); break;
    case kUp:
        if (selected < 0)
            target = FirstEnabledFrom(0, 1);
        else
            target = selected == 0 ? selected : FirstEnabledFrom(selected - 1, -1);
        break;
    case kPageUp:
        // The landing row is a page away, and a disabled one is passed over towards the old
        // selection: from 25 with 10 rows, Page Up tries 15, 16 and so on, while Page Down tries
        // 35, 34 and so on.
        target = selected < rows ? FirstEnabledFrom(0, 1) : FirstEnabledFrom(selected - rows, 1);
        break;
    case kDown:
        if (selected < 0)
            target = FirstEnabledFrom(0, 1);
        else
            target = selected == count - 1 ? selected : FirstEnabledFrom(selected + 1, 1);
        break;
    case kEnd: target = FirstEnabledFrom(count - 1, -1); break;
    case kPageDown:
        // Tested before the case without a selection: with 8 items, 10 rows and selection -1, the
        // sum 9 already reaches past the end and the last enabled row is chosen.
        if (selected + rows >= count)
            target = FirstEnabledFrom(count - 1, -1);
        else if (selected >= 0)
            target = FirstEnabledFrom(selected + rows, -1);
        else
            target = FirstEnabledFrom(0, 1);
        break;
    default: return false;
    }
    // A target that is itself disabled (staying put on one) clears the selection too.
    SelectIndex(IsEnabledIndex(target) ? target : -1, false);
    // Moving by key ends the search, as its match position belonged to the former selection.
    ClearSearch();
    return true;
}

// The order decides who gets a code: the window first, then tree keys, navigation, Tab and path
// completion, and last the typed search. A slash therefore completes a path in lists that are not
// trees.
bool CJListBox::Key(std::uint32_t code)
{
    if (CJWindow::Key(code)) return true;
    if (m_bTree && TreeKey(code)) return true;
    if (NavigationKey(code)) return true;
    if (code == kTab) {
        // Without search text Tab is left to the caller.
        if (m_searchText.IsEmpty()) return false;
        m_nLastSearchKeyTime = GetTickCount();
        std::int32_t match = 0;
        // Starts one past the selected id, so repeated Tabs walk through the matches and wrap
        // round. From id 7 the search begins at 8.
        const std::int32_t id = FindInSourceArray(m_searchText, &match, GetSelectedId() + 1);
        if (id >= 0) SelectFound(id, match);
        return true;
    }
    if (code == '/') {
        CStr selected;
        GetSelectedText(selected);
        const int length = m_searchText.GetLength();
        // Completes to the next slash of the selected text: with "Maps/Town" selected and "Ma"
        // typed, the slash at 4 turns the search text into "Maps", and HandleTypedChar then
        // appends the slash.
        const int slash = length < selected.GetLength() ? selected.FindChar(u'/', length) : -1;
        if (slash >= 0) {
            m_searchText = selected.Mid(0, slash);
            // Without a fresh time HandleTypedChar could take the completed text as expired and
            // drop it.
            m_nLastSearchKeyTime = GetTickCount();
        }
    }
    return HandleTypedChar(code);
}

// ---- mouse ------------------------------------------------------------------------------------

std::int32_t CJListBox::RowAt(POINT point) const
{
    const std::int32_t p = GetRowPitch();
    if (p <= 0) return -1;
    // With offset 40, unit 2, pitch 16, no window scroll and a point 30 pixels below the top, the
    // row is 68 / 16 = 4. The result can lie past the last item, so callers check it against the
    // item count.
    return (m_nScrollOffset - GetFontUnit() + point.y - GetScreenRect().top + GetScrollY()) / p;
}

bool CJListBox::OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor)
{
    if (!(buttons & 1) || !HoldsPoint(point) || g_bRoutingDoubleClick)
        return CJWindow::OnMouseDrag(point, movement, buttons, cursor);
    // A list showing one row keeps an existing selection, since a press there would choose
    // whichever row happens to be scrolled in.
    if (m_nVisibleRows > 1 || (m_nVisibleRows == 1 && m_nSelected < 0)) {
        const std::int32_t row = RowAt(point);
        if (row >= 0 && row < static_cast<std::int32_t>(m_items.size())) SelectIndex(row, false);
    }
    return true;
}

bool CJListBox::MouseDoubleClick(std::int32_t button, POINT point, bool* passOn)
{
    if (button != 0) return false;
    // Must be reset right after the routing; left set, it would stop drag selection in every list
    // box.
    g_bRoutingDoubleClick = true;
    const bool taken = RouteMouseDownToChildren(button, point);
    g_bRoutingDoubleClick = false;
    if (taken) {
        if (passOn) *passOn = true;
        return true;
    }
    // Acts on the selected item, not on the point. An item with children opens or closes and the
    // parent is notified as well, after the rows have changed.
    if (m_nSelected >= 0) {
        const auto index = static_cast<std::uint32_t>(m_nSelected);
        if (m_items[index].hasChildren) {
            if (m_items[index].expanded)
                Collapse(index);
            else
                Expand(index);
        }
        Notify(kNotifyClicked);
    }
    return true;
}

bool CJListBox::MouseWheel(std::int32_t steps, POINT)
{
    // With fewer than two rows there is nothing to scroll, so the wheel moves the selection like
    // the Up and Down keys.
    if (m_nVisibleRows < 2) return Key(steps > 0 ? kUp : kDown);
    // Moves the target, not the current offset, so quick turns add up. With pitch 16 and target
    // 40, one step up gives 24 and three give 0. std::clamp requires GetMaxScroll() to be at least
    // 0.
    m_nTargetScrollOffset = std::clamp(m_nTargetScrollOffset - steps * GetRowPitch(), 0, GetMaxScroll());
    return true;
}

// ---- hover texts ------------------------------------------------------------------------------

std::int32_t CJListBox::ColumnAt(POINT point, std::int32_t* left) const
{
    *left = 0;
    const CJHeader* header = GetHeader();
    if (!header || header->GetColumnCount() < 2) return 0;
    const std::int32_t x = point.x - GetScreenRect().left + GetScrollX();
    std::int32_t sum = 0;
    for (std::uint32_t i = 0; i < header->GetColumnCount(); ++i) {
        const std::int32_t width = header->GetColumnWidth(i);
        // With widths 100 and 100, x 150 fails 150 < 100, passes 150 < 200 and gives column 1 with
        // left 100. An x right of the last column gives -1.
        if (x < sum + width) {
            *left = sum;
            return static_cast<std::int32_t>(i);
        }
        sum += width;
    }
    return -1;
}

bool CJListBox::OnHover(POINT point)
{
    if (!m_bHoverTexts) return CJWindow::OnHover(point);
    std::int32_t row = m_nVisibleRows ? RowAt(point) : -1;
    // In this look the row shown is the selected one, wherever the pointer is.
    if (m_bSingleRowLook) row = m_nSelected;
    std::int32_t columnLeft = 0;
    const std::int32_t column = ColumnAt(point, &columnLeft);
    if (row < 0 || static_cast<std::size_t>(row) >= m_items.size() || column < 0) return CJWindow::OnHover(point);

    const std::int32_t id = m_items[row].id;
    CVirtualArrayBase* array = m_pSource->GetArray();
    // An id can be used as an array index only within this range; other items go straight to the
    // cut-off text check.
    if (array && id >= 0 && static_cast<std::uint32_t>(id) < array->GetCount()) {
        const CStr& description = array->GetItemDescription(static_cast<std::uint32_t>(id));
        // The second test compares addresses, so the shared empty description is recognised as the
        // object itself.
        if (!description.IsEmpty() && &description != &GetEmptyDescription()) {
            ShowHoverText(true, description.GetCString(), -1, -1);  // at the pointer, below its cursor
            return true;
        }
    }
    CStr text;
    GetItemText(text, row);
    std::int32_t available = GetWidth() - (m_pScrollBar ? m_pScrollBar->GetWidth() : 0);
    const CJHeader* header = GetHeader();
    if (header && header->GetColumnCount() >= 2) {
        int start = 0;
        // Skips one tab per column: in "Ann\t12\tMage", column 1 starts at 4 and ends at 6, giving
        // "12". When the tabs run out, start becomes -1 and the field is empty.
        for (std::int32_t i = 0; i < column && start >= 0; ++i) {
            start = text.FindChar(u'\t', start);
            if (start >= 0) ++start;
        }
        const int end = start >= 0 ? text.FindChar(u'\t', start) : -1;
        text = start >= 0 ? text.Mid(start, (end < 0 ? text.GetLength() : end) - start) : CStr();
        available = header->GetColumnWidth(static_cast<std::uint32_t>(column));
    }
    const std::int32_t u = GetFontUnit();
    // The margins of 2 * u + 2 count as well, so a text that just fills the column already gets a
    // hover text.
    if (GetFont() && GetFont()->GetStringWidth(text, -1) + 2 * u + 2 > available) {
        const std::int32_t x = GetScreenRect().left + InnerOffset() + columnLeft;
        // Places the text over its own row and column, so the full text covers the cut-off one.
        const std::int32_t y = GetScreenRect().top + InnerOffset() + row * GetRowPitch() - m_nScrollOffset;
        CStr narrow(text);
        narrow.Narrow();
        ShowHoverText(false, narrow.GetCString(), x, y);
        return true;
    }
    return CJWindow::OnHover(point);
}
