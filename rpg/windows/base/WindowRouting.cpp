// How a window passes mouse, key, hot-key and clipboard events down its subtree, moves the
// focus between tab stops and assigns hot keys.
#include "rpg/windows/base/Window.h"

#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/windows/MousePointer.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/ScrollBar.h"

namespace {

constexpr std::uint32_t kEscape = 27;

// Button 0 gives 1 and button 2 gives 4. Captures are kept in eight bits, so only buttons 0 to 7
// can be held.
std::uint32_t ButtonBit(std::int32_t button) { return 1u << button; }

} // namespace

// A drag call with no movement asks the window whether it wants the press. If OnMouseDrag
// declines, no capture bit is set and the press stays open for others.
bool CJWindow::TryCapture(std::int32_t button, POINT point)
{
    // Kept so that CancelCapture can put the pointer back where the press began.
    m_pressPosition   = point;
    m_nCaptureScratch = 0;
    CSequence* cursor = nullptr;
    if (!OnMouseDrag(point, POINT{0, 0}, ButtonBit(button), &cursor)) return false;
    m_nCapturedButtons |= static_cast<std::uint8_t>(ButtonBit(button));
    CMousePointer& pointer = CMousePointer::GetInstance();
    if (cursor && cursor != pointer.GetCursorSequence()) pointer.SetCursorSequence(cursor, true, false);
    return true;
}

bool CJWindow::MouseDown(std::int32_t button, POINT point)
{
    // Children are asked first, so the deepest willing window under the pointer takes the press
    // before its ancestors can.
    return RouteMouseDownToChildren(button, point) || TryCapture(button, point);
}

bool CJWindow::RouteMouseDownToChildren(std::int32_t button, POINT point)
{
    bool broughtToFront = false;
    for (CJWindow* child = m_pFirstChild; child;) {
        // Taken before BringChildToFront can relink the child; the walk then continues with the
        // sibling that followed it originally.
        CJWindow* next = child->m_pNextSibling;
        if (child->m_bShown && child->m_bEnabled) {
            const bool isFirst = child == m_pFirstChild;
            // A modal window in front receives the press even when the point lies outside it.
            if (child->HoldsPoint(point) || (isFirst && child->m_bModal)) {
                // At most one child per level is raised for a press, and it stays raised even if
                // it then declines the press.
                if (!isFirst && !broughtToFront) {
                    broughtToFront = true;
                    BringChildToFront(child);
                }
                if (child->MouseDown(button, point)) return true;
            }
        }
        // Siblings behind a modal window get nothing; the other routing walks stop the same way.
        if (child->m_bModal) break;
        child = next;
    }
    return false;
}

// This level only forwards and leaves passOn untouched.
bool CJWindow::MouseDoubleClick(std::int32_t button, POINT point, bool* passOn)
{
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) {
        if (child->m_bShown && child->m_bEnabled &&
            (child->HoldsPoint(point) || (child == m_pFirstChild && child->m_bModal)) &&
            child->MouseDoubleClick(button, point, passOn))
            return true;
        if (child->m_bModal) break;
    }
    return false;
}

bool CJWindow::MouseUp(std::int32_t button, POINT point)
{
    const std::uint32_t bit = ButtonBit(button);
    if (m_nCapturedButtons & bit) {
        // The bit is cleared before OnMouseRelease, so the handler already finds this button
        // released.
        m_nCapturedButtons &= static_cast<std::uint8_t>(~bit);
        OnMouseRelease(point, bit);
        return true;
    }
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) {
        // Neither position nor visibility is tested: the capturing window must get its release
        // even if the pointer has left it or it was hidden during the drag.
        if (child->MouseUp(button, point)) return true;
        if (child->m_bModal) break;
    }
    return false;
}

bool CJWindow::MouseMove(POINT point, POINT movement, CSequence** cursor)
{
    // A capturing window gets the movement first, wherever the pointer is. If it declines, the
    // normal routing below goes on.
    if (m_nCapturedButtons && OnMouseDrag(point, movement, m_nCapturedButtons, cursor)) return true;
    bool hoverFound = false;
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) {
        if (child->m_bShown && (child->m_bEnabled || child->m_bMouseWhenDisabled)) {
            if (!child->HoldsPoint(point)) {
                // A window outside the pointer still gets the call, because it or a descendant may
                // hold a capture.
                if (child->MouseMove(point, movement, cursor)) return true;
            } else if (!hoverFound) {
                // Only the frontmost child under the pointer counts as hovered; others lying
                // beneath it at the same point are skipped.
                hoverFound = true;
                // A child with children of its own is normally left out here, since its MouseMove
                // reports the hover when none of them is under the pointer.
                if (!child->m_pFirstChild || child->m_bHoverWithChildren) child->OnHover(point);
                *cursor = child->GetCursorAt(POINT{point.x - child->m_screenRect.left, point.y - child->m_screenRect.top});
                // Runs after the cursor is set, so a window further down can replace the cursor
                // with its own.
                if (child->MouseMove(point, movement, cursor)) return true;
            }
        }
        if (child->m_bModal) break;
    }
    if (m_pFirstChild && !hoverFound && m_bShown && m_bEnabled && HoldsPoint(point)) OnHover(point);
    return false;
}

// An unanswered hover climbs from parent to parent; at the root it ends with false.
bool CJWindow::OnHover(POINT point) { return m_pParent ? m_pParent->OnHover(point) : false; }

bool CJWindow::MouseWheel(std::int32_t steps, POINT point)
{
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) {
        // An active child gets the wheel even when the pointer is elsewhere.
        if (child->m_bShown && child->m_bEnabled && (child->HoldsPoint(point) || child->m_bActive) &&
            child->MouseWheel(steps, point))
            return true;
        if (child->m_bModal) break;
    }
    // Over the content itself, the wheel scrolls a scrollable window: vertically when it can.
    if (!m_pScroll || !m_pScroll->scrollable) return false;
    // The horizontal bar has its turn only if there is no vertical bar or that one declines, for
    // instance because it does not take the step.
    if (CJScrollBar* bar = GetVerticalScrollBar(); bar && bar->MouseWheel(steps, point)) return true;
    CJScrollBar* bar = GetHorizontalScrollBar();
    return bar && bar->MouseWheel(steps, point);
}

bool CJWindow::Key(std::uint32_t code)
{
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) {
        if (child->m_bActive && child->m_bShown && child->m_bEnabled && child->Key(code)) return true;
        if (child->m_bModal) break;
    }
    // Tested after the children, so a capturing window further down the active chain cancels
    // before its ancestors do.
    if (code == kEscape && m_nCapturedButtons) {
        CancelCapture();
        return true;
    }
    return false;
}

void CJWindow::CancelCapture()
{
    CMousePointer::GetInstance().SetPosition(m_pressPosition.x, m_pressPosition.y);
    if (CScreenWindow* screen = GetScreenWindow()) screen->PollMouseMove();
    // The capture bits stay set during the move poll and OnCaptureCancelled, so code called from
    // either still sees the window as capturing. They are cleared last.
    const std::uint32_t bits = m_nCapturedButtons;
    OnCaptureCancelled(bits);
    m_nCapturedButtons = 0;
}

bool CJWindow::HotKey(std::uint32_t code)
{
    const std::uint32_t c = static_cast<std::uint32_t>(ToUpperAscii(static_cast<int>(code & 0xFF)));
    // A label hands its key to the tab stop after it, which may stand in front of the label;
    // the walk then comes back round, so it takes at most as many steps as there are children.
    std::uint32_t steps = 0;
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) ++steps;

    CJWindow* target  = nullptr;
    bool      matched = false;
    for (CJWindow* current = m_pFirstChild; current && steps-- > 0;) {
        // A match inside a child's subtree wins over the child's own key.
        if (current->m_pFirstChild && current->HotKey(code)) return true;
        if (current->m_nHotKey != 0 && current->m_nHotKey == c) {
            // A window that is neither a tab stop nor acts on its key is treated as a label, and
            // the tab stop after it becomes the candidate.
            if (!current->m_bTabStop && !current->m_bHotKeyActs)
                if (CJWindow* next = current->NextTabStop()) current = next;
            // A disabled match is remembered but does not end the search, since a later enabled
            // window may have the same key.
            matched = true;
            if (current->m_bEnabled) {
                target = current;
                break;
            }
        }
        if (current->m_bModal) break;
        current = current->m_pNextSibling;
    }
    if (target) {
        // Raising depends on visibility, but OnHotKey is called either way.
        if (IsVisible()) BringChildToFront(target);
        target->OnHotKey();
        return true;
    }
    // Only disabled windows matched: the error sound plays and the key counts as used, so callers
    // stop looking for a taker.
    if (matched) {
        CPlaySoundMessage error(CStr("Player Error.wav"));
        GetGlobalKeyHandlers().Dispatch(error);
        return true;
    }
    return false;
}

namespace {

// Offers a clipboard command to every shown child, front to back.
template <typename Command>
bool RouteClipboard(CJWindow* first, Command command)
{
    // The first child to answer true ends the walk. doIt passes through the four commands below
    // unchanged, and a window without children answers false.
    for (CJWindow* child = first; child; child = child->GetNextSibling()) {
        if (child->IsShown() && command(child)) return true;
        if (child->IsModal()) break;
    }
    return false;
}

} // namespace

bool CJWindow::Cut(bool doIt)
{
    return RouteClipboard(m_pFirstChild, [doIt](CJWindow* w) { return w->Cut(doIt); });
}
bool CJWindow::Copy(bool doIt)
{
    return RouteClipboard(m_pFirstChild, [doIt](CJWindow* w) { return w->Copy(doIt); });
}
bool CJWindow::Paste(bool doIt)
{
    return RouteClipboard(m_pFirstChild, [doIt](CJWindow* w) { return w->Paste(doIt); });
}
bool CJWindow::Delete(bool doIt)
{
    return RouteClipboard(m_pFirstChild, [doIt](CJWindow* w) { return w->Delete(doIt); });
}

// ---- focus -------------------------------------------------------------------------------------

CJWindow* CJWindow::NextTabStop() const
{
    // Looks behind this window first, then wraps round from the parent's first child up to this
    // one. The window itself is never returned, so null means there is no other shown tab stop.
    for (CJWindow* w = m_pNextSibling; w; w = w->m_pNextSibling)
        if (w->m_bTabStop && w->m_bShown) return w;
    if (!m_pParent) return nullptr;
    for (CJWindow* w = m_pParent->m_pFirstChild; w && w != this; w = w->m_pNextSibling)
        if (w->m_bTabStop && w->m_bShown) return w;
    return nullptr;
}

CJWindow* CJWindow::PreviousTabStop() const
{
    // The same search in the opposite direction, wrapping round from the parent's last child.
    for (CJWindow* w = m_pPreviousSibling; w; w = w->m_pPreviousSibling)
        if (w->m_bTabStop && w->m_bShown) return w;
    if (!m_pParent) return nullptr;
    for (CJWindow* w = m_pParent->m_pLastChild; w && w != this; w = w->m_pPreviousSibling)
        if (w->m_bTabStop && w->m_bShown) return w;
    return nullptr;
}

bool CJWindow::FocusNextTabStop()
{
    if (!m_pFirstChild) return false;
    GetToolkitState().keyboardNavigation = true;
    // The first child stands for the current focus: the search starts from it, and raising the
    // stop found hands the focus on.
    CJWindow* stop = m_pFirstChild->NextTabStop();
    if (!stop) return false;
    BringChildToFront(stop);
    return true;
}

bool CJWindow::FocusPreviousTabStop()
{
    if (!m_pFirstChild) return false;
    GetToolkitState().keyboardNavigation = true;
    // The first child has no previous sibling, so this search begins at the last child.
    CJWindow* stop = m_pFirstChild->PreviousTabStop();
    if (!stop) return false;
    BringChildToFront(stop);
    return true;
}

// ---- hot keys ----------------------------------------------------------------------------------

std::int32_t CJWindow::SetHotKeyFromCaption(std::uint32_t character)
{
    // 255 marks a position not yet set. Once there is one, it is returned and the character is
    // ignored.
    if (m_nHotKeyPosition != 255) return m_nHotKeyPosition;
    const int upper = ToUpperAscii(static_cast<int>(character & 0xFF));
    int index = m_caption.FindChar(static_cast<char16_t>(upper));
    // The capital is searched for first, in the whole caption: for l in "Global Level" the result
    // is 7, not 1. If neither form occurs, the existing hot key stays as it is.
    if (index < 0) index = m_caption.FindChar(static_cast<char16_t>(ToLowerAscii(upper)));
    if (index < 0) return -1;
    m_nHotKeyPosition = static_cast<std::uint8_t>(index);
    m_nHotKeyLength   = 1;
    m_nHotKey         = static_cast<std::uint8_t>(upper);
    return index;
}

// Children choose in sibling order, so earlier ones get first pick. With "Save" followed by "Send"
// and no keys set, the first gets S and the second E. A child whose characters are all taken stays
// without a key.
void CJWindow::AssignHotKeys()
{
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) {
        if (child->m_nHotKey != 0 || !child->AcceptsAutoHotKey()) continue;
        const CStr& caption = child->m_caption;
        for (int i = 0; i < caption.GetLength(); ++i) {
            // Read as signed, bytes from 128 up turn negative, so the test below drops them along
            // with spaces and control characters.
            const auto code = static_cast<std::int8_t>(caption.GetByteAt(i));
            if (code <= 32) continue;
            const auto key = static_cast<std::uint8_t>(ToUpperAscii(static_cast<std::uint8_t>(code)));
            bool taken = false;
            // Compares with the direct children only, including keys given earlier in this run;
            // keys deeper in the tree are not considered.
            for (CJWindow* other = m_pFirstChild; other && !taken; other = other->m_pNextSibling)
                taken = other->m_nHotKey == key;
            if (taken) continue;
            child->SetHotKey(key);
            // Written after SetHotKey, so that these values stand whatever that call does to them.
            child->m_nHotKeyLength   = 1;
            child->m_nHotKeyPosition = static_cast<std::uint8_t>(i);
            break;
        }
    }
}

// ---- auto-repeat and hover texts ---------------------------------------------------------------

void CJWindow::StartAutoRepeat(std::uint32_t delayMs, std::uint32_t intervalMs)
{
    // The screen window keeps the timing; without one the request is dropped.
    if (CScreenWindow* screen = GetScreenWindow()) screen->SetAutoRepeat(this, delayMs, intervalMs);
}

bool CJWindow::IsAutoRepeating()
{
    CScreenWindow* screen = GetScreenWindow();
    return screen && screen->IsRepeating();
}

void CJWindow::ShowHoverText(bool floating, const char* text, std::int32_t x, std::int32_t y)
{
    // Passes -1 as the start and 0 as the length, so no part of the text is underlined.
    ShowHoverTextEx(floating, -1, text, x, y, 0);
}

void CJWindow::ShowHoverTextEx(bool floating, std::int32_t underlineStart, const char* text, std::int32_t x,
                               std::int32_t y, std::int32_t underlineLength)
{
    if (CScreenWindow* screen = GetScreenWindow())
        screen->SetHoverText(floating, this, underlineStart, text, x, y, underlineLength);
}
