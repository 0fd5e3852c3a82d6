#pragma once
// CDirtyCellGrid: which parts of an area of pixels changed, kept per cell of a grid (32 x 32
// pixels unless set otherwise). A dirty cell also knows the extent of its change (x0, y0, x1,
// y1 relative to the cell, right and bottom exclusive, within 0..cell size). Rectangles are
// clipped to the grid first, so anything outside touches nothing and answers clean. Cells are at
// most 64 pixels on a side. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

struct SDirtyCell {
    std::uint8_t dirty;
    std::int8_t  x0, y0, x1, y1;
};
static_assert(sizeof(SDirtyCell) == 5);

class CDirtyCellGrid {
public:
    CDirtyCellGrid() = default;
    virtual ~CDirtyCellGrid() = default;

    // Each rebuilds the grid with every cell clean.
    void SetSize(std::int32_t width, std::int32_t height);
    void SetCellSizeLog2(std::uint32_t xExponent, std::uint32_t yExponent);

    // Inline: the frame loops ask this of every cell they pass.
    bool IsCellDirty(std::uint32_t column, std::uint32_t row) const
    {
        const SDirtyCell* cell = GetCell(column, row);
        return cell && cell->dirty;
    }
    const SDirtyCell* GetCell(std::uint32_t column, std::uint32_t row) const   // null outside
    {
        return column < m_Columns && row < m_Rows ? &m_Cells[m_RowTable[row] + column] : nullptr;
    }
    void AddDirtyRect(const RECT* rect);
    void AddDirtyPixel(std::int32_t x, std::int32_t y);
    void SetAllDirty();
    void ClearRect(const RECT* rect);   // cells touched become clean, extents kept
    void ClearPixel(std::int32_t x, std::int32_t y);
    void ClearAll();   // passes over only the rows that may hold dirty cells
    void CopyFrom(const CDirtyCellGrid& grid);    // same layout
    void MergeFrom(const CDirtyCellGrid& grid);   // same layout: union of the extents

    // Calls run(rect) for each horizontal run of dirty cells, rows top to bottom: neighbours
    // join while the run reaches its cell's right edge and the next cell is dirty from its left
    // edge with the same top and bottom. Columns from firstColumn to lastColumn, rows likewise
    // (clamped to the grid); joining stops before joinLimit.
    template <typename Run>
    void ForEachRun(Run run) const
    {
        ForEachRunIn(0, m_Columns, 0, m_Rows, m_Columns, run);
    }
    template <typename Run>
    void ForEachRunIn(std::uint32_t firstColumn, std::uint32_t endColumn, std::uint32_t firstRow, std::uint32_t endRow,
                      std::uint32_t joinLimit, Run run) const;

    std::int32_t  GetWidth() const { return m_Width; }
    std::int32_t  GetHeight() const { return m_Height; }
    std::uint32_t GetColumns() const { return m_Columns; }
    std::uint32_t GetRows() const { return m_Rows; }
    std::uint32_t GetCellWidth() const { return m_CellWidth; }
    std::uint32_t GetCellHeight() const { return m_CellHeight; }
    std::uint32_t GetCellWidthLog2() const { return m_CellWidthLog2; }
    std::uint32_t GetCellHeightLog2() const { return m_CellHeightLog2; }

private:
    void Rebuild();
    // The cells a rectangle touches after clipping; false when none.
    bool CellRange(const RECT* rect, std::uint32_t* c0, std::uint32_t* c1, std::uint32_t* r0, std::uint32_t* r1) const;
    SDirtyCell& Cell(std::uint32_t column, std::uint32_t row) { return m_Cells[m_RowTable[row] + column]; }
    // Widens the band of rows that may hold dirty cells.
    void MarkRows(std::uint32_t firstRow, std::uint32_t endRow);

    std::int32_t               m_Width = 0;
    std::int32_t               m_Height = 0;
    std::uint32_t              m_Columns = 0;
    std::uint32_t              m_Rows = 0;
    std::vector<std::uint32_t> m_RowTable;
    std::vector<SDirtyCell>    m_Cells;
    // Every dirty cell lies in rows m_FirstDirtyRow..m_EndDirtyRow (end exclusive; empty when
    // equal), so clearing a grid in which little changed touches little.
    std::uint32_t              m_FirstDirtyRow = 0;
    std::uint32_t              m_EndDirtyRow = 0;
    std::uint32_t              m_CellWidth = 32;
    std::uint32_t              m_CellHeight = 32;
    std::uint32_t              m_CellWidthLog2 = 5;
    std::uint32_t              m_CellHeightLog2 = 5;
};

template <typename Run>
void CDirtyCellGrid::ForEachRunIn(std::uint32_t firstColumn, std::uint32_t endColumn, std::uint32_t firstRow,
                                  std::uint32_t endRow, std::uint32_t joinLimit, Run run) const
{
    endColumn = endColumn < m_Columns ? endColumn : m_Columns;
    endRow = endRow < m_Rows ? endRow : m_Rows;
    for (std::uint32_t row = firstRow; row < endRow; ++row) {
        const SDirtyCell*  cells = m_Cells.data() + m_RowTable[row];
        const std::int32_t cy = static_cast<std::int32_t>(row << m_CellHeightLog2);
        for (std::uint32_t column = firstColumn; column < endColumn; ++column) {
            const SDirtyCell& cell = cells[column];
            if (!cell.dirty)
                continue;
            const std::int32_t cx = static_cast<std::int32_t>(column << m_CellWidthLog2);
            RECT rect{cx + cell.x0, cy + cell.y0, cx + cell.x1, cy + cell.y1};
            std::uint32_t last = column;
            while (cells[last].x1 == static_cast<std::int8_t>(m_CellWidth) && last + 1 < endColumn &&
                   last + 1 < joinLimit) {
                const SDirtyCell& next = cells[last + 1];
                if (!next.dirty || next.x0 != 0 || next.y0 != cell.y0 || next.y1 != cell.y1)
                    break;
                rect.right += next.x1 - next.x0;
                ++last;
            }
            column = last;
            run(rect);
        }
    }
}
