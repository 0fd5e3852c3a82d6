/*
 * Turns column widths and row heights into cell positions and sends them to the elements in the
 * cells. Setters for sizes, box and margins store their values and set m_layoutNeeded, so several
 * changes can share one layout at the next SetCell or enabled Update; moving, selecting and loaded
 * tune values go through Relayout and take effect at once. LayOut computes the line starts,
 * adjusts the scroll to the selected cell, then calls PlaceCell on each cell. Elements are looked
 * up by id in the current uiBase each time, so the table owns none of them.
 */
#include "racing/zel/src/ui/Table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/ui/Base.h"

namespace {
// Sizes and offsets come from tune files: sums are taken wide and held to 32 bits.
std::int32_t Clamp32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}
}  // namespace

// Negative counts become 0 before the vectors are sized, since a cast of -1 to size_t would ask
// for a huge grid. The vectors are sized only here, so the field addresses given to the parser
// stay valid.
uiTable::uiTable(const char* name, int columns, int rows, int x, int y, uiMaster* parent)
    : uiWidget(name, parent, true, true), m_columns(std::max(columns, 0)), m_rows(std::max(rows, 0)), m_x(x), m_y(y),
      m_cellPosition(new PositionEventData), m_position(new PositionEventData)
{
    m_cells.resize(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows));
    m_columnLines.resize(static_cast<std::size_t>(m_columns));
    m_rowLines.resize(static_cast<std::size_t>(m_rows));
    SetTuneInMaster(true);
    AttachToParent(10000);
}

bool uiTable::IsA(const char* name) const { return std::strcmp(name, "uiTable") == 0 || uiWidget::IsA(name); }

bool uiTable::ValidCell(int column, int row, const char* operation) const
{
    if (column >= 0 && column < m_columns && row >= 0 && row < m_rows)
        return true;
    coreErrorf("uiTable::%s: cell (%d, %d) outside %d x %d (%s)", operation, column, row, m_columns, m_rows, GetName());
    return false;
}

void uiTable::RegisterTuneFields(datParser& parser)
{
    char name[datParser::kNameSize];
    parser.AddField(parInt, FieldName(name, sizeof name, "PosX"), &m_x);
    parser.AddField(parInt, FieldName(name, sizeof name, "PosY"), &m_y);
    parser.AddField(parInt, FieldName(name, sizeof name, "BBoxWidth"), &m_boxWidth);
    parser.AddField(parInt, FieldName(name, sizeof name, "BBoxHeight"), &m_boxHeight);
    for (int c = 0; c < m_columns; ++c) {
        // Indices are written in hexadecimal, so column 10 is named "Col:a".
        std::snprintf(name, sizeof name, "%s.Col:%x.Width", GetName(), c);
        parser.AddField(parInt, name, &m_columnLines[static_cast<std::size_t>(c)].size);
    }
    for (int r = 0; r < m_rows; ++r) {
        std::snprintf(name, sizeof name, "%s.Row:%x.Height", GetName(), r);
        parser.AddField(parInt, name, &m_rowLines[static_cast<std::size_t>(r)].size);
    }
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            std::snprintf(name, sizeof name, "%s.Row:%x.Col:%x.OffsetX", GetName(), r, c);
            parser.AddField(parInt, name, &At(c, r).offsetX);
            std::snprintf(name, sizeof name, "%s.Row:%x.Col:%x.OffsetY", GetName(), r, c);
            parser.AddField(parInt, name, &At(c, r).offsetY);
        }
    }
    Relayout();
}

void uiTable::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    if (IsEnabled() && (id == uiEvent::kSetPosition || id == uiEvent::kSelectCell)) {
        auto* position = uiPayloadAs<PositionEventData>(payload);
        if (!position)
            return;
        // Here x and y carry a column and a row, not pixels.
        if (id == uiEvent::kSelectCell) {
            SelectCell(position->x, position->y);
        } else if (position->x != m_x || position->y != m_y) {
            m_x = position->x;
            m_y = position->y;
            Relayout();
            PostEvent(uiEvent::kPositionChanged, position);
        }
        return;
    }
    uiWidget::HandleEvent(sender, id, payload);
}

void uiTable::SelectCell(int column, int row)
{
    if (!ValidCell(column, row, "SelectCell"))
        return;
    m_selectedColumn = column;
    m_selectedRow = row;
    Relayout();
}

void uiTable::SetColumnWidth(int column, int width)
{
    if (!ValidCell(column, 0, "SetColumnWidth"))
        return;
    m_columnLines[static_cast<std::size_t>(column)].size = width;
    m_layoutNeeded = true;
}

void uiTable::SetRowHeight(int row, int height)
{
    if (!ValidCell(0, row, "SetRowHeight"))
        return;
    m_rowLines[static_cast<std::size_t>(row)].size = height;
    m_layoutNeeded = true;
}

void uiTable::SetBox(int width, int height)
{
    m_boxWidth = width;
    m_boxHeight = height;
    m_layoutNeeded = true;
}

void uiTable::SetViewMargins(int left, int top, int right, int bottom)
{
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    m_layoutNeeded = true;
}

void uiTable::SetCell(uiWidget* element, int column, int row, uiHandler handler)
{
    if (!element || !ValidCell(column, row, "SetCell"))
        return;
    Cell& cell = At(column, row);
    cell.targetId = element->GetNameId();
    cell.handler = handler;
    // A pending layout places this cell along with the rest; otherwise only this cell is sent its
    // position, without a view report. m_cellPosition is a separate payload, so a handler calling
    // SetCell during a layout does not overwrite the one being sent.
    if (m_layoutNeeded)
        LayOut();
    else
        PlaceCell(column, row, *m_cellPosition, false);
}

void uiTable::Relayout()
{
    m_layoutNeeded = true;
    LayOut();
}

void uiTable::Update()
{
    uiWidget::Update();
    if (IsEnabled() && m_layoutNeeded)
        LayOut();
}

void uiTable::PlaceCell(int column, int row, PositionEventData& position, bool reportView)
{
    // A copy, because the handler called below may change this cell through SetCell.
    const Cell  cell = At(column, row);
    const Line& c = m_columnLines[static_cast<std::size_t>(column)];
    const Line& r = m_rowLines[static_cast<std::size_t>(row)];
    const uiBase* root = uiBase::GetCurrent();
    uiWidget* element = root && cell.handler ? root->FindSlotById(cell.targetId) : nullptr;
    if (!element || !(element->GetFlags() & kReceivesEvents))
        return;
    // Keeps the element alive across both handler calls, as the first may tear it down.
    uiHold target(element);
    // With the table at x 100, a scroll of -60, a column start of 140 and an offset of 5, the
    // element is sent x 185.
    const std::int64_t columnX = std::int64_t{m_x} + m_scrollX + c.start;
    const std::int64_t rowY = std::int64_t{m_y} + m_scrollY + r.start;
    position.x = Clamp32(columnX + cell.offsetX);
    position.y = Clamp32(rowY + cell.offsetY);
    (target.Get()->*cell.handler)(this, uiEvent::kSetPosition, &position);
    if (!reportView)
        return;
    // The whole cell must fit in the box widened by the margins; the cell's own offset is left out
    // of the test. With table x 100, box width 200 and zero margins, a column 20 wide is inside
    // from x 100 to 280.
    const bool inside = columnX >= std::int64_t{m_x} - m_margins[0] && rowY >= std::int64_t{m_y} - m_margins[1] &&
                        columnX + c.size <= std::int64_t{m_x} + m_boxWidth + m_margins[2] &&
                        rowY + r.size <= std::int64_t{m_y} + m_boxHeight + m_margins[3];
    (target.Get()->*cell.handler)(this, inside ? uiEvent::kCellInsideView : uiEvent::kCellOutsideView, nullptr);
}

void uiTable::LayOut()
{
    if (!m_layoutNeeded)
        return;
    // Each start is the sum of the sizes before it: three default lines of 20 start at 0, 20 and
    // 40.
    std::int64_t start = 0;
    for (Line& c : m_columnLines) {
        c.start = Clamp32(start);
        start += c.size;
    }
    start = 0;
    for (Line& r : m_rowLines) {
        r.start = Clamp32(start);
        start += r.size;
    }
    // The selection defaults to cell 0, 0, so this check keeps an empty table from indexing its
    // empty vectors. The scroll moves just far enough: in a box 100 wide with scroll 0, a selected
    // column at 140 of width 20 gives 100 - 20 - 140 = -60, which puts it at 80 to 100.
    if (!m_scrollLock && m_selectedColumn < m_columns && m_selectedRow < m_rows) {
        const Line& c = m_columnLines[static_cast<std::size_t>(m_selectedColumn)];
        if (std::int64_t{m_scrollX} + c.start < 0)
            m_scrollX = Clamp32(-std::int64_t{c.start});
        else if (std::int64_t{m_scrollX} + c.start + c.size > m_boxWidth)
            m_scrollX = Clamp32(std::int64_t{m_boxWidth} - c.size - c.start);
        const Line& r = m_rowLines[static_cast<std::size_t>(m_selectedRow)];
        if (std::int64_t{m_scrollY} + r.start < 0)
            m_scrollY = Clamp32(-std::int64_t{r.start});
        else if (std::int64_t{m_scrollY} + r.start + r.size > m_boxHeight)
            m_scrollY = Clamp32(std::int64_t{m_boxHeight} - r.size - r.start);
    }
    // Cleared before the handlers run, so a size change made by one of them sets it again and gets
    // a layout of its own.
    m_layoutNeeded = false;
    // Handlers may tear the table down or change it: hold it, and read the grid's size afresh.
    uiHold self(this);
    for (int c = 0; c < m_columns; ++c)
        for (int r = 0; r < m_rows; ++r)
            PlaceCell(c, r, *m_position, true);
    PostEvent(uiEvent::kTableLaidOut);
}
