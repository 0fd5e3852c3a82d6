/*
 * Edits the caption in place. Key copies the text, sends codes below 32 to EditingKey and the rest
 * to TypeCharacter, and lets FinishEdit keep the result or restore the copy; Paste feeds its
 * characters through Key as well. StoreText leaves the positions alone, so each edit sets them
 * itself. The caret and the selection end are always set together, and the selection is the span
 * between them and the anchor, in either direction. Draw keeps m_nScroll such that the caret stays
 * in view, and CaretAt uses it to map the mouse to a character.
 */
#include "rpg/windows/controls/TextEdit.h"

#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/windows/base/FadedDrawing.h"
#include "rpg/windows/base/ModifierKeys.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/clipboard/Clipboard.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/themes/Bevel.h"

#include "platform/win32/system/Clock.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Editing keys share the range below 32 with control characters, which is why Paste must filter
// its text.
constexpr std::uint32_t kSelectAll = 1, kHome = 5, kPageUp = 7, kBackspace = 8, kLeft = 11, kRight = 12, kEnd = 14,
                        kPageDown = 15, kInsert = 16, kDelete = 17;
constexpr int kPageChars = 20;

bool g_bInsertMode = true;

bool IsNumberCharacter(std::uint32_t c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

} // namespace

bool CJTextEdit::IsInsertMode() { return g_bInsertMode; }
void CJTextEdit::SetInsertMode(bool on) { g_bInsertMode = on; }

CJTextEdit::CJTextEdit(CJWindow* parent, const char* text) : CJWindow(parent, static_cast<const char*>(nullptr))
{
    SetAmpersandHotKeys(false);
    CJTextEdit::SetCaption(text);
    SetTabStop(true);
    SetOutlined(true);
    // A width that is already set is kept. Otherwise an empty box gets room for twelve X, and a
    // filled one room for its text plus four.
    if (CFont* font = GetFont(); font && GetWidth() == 0) {
        const CStr& caption = GetCaption();
        const std::int32_t width = caption.IsEmpty() ? font->GetTextWidth("XXXXXXXXXXXX", 12)
                                                     : font->GetStringWidth(caption, caption.GetLength()) +
                                                           GetSmallSpacing() + 1 + font->GetTextWidth("XXXX", 4);
        SetSize(width, font->GetLineHeight() + 2 * GetSmallSpacing() + 2);
    }
}

// ---- text and selection ----------------------------------------------------------------------

void CJTextEdit::SetCaption(const char* text)
{
    CJWindow::SetCaption(text ? text : "");
    m_nScroll = 0;
    // With everything selected, the first typed character replaces the whole text.
    SelectAll();
}

void CJTextEdit::StoreText(const CStr& text)
{
    // Typed text is kept as typed: the caption setter would decode what looks like an escape
    // ("UNICODE-HEX<...>") and select all.
    StoreCaptionText(text);
}

void CJTextEdit::SelectAll()
{
    m_nAnchor = 0;
    m_nCaret = m_nSelectionEnd = Length();
}

// The anchor may lie after the caret: in a text of length 5, (9, 2) gives anchor 5 and caret 2,
// and the selection runs from 2 to 5.
void CJTextEdit::SetSelection(std::int32_t anchor, std::int32_t caret)
{
    m_nAnchor = std::clamp(anchor, 0, Length());
    m_nCaret = m_nSelectionEnd = std::clamp(caret, 0, Length());
}

void CJTextEdit::MoveCaret(std::int32_t position)
{
    m_nCaret = m_nSelectionEnd = std::clamp(position, 0, Length());
    // With Shift held the anchor stays, so moving from 3 to 2 selects the character between them.
    if (!IsShiftDown()) m_nAnchor = m_nCaret;
}

void CJTextEdit::SetActive(bool active)
{
    // Must be tested before the base call changes the state; activating an active box keeps its
    // selection.
    if (active && !IsActive()) SelectAll();
    CJWindow::SetActive(active);
}

// ---- clipboard commands ------------------------------------------------------------------------

bool CJTextEdit::Copy(bool doIt)
{
    // With doIt false the clipboard commands only report whether they are available.
    if (!m_bClipboardAllowed || !HasSelection()) return false;
    if (doIt) {
        CStr selected = GetCaption().Mid(GetSelectionStart(), GetSelectionEnd() - GetSelectionStart());
        selected.Narrow();
        CClipboardText::GetInstance().SetText(selected.GetCString(), static_cast<std::size_t>(selected.GetLength()));
    }
    return true;
}

bool CJTextEdit::Cut(bool doIt)
{
    // Without a selection this must stop here, because Delete would remove the character after the
    // caret.
    if (!Copy(false)) return false;
    if (doIt) {
        Copy(true);
        Delete(true);
    }
    return true;
}

bool CJTextEdit::Delete(bool doIt)
{
    if (!doIt) return true;
    if (HasSelection()) {
        const std::int32_t start = GetSelectionStart();
        if (m_bEditable) {
            CStr text(GetCaption());
            text.Delete(start, GetSelectionEnd() - start);
            StoreText(text);
        }
        // The caret goes to the lower end, whichever side the anchor was on.
        m_nCaret = m_nAnchor = m_nSelectionEnd = start;
        Notify(kNotifyChanged);
    } else if (m_nCaret < Length() && m_bEditable) {
        CStr text(GetCaption());
        text.Delete(m_nCaret, 1);
        StoreText(text);
        Notify(kNotifyChanged);
    }
    return true;
}

bool CJTextEdit::Paste(bool doIt)
{
    if (!m_bClipboardAllowed) return false;
    const char* text = CClipboardText::GetInstance().GetText();
    if (!text) return false;
    if (!doIt) return true;
    const CStr pasted(text);  // GetText's buffer lasts only until the next read
    Delete(true);
    // Filters, length limit and range check apply after each character, not once to the whole
    // pasted text.
    for (int i = 0; i < pasted.GetLength(); ++i) {
        const std::uint32_t code = pasted.GetAt(i);
        if (code >= 32) Key(code);  // control characters would act as editing keys
    }
    return true;
}

// ---- keys -------------------------------------------------------------------------------------

bool CJTextEdit::Key(std::uint32_t code)
{
    // Must be a copy taken before the edit, since the edit overwrites the caption.
    const CStr before(GetCaption());
    bool validate = false;
    bool consumed;
    if (code < 32) {
        consumed = EditingKey(code, &validate);
    } else {
        consumed = TypeCharacter(code);
        // A refused character or a read-only box has changed nothing, so there is nothing to
        // validate or notify.
        validate = consumed && m_bEditable;
    }
    if (validate) FinishEdit(before);
    return consumed;
}

bool CJTextEdit::EditingKey(std::uint32_t code, bool* validate)
{
    switch (code) {
    case kSelectAll: SelectAll(); return true;
    case kHome: MoveCaret(0); return true;
    case kEnd: MoveCaret(Length()); return true;
    case kLeft:
        if (m_nCaret > 0) MoveCaret(m_nCaret - 1);
        return true;
    case kRight:
        if (m_nCaret < Length()) MoveCaret(m_nCaret + 1);
        return true;
    case kPageUp:
    case kPageDown:
        // Replays twenty single steps, so Shift selection and the stops at both ends work as for
        // the arrow keys; from position 8, Page Up ends at 0.
        for (int i = 0; i < kPageChars; ++i) EditingKey(code == kPageUp ? kLeft : kRight, validate);
        return true;
    case kBackspace:
        if (m_nCaret == 0) return true;
        // Steps back so that Delete removes the right character: in "abc" with the caret at 2 it
        // moves to 1 and "b" goes. With Shift held the step selects that character instead, and
        // the result is the same.
        if (!HasSelection()) MoveCaret(m_nCaret - 1);
        Delete(true);
        *validate = true;
        return true;
    case kDelete:
        Delete(true);
        *validate = true;
        return true;
    case kInsert:
        // Only plain Insert toggles the mode. Ctrl+Insert is returned unconsumed, and so is
        // Shift+Insert in an editable box.
        if (IsControlDown()) return false;
        if (IsShiftDown()) return !m_bEditable;
        g_bInsertMode = !g_bInsertMode;
        return true;
    default: return false;
    }
}

bool CJTextEdit::TypeCharacter(std::uint32_t code)
{
    // A read-only box swallows the character silently.
    if (!m_bEditable) return true;
    // Comes before the filter, so forbidden characters are compared with the capital letter.
    if (m_bUpperCase && code >= 'a' && code <= 'z') code -= 'a' - 'A';
    if (m_forbidden.FindChar(static_cast<char16_t>(code)) >= 0 || (m_bNumericOnly && !IsNumberCharacter(code))) {
        PlayInterfaceSound("Player Error.wav");
        return false;
    }
    CStr text(GetCaption());
    const CStr character(static_cast<char16_t>(code), 1);
    // Replacing a selection or overwriting never lengthens the text, so only the insert branch
    // below tests the maximum length. Typing "x" over positions 1 to 4 of "hello" gives "hxo" with
    // the caret at 2.
    if (HasSelection()) {
        const std::int32_t start = GetSelectionStart();
        text.Delete(start, GetSelectionEnd() - start);
        text.Insert(start, character);
        StoreText(text);
        m_nCaret = m_nAnchor = m_nSelectionEnd = start + 1;
    } else if (!g_bInsertMode && m_nCaret < Length()) {
        // At the end of the text there is nothing to overwrite, and the character is inserted
        // instead.
        text.SetAt(m_nCaret, static_cast<char16_t>(code));
        StoreText(text);
        m_nCaret = m_nAnchor = m_nSelectionEnd = m_nCaret + 1;
    } else if (m_nMaximumLength && Length() >= m_nMaximumLength) {
        PlayInterfaceSound("Player Error.wav");
    } else {
        text.Insert(m_nCaret, character);
        StoreText(text);
        m_nCaret = m_nAnchor = m_nSelectionEnd = m_nCaret + 1;
    }
    return true;
}

void CJTextEdit::FinishEdit(const CStr& before)
{
    if (!Validate(GetCaption())) {
        // StoreText restores the text exactly as it was; the selection then lets the next
        // character replace it. The parent is not notified.
        StoreText(before);
        m_nScroll = 0;
        SelectAll();
        return;
    }
    Notify(kNotifyChanged);
}

bool CJTextEdit::Validate(const CStr& text)
{
    // An empty text passes even with a range set, so the box can be cleared while typing.
    if ((m_minimum == 0.0f && m_maximum == 0.0f) || text.IsEmpty()) return true;
    CStr narrow(text);
    narrow.Narrow();
    const double value = std::strtod(narrow.GetCString(), nullptr);
    // Runs on the partial text after each key: with a range of 1 to 50, "5" stands, but typing "1"
    // after it makes 51 and brings "5" back.
    if (value >= m_minimum && value <= m_maximum) return true;
    PlayInterfaceSound("Player Error.wav");
    return false;
}

// ---- mouse ------------------------------------------------------------------------------------

std::int32_t CJTextEdit::TextWidth(std::int32_t characters) const
{
    return GetFont() ? GetFont()->GetStringWidth(GetCaption(), characters) : 0;
}

std::int32_t CJTextEdit::CaretAt(POINT screenPoint) const
{
    const std::int32_t x = screenPoint.x - GetScreenRect().left + m_nScroll;
    // Takes the longest prefix whose width less 2 lies left of x. With characters 10 wide, x = 19
    // gives 2 (18 < 19) and x = 18 gives 1.
    for (std::int32_t n = Length(); n >= 1; --n)
        if (TextWidth(n) - 2 < x) return n;
    return 0;
}

bool CJTextEdit::MouseDown(std::int32_t button, POINT point)
{
    if (RouteMouseDownToChildren(button, point)) return true;
    const std::int32_t x = point.x - GetScreenRect().left;
    if (button == 0 && x >= 0 && x < GetWidth()) {
        m_nCaret = m_nSelectionEnd = CaretAt(point);
        // A Shift click keeps the anchor and so extends the selection.
        if (!IsShiftDown()) m_nAnchor = m_nCaret;
    }
    return TryCapture(button, point);
}

bool CJTextEdit::OnMouseDrag(POINT point, POINT movement, std::uint32_t buttons, CSequence** cursor)
{
    if (!(buttons & 1)) return CJWindow::OnMouseDrag(point, movement, buttons, cursor);
    // The anchor stays where the press put it, so the selection stretches with the mouse.
    m_nCaret = m_nSelectionEnd = CaretAt(point);
    return true;
}

CSequence* CJTextEdit::GetCursorAt(POINT relative) const
{
    return IsEnabledWithParent() ? GetCursorSequence(1) : CJWindow::GetCursorAt(relative);
}

// ---- drawing ----------------------------------------------------------------------------------

void CJTextEdit::Draw(COffsetClippedProxyFrame& frame)
{
    const bool enabled = IsEnabledWithParent();
    // Stays in effect until Draw returns, so it covers the children drawn by the base call too.
    CFadedDrawing faded(!enabled);
    DrawBevel(GetFont(), frame, RECT{0, 0, GetWidth(), GetHeight()}, false, kBevelAllEdges, false);
    RECT area{};
    CFont* font = GetFont();
    if (!font || !GetVisibleClientRect(1, 1, &area)) return;
    // Reads m_nScroll at each call, so the caret below is placed with the scroll corrected just
    // before it.
    const auto x = [&](std::int32_t n) { return TextWidth(n) - m_nScroll + area.left; };
    // Filled before the text is drawn, so that the text lies on top.
    if (IsActive() && enabled && HasSelection())
        frame.FillRectXY(x(GetSelectionStart()), area.top, x(GetSelectionEnd()), area.bottom,
                         &GetColour(kColourSelection));
    font->DrawText(&frame, area.left - m_nScroll, area.top + GetSmallSpacing(), GetCaption(), 0, 0);
    if (IsActive()) {
        const std::int32_t cx = TextWidth(m_nCaret), total = TextWidth(Length()), w = area.right - area.left;
        // Closes the gap left when the text shrinks: with total 120, w = 100 and a scroll of 40
        // only 80 pixels are filled, so the scroll drops to 20.
        if (m_nScroll != 0 && std::max(cx + 1, total) - m_nScroll < w) m_nScroll = std::max(cx + 1, total) - w;
        if (cx < m_nScroll) m_nScroll = cx;
        // Brings a caret past the right edge back into view: cx = 150 and w = 100 give a scroll of
        // 52, with the caret at 98.
        if (cx + 1 - m_nScroll >= w) m_nScroll = cx + 1 - w + 1;
        if (total < w) m_nScroll = 0;
        // This bit of the millisecond count flips every 256 ms, which makes the caret blink.
        if (GetTickCount() & 0x100) {
            const CColor& colour = GetColour(kColourHighlight);
            // In overwrite mode the caret covers the character it would replace; elsewhere it is a
            // line one pixel wide.
            if (!g_bInsertMode && m_nCaret < Length())
                frame.FillRectXY(x(m_nCaret), area.top, x(m_nCaret + 1), area.bottom, &colour);
            else
                frame.FillRectXY(x(m_nCaret), area.top, x(m_nCaret) + 1, area.bottom, &colour);
        }
    }
    CJWindow::Draw(frame);
}
