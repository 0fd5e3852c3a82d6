#pragma once
// CJHeader: the column header of multi-column lists. A row of captions with dividers that the
// left button drags to resize columns (never under 4 pixels, and with a fill width the columns
// before the last end at least 4 pixels before it), and captions that a click makes the sort
// column, flipping the direction of the column that already was. Columns keep their share of
// the width when the header is resized. Main thread only.

#include "rpg/graphics2d/Color.h"
#include "rpg/windows/base/Window.h"

#include <memory>
#include <vector>

class CJClickHandler;

struct SHeaderColumn {
    std::int32_t left = 0;
    std::int32_t width = 0;
    float        share = 0.0f;      // width / header width when last set by the user or made
    CStr         caption;
    CFont*       font = nullptr;    // borrowed; the header's when none is given
    CFrame*      picture = nullptr; // borrowed: drawn centred instead of the caption
    bool         resizable = true;
    bool         figures = false;   // the list spaces this column's texts as figures
    std::int32_t alignment = 0;     // 0 left, 1 centred, 2 right
    std::int32_t textSort = 1;      // 0: sorted as numbers
    std::int32_t descending = 0;
};

class CJHeader : public CJWindow {
public:
    explicit CJHeader(CJWindow* parent);
    ~CJHeader() override;

    void       Draw(COffsetClippedProxyFrame& frame) override;
    bool       MouseUp(std::int32_t button, POINT point) override;
    bool       OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor) override;
    CSequence* GetCursorAt(POINT relative) const override;

    void AddColumn(const char* caption, std::int32_t width, CFont* font, std::int32_t alignment,
                   std::int32_t textSort, std::int32_t descending);
    // clamp: at least 4 pixels, and room left before the fill width.
    void SetColumnWidth(std::uint32_t index, std::int32_t width, bool clamp);
    void SetTotalWidth(std::int32_t width);
    void Relayout();
    void SetSortHandler(CJClickHandler* handler);    // takes ownership
    void SetResizeHandler(CJClickHandler* handler);  // takes ownership
    void SetLineColour(const CColor& colour) { m_lineColour = colour; }
    void SetResizable(std::uint32_t index, bool on);
    void SetLocked(bool on) { m_bLocked = on; }
    void SetSortColumn(std::uint32_t column) { m_nSortColumn = column; }

    std::uint32_t        GetColumnCount() const { return static_cast<std::uint32_t>(m_columns.size()); }
    const SHeaderColumn& GetColumn(std::uint32_t index) const { return m_columns[index]; }
    std::int32_t         GetColumnWidth(std::uint32_t index) const;
    bool                 GetFigures(std::uint32_t index) const;
    bool                 IsNumeric(std::uint32_t index) const;
    std::int32_t         GetDescending(std::uint32_t index) const;
    std::uint32_t        GetSortColumn() const { return m_nSortColumn; }
    std::int32_t         GetTextMargin() const { return m_nTextMargin; }

private:
    // The first resizable column whose divider lies within 3 pixels of x, or -1.
    std::int32_t DividerAt(std::int32_t x) const;
    // The first column whose right edge is at or right of x, or -1.
    std::int32_t ColumnAt(std::int32_t x) const;

    std::vector<SHeaderColumn> m_columns;
    CColor        m_lineColour{175, 146, 54, 255};
    std::int32_t  m_nDraggedDivider = -1;
    std::int32_t  m_nFillWidth = 0;
    std::int32_t  m_nTextMargin = 3;
    std::uint32_t m_nSortColumn = 0;
    bool          m_bStillOver = false;
    bool          m_bPressed = false;
    bool          m_bLocked = false;
    std::int32_t  m_nPressedColumn = -1;
    std::unique_ptr<CJClickHandler> m_pSortHandler;
    std::unique_ptr<CJClickHandler> m_pResizeHandler;
};
