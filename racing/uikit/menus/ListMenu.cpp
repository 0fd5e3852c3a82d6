/*
 * Keeps a scrolling list of rows with text and image columns, and a cursor moved by keys, wheel
 * and clicks. Callers fill one buffer through ClearRows, AddRow and the cell setters; the next
 * Update that finds no cross-fade running puts it on show and carries the cursor over by row ids.
 * With cross-fade, three buffers rotate between being filled, shown and faded out; otherwise one
 * serves for everything. Input becomes scroll steps to the next selectable row, and the rest of a
 * longer move waits as buffered lines. Column types must be set before Build, which sizes the text
 * storage.
 */
#include "racing/uikit/menus/ListMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "racing/uikit/Group.h"
#include "racing/uikit/menus/FlowControl.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/ui/Clock.h"
#include "racing/zel/src/ui/Input.h"

namespace {
constexpr int kUpKey = 4, kDownKey = 5;
// Chain length given to clicks and wheel turns, so that their steps run as fast as those of a long
// chain without building one up first.
constexpr int kClickChain = 10;
}  // namespace

vlUiListMenu::vlUiListMenu(const char* name, int columns, int rowsPerBuffer, int priority, bool crossFade,
                           const char* font, bool wrap, uiMaster* parent)
    : uiVisual(name, 0, 0, parent), m_click(new vlUiListClickData), m_crossFade(crossFade),
      m_capacity(std::max(rowsPerBuffer, 0)), m_columnCount(std::max(columns, 0)),
      m_columns(static_cast<std::size_t>(m_columnCount)), m_font(txtGetFontTex(font, false)), m_wrap(wrap)
{
    AttachToParent(priority);
    EnableTune(true);
    // The three roles start on three different buffers, and ApplyRebuild only permutes them, so
    // they stay distinct.
    if (m_crossFade) {
        m_fill = 0;
        m_shown = 1;
        m_old = 2;
    }
    for (Buffer& buffer : m_buffers) {
        buffer.rows.resize(static_cast<std::size_t>(m_capacity));
        buffer.images.assign(static_cast<std::size_t>(m_capacity) * static_cast<std::size_t>(m_columnCount), nullptr);
    }
}

vlUiListMenu::~vlUiListMenu()
{
    if (m_font)
        txtFreeFontTex(m_font);
    delete m_scrollUp;
    delete m_scrollDown;
    delete m_flyIn;
    delete m_offScreen;
}

bool vlUiListMenu::IsA(const char* name) const
{
    return std::strcmp(name, "vlUiListMenu") == 0 || std::strcmp(name, "uiVisual") == 0 ||
           std::strcmp(name, GetClassName()) == 0;
}

void vlUiListMenu::SetTextColumn(int column, int maxCharacters)
{
    // The character limit is also the stride of the text storage, so it is frozen once the storage
    // exists; later calls are ignored.
    if (m_storage || column < 0 || column >= m_columnCount)
        return;
    m_columns[static_cast<std::size_t>(column)].text = true;
    m_columns[static_cast<std::size_t>(column)].maxCharacters = std::clamp(maxCharacters, 0, 1024);
}

void vlUiListMenu::SetImageColumn(int column)
{
    if (!m_storage && column >= 0 && column < m_columnCount)
        m_columns[static_cast<std::size_t>(column)].text = false;
}

void vlUiListMenu::AllocateTextColumns()
{
    if (m_storage)
        return;
    m_storage = true;
    // Each cell has one extra unit for the terminator, and there is room for all three buffers
    // even without cross-fade. With 20 characters and 50 rows a column takes 21 * 50 * 3 = 3150
    // units.
    for (Column& column : m_columns)
        if (column.text)
            column.storage.assign(static_cast<std::size_t>(column.maxCharacters + 1) * static_cast<std::size_t>(m_capacity) * 3, 0);
}

void vlUiListMenu::Build()
{
    AllocateTextColumns();
    // m_scrollUp doubles as the mark that the sounds exist, so a repeated Build does not create a
    // second, leaked set.
    if (m_scrollUp)
        return;
    m_scrollUp = vlUiPauseSound("ui:save_game_select");
    m_scrollDown = vlUiPauseSound("ui:save_game_select");
    m_flyIn = vlUiPauseSound("ui:flyin");
    m_offScreen = vlUiPauseSound("ui:off_screen");
}

void vlUiListMenu::SetInput(uiInput* input) { m_input = input; }

int vlUiListMenu::Resolve(int buffer) const
{
    // As an argument -1 means the buffer being filled; as a result it means there is no such
    // buffer. Without cross-fade only buffer 0 is accepted.
    if (buffer == -1)
        return m_fill;
    return buffer >= 0 && buffer < (m_crossFade ? 3 : 1) ? buffer : -1;
}

bool vlUiListMenu::Selectable(const Buffer& buffer, int row) const
{
    // The range is tested before the row is read, so callers may pass any index, and a row outside
    // the buffer counts as not selectable.
    return row >= 0 && row < buffer.count && !(buffer.rows[static_cast<std::size_t>(row)].flags & kNotSelectable);
}

bool vlUiListMenu::GetRowIds(int row, std::uint32_t* id1, std::uint32_t* id2) const
{
    const Buffer& buffer = m_buffers[m_shown];
    if (row < 0 || row >= buffer.count)
        return false;
    *id1 = buffer.rows[static_cast<std::size_t>(row)].id1;
    *id2 = buffer.rows[static_cast<std::size_t>(row)].id2;
    return true;
}

int vlUiListMenu::SelectableCount(const Buffer& buffer) const
{
    int count = 0;
    for (int row = 0; row < buffer.count; ++row)
        count += Selectable(buffer, row) ? 1 : 0;
    return count;
}

std::uint16_t* vlUiListMenu::CellText(int buffer, int row, int column)
{
    Column& c = m_columns[static_cast<std::size_t>(column)];
    // Image columns have no text storage, and text columns have none until AllocateTextColumns has
    // run; both give null, which the callers check for.
    if (!c.text || c.storage.empty())
        return nullptr;
    const std::size_t stride = static_cast<std::size_t>(c.maxCharacters + 1);
    // Cells lie buffer by buffer, then row by row. With 20 characters and a capacity of 50, row 2
    // of buffer 1 starts at (1 * 50 + 2) * 21 = 1092. The caller must have checked the row and
    // column.
    return c.storage.data() + (static_cast<std::size_t>(buffer) * static_cast<std::size_t>(m_capacity) + static_cast<std::size_t>(row)) * stride;
}

const std::uint16_t* vlUiListMenu::CellText(int buffer, int row, int column) const
{
    return const_cast<vlUiListMenu*>(this)->CellText(buffer, row, column);
}

const std::uint16_t* vlUiListMenu::GetCellText(int row, int column) const
{
    const Buffer& buffer = m_buffers[m_shown];
    if (row < 0 || row >= buffer.count || column < 0 || column >= m_columnCount)
        return nullptr;
    return CellText(m_shown, row, column);
}

int vlUiListMenu::GetColumnWidth(int column) const
{
    return column >= 0 && column < m_columnCount ? m_columns[static_cast<std::size_t>(column)].Width : 0;
}

void vlUiListMenu::ClearRows(bool keepOthers)
{
    auto clear = [](Buffer& buffer) {
        buffer.count = 0;
        buffer.current = buffer.previous = ListMenuCursor();
    };
    clear(m_buffers[m_fill]);
    // With keepOthers the rows on screen stay untouched while the next set is filled. Only counts
    // and cursors are reset here; old cell contents are wiped by AddRow when a row is used again.
    if (!keepOthers) {
        clear(m_buffers[m_shown]);
        clear(m_buffers[m_old]);
    }
    m_rowsChanged = true;
}

int vlUiListMenu::AddRow(std::uint32_t id1, std::uint32_t id2, std::uint32_t flags)
{
    Buffer& buffer = m_buffers[m_fill];
    if (buffer.count >= m_capacity) {
        coreErrorf("vlUiListMenu::AddRow - %s holds %d rows", GetName(), m_capacity);
        return -1;
    }
    const int row = buffer.count++;
    buffer.rows[static_cast<std::size_t>(row)] = ListMenuRow{id1, id2, flags};
    // Row slots are reused, so text and image left by an earlier filling must be emptied or they
    // would show in the new row.
    for (int column = 0; column < m_columnCount; ++column) {
        if (std::uint16_t* text = CellText(m_fill, row, column))
            text[0] = 0;
        buffer.images[static_cast<std::size_t>(row * m_columnCount + column)] = nullptr;
    }
    // The first selectable row added becomes the cursor, so a list with no earlier cursor to
    // restore still starts on a usable row.
    if (!(flags & kNotSelectable) && !buffer.current.valid)
        buffer.current = ListMenuCursor{true, id1, id2, row};
    m_rowsChanged = true;
    return row;
}

bool vlUiListMenu::SetCellText(int row, int column, const std::uint16_t* text)
{
    if (row < 0 || row >= m_buffers[m_fill].count || column < 0 || column >= m_columnCount)
        return false;
    std::uint16_t* cell = CellText(m_fill, row, column);
    if (!cell)
        return false;
    const int max = m_columns[static_cast<std::size_t>(column)].maxCharacters;
    int       i = 0;
    // Text longer than the column allows is cut at maxCharacters, which leaves the last unit for
    // the terminator. A null text empties the cell.
    for (; text && text[i] && i < max; ++i)
        cell[i] = text[i];
    cell[i] = 0;
    return true;
}

bool vlUiListMenu::SetCellImage(int row, int column, gfxTexture* texture)
{
    if (row < 0 || row >= m_buffers[m_fill].count || column < 0 || column >= m_columnCount ||
        m_columns[static_cast<std::size_t>(column)].text)
        return false;
    // Only the pointer is stored and no reference is taken here. As with text, the cell belongs to
    // the buffer being filled, so it must be set before the Update that puts those rows on show;
    // after a cross-fade rotation the same row number means a row of another buffer.
    m_buffers[m_fill].images[static_cast<std::size_t>(row * m_columnCount + column)] = texture;
    return true;
}

bool vlUiListMenu::SetCursorRow(int row, int buffer)
{
    const int b = Resolve(buffer);
    if (b < 0 || row < 0 || row >= m_buffers[b].count)
        return false;
    const ListMenuRow& r = m_buffers[b].rows[static_cast<std::size_t>(row)];
    // The ids are kept beside the index so that RestoreCursor can find the same entry after a
    // rebuild has moved it. An unselectable row is accepted here; ApplyRebuild moves the cursor
    // off it when the buffer goes on show.
    m_buffers[b].current = ListMenuCursor{true, r.id1, r.id2, row};
    m_cursorChanged = true;
    // A cursor set in the buffer being filled needs a rebuild to take effect, even if no row was
    // added.
    if (b == m_fill)
        m_rowsChanged = true;
    return true;
}

int vlUiListMenu::FindRow(std::uint32_t id1, std::uint32_t id2, int buffer) const
{
    const int b = Resolve(buffer);
    if (b < 0)
        return -1;
    for (int row = 0; row < m_buffers[b].count; ++row)
        if (m_buffers[b].rows[static_cast<std::size_t>(row)].id1 == id1 && m_buffers[b].rows[static_cast<std::size_t>(row)].id2 == id2)
            return row;
    return -1;
}

bool vlUiListMenu::SetCursorByIds(std::uint32_t id1, std::uint32_t id2, int buffer)
{
    const int row = FindRow(id1, id2, buffer);
    return row >= 0 && SetCursorRow(row, buffer);
}

void vlUiListMenu::SetColor(int index, const float colour[4])
{
    if (index >= 0 && index < 3)
        std::copy(colour, colour + 4, m_colours[index]);
}

void vlUiListMenu::RegisterTuneFields(datParser& parser)
{
    uiVisual::RegisterTuneFields(parser);
    auto field = [&](int type, const char* member, void* address) { AddTuneField(parser, type, member, address); };
    field(parInt, "BoundingBoxHeight", &BoundingBoxHeight);
    field(parInt, "RowHeight", &RowHeight);
    field(parFloat, "TextZoom", &TextZoom);
    field(parFloat, "CrossFadeAnimLength", &CrossFadeAnimLength);
    field(parFloat, "CursorPulseSpeed", &CursorPulseSpeed);
    field(parFloat, "CursorMinPulseValue", &CursorMinPulseValue);
    field(parFloat, "UpDownAnimLengthMin", &UpDownAnimLengthMin);
    field(parFloat, "UpDownAnimLengthMax", &UpDownAnimLengthMax);
    field(parInt, "NumLinesToMaxUpDownSpeed", &NumLinesToMaxUpDownSpeed);
    field(parFloat, "SlideInAnimLength", &SlideInAnimLength);
    field(parFloat, "SlideInInitialPauseLength", &SlideInInitialPauseLength);
    field(parInt, "SlideInOffScreenPos", &SlideInOffScreenPos);
    field(parFloat, "SlideOutAnimLength", &SlideOutAnimLength);
    field(parInt, "SlideOutOffScreenPos", &SlideOutOffScreenPos);
    for (int i = 0; i < m_columnCount; ++i) {
        // The registered addresses point into m_columns, so that vector must not be resized
        // afterwards. The names carry the column index, as in Column_0.Width.
        Column& column = m_columns[static_cast<std::size_t>(i)];
        char    member[48];
        auto    columnField = [&](int type, const char* suffix, void* address) {
            std::snprintf(member, sizeof member, "Column_%d.%s", i, suffix);
            field(type, member, address);
        };
        columnField(parInt, "Width", &column.Width);
        columnField(parInt, "AlignmentH", &column.AlignmentH);
        columnField(parInt, "OffsetY", &column.OffsetY);
        columnField(parFloat, "ImageScale", &column.ImageScale);
    }
}

void vlUiListMenu::TuneLoaded()
{
    // The row height divides the box into rows and the chain length divides the chained steps.
    if (RowHeight < 1) {
        coreErrorf("vlUiListMenu::TuneLoaded - %s: RowHeight %d refused, 1 used", GetName(), RowHeight);
        RowHeight = 1;
    }
    if (NumLinesToMaxUpDownSpeed < 1) {
        coreErrorf("vlUiListMenu::TuneLoaded - %s: NumLinesToMaxUpDownSpeed %d refused, 1 used", GetName(),
                   NumLinesToMaxUpDownSpeed);
        NumLinesToMaxUpDownSpeed = 1;
    }
    BoundingBoxHeight = std::max(BoundingBoxHeight, 0);
}

void vlUiListMenu::SlideIn()
{
    // Any running animation refuses the slide, a slide-out included, and the input block set by
    // SlideOut then stays in place. SlideOut makes no such test and replaces whatever is playing.
    if (m_animation != kNone) {
        coreDisplayf("Couldn't show because anim %d is already playing", m_animation);
        return;
    }
    SetVisible(true);
    m_animation = kSlideIn;
    m_animStart = uiNow();
    m_flyInPlayed = false;
    m_inputBlocked = false;
}

void vlUiListMenu::SlideOut()
{
    m_inputBlocked = true;
    m_animation = kSlideOut;
    m_animStart = uiNow();
    m_offScreenPlayed = false;
}

vlUiListMenu::Range vlUiListMenu::VisibleRange(const Buffer& buffer) const
{
    // At least one row is visible even when the box is lower than a row.
    const int v = std::max(BoundingBoxHeight / std::max(RowHeight, 1), 1);
    const int n = buffer.count;
    const int c = buffer.current.valid ? buffer.current.row : 0;
    // The window is centred on the cursor and then clamped to the list. With 10 visible rows out
    // of 30, a cursor at 12 gives rows 7 to 16, while a cursor at 2 gives 0 to 9. An empty list
    // gives 0 to -1, so loops over the range do nothing.
    const int first = std::max(0, std::min(c - v / 2, n - v));
    const int last = std::min(first + v - 1, n - 1);
    int       y = GetY();
    const bool atTop = first == 0 && buffer.scroll >= 0.0f;
    const bool atBottom = last == n - 1 && buffer.scroll > 0.0f;
    // The scroll offset moves the rows only where the window follows the cursor; where clamping
    // has shifted it, the rows stand still and y is not touched.
    if (n > v && first == c - v / 2 && !atTop && !atBottom)
        y += static_cast<int>(buffer.scroll);
    Range range{first, last, y};
    // One more row is added at each end, where there is one, so that rows sliding into the box are
    // already there. Since y is the top of range.first, it must move up by a row height together
    // with it: 7 to 16 becomes 6 to 17.
    if (c != 0 && range.first > 0) {
        --range.first;
        range.y -= RowHeight;
    }
    if (c != n - 1 && range.last < n - 1)
        ++range.last;
    return range;
}

void vlUiListMenu::StartScrollStep()
{
    if (!m_requestUp && !m_requestDown)
        return;
    // A step needs a second selectable row to go to; without one there is no animation and no
    // sound.
    if (SelectableCount(m_buffers[m_shown]) < 2)
        return;
    const bool up = m_requestUp;
    m_animation = up ? kScrollUp : kScrollDown;
    m_animStart = uiNow();
    // A longer chain shortens the step: no chain gives UpDownAnimLengthMax, half of
    // NumLinesToMaxUpDownSpeed gives the midpoint, and from the full number on it is
    // UpDownAnimLengthMin.
    const float chain = std::clamp(static_cast<float>(m_chained) / static_cast<float>(std::max(NumLinesToMaxUpDownSpeed, 1)), 0.0f, 1.0f);
    m_animLength = UpDownAnimLengthMin + (1.0f - chain) * (UpDownAnimLengthMax - UpDownAnimLengthMin);
    // Every buffer in use takes the step, not just the shown one, so the cursor in a list being
    // filled or faded out moves along.
    for (int b = 0; b < (m_crossFade ? 3 : 1); ++b) {
        Buffer& buffer = m_buffers[b];
        buffer.previous = buffer.current;
        if (buffer.count == 0)
            continue;
        const int start = buffer.current.valid ? buffer.current.row : 0;
        int       row = start;
        // The search wraps round both ends and stops on returning to its start, so it also ends in
        // a buffer without a selectable row. With 5 rows and row 4 unselectable, a step up from 0
        // goes to 3.
        do
            row = up ? (row == 0 ? buffer.count - 1 : row - 1) : (row >= buffer.count - 1 ? 0 : row + 1);
        while (!Selectable(buffer, row) && row != start);
        const ListMenuRow& r = buffer.rows[static_cast<std::size_t>(row)];
        buffer.current = ListMenuCursor{true, r.id1, r.id2, row};
    }
    vlUiReplay(up ? m_scrollUp : m_scrollDown);
}

bool vlUiListMenu::GetRowTop(int row, int* top) const
{
    const Range range = VisibleRange(m_buffers[m_shown]);
    if (row < range.first || row > range.last)
        return false;
    *top = range.y + (row - range.first) * RowHeight;
    return true;
}

int vlUiListMenu::ColumnsWidth() const
{
    long long width = 0;
    for (const Column& column : m_columns)
        width += column.Width;
    // The sum is taken in 64 bits and limited to 0..16777216, so that adding the menu's x to it in
    // PollMouse has ample room in an int.
    return static_cast<int>(std::clamp(width, 0LL, 1LL << 24));
}

int vlUiListMenu::PollMouse(bool* wheel)
{
    m_hovered = -1;
    *wheel = false;
    const vlUiMouse* mouse = vlUiMouse::GetInstance();
    if (!mouse)
        return 0;
    const int mx = mouse->GetX(), my = mouse->GetY();
    int       delta = 0;
    const Buffer& buffer = m_buffers[m_shown];
    if (GetX() < mx && mx < GetX() + ColumnsWidth() && GetY() < my && my < GetY() + BoundingBoxHeight) {
        const Range range = VisibleRange(buffer);
        for (int row = range.first; row <= range.last; ++row) {
            const int top = range.y + (row - range.first) * RowHeight;
            // The top edge belongs to the row and the bottom edge to the next one, so a position
            // matches one row at most.
            if (!Selectable(buffer, row) || my < top || my >= top + RowHeight)
                continue;
            m_hovered = row;
            // Only the frame in which the button goes down counts, so holding it does not repeat
            // the click.
            if ((ioMouse().buttons & 1) && !(ioMouse().previous & 1)) {
                const int cursor = buffer.current.valid ? buffer.current.row : 0;
                // Steps pass over unselectable rows, so the clicked row is as many steps away as
                // there are selectable rows between it and the cursor.
                for (int between = std::min(row, cursor); between <= std::max(row, cursor); ++between)
                    if (between != cursor && Selectable(buffer, between))
                        delta += row > cursor ? 1 : -1;
                coreDisplayf("Clicked on line: %d (%d), itemsToGo: %d", row, cursor, delta);
                // One payload object is rewritten for each click, so it must be filled before the
                // event is posted. Clicking the cursor's own row posts the event too, though the
                // distance is 0.
                m_click->row = row;
                m_click->id = buffer.rows[static_cast<std::size_t>(row)].id1;
                PostEvent(kRowClicked, m_click.Get());
            }
            break;
        }
    }
    // A click that moves the cursor takes precedence over the wheel. Turning the wheel by any
    // amount gives a single step, and a positive value means up.
    if (delta == 0 && ioMouse().wheel != 0) {
        *wheel = true;
        return ioMouse().wheel > 0 ? -1 : 1;
    }
    return delta;
}

void vlUiListMenu::HandleInput()
{
    m_requestUp = m_requestDown = false;
    if (!IsEnabled() || !m_input || !m_input->IsEnabled() || m_inputBlocked) {
        // Dropping the buffered lines keeps an unfinished move from resuming when input comes
        // back.
        m_bufferedLines = 0;
        return;
    }
    bool      wheel = false;
    const int delta = PollMouse(&wheel);
    // Turning the wheel during a step in the same direction keeps at least one more line waiting,
    // so the scrolling runs on. Using max and min leaves a longer move already buffered as it is.
    if (wheel && m_animation == (delta > 0 ? kScrollDown : kScrollUp))
        m_bufferedLines = delta > 0 ? std::max(m_bufferedLines, 1) : std::min(m_bufferedLines, -1);
    bool clicked = false;
    // Lines still waiting come first, so a new click or key does not redirect a move in progress.
    if (m_bufferedLines != 0) {
        (m_bufferedLines > 0 ? m_requestDown : m_requestUp) = true;
    } else if (delta != 0) {
        (delta > 0 ? m_requestDown : m_requestUp) = true;
        m_chained = kClickChain;
        // The current request accounts for one line and the rest is buffered: a click 3 selectable
        // rows below asks for a step down and leaves 2, one 3 rows above leaves -2.
        m_bufferedLines = delta > 0 ? delta - 1 : delta + 1;
        coreDisplayf("mLinesToGoBuffered: %d", m_bufferedLines);
        clicked = true;
    } else if (m_input->IsKeyDown(kUpKey)) {
        m_requestUp = true;
    } else if (m_input->IsKeyDown(kDownKey)) {
        m_requestDown = true;
    }
    if (m_animation == kNone) {
        // A step begun from rest starts a new chain, so a key press gets the longest step and a
        // click or wheel turn the fast one.
        m_chained = clicked ? kClickChain : 0;
        StartScrollStep();
    }
}

void vlUiListMenu::RestoreCursor(Buffer& buffer, ListMenuCursor saved, ListMenuCursor& into)
{
    // Without a saved cursor the target keeps what it has, such as the first selectable row set by
    // AddRow.
    if (!saved.valid)
        return;
    for (int row = 0; row < buffer.count; ++row) {
        const ListMenuRow& r = buffer.rows[static_cast<std::size_t>(row)];
        if (r.id1 == saved.id1 && r.id2 == saved.id2) {
            into = ListMenuCursor{true, r.id1, r.id2, row};
            return;
        }
    }
    // If the entry is gone, the cursor stays at the same position, clamped to the new end: saved
    // row 8 in a list now 5 rows long gives row 4. An empty list gives -1 here, so the count has
    // to be tested before the row is used.
    const int row = std::min(saved.row, buffer.count - 1);
    if (buffer.count == 0 || !Selectable(buffer, row)) {
        into = ListMenuCursor();
        return;
    }
    const ListMenuRow& r = buffer.rows[static_cast<std::size_t>(row)];
    into = ListMenuCursor{true, r.id1, r.id2, row};
}

void vlUiListMenu::ApplyRebuild()
{
    // A copy is needed, because after the rotation, or while restoring in place, the buffer's own
    // cursors may no longer be the ones to carry over.
    const Buffer saved = m_buffers[m_shown];
    // With cross-fade, a cursor the caller has set explicitly wins over the one on screen.
    const bool   keep = !(m_cursorChanged && m_crossFade);
    if (m_crossFade) {
        // The filled buffer goes on show, the shown one becomes the one to fade out, and the one
        // faded out before is filled next. That last one still holds its former rows, so a new
        // filling should begin with ClearRows.
        const int shown = m_fill;
        m_fill = m_old;
        m_old = m_shown;
        m_shown = shown;
    }
    Buffer& shown = m_buffers[m_shown];
    if (keep) {
        RestoreCursor(shown, saved.current, shown.current);
        RestoreCursor(shown, saved.previous, shown.previous);
    }
    // The search runs upwards and wraps, so from row 0 of 4 it tries 3, 2, 1 and then 0 again. If
    // no row is selectable the cursor becomes invalid.
    if (shown.current.valid && !Selectable(shown, shown.current.row)) {
        int row = shown.current.row;
        for (int i = 0; i < shown.count; ++i) {
            row = row == 0 ? shown.count - 1 : row - 1;
            if (Selectable(shown, row))
                break;
        }
        if (Selectable(shown, row)) {
            const ListMenuRow& r = shown.rows[static_cast<std::size_t>(row)];
            shown.current = ListMenuCursor{true, r.id1, r.id2, row};
        } else {
            shown.current = ListMenuCursor();
        }
    }
    m_rowsChanged = m_cursorChanged = false;
    if (m_crossFade) {
        m_crossFading = true;
        m_crossFadeStart = uiNow();
    }
}

void vlUiListMenu::Update()
{
    uiVisual::Update();
    // Changes made during a cross-fade keep their flag and wait for its end, since a rotation now
    // would replace the buffers being faded. The rebuild comes before the input, so that clicks
    // and steps work on the new rows.
    if (m_rowsChanged && !m_crossFading)
        ApplyRebuild();
    HandleInput();
}
