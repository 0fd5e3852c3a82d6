// The list box's items: loading from the source, listing children, expanding, collapsing and
// revealing, sorting, selecting, scrolling and the scroll bar.
#include "rpg/windows/lists/ListBox.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/properties/values/ScalarProperties.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/ScrollBar.h"
#include "rpg/windows/lists/Header.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::uint32_t kNoMask = 0;

// Levels outside 0 to 31 give no bit, since shifting a 32-bit value that far is undefined. Items
// may nest up to kMaxRevealDepth and beyond, so deeper levels simply leave the mask unchanged.
std::uint32_t LevelBit(std::int32_t depth) { return depth >= 0 && depth < 32 ? 1u << depth : 0u; }

// The text a sort compares: the column's field, only the figures of a numeric column, without
// leading blanks.
CStr SortKey(const CStr& text, bool columns, std::uint32_t column, bool numeric)
{
    CStr key(text);
    // Each pass moves start to just after the next tab. For column 2 of "a", tab, "b", tab, "c" it
    // goes 0, 2, 4 and the key becomes "c". A text with too few tabs ends with start at -1 and
    // gets an empty key.
    if (columns) {
        int start = 0;
        for (std::uint32_t i = 0; i < column && start >= 0; ++i) {
            start = key.FindChar(u'\t', start);
            if (start >= 0) ++start;
        }
        if (start < 0) {
            key.Empty();
        } else {
            const int end = key.FindChar(u'\t', start);
            key = key.Mid(start, (end < 0 ? key.GetLength() : end) - start);
        }
        // Keeps only digits and dots, so "1,250 gp" becomes "1250" before it is parsed as a
        // number.
        if (numeric) {
            CStr figures;
            for (int i = 0; i < key.GetLength(); ++i) {
                const char16_t c = key.GetAt(i);
                if ((c >= u'0' && c <= u'9') || c == u'.') figures.AppendChar(static_cast<char>(c));
            }
            key = figures;
        }
    }
    int skip = 0;
    while (skip < key.GetLength() &&
           (key.GetAt(skip) == u' ' || key.GetAt(skip) == u'\t' || key.GetAt(skip) == u'\r' || key.GetAt(skip) == u'\n'))
        ++skip;
    return skip ? key.MidFrom(skip) : key;
}

} // namespace

CJListBox::CJListBox(CJWindow* parent, CVirtualArrayBase* array, CJListFilter* filter, std::uint32_t maximumWidth,
                     std::int32_t sortMode)
    : CJWindow(parent, "~CJListBox"), m_nSortMode(sortMode), m_pFilter(filter)
{
    m_builtInSource.SetArray(array);
    m_pSource = &m_builtInSource;
    if (array) Load(&m_builtInSource, filter, false);
    Construct(maximumWidth);
}

CJListBox::CJListBox(CJWindow* parent, CJListSource* source, CJListFilter* filter, std::uint32_t maximumWidth,
                     std::int32_t sortMode)
    : CJWindow(parent, "~CJListBox"), m_nSortMode(sortMode), m_pFilter(filter)
{
    Load(source, filter, false);
    Construct(maximumWidth);
}

CJListBox::~CJListBox() = default;

// Runs after Load in the constructors, because the size comes from the measured text width and the
// visible row count. Virtual calls made here, such as GetRowPitch, reach this class's versions
// even when a derived list is being built.
void CJListBox::Construct(std::uint32_t maximumWidth)
{
    SetTabStop(true);
    SetOutlined(true);
    const std::int32_t u = GetFontUnit();
    m_nMaximumWidth = static_cast<std::uint32_t>(u) * maximumWidth;
    SetSize(static_cast<std::int32_t>(std::min(m_nWidestText, m_nMaximumWidth)) + 2 * u + 3,
            GetRowPitch() * static_cast<std::int32_t>(m_nVisibleRows) + 2 * u + 2);
    // Set last: while it is off, SetRect leaves m_nRowsThatFit alone, so the sizing above cannot
    // change the row count it was computed from.
    m_bAutoRows = true;
}

std::int32_t CJListBox::GetRowPitch() const { return (GetFont() ? GetFont()->GetBaseHeight() : 0) + GetRowGap(); }

// ---- loading -----------------------------------------------------------------------------------

void CJListBox::Load(CJListSource* source, CJListFilter* filter, bool tree)
{
    m_pFilter = filter;
    m_bLoadedAsTree = tree;
    // Read before the items are cleared, because the selected id is looked up in m_items. An id
    // outlasts the rebuild, an index does not.
    const std::int32_t remembered = GetSelectedId();
    m_pSource = source;
    ScrollTo(0, 0);
    m_nSelected = -1;
    m_bTree = false;
    m_items.clear();
    if (source) {
        if (!tree) {
            AddChildren(source->GetRootId(), 0, 0, kNoMask);
        } else {
            const std::int32_t root = source->GetRootId();
            // The root is its own parent and the only item on level 0, so its mask starts with bit
            // 0 set. It is entered as having children without asking the source, because Expand
            // ignores items that have none.
            m_items.push_back(SListItem{root, false, true, 0, root, 1});
            Expand(0);
        }
        MeasureTexts();
    }
    if (m_bTree) m_nWidestText += m_nWidestText / 2;
    RecomputeVisibleRows();
    std::int32_t index = -1;
    if (remembered != -1) {
        index = IndexOfId(remembered);
        // After a rebuild the remembered item may sit in a folder that is closed again, so its
        // ancestors are opened and it is looked up once more. If it is still missing, index stays
        // -1 and nothing is selected.
        if (index < 0) {
            RevealId(remembered);
            index = IndexOfId(remembered);
        }
    }
    SelectIndex(index, true);
    CVirtualArrayBase* array = source ? source->GetArray() : nullptr;
    // Update compares against this count. If it were not refreshed on each load, the list would be
    // loaded again on every update after the first change.
    m_nLoadedArrayCount = array ? array->GetCount() : 0;
    UpdateScrollBar();
}

void CJListBox::SetArray(CVirtualArrayBase* array, CJListFilter* filter)
{
    m_builtInSource.SetArray(array);
    Load(&m_builtInSource, filter, false);
}

void CJListBox::Update(float elapsed)
{
    // An array that grew or shrank under the list: list it again, keeping the selection.
    CVirtualArrayBase* array = m_pSource ? m_pSource->GetArray() : nullptr;
    // Only the length is compared, so entries changed in place keep their old order and measured
    // width until a caller loads again.
    if (array && array->GetCount() != m_nLoadedArrayCount) Load(m_pSource, m_pFilter, m_bLoadedAsTree);
    CJWindow::Update(elapsed);
}

// Needs a source whenever there are items. The tree flag follows the items and not Load's tree
// argument: a flat load that lists one item with children counts as a tree and gets extra width
// for indentation and icon.
void CJListBox::MeasureTexts()
{
    m_nWidestText = 0;
    m_bTree = false;
    CFont* font = GetFont();
    CStr text;
    for (const SListItem& item : m_items) {
        m_pSource->GetDisplayText(text, item.id);
        if (font) m_nWidestText = std::max(m_nWidestText, static_cast<std::uint32_t>(font->GetStringWidth(text, -1)));
        m_bTree = m_bTree || item.hasChildren;
    }
    if (m_bTree) m_nWidestText += static_cast<std::uint32_t>(4 * GetIndentWidth() + GetIconWidth());
}

// Ids from 0 to the array's length less one are entries and go to AcceptEntry; other ids, such as
// folders, are judged by their path. Without an array or a filter everything is accepted.
bool CJListBox::Accepts(std::int32_t id)
{
    CVirtualArrayBase* array = m_pSource->GetArray();
    if (!array || !m_pFilter) return true;
    if (id >= 0 && static_cast<std::uint32_t>(id) < array->GetCount()) {
        // Entry 0 passes whatever the filter says when its name contains "none" in any case, so
        // the empty choice stays available.
        if (id == 0) {
            CStr name;
            array->GetItemNameString(name, 0);
            if (name.FindNoCase("none") >= 0) return true;
        }
        return m_pFilter->AcceptEntry(*array, static_cast<std::uint32_t>(id));
    }
    CStr path;
    m_pSource->GetPath(path, id);
    return m_pFilter->AcceptPath(path);
}

// Inserts the accepted children of parentId at position, in source order, then sorts just that
// run. Each child inherits mask, the bits of its ancestors. With two children at position 0 and
// depth 0, the second a folder, that folder gets bit 0 and the next pass inserts its children at
// position 2, depth 1, mask 1.
void CJListBox::AddChildren(std::int32_t parentId, std::int32_t depth, std::uint32_t position, std::uint32_t mask)
{
    // A folder of one or two items opens its last one, and that one's in turn: a loop with a
    // bound, since a source's folders may nest deeper than any list shows, or in a ring.
    for (std::uint32_t level = 0; level < kMaxRevealDepth; ++level) {
        const std::uint32_t count = m_pSource->GetChildCount(parentId);
        std::uint32_t added = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::int32_t id = m_pSource->GetChild(parentId, i);
            if (!m_pSource->IsItemListed(id) || !Accepts(id)) continue;
            const bool hasChildren = m_pSource->GetChildCount(id) > 0;
            m_items.insert(m_items.begin() + position + added, SListItem{id, false, hasChildren, depth, parentId, mask});
            ++added;
        }
        SortRange(position, added);
        // Also keeps the index below from wrapping around when nothing was added.
        if (added == 0) return;
        // Found only after sorting, since the sort decides which sibling ends up last and carries
        // the level's bit.
        const std::uint32_t last = position + added - 1;
        SListItem& opened = m_items[last];
        opened.lastSiblingMask |= LevelBit(depth);
        // The level test stops before the flag is set, so the final pass does not mark an item
        // expanded whose children it will never list.
        if (added > 2 || !opened.hasChildren || opened.expanded || level + 1 == kMaxRevealDepth) return;
        opened.expanded = true;
        // Everything the next pass needs is copied out here, because its insertions can invalidate
        // the reference opened.
        parentId = opened.id, depth = opened.depth + 1, position = last + 1, mask = opened.lastSiblingMask;
    }
}

void CJListBox::Expand(std::uint32_t index)
{
    if (index >= m_items.size()) return;
    SListItem& item = m_items[index];
    if (!item.hasChildren || item.expanded) return;
    item.expanded = true;
    const SListItem copy = item;  // the insertions move the items
    AddChildren(copy.id, copy.depth + 1, index + 1, copy.lastSiblingMask);
    // The visible row count must be current first, since UpdateScrollBar decides from it whether a
    // bar is needed.
    RecomputeVisibleRows();
    UpdateScrollBar();
}

void CJListBox::Collapse(std::uint32_t index)
{
    if (index < m_items.size() && m_items[index].expanded) {
        m_items[index].expanded = false;
        const std::int32_t id = m_items[index].id;
        const auto first = static_cast<std::int32_t>(index) + 1;
        std::int32_t removed = 0;
        // An expanded child is collapsed before it is erased, so the next item is again a direct
        // child or the end of the run. removed therefore counts direct children only; the nested
        // calls have already corrected the selection for their own. If a row's two children and
        // two grandchildren go, a selection below them moves up by 2 twice.
        while (index + 1 < m_items.size() && m_items[index + 1].parentId == id) {
            if (m_items[index + 1].expanded) Collapse(index + 1);
            m_items.erase(m_items.begin() + index + 1);
            ++removed;
        }
        // The selection never points at a removed or shifted item.
        if (m_nSelected >= first + removed)
            m_nSelected -= removed;
        else if (m_nSelected >= first)
            m_nSelected = static_cast<std::int32_t>(index);
    }
    RecomputeVisibleRows();
    UpdateScrollBar();
}

void CJListBox::RevealId(std::int32_t id)
{
    if (!m_pSource) return;
    const std::int32_t root = m_pSource->GetRootId();
    if (id == root || m_pSource->GetChildCount(root) == 0) return;
    // The unlisted ancestors up to the first listed one (or the root), nearest first. The walk
    // is a loop with a bound, so parents from data that form a ring, or a chain deeper than any
    // list shows, end it.
    std::int32_t ancestors[kMaxRevealDepth];
    std::uint32_t count = 0;
    // For id 9 with parent 5, whose parent 2 is listed, this collects 5 and then 2. Expanding from
    // the end opens 2, which lists 5, and then 5, which lists 9. An unlisted root is not
    // collected, as it has no row to expand.
    for (std::int32_t child = id; count < kMaxRevealDepth;) {
        const std::int32_t parent = m_pSource->GetParentId(child);
        if (parent == root && IndexOfId(parent) < 0) break;
        ancestors[count++] = parent;
        if (IndexOfId(parent) >= 0) break;
        child = parent;
    }
    // Expanded from the top down, each one that its own parent's expansion listed.
    while (count > 0)
        if (const std::int32_t index = IndexOfId(ancestors[--count]); index >= 0) Expand(static_cast<std::uint32_t>(index));
}

std::int32_t CJListBox::IndexOfId(std::int32_t id) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == id) return static_cast<std::int32_t>(i);
    return -1;
}

void CJListBox::SetHeader(CJHeader* header)
{
    m_header.Set(header);
    if (header) header->SetSortHandler(new CJMemberClickHandler<CJListBox>(*this, &CJListBox::SortAll));
}

CJHeader* CJListBox::GetHeader() const { return m_header.Get(); }

void CJListBox::SortAll() { SortRange(0, GetItemCount()); }

// Does nothing unless the sort mode is 1 and the run lies inside the list. Without a header, or
// with a sort column past its last, the whole display text is the key.
void CJListBox::SortRange(std::uint32_t start, std::uint32_t count)
{
    if (m_nSortMode != 1 || count == 0 || !m_pSource || start + count > m_items.size()) return;
    std::uint32_t column = 0;
    bool columns = false, numeric = false, descending = false;
    if (const CJHeader* header = GetHeader()) {
        column = header->GetSortColumn();
        columns = column < header->GetColumnCount();
        if (columns) {
            numeric = header->IsNumeric(column);
            descending = header->GetDescending(column) != 0;
        }
    }
    struct SKeyed {
        SListItem item;
        CStr      key;
    };
    std::vector<SKeyed> keyed;
    keyed.reserve(count);
    CStr text;
    for (std::uint32_t i = start; i < start + count; ++i) {
        m_pSource->GetDisplayText(text, m_items[i].id);
        // Keys are built once per item here, so the many comparisons of the sort do not fetch and
        // cut the texts again.
        keyed.push_back(SKeyed{m_items[i], SortKey(text, columns, column, numeric)});
    }
    CJListSource* source = m_pSource;
    const CompareFunction compare = m_pCompare;
    // Equal keys keep their present order in both directions: descending negates the order, and
    // zero stays zero. A custom compare function takes precedence over the numeric and text
    // comparisons and receives the cut keys.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const SKeyed& a, const SKeyed& b) {
        int order;
        if (compare) {
            order = compare(column, a.key, b.key, source, a.item.id, b.item.id);
        } else if (numeric) {
            CStr na(a.key), nb(b.key);
            na.Narrow(), nb.Narrow();
            const std::int32_t va = ParseIntText(na.GetCString()), vb = ParseIntText(nb.GetCString());
            // Gives -1, 0 or 1 without the overflow a subtraction could cause.
            order = (va > vb) - (va < vb);
        } else {
            order = a.key.CompareNoCase(b.key);
        }
        return (descending ? -order : order) < 0;
    });
    // The selection is kept by id, because its index may belong to another item once the rows are
    // written back.
    const std::int32_t selectedId = GetSelectedId();
    for (std::uint32_t i = 0; i < count; ++i) m_items[start + i] = keyed[i].item;
    if (selectedId != -1) m_nSelected = IndexOfId(selectedId);
}

// ---- selection and scrolling -------------------------------------------------------------------

std::int32_t CJListBox::GetSelectedId() const
{
    return m_nSelected >= 0 && static_cast<std::size_t>(m_nSelected) < m_items.size() ? m_items[m_nSelected].id : -1;
}

void CJListBox::GetSelectedText(CStr& out) const
{
    GetItemText(out, m_nSelected);
}

void CJListBox::GetItemText(CStr& out, std::int32_t index) const
{
    out.Empty();
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size() || !m_pSource) return;
    m_pSource->GetDisplayText(out, m_items[index].id);
}

void CJListBox::SelectId(std::int32_t id, bool silent)
{
    std::int32_t index = IndexOfId(id);
    // RevealId lists the parent at most, so the parent is then expanded to list the id itself. If
    // the filter dropped it, index stays -1 and the selection is cleared.
    if (index < 0 && id != -1 && m_pSource &&
        (id == m_pSource->GetRootId() || m_pSource->GetChildCount(m_pSource->GetRootId()) > 0)) {
        const std::int32_t parent = m_pSource->GetParentId(id);
        RevealId(parent);
        const std::int32_t parentIndex = IndexOfId(parent);
        if (parentIndex >= 0) Expand(static_cast<std::uint32_t>(parentIndex));
        index = IndexOfId(id);
    }
    SelectIndex(index, silent);
}

void CJListBox::SelectIndex(std::int32_t index, bool silent)
{
    if (m_items.empty()) {
        m_nSelected = -1;
        return;
    }
    // An index out of range or a disabled item leaves the old selection in place; only -1 clears
    // it.
    if (index >= static_cast<std::int32_t>(m_items.size()) || index < -1) return;
    if (index >= 0 && m_pSource && !m_pSource->IsItemEnabled(m_items[index].id)) return;
    const std::int32_t previous = m_nSelected;
    m_nSelected = index;
    if (index != -1) {
        const std::int32_t p = GetRowPitch(), u = GetFontUnit();
        const std::int32_t room = std::max(GetHeight() - (2 * u + 2), 0);
        // Scrolls just far enough to show the whole row. With pitch 12, room 60 and offset 0, row
        // 7 starts at 84 and ends at 96, so the target becomes 36. Only the target changes here,
        // and SmoothScrollStep closes the gap.
        const std::int32_t rowTop = index * p - m_nScrollOffset;
        if (rowTop < 0)
            m_nTargetScrollOffset = std::clamp(m_nScrollOffset + rowTop, 0, GetMaxScroll());
        else if (rowTop + p > room)
            m_nTargetScrollOffset = std::clamp(m_nScrollOffset + (rowTop + p - room), 0, GetMaxScroll());
        // A list showing fewer than two rows jumps straight to the target instead of gliding.
        if (m_nVisibleRows < 2) ScrollTo(m_nTargetScrollOffset, m_nTargetScrollOffset);
    }
    if (m_nSelected != previous && !silent) Notify(kNotifyChanged);
}

std::int32_t CJListBox::GetMaxScroll() const
{
    const auto count = static_cast<std::uint32_t>(m_items.size());
    // The comparison guards the unsigned subtraction. With 20 items, 5 visible and pitch 12 the
    // result is 180.
    return count > m_nVisibleRows ? GetRowPitch() * static_cast<std::int32_t>(count - m_nVisibleRows) : 0;
}

void CJListBox::ScrollTo(std::int32_t offset, std::int32_t target)
{
    m_nScrollOffset = offset;
    m_nTargetScrollOffset = target;
    if (m_pScrollBar) m_pScrollBar->SetPosition(static_cast<float>(offset), true);
}

// A long way is cut to one row pitch, then covered 4 pixels at a time. With pitch 12 and a
// distance of 100, successive calls leave 12, 8, 4 and 0, so the offset lands exactly on the
// target.
void CJListBox::SmoothScrollStep()
{
    const std::int32_t distance = m_nTargetScrollOffset - m_nScrollOffset;
    const std::int32_t sign = distance < 0 ? -1 : 1, p = GetRowPitch();
    if (std::abs(distance) > p)
        m_nScrollOffset = m_nTargetScrollOffset - sign * p;
    else if (std::abs(distance) > 4)
        m_nScrollOffset += sign * 4;
    else
        m_nScrollOffset = m_nTargetScrollOffset;
    if (m_pScrollBar) m_pScrollBar->SetPosition(static_cast<float>(m_nScrollOffset), true);
}

void CJListBox::RecomputeVisibleRows()
{
    m_nVisibleRows = std::min<std::uint32_t>(m_nRowsThatFit, static_cast<std::uint32_t>(m_items.size()));
}

void CJListBox::SetVisibleRows(std::uint32_t rows)
{
    m_nRowsThatFit = rows;
    RecomputeVisibleRows();
    const std::int32_t u = GetFontUnit();
    SetHeight(GetRowPitch() * static_cast<std::int32_t>(rows) + 2 * u + 2);
    UpdateScrollBar();
}

void CJListBox::SetRect(const RECT& rect)
{
    CJWindow::SetRect(rect);
    if (!m_bAutoRows) return;
    const std::int32_t p = GetRowPitch(), u = GetFontUnit();
    // A pitch of zero would divide by zero, and a negative height would turn into a huge unsigned
    // row count. With font unit 1, height 64 and pitch 12 this gives 5 rows, the inverse of the
    // height SetVisibleRows sets.
    m_nRowsThatFit = p > 0 ? static_cast<std::uint32_t>(std::max(GetHeight() - 2 * (u + 1), 0) / p) : 0;
    RecomputeVisibleRows();
    if (m_pScrollBar && m_pScrollBar->GetRect().right != GetWidth())
        m_pScrollBar->SetRectXYWH(GetWidth() - m_pScrollBar->GetWidth(), 0, m_pScrollBar->GetWidth(), GetHeight());
    UpdateScrollBar();
}

CJScrollBar* CJListBox::CreateScrollBar() { return new CJScrollBar(this, true); }

void CJListBox::UpdateScrollBar()
{
    if (GetWidth() <= 0 || GetHeight() <= 0) return;
    const auto count = static_cast<std::uint32_t>(m_items.size());
    // A bar needs more items than visible rows and at least two visible rows, so a one-row list
    // never gets one.
    if (count > m_nVisibleRows && count > 1 && m_nVisibleRows > 1) {
        if (!m_pScrollBar) {
            const std::int8_t margin = static_cast<std::int8_t>(GetMargin());
            const bool autoRows = m_bAutoRows;
            SetMargin(0);
            // With automatic rows off, a SetRect call during the narrowing below returns early and
            // cannot come back into this function before the bar is in place. The flag and the
            // margin are restored afterwards.
            m_bAutoRows = false;
            m_pScrollBar = CreateScrollBar();
            SetWidth(GetWidth() - m_pScrollBar->GetWidth());
            AddChildAtBack(m_pScrollBar, 19, nullptr, 0, 0, 0);
            SetMargin(margin);
            m_bAutoRows = autoRows;
        } else if (m_pScrollBar->GetHeight() != GetHeight()) {
            m_pScrollBar->SetHeight(GetHeight());
        }
        // The bar works in pixels like m_nScrollOffset: one step is a row and a page is the list's
        // full height.
        m_pScrollBar->SetRange(0.0f, static_cast<float>(GetMaxScroll()));
        m_pScrollBar->SetSteps(static_cast<float>(GetRowPitch()), static_cast<float>(GetHeight()));
        m_pScrollBar->SetPosition(static_cast<float>(m_nScrollOffset), true);
    } else if (m_pScrollBar) {
        CJScrollBar* bar = m_pScrollBar;
        // Cleared before Destroy, so nothing that Destroy sets off can reach the bar through this
        // pointer.
        m_pScrollBar = nullptr;
        bar->Destroy();
    }
}

void CJListBox::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (sender && sender == m_pScrollBar && code == kNotifyChanged) {
        const auto position = static_cast<std::int32_t>(m_pScrollBar->GetPosition());
        // Offset and target move together, so no smooth scrolling follows a move of the bar. The
        // whole-pixel position is written back, which turns 37.6 into 37 in both bar and list.
        m_nScrollOffset = position;
        m_nTargetScrollOffset = std::clamp(position, 0, GetMaxScroll());
        m_pScrollBar->SetPosition(static_cast<float>(position), true);
        return;
    }
    CJWindow::NotifyParent(sender, code);
}
