/*
 * Keeps a row of column headings, lets the user drag their dividers and click them to sort, and
 * draws them. The widths are what is stored and changed; Relayout() derives the left edges from
 * them and gives the last column the rest of the fill width. OnMouseDrag() decides at the start of
 * a press whether it concerns a divider or a column, and MouseUp() completes a sorting click.
 * Width changes and sorting clicks are reported by a notice and, if one is set, by a handler.
 */
#include "rpg/windows/lists/Header.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/ClickHandler.h"

#include <cstdlib>

namespace {

constexpr std::uint32_t kLeftButton = 1;
constexpr std::int32_t  kMinimumWidth = 4;

} // namespace

CJHeader::CJHeader(CJWindow* parent) : CJWindow(parent, "~CJHeader")
{
    // Without a font the header is still 1 high.
    SetSize(100, GetFont() ? GetFont()->GetPointSize() + 1 : 1);
}

CJHeader::~CJHeader() = default;

void CJHeader::AddColumn(const char* caption, std::int32_t width, CFont* font, std::int32_t alignment,
                         std::int32_t textSort, std::int32_t descending)
{
    SHeaderColumn column;
    // Columns are appended from left to right, each starting where the one before ends.
    column.left = m_columns.empty() ? 0 : m_columns.back().left + m_columns.back().width;
    column.width = width;
    // The share of the header's present width is kept for later scaling: 50 in a header of 200
    // gives 0.25. The header should have its width before columns are added, as a width of 0 makes
    // the share 0.
    column.share = GetWidth() ? float(width) / float(GetWidth()) : 0.0f;
    column.caption = CStr(caption ? caption : "");
    column.font = font;
    column.alignment = alignment;
    column.textSort = textSort;
    column.descending = descending;
    m_columns.push_back(column);
}

// The clamp serves dragging by the user; SetTotalWidth() scales without it. An index out of range
// is ignored and sends no notice.
void CJHeader::SetColumnWidth(std::uint32_t index, std::int32_t width, bool clamp)
{
    if (index >= m_columns.size()) return;
    if (clamp) {
        width = std::max(width, kMinimumWidth);
        // The last column is left out of the sum because it takes whatever remains, but it must
        // keep its minimum. With a fill width of 200 and 120 in the other columns, a wish for 100
        // exceeds 196 and becomes 200 - 120 - 4 = 76.
        if (m_nFillWidth && index + 1 < m_columns.size() && m_columns.size() > 1) {
            std::int32_t sum = 0;
            for (std::uint32_t i = 0; i + 1 < m_columns.size(); ++i)
                if (i != index) sum += m_columns[i].width;
            if (sum + width > m_nFillWidth - kMinimumWidth) width = m_nFillWidth - sum - kMinimumWidth;
        }
    }
    m_columns[index].width = width;
    // The left edges are brought up to date before anyone is told, so that listeners read a
    // finished layout.
    Relayout();
    Notify(kNotifyChanged);
    if (GetParent()) GetParent()->NotifyParent(this, kNotifyChanged);
    if (m_pResizeHandler) m_pResizeHandler->Invoke();
}

void CJHeader::SetTotalWidth(std::int32_t width)
{
    if (!m_columns.empty()) {
        const std::int32_t old = GetWidth();
        for (std::uint32_t i = 0; i < m_columns.size(); ++i) {
            SHeaderColumn& column = m_columns[i];
            // The share is recomputed only if the width no longer follows from it, so rounding
            // does not add up over repeated resizing. A share of one third gives 33 of 100 and is
            // kept, so 200 gives 66; a column dragged to 50 gets a share of 0.5.
            if (old && static_cast<std::int32_t>(float(old) * column.share) != column.width)
                column.share = float(column.width) / float(old);  // the user resized it
            SetColumnWidth(i, static_cast<std::int32_t>(float(width) * column.share), false);
        }
    }
    m_nFillWidth = width;
    Relayout();
    SetWidth(width);
}

void CJHeader::Relayout()
{
    std::int32_t left = 0;
    for (SHeaderColumn& column : m_columns) {
        column.left = left;
        left += column.width;
    }
    // With widths 60, 70 and 50 and a fill width of 200, the last column starts at 130 and becomes
    // 70 wide. A fill width of 0 turns this off, and a last column that starts beyond the fill
    // width keeps its width.
    if (m_nFillWidth && !m_columns.empty() && m_columns.back().left < m_nFillWidth)
        m_columns.back().width = m_nFillWidth - m_columns.back().left;
}

// The header takes ownership of the handler and gives up the one it held; null leaves it without
// one.
void CJHeader::SetSortHandler(CJClickHandler* handler) { m_pSortHandler.reset(handler); }
void CJHeader::SetResizeHandler(CJClickHandler* handler) { m_pResizeHandler.reset(handler); }

void CJHeader::SetResizable(std::uint32_t index, bool on)
{
    if (index < m_columns.size()) m_columns[index].resizable = on;
}

std::int32_t CJHeader::GetColumnWidth(std::uint32_t index) const
{
    return index < m_columns.size() ? m_columns[index].width : 0;
}

bool CJHeader::GetFigures(std::uint32_t index) const { return index < m_columns.size() && m_columns[index].figures; }

bool CJHeader::IsNumeric(std::uint32_t index) const
{
    // A textSort of 0 marks a column as numeric.
    return index < m_columns.size() && m_columns[index].textSort == 0;
}

std::int32_t CJHeader::GetDescending(std::uint32_t index) const
{
    return index < m_columns.size() ? m_columns[index].descending : 0;
}

// A divider is the last pixel of its column and can be caught 3 pixels to either side: a column
// from 0 with width 50 has it at 49, reached from 46 to 52. Columns that are not resizable are
// skipped, and -1 means none.
std::int32_t CJHeader::DividerAt(std::int32_t x) const
{
    for (std::uint32_t i = 0; i < m_columns.size(); ++i) {
        const SHeaderColumn& c = m_columns[i];
        if (c.resizable && std::abs(x - (c.left + c.width - 1)) < 4) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Adds up the widths until they reach x; with widths 50 and 30, 51 falls in column 1 and 81 gives
// -1.
std::int32_t CJHeader::ColumnAt(std::int32_t x) const
{
    std::int32_t right = 0;
    for (std::uint32_t i = 0; i < m_columns.size(); ++i) {
        right += m_columns[i].width;
        if (right >= x) return static_cast<std::int32_t>(i);
    }
    return -1;
}

bool CJHeader::OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor)
{
    if (m_bLocked || !(buttons & kLeftButton)) return false;
    // From screen coordinates to the header's content, including what is scrolled out on the left.
    const std::int32_t x = point.x - GetScreenRect().left + GetScrollX();
    // The left button is not captured yet, so this is the start of a press. What is settled here
    // holds until the release, so a fast drag keeps its divider even when the pointer runs ahead
    // of it. Dividers come first, so grabbing one does not start a sorting click.
    if (!(GetCapturedButtons() & kLeftButton)) {
        m_nDraggedDivider = DividerAt(x);
        m_nPressedColumn = -1;
        if (m_nDraggedDivider < 0) {
            m_nPressedColumn = ColumnAt(x);
            m_bPressed = m_nPressedColumn >= 0;
        }
    }
    if (m_nDraggedDivider >= 0) {
        const auto index = static_cast<std::uint32_t>(m_nDraggedDivider);
        SetColumnWidth(index, m_columns[index].width + movement.x, true);
        if (cursor) *cursor = GetCursorSequence(8);
        return true;
    }
    if (m_nPressedColumn >= 0) {
        // Leaving the pressed column suspends the click, and coming back before the release makes
        // it count again.
        m_bStillOver = ColumnAt(x) == m_nPressedColumn;
        return true;
    }
    return false;
}

bool CJHeader::MouseUp(std::int32_t button, POINT point)
{
    if (button == 0 && m_bPressed) {
        m_bPressed = false;
        if (m_bStillOver && m_nPressedColumn >= 0) {
            const auto pressed = static_cast<std::uint32_t>(m_nPressedColumn);
            // A click on the column that already sorts reverses its direction; another column
            // takes over with the direction it has stored.
            if (pressed == m_nSortColumn && pressed < m_columns.size())
                m_columns[pressed].descending = !m_columns[pressed].descending;
            // Set before the notice and the handler, which can then read the new sort column.
            m_nSortColumn = pressed;
            m_nPressedColumn = -1;
            Notify(kNotifyClicked);
            if (m_pSortHandler) m_pSortHandler->Invoke();
        }
    }
    m_nDraggedDivider = -1;
    return CJWindow::MouseUp(button, point);
}

CSequence* CJHeader::GetCursorAt(POINT relative) const
{
    // The same test as at the start of a press, so the cursor changes exactly where a divider can
    // be caught. A locked header shows no such cursor.
    if (!m_bLocked && DividerAt(relative.x + GetScrollX()) >= 0) return GetCursorSequence(7);
    return CJWindow::GetCursorAt(relative);
}

void CJHeader::Draw(COffsetClippedProxyFrame& frame)
{
    const std::int32_t h = GetHeight();
    for (const SHeaderColumn& c : m_columns) {
        // A picture takes the place of the caption and is centred in both directions.
        if (c.picture) {
            frame.BlitAt(c.picture, c.left + (c.width - c.picture->GetWidth()) / 2, (h - c.picture->GetHeight()) / 2,
                         nullptr);
        } else if (CFont* font = c.font ? c.font : GetFont()) {
            const RECT& saved = GetLocalClip();
            // The caption is clipped to the part of its column inside the current clip, so long
            // text does not run into the next column. A column wholly outside is not drawn.
            const RECT column{std::max(saved.left, c.left), saved.top, std::min(saved.right, c.left + c.width),
                              saved.bottom};
            if (column.left < column.right) {
                frame.SetClipRect(&column);
                // The x is an anchor that goes with the alignment passed to DrawText(): the left
                // margin for 0, the middle for 1, and the right margin otherwise.
                const std::int32_t x = c.alignment == 0   ? c.left + m_nTextMargin
                                       : c.alignment == 1 ? c.left + c.width / 2
                                                          : c.left + c.width - m_nTextMargin;
                font->DrawText(&frame, x, (h - font->GetBaseHeight()) / 2, c.caption, c.alignment, 0);
                // Put back before the divider, the following columns and the bottom line are
                // drawn.
                frame.SetClipRect(&saved);
            }
        }
        if (c.resizable)
            frame.DrawLine(c.left + c.width - 1, 0, c.left + c.width - 1, h - 1, &m_lineColour);
    }
    frame.DrawLine(0, h - 1, GetWidth() - 1, h - 1, &m_lineColour);
}
