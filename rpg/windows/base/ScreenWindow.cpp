/*
 * Drives the window tree once per frame. Update turns the pointer and keyboard state into events
 * and passes them to the inherited routing; Draw paints the tree and then the hover box over it.
 * Presses and releases are found by comparing the held buttons with those of the previous update.
 * Before a button event m_nCurrentButton is set, because SetAutoRepeat and IsRepeating, when
 * called from a handler, work on that button's repeat record.
 */
#include "rpg/windows/base/ScreenWindow.h"

#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/KeyRepeat.h"
#include "rpg/windows/base/ModifierKeys.h"
#include "rpg/windows/base/ToolkitState.h"

#include "platform/win32/system/Clock.h"

#include <algorithm>

namespace {

CScreenWindow* g_pInstance = nullptr;

void ClearKeyboard()
{
    CKeyboardState& keys = CKeyboardState::GetInstance();
    keys.ClearAll(false);
    keys.FlushTypedChars(false);
}

} // namespace

CScreenWindow::CScreenWindow(CFrameInterface* screenFrame, CFont* font)
    : CJWindow(nullptr, "~CScreenWindow"), m_pScreenFrame(screenFrame)
{
    // A later screen window does not replace the first; the pointer is free again only when the
    // registered one is destroyed.
    if (!g_pInstance) g_pInstance = this;
    // Show answers the earlier visible flag, which the destructor puts back.
    m_bSavedPointerVisible = CMousePointer::GetInstance().Show();
    if (font) {
        GetToolkitState().defaultFont = font;
        SetFont(font);
    }
    SetActive(true);
    ClearKeyboard();
    m_pProxy = std::make_unique<COffsetClippedProxyFrame>(screenFrame);
    RECT clip;
    screenFrame->GetRect(&clip);
    SetRect({0, 0, clip.right, clip.bottom});
    m_pProxy->SetTargetFrame(screenFrame);
    m_lastPointer    = CMousePointer::GetInstance().GetPosition();
    m_nLastInputTime = GetTickCount();
}

// The loop ends only when no first child is left, so it relies on Destroy unlinking the child.
CScreenWindow::~CScreenWindow()
{
    // The children go first, while the screen window still answers for them.
    while (GetFirstChild()) GetFirstChild()->Destroy();
    CMousePointer::GetInstance().SetVisible(m_bSavedPointerVisible);
    ClearKeyboard();
    if (g_pInstance == this) g_pInstance = nullptr;
}

CScreenWindow* CScreenWindow::GetInstance() { return g_pInstance; }

// ---- input -------------------------------------------------------------------------------------

void CScreenWindow::ApplyCursor(CSequence* cursor)
{
    CMousePointer& pointer = CMousePointer::GetInstance();
    // A null cursor keeps the present one. A sequence already in use is not set again, so a
    // direction or loop mode given to it elsewhere stands.
    if (cursor && cursor != pointer.GetCursorSequence()) pointer.SetCursorSequence(cursor, true, false);
}

void CScreenWindow::PollMouseMove()
{
    const POINT now = CMousePointer::GetInstance().GetPosition();
    if (now.x == m_lastPointer.x && now.y == m_lastPointer.y) return;
    CSequence* cursor = nullptr;
    const POINT movement{now.x - m_lastPointer.x, now.y - m_lastPointer.y};
    m_lastPointer    = now;  // before the move, which may place the pointer elsewhere
    m_nLastInputTime = GetTickCount();
    MouseMove(now, movement, &cursor);
    ApplyCursor(cursor);
}

void CScreenWindow::PlacePointer(std::int32_t x, std::int32_t y)
{
    CMousePointer::GetInstance().SetPosition(x, y);
    // With the last point moved along, the next PollMouseMove finds no difference and reports no
    // movement.
    m_lastPointer = POINT{x, y};
}

void CScreenWindow::SendZeroMove()
{
    CSequence* cursor = nullptr;
    MouseMove(m_lastPointer, POINT{0, 0}, &cursor);
    ApplyCursor(cursor);
}

void CScreenWindow::Update(float elapsed)
{
    // Disabled input also skips the inherited Update at the end, so the tree gets no updates from
    // here until input is enabled again.
    if (!m_bInputEnabled) return;
    PollMouseMove();
    CMousePointer& pointer = CMousePointer::GetInstance();
    // Read again after the poll, since a move handler may have placed the pointer elsewhere.
    const POINT point = pointer.GetPosition();
    if (const std::int32_t steps = pointer.TakeWheelSteps()) MouseWheel(steps, point);

    std::uint32_t held = pointer.TakeButtons();
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(kButtonCount); ++n) {
        const std::uint32_t bit = 1u << n;
        if (!pointer.TakeDoubleClick(bit)) continue;
        bool passOn = false;
        // A double click that a window takes leaves the held set, so HandleButtons sees no press
        // for it. One refused or passed on keeps its bit in held and gets back the button state
        // that TakeDoubleClick cleared, so it goes on as an ordinary press.
        if (MouseDoubleClick(n, point, &passOn) && !passOn)
            held &= ~bit;
        else
            pointer.m_nButtons |= bit;
    }
    HandleButtons(point, held);
    HandleKeys();
    CJWindow::Update(elapsed);
}

void CScreenWindow::HandleButtons(POINT point, std::uint32_t held)
{
    // Bits held now but not before: previous 01 and held 11 give 10, a press of the second button
    // only.
    const std::uint32_t pressed = held & ~m_nPreviousButtons;
    for (std::int32_t n = 0; n < static_cast<std::int32_t>(kButtonCount); ++n) {
        const std::uint32_t bit = 1u << n;
        SRepeat& repeat = m_repeats[n];
        const DWORD now = GetTickCount();
        if (pressed & bit) {
            m_nLastInputTime = now;
            GetToolkitState().keyboardNavigation = false;
            m_nCurrentButton = n;
            // Cleared before MouseDown, whose handler may call SetAutoRepeat: that call returns
            // early for a window that is already the target, which would leave an old due time in
            // force.
            repeat.window    = SWindowId{};
            repeat.repeating = false;
            MouseDown(n, point);
            SendZeroMove();
        } else if (CJWindow* target = (held & bit) ? CWindowTable::GetInstance().Resolve(repeat.window) : nullptr;
                   target && static_cast<std::int32_t>(now - repeat.due) > 0) {
            // The unsigned tick difference is read as signed, so the test survives the counter's
            // wrap: with due 5 ms before the wrap and now 5 ms after it, the result is 10 and the
            // repeat fires.
            m_nCurrentButton = n;
            // Outside the target no repeat is sent, but the schedule runs on, so repeats resume
            // when the pointer returns. The flag is raised after the call, so the first
            // MouseRepeat still sees IsRepeating as false.
            if (target->HoldsPoint(point)) target->MouseRepeat(n, point);
            repeat.repeating = true;
            // Counted from now and not from the old due time, so a slow frame yields one repeat
            // and no burst.
            repeat.due       = now + repeat.interval;
        } else if ((m_nPreviousButtons & bit) && !(held & bit)) {
            m_nCurrentButton = n;
            m_nLastInputTime = now;
            MouseUp(n, point);
            SendZeroMove();
            // Dropped after the handlers, so a target they set during the release does not stay.
            repeat.window = SWindowId{};
        }
    }
    m_nPreviousButtons = held;
}

void CScreenWindow::HandleKeys()
{
    CKeyboardState& keys = CKeyboardState::GetInstance();
    // A code of 0 ends the loop.
    while (const std::uint32_t code = keys.ReadTypedChar()) {
        m_nLastInputTime = GetTickCount();
        // An Alt key that no hot key takes goes on as an ordinary key.
        if (IsAltDown() && HotKey(code)) continue;
        Key(code);
        SendZeroMove();
    }
}

bool CScreenWindow::Key(std::uint32_t code)
{
    // The order sets the priority: the window routing first, then hot keys even without Alt, then
    // the global handlers. The clipboard codes below are reached only when all three refuse.
    if (CJWindow::Key(code)) return true;
    if (HotKey(code)) return true;
    CCharacterTypedMessage typed(code);
    if (GetGlobalKeyHandlers().Dispatch(typed)) return true;
    switch (code) {
    case 3: case 4: return Copy(true);
    case 22: return Paste(true);
    case 24: return Cut(true);
    case 16:
        // Shift is tested first, so it wins when Control is down too; with neither the key stays
        // unhandled.
        if (IsShiftDown()) return Paste(true);
        if (IsControlDown()) return Copy(true);
        return false;
    case 17: return IsShiftDown() ? Cut(true) : Delete(true);
    default: return false;
    }
}

void CScreenWindow::EnableInput()
{
    if (m_bInputEnabled) return;
    m_bInputEnabled = true;
    CMousePointer::GetInstance().Show();
    // Keys are not read while input is disabled, so those still waiting are discarded here and do
    // not reach the windows late.
    ClearKeyboard();
}

void CScreenWindow::DisableInput()
{
    if (!m_bInputEnabled) return;
    m_bInputEnabled = false;
    CMousePointer::GetInstance().Hide();
}

void CScreenWindow::SetAutoRepeat(CJWindow* window, std::uint32_t delayMs, std::uint32_t intervalMs)
{
    SRepeat& repeat = m_repeats[m_nCurrentButton];
    // Asking again for the current target keeps its schedule, so repeated calls cannot push the
    // next repeat away.
    if (CWindowTable::GetInstance().Resolve(repeat.window) == window) return;
    // Zero selects the system's setting; a delay of 0.5 s becomes 500 ms.
    if (delayMs == 0) delayMs = static_cast<std::uint32_t>(GetKeyRepeatDelay() * 1000.0);
    if (intervalMs == 0) intervalMs = static_cast<std::uint32_t>(GetKeyRepeatInterval() * 1000.0);
    repeat.window   = window ? window->GetCheckedId() : SWindowId{};
    repeat.due      = GetTickCount() + delayMs;
    repeat.interval = intervalMs;
}

bool CScreenWindow::IsRepeating() const { return m_repeats[m_nCurrentButton].repeating; }

// ---- drawing -----------------------------------------------------------------------------------

void CScreenWindow::Draw(COffsetClippedProxyFrame&)
{
    RECT clip;
    m_pScreenFrame->GetRect(&clip);
    // Follows a change in the screen frame's size before anything is drawn.
    if (clip.right != GetRect().right || clip.bottom != GetRect().bottom) {
        SetRect({0, 0, clip.right, clip.bottom});
        m_pProxy->SetTargetFrame(m_pScreenFrame);
    }
    SetFrameToContent(*m_pProxy);
    CJWindow::Draw(*m_pProxy);
    // Drawing the tree may have changed the proxy's offset and clip, so both are set to the whole
    // window for the hover box.
    m_pProxy->SetOffset(GetScreenRect().left, GetScreenRect().top);
    const RECT whole{0, 0, GetContentWidth(), GetContentHeight()};
    m_pProxy->SetClipRect(&whole);
    if (m_hoverText.IsEmpty()) return;
    const RECT& b = m_hoverBox;
    m_pProxy->FillRectXY(b.left - 1, b.top - 1, b.right + 1, b.bottom + 1, &m_hoverFill);
    m_pProxy->DrawRectXY(b.left - 2, b.top - 2, b.right + 2, b.bottom + 2, &m_hoverBorder);
    if (m_pHoverFont) m_pHoverFont->DrawMultiLineText(m_pProxy.get(), b.left, b.top, m_wrappedHoverText, 2, 0, nullptr);
    if (m_bUnderline) {
        const std::int32_t y = b.top + m_nUnderlineOffset;
        m_pProxy->DrawLine(b.left + m_nUnderlineStart, y, b.left + m_nUnderlineEnd, y, &GetHighlightColour());
    }
}

void CScreenWindow::DrawToScreen()
{
    if (IsShown()) Draw(*m_pProxy);
}

// ---- hover texts -------------------------------------------------------------------------------

bool CScreenWindow::OnHover(POINT)
{
    HideHoverText();
    return true;
}

void CScreenWindow::HideHoverText() { SetHoverText(false, nullptr, -1, nullptr, -1, -1, 1); }

void CScreenWindow::SetHoverTextWindow(CJWindow* window, bool takesAll)
{
    m_hoverTextWindow      = window ? window->GetCheckedId() : SWindowId{};
    m_bHoverWindowTakesAll = takesAll;
}

bool CScreenWindow::GetHoverTextRect(RECT* out) const
{
    if (m_hoverText.IsEmpty()) return false;
    *out = {m_hoverBox.left - 1, m_hoverBox.top - 1, m_hoverBox.right + 1, m_hoverBox.bottom + 1};
    return true;
}

void CScreenWindow::SetHoverText(bool floating, CJWindow* window, std::int32_t underlineStart, const char* text,
                                 std::int32_t x, std::int32_t y, std::int32_t underlineLength)
{
    if (text && !*text) text = nullptr;
    CJWindow* hoverTextWindow = CWindowTable::GetInstance().Resolve(m_hoverTextWindow);
    // A hover-text window takes texts that are not floating, and floating ones too if it takes
    // all. The stored text is emptied so that Draw shows no box as well.
    if (hoverTextWindow && (!floating || m_bHoverWindowTakesAll)) {
        hoverTextWindow->SetCaption(text ? text : "");
        m_hoverText.Empty();
        m_wrappedHoverText.Empty();
        return;
    }
    // An unchanged text returns before placement, so the box stays where it first appeared even if
    // the pointer or the arguments have moved.
    if (text ? m_hoverText.Compare(text) == 0 : m_hoverText.IsEmpty()) return;
    m_bUnderline = false;
    m_hoverText.Empty();
    m_wrappedHoverText.Empty();
    if (!text || !window) return;

    m_pHoverFont  = window->GetFont();
    m_hoverFill   = window->GetBackgroundColour();
    // A fully transparent background is made opaque so that the box shows; partial alpha is kept.
    if (m_hoverFill.GetAlpha() == 0)
        m_hoverFill = CColor(m_hoverFill.GetRed(), m_hoverFill.GetGreen(), m_hoverFill.GetBlue(), 255);
    m_hoverBorder = window->GetHighlightColour();
    m_hoverText   = text;
    // An x of -1 means at the pointer, and the given y is then ignored. The box starts one cursor
    // height below the pointer, or 20 pixels without a cursor rectangle.
    if (x == -1) {
        CMousePointer& pointer = CMousePointer::GetInstance();
        pointer.GetPosition(&x, &y);
        RECT cursor;
        y += pointer.GetCursorSequence() && pointer.GetCursorRect(&cursor) ? cursor.bottom - cursor.top : 20;
    }
    std::int32_t width = 0, height = 0;
    if (m_pHoverFont) {
        // Lines wrap at 80% of the screen width, 640 pixels on a screen of 800.
        m_wrappedHoverText = m_pHoverFont->WrapText(m_hoverText, static_cast<std::uint32_t>(0.8 * GetWidth()));
        width  = m_pHoverFont->GetMultiLineTextWidth(m_wrappedHoverText);
        height = m_pHoverFont->GetTextHeight(m_wrappedHoverText, 2);
    }
    m_hoverBox = {x, y, x + width, y + height};
    if (underlineStart != -1 && m_pHoverFont) {
        m_bUnderline       = true;
        m_nUnderlineOffset = m_pHoverFont->GetBaseHeight() + 1;
        m_nUnderlineStart  = m_pHoverFont->GetStringWidth(m_hoverText, underlineStart);
        m_nUnderlineEnd    = m_pHoverFont->GetStringWidth(m_hoverText, underlineStart + underlineLength);
        // Leaves room for the underline: a base height of 12 puts it at 13, so the box is at least
        // 15 high.
        if (m_hoverBox.bottom - m_hoverBox.top < m_nUnderlineOffset + 2)
            m_hoverBox.bottom = m_hoverBox.top + m_nUnderlineOffset + 2;
    }
    auto shift = [this](std::int32_t dx, std::int32_t dy) {
        m_hoverBox = {m_hoverBox.left + dx, m_hoverBox.top + dy, m_hoverBox.right + dx, m_hoverBox.bottom + dy};
    };
    // The margins leave room for the border around the box. On a width of 800 a right edge of 810
    // moves left by 13, to 797. The left edge is corrected afterwards, so a box that is too wide
    // keeps its start in view.
    if (m_hoverBox.right > GetWidth() - 3) shift(GetWidth() - 3 - m_hoverBox.right, 0);
    if (m_hoverBox.left < 2) shift(2 - m_hoverBox.left, 0);
    if (m_hoverBox.bottom > GetHeight() - 3) shift(0, GetHeight() - 3 - m_hoverBox.bottom);
}
