#pragma once
// CJListBox: a scrollable column of text rows over an item source (ListSource.h): flat, or a
// tree with connector lines and folder and file icons, optionally split into the columns of a
// CJHeader that also chooses the sort column. The list keeps its own array of listed items (the
// visible part of the source tree in display order), one selection, a type-ahead search text
// and a smoothly animated scroll offset, and keeps a vertical scroll bar while the rows need
// one. It tells its parent code 1 when the selection changes and code 0 when an item is
// activated. The listed items are a cache of the source: Load or Reload rebuilds them; a list
// over an array reloads by itself when the array's length changes, so it never points at
// removed entries. Input (keys, type-ahead, mouse, wheel and hover texts): ListBoxInput.cpp.
// Main thread only.

#include "rpg/windows/base/Window.h"
#include "rpg/windows/lists/ListSource.h"

#include <vector>

class CJHeader;
class CJScrollBar;
class CVirtualArrayBase;

struct SListItem {
    std::int32_t  id = 0;
    bool          expanded = false;
    bool          hasChildren = false;
    std::int32_t  depth = 0;
    std::int32_t  parentId = 0;
    std::uint32_t lastSiblingMask = 0;  // bit d: the ancestor at level d is its parent's last listed child
};

class CJListBox : public CJWindow {
public:
    // column, texts, source and ids of the two items -> order.
    using CompareFunction = int (*)(std::uint32_t column, const CStr& a, const CStr& b, CJListSource* source,
                                    std::int32_t idA, std::int32_t idB);

    // maximumWidth in font units; sortMode 1 keeps every item's children sorted.
    CJListBox(CJWindow* parent, CVirtualArrayBase* array, CJListFilter* filter, std::uint32_t maximumWidth,
              std::int32_t sortMode);
    CJListBox(CJWindow* parent, CJListSource* source, CJListFilter* filter, std::uint32_t maximumWidth,
              std::int32_t sortMode);
    ~CJListBox() override;

    void Update(float elapsed) override;
    void Draw(COffsetClippedProxyFrame& frame) override { DrawList(frame, false); }
    bool IsDimmed() const override { return m_bDimmed; }
    bool MouseDoubleClick(std::int32_t button, POINT point, bool* passOn) override;
    bool OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor) override;
    bool MouseWheel(std::int32_t steps, POINT point) override;
    bool Key(std::uint32_t code) override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;
    void SetRect(const RECT& rect) override;
    bool OnHover(POINT point) override;

    // popup: a raised bevel instead of a sunken one.
    virtual void         DrawList(COffsetClippedProxyFrame& frame, bool popup);
    virtual std::int32_t GetSelectedId() const;
    virtual void         GetSelectedText(CStr& out) const;
    virtual std::int32_t GetSelectedValue() const { return GetSelectedId(); }
    // Reveals an id that is not listed; -1 or an id that cannot be found selects nothing.
    virtual void         SelectId(std::int32_t id, bool silent);
    virtual void         DrawItem(CFrameInterface& frame, std::int32_t x, std::int32_t y, std::int32_t indentation,
                                  std::int32_t margin, std::uint32_t index);
    virtual void         DrawItemText(CFrameInterface& frame, std::int32_t x, std::int32_t y, const CStr& text);
    virtual void         GetItemText(CStr& out, std::int32_t index) const;
    virtual std::int32_t GetRowPitch() const;
    virtual std::int32_t GetRowGap() const { return 2 * GetFontUnit(); }
    virtual std::int32_t GetIndentWidth() const { return 4 * GetFontUnit(); }
    virtual void         Expand(std::uint32_t index);
    virtual void         DrawSelectionBar(CFrameInterface& frame, std::int32_t y);
    virtual std::int32_t GetIconWidth() const;
    virtual CJScrollBar* CreateScrollBar();

    void Load(CJListSource* source, CJListFilter* filter, bool tree);
    void SetArray(CVirtualArrayBase* array, CJListFilter* filter);
    void Reload() { Load(m_pSource, m_pFilter, false); }
    void SetHeader(CJHeader* header);
    void SortRange(std::uint32_t start, std::uint32_t count);
    // The whole list as one run (the header's sort handler).
    void SortAll();
    void SetVisibleRows(std::uint32_t rows);
    void SelectIndex(std::int32_t index, bool silent);
    // -1 when the id is not listed.
    std::int32_t IndexOfId(std::int32_t id) const;
    void Collapse(std::uint32_t index);
    // Expands the listed ancestors of an id until the id is listed, from the nearest listed
    // ancestor (or the root) down; at most kMaxRevealDepth levels, so parents that form a ring end.
    // Small folders that open by themselves open at most as many levels down.
    static constexpr std::uint32_t kMaxRevealDepth = 64;
    void RevealId(std::int32_t id);

    // Type-ahead and search (ListBoxInput.cpp).
    bool         HandleTypedChar(std::uint32_t code);
    // The first listed item whose text contains the text (exact case); -1 when none.
    std::int32_t FindContaining(const CStr& text, std::int32_t* matchPosition, bool leavesOnly) const;
    // The first array entry at or after start whose file-name part contains the text
    // (any case), wrapping once; -1 when none.
    std::int32_t FindInSourceArray(const CStr& text, std::int32_t* matchPosition, std::int32_t start) const;
    // The header column under a screen point and its left edge; -1 past the last column.
    std::int32_t ColumnAt(POINT point, std::int32_t* left) const;

    std::uint32_t    GetItemCount() const { return static_cast<std::uint32_t>(m_items.size()); }
    const SListItem& GetItem(std::uint32_t index) const { return m_items[index]; }
    std::int32_t     GetSelectedIndex() const { return m_nSelected; }
    std::int32_t     GetScrollOffset() const { return m_nScrollOffset; }
    std::int32_t     GetTargetScrollOffset() const { return m_nTargetScrollOffset; }
    std::int32_t     GetMaxScroll() const;
    std::uint32_t    GetVisibleRows() const { return m_nVisibleRows; }
    std::uint32_t    GetRowsThatFit() const { return m_nRowsThatFit; }
    std::uint32_t    GetWidestText() const { return m_nWidestText; }
    std::uint32_t    GetMaximumWidth() const { return m_nMaximumWidth; }
    bool             IsTree() const { return m_bTree; }
    const CStr&      GetSearchText() const { return m_searchText; }
    std::int32_t     GetMatchPosition() const { return m_nMatchPosition; }
    std::int32_t     GetSortMode() const { return m_nSortMode; }
    void             SetSortMode(std::int32_t mode) { m_nSortMode = mode; }
    CJListSource*    GetSource() const { return m_pSource; }
    CJListFilter*    GetFilter() const { return m_pFilter; }
    CJScrollBar*     GetScrollBar() const { return m_pScrollBar; }
    // The header set, or null once it is gone.
    CJHeader*        GetHeader() const;

    void SetEditLook(bool on) { m_bEditLook = on; }
    void SetSingleRowLook(bool on) { m_bSingleRowLook = on; }
    void SetAutoRows(bool on) { m_bAutoRows = on; }
    void SetFirstLevel(std::int32_t level) { m_nFirstLevel = level; }
    void SetFirstChildConnector(bool on) { m_bFirstChildConnector = on; }
    void SetCompareFunction(CompareFunction compare) { m_pCompare = compare; }
    void SetHoverTexts(bool on) { m_bHoverTexts = on; }
    void SetBevel(bool on) { m_bBevel = on; }
    void SetDimmed(bool on) { m_bDimmed = on; }
    void SetErrorBeep(bool on) { m_bErrorBeep = on; }

protected:
    // Measures the display texts: widest text and the tree flag.
    void MeasureTexts();
    void UpdateScrollBar();
    // Scroll offset and target together, the bar following without a notice.
    void ScrollTo(std::int32_t offset, std::int32_t target);
    std::int32_t InnerOffset() const { return GetFontUnit() + 1; }

private:
    void Construct(std::uint32_t maximumWidth);
    void AddChildren(std::int32_t parentId, std::int32_t depth, std::uint32_t position, std::uint32_t mask);
    bool Accepts(std::int32_t id);
    void RecomputeVisibleRows();
    void SmoothScrollStep();
    void DrawConnectors(CFrameInterface& frame, std::uint32_t index, std::int32_t y, std::int32_t indentation);
    // Icon 0 folder open, 1 folder closed, 2 file, centred on the point.
    void DrawIcon(CFrameInterface& frame, std::int32_t which, std::int32_t x, std::int32_t y);
    // Keys (ListBoxInput.cpp).
    bool TreeKey(std::uint32_t code);
    bool NavigationKey(std::uint32_t code);
    std::int32_t FirstEnabledFrom(std::int32_t index, std::int32_t step) const;
    bool IsEnabledIndex(std::int32_t index) const;
    void ClearSearch();
    // Reveals and selects a source id found by the search.
    void SelectFound(std::int32_t id, std::int32_t matchPosition);
    // The row under a screen point (not checked against the item count).
    std::int32_t RowAt(POINT point) const;

    std::vector<SListItem> m_items;
    std::int32_t     m_nSelected = -1;
    std::int32_t     m_nScrollOffset = 0;
    std::int32_t     m_nTargetScrollOffset = 0;
    std::uint32_t    m_nVisibleRows = 1;
    std::uint32_t    m_nRowsThatFit = 1;
    std::int32_t     m_nSortMode = 0;
    CJListSource*    m_pSource = nullptr;  // borrowed
    std::uint32_t    m_nWidestText = 0;
    CJListFilter*    m_pFilter = nullptr;  // borrowed
    CStr             m_searchText;
    std::int32_t     m_nMatchPosition = 0;
    std::uint32_t    m_nLastSearchKeyTime = 0;
    std::uint32_t    m_nMaximumWidth = 0;
    bool             m_bEditLook = false;
    bool             m_bSingleRowLook = false;
    bool             m_bAutoRows = false;
    bool             m_bTree = false;
    std::int32_t     m_nFirstLevel = 0;
    bool             m_bFirstChildConnector = false;
    CompareFunction  m_pCompare = nullptr;
    CWindowRef<CJHeader> m_header;
    CJScrollBar*     m_pScrollBar = nullptr;  // owned: a child
    CVirtualArrayListSource m_builtInSource;
    bool             m_bHoverTexts = true;
    bool             m_bBevel = true;
    bool             m_bDimmed = false;
    bool             m_bErrorBeep = true;
    std::uint32_t    m_nLoadedArrayCount = 0;  // the array's length at the last load
    bool             m_bLoadedAsTree = false;
    mutable std::int32_t m_iconIndices[3] = {-2, -2, -2};  // -2: not looked up yet
};
