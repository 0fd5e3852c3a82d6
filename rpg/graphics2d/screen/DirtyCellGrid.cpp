/*
 * Changed areas are recorded in a grid of cells with power-of-two sides, each holding a dirty flag
 * and an extent relative to the cell's own corner. Adding a rectangle flags the cells it touches
 * and grows their extents; clearing resets flags only, so an extent means something only while its
 * flag is set. A half-open range of rows is widened whenever cells are flagged, and ClearAll
 * visits just those rows. Changing the surface or cell size rebuilds the grid and drops all marks.
 */
#include "rpg/graphics2d/screen/DirtyCellGrid.h"

#include "rpg/graphics2d/FrameInterface.h"

#include <algorithm>

void CDirtyCellGrid::SetSize(std::int32_t width, std::int32_t height)
{
    m_Width = width;
    m_Height = height;
    Rebuild();
}

// The sizes are exponents: 5 gives cells of 32. Extents are stored as int8_t, so an exponent must
// not exceed 6; a full cell of 128 would not fit.
void CDirtyCellGrid::SetCellSizeLog2(std::uint32_t xExponent, std::uint32_t yExponent)
{
    m_CellWidthLog2 = xExponent;
    m_CellHeightLog2 = yExponent;
    Rebuild();
}

void CDirtyCellGrid::Rebuild()
{
    m_CellWidth = 1u << m_CellWidthLog2;
    m_CellHeight = 1u << m_CellHeightLog2;
    // Negative sizes count as zero and give a grid without cells.
    const auto width = static_cast<std::uint32_t>(std::max(0, m_Width));
    const auto height = static_cast<std::uint32_t>(std::max(0, m_Height));
    // A partly covered last column still gets a cell: a width of 800 with cells of 64 makes 12
    // full columns and one for the remaining 32 pixels, 13 in all.
    m_Columns = width / m_CellWidth + (width % m_CellWidth != 0 ? 1 : 0);
    m_Rows = height / m_CellHeight + (height % m_CellHeight != 0 ? 1 : 0);
    m_RowTable.resize(m_Rows);
    for (std::uint32_t row = 0; row < m_Rows; ++row)
        m_RowTable[row] = row * m_Columns;
    m_Cells.assign(std::size_t(m_Rows) * m_Columns, SDirtyCell{});
    m_FirstDirtyRow = m_EndDirtyRow = 0;
}

void CDirtyCellGrid::MarkRows(std::uint32_t firstRow, std::uint32_t endRow)
{
    if (firstRow >= endRow)
        return;
    // An empty range is replaced, not merged, because a minimum with its leftover 0 would pull the
    // start to row 0. From empty, rows 5 .. 7 give 5 .. 7, and adding 2 .. 3 then gives 2 .. 7,
    // the rows between included.
    if (m_FirstDirtyRow >= m_EndDirtyRow) {
        m_FirstDirtyRow = firstRow;
        m_EndDirtyRow = endRow;
        return;
    }
    m_FirstDirtyRow = std::min(m_FirstDirtyRow, firstRow);
    m_EndDirtyRow = std::max(m_EndDirtyRow, endRow);
}

// Gives the first and last cell touched, both inclusive. On false the four outputs are left unset,
// so callers must return at once. One is taken off right and bottom because these edges are
// exclusive: with cells of 32, a right edge of 64 ends in column 1, not 2.
bool CDirtyCellGrid::CellRange(const RECT* rect, std::uint32_t* c0, std::uint32_t* c1, std::uint32_t* r0,
                               std::uint32_t* r1) const
{
    // The limit is whole cells, not the surface size, so a rectangle in the unused part of the
    // last column or row still counts.
    const RECT bounds{0, 0, static_cast<LONG>(m_Columns * m_CellWidth), static_cast<LONG>(m_Rows * m_CellHeight)};
    RECT clipped = *rect;
    if (!ClipRect(&bounds, &clipped))
        return false;
    *c0 = static_cast<std::uint32_t>(clipped.left) >> m_CellWidthLog2;
    *c1 = static_cast<std::uint32_t>(clipped.right - 1) >> m_CellWidthLog2;
    *r0 = static_cast<std::uint32_t>(clipped.top) >> m_CellHeightLog2;
    *r1 = static_cast<std::uint32_t>(clipped.bottom - 1) >> m_CellHeightLog2;
    return true;
}

void CDirtyCellGrid::AddDirtyRect(const RECT* rect)
{
    std::uint32_t c0, c1, r0, r1;
    if (!CellRange(rect, &c0, &c1, &r0, &r1))
        return;
    // The unclipped rectangle can reach beyond a cell on either side; the clamp cuts it to 0 ..
    // cell size before the narrowing cast.
    const auto limit = [](std::int32_t v, std::uint32_t upper) {
        return static_cast<std::int8_t>(std::clamp(v, 0, static_cast<std::int32_t>(upper)));
    };
    // A cell's extent is the rectangle relative to it, cut to the cell: its top and bottom are
    // the same along a row, its left and right the same for every column between the first and
    // the last. Merging with a dirty cell's extent (already inside the cell) commutes with the cut.
    const auto x0 = static_cast<std::int32_t>(c0 << m_CellWidthLog2);
    const auto x1 = static_cast<std::int32_t>(c1 << m_CellWidthLog2);
    // With cells of 32, a rectangle from 10 to 70 covers columns 0 to 2: the first cell gets 10 ..
    // 32, the middle one 0 .. 32, and the last, starting at 64, gets 0 .. 6.
    const std::int8_t firstLeft = limit(rect->left - x0, m_CellWidth);
    const std::int8_t lastRight = limit(rect->right - x1, m_CellWidth);
    const auto        fullWidth = static_cast<std::int8_t>(m_CellWidth);
    MarkRows(r0, r1 + 1);
    for (std::uint32_t row = r0; row <= r1; ++row) {
        const auto        cy = static_cast<std::int32_t>(row << m_CellHeightLog2);
        const std::int8_t top = limit(rect->top - cy, m_CellHeight);
        const std::int8_t bottom = limit(rect->bottom - cy, m_CellHeight);
        SDirtyCell*       cells = &Cell(0, row);
        for (std::uint32_t column = c0; column <= c1; ++column) {
            std::int8_t left = column == c0 ? firstLeft : 0;
            std::int8_t right = column == c1 ? lastRight : fullWidth;
            std::int8_t up = top, down = bottom;
            SDirtyCell& cell = cells[column];
            // A clean cell may still hold an old extent, so merging happens only under the flag.
            // The merged extent is a bounding box: 10 .. 20 with 25 .. 30 becomes 10 .. 30, gap
            // included.
            if (cell.dirty) {
                left = std::min(cell.x0, left);
                up = std::min(cell.y0, up);
                right = std::max(cell.x1, right);
                down = std::max(cell.y1, down);
            }
            cell = SDirtyCell{1, left, up, right, down};
        }
    }
}

void CDirtyCellGrid::AddDirtyPixel(std::int32_t x, std::int32_t y)
{
    const RECT rect{x, y, x + 1, y + 1};
    AddDirtyRect(&rect);
}

void CDirtyCellGrid::SetAllDirty()
{
    const SDirtyCell full{1, 0, 0, static_cast<std::int8_t>(m_CellWidth), static_cast<std::int8_t>(m_CellHeight)};
    std::fill(m_Cells.begin(), m_Cells.end(), full);
    MarkRows(0, m_Rows);
}

// Each cell the rectangle touches is cleared whole, even where it covers only part of the extent.
// The dirty row range is not narrowed, so it may include rows that are now clean.
void CDirtyCellGrid::ClearRect(const RECT* rect)
{
    std::uint32_t c0, c1, r0, r1;
    if (!CellRange(rect, &c0, &c1, &r0, &r1))
        return;
    for (std::uint32_t row = r0; row <= r1; ++row)
        for (std::uint32_t column = c0; column <= c1; ++column)
            Cell(column, row).dirty = 0;
}

void CDirtyCellGrid::ClearPixel(std::int32_t x, std::int32_t y)
{
    const RECT rect{x, y, x + 1, y + 1};
    ClearRect(&rect);
}

void CDirtyCellGrid::ClearAll()
{
    // Visiting only the marked rows is enough as long as any code that sets a flag also widens the
    // range through MarkRows.
    const auto first = m_Cells.begin() + std::ptrdiff_t{m_FirstDirtyRow} * m_Columns;
    const auto end = m_Cells.begin() + std::ptrdiff_t{m_EndDirtyRow} * m_Columns;
    for (auto cell = first; cell < end; ++cell)
        cell->dirty = 0;
    m_FirstDirtyRow = m_EndDirtyRow = 0;
}

void CDirtyCellGrid::CopyFrom(const CDirtyCellGrid& grid)
{
    // Cells are matched by index and clean ones are copied too, replacing our marks. If the other
    // grid is smaller, our cells past its end keep their state.
    std::copy_n(grid.m_Cells.begin(), std::min(grid.m_Cells.size(), m_Cells.size()), m_Cells.begin());
    // The source's rows need not line up with ours: any row may now hold a dirty cell.
    MarkRows(0, m_Rows);
}

void CDirtyCellGrid::MergeFrom(const CDirtyCellGrid& grid)
{
    const std::size_t count = std::min(grid.m_Cells.size(), m_Cells.size());
    // All rows are marked without checking what the other grid holds, so the range may be wider
    // than needed but misses no merged cell.
    MarkRows(0, m_Rows);
    for (std::size_t i = 0; i < count; ++i) {
        const SDirtyCell& other = grid.m_Cells[i];
        SDirtyCell&       cell = m_Cells[i];
        if (!other.dirty)
            continue;
        // The clean cell's own extent is stale, so the other's is taken whole instead of being
        // merged.
        if (!cell.dirty) {
            cell = other;
            continue;
        }
        cell.x0 = std::min(cell.x0, other.x0);
        cell.y0 = std::min(cell.y0, other.y0);
        cell.x1 = std::max(cell.x1, other.x1);
        cell.y1 = std::max(cell.y1, other.y1);
    }
}
