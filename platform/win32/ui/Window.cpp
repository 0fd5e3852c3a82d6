/*
 * Window classes and windows live in tables, and calls from the program or notices from the back
 * end become the message sequences that window procedures expect. A handle encodes a slot in the
 * window table. `SendMessageA` runs program code at once, and that code may destroy the window, so
 * handles are looked up again after a send before window state is used. State is generally updated
 * before the messages about it go out, so that handlers asking for it see the new values. Child
 * windows exist only in the table; the back end is told of creation and destruction for top-level
 * ones alone.
 */
#include "platform/win32/ui/Window.h"

#include "platform/win32/internal/Win32Backend.h"
#include "platform/win32/internal/WindowState.h"
#include "platform/win32/system/LastError.h"
#include "platform/win32/ui/Cursor.h"
#include "platform/win32/ui/Gdi.h"
#include "platform/win32/ui/Keyboard.h"
#include "platform/win32/ui/VirtualKeys.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

namespace {

struct WindowClass {
    WNDCLASSA   info{};
    std::string name;
};

// `FindClass` returns a pointer into this vector, valid only until a class is added or removed.
std::vector<WindowClass>                  g_classes;
// Windows are held by pointer, so a `WindowState` reference survives growth of the vector. A
// destroyed window leaves an empty slot, which keeps the other handles valid.
std::vector<std::unique_ptr<WindowState>> g_windows;   // slot i is HWND 0x10000 + 0x10 i
// These are plain handles that can outlive their window, so readers check them with
// `FindWindowState`.
HWND g_focus  = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;
// False while the program is in the background; `g_active` then still names the window that was
// active last.
bool g_appActive = false;

constexpr std::uintptr_t kFirstWindow = 0x10000;
// Lies below `kFirstWindow`, so no window gets this handle and `FindWindowState` returns null for
// it. Functions that accept the desktop test for it themselves.
const HWND kDesktop = reinterpret_cast<HWND>(std::uintptr_t(0x100));

WindowClass* FindClass(const char* name)
{
    for (WindowClass& c : g_classes)
        if (strcasecmp(c.name.c_str(), name) == 0)
            return &c;
    return nullptr;
}

struct Insets {
    LONG left, top, right, bottom;
};

// Thickness of the frame on each side. The widest edge wins, since a style can hold several of
// these bits. A caption with WS_THICKFRAME gives 4 at the sides and bottom and 4 + 19 = 23 at the
// top, or 42 with a menu.
Insets FrameInsets(DWORD style, bool menu)
{
    LONG edge = 0;
    if (style & WS_THICKFRAME)
        edge = 4;
    else if (style & WS_DLGFRAME)
        edge = 3;
    else if (style & WS_BORDER)
        edge = 1;
    LONG top = edge;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a plain non-zero
    // test would give bordered windows a title bar.
    if ((style & WS_CAPTION) == WS_CAPTION)
        top += 19;
    if (menu)
        top += 19;
    return {edge, top, edge, edge};
}

// `FindWindowState` for calls that report failure to the program: an unknown handle also sets the
// last error.
WindowState* Require(HWND window)
{
    WindowState* state = FindWindowState(window);
    if (state == nullptr)
        SetLastError(ERROR_INVALID_HANDLE);
    return state;
}

bool IsTopLevel(const WindowState& w) { return w.parent == nullptr; }

void SendMoveAndSize(WindowState& w)
{
    const RECT client = ClientRectOnScreen(w);
    // Copied because `w` may be gone once WM_SIZE has been handled. `client` is taken beforehand
    // too, so both messages describe the same placement.
    const HWND h = w.handle;
    SendMessageA(h, WM_SIZE, w.iconic ? SIZE_MINIMIZED : SIZE_RESTORED,
                 MAKELPARAM(client.right - client.left, client.bottom - client.top));
    if (FindWindowState(h))
        SendMessageA(h, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
}

// Gives the capture to `window` (null: nobody) and tells the window that had it.
void MoveCapture(HWND window)
{
    const HWND previous = g_capture;
    if (previous == window)
        return;
    // Set before WM_CAPTURECHANGED goes out, so the old owner's handler already sees the new one,
    // and a nested call for the same window returns at once.
    g_capture = window;
    ActiveBackend().CaptureMouse(window != nullptr);
    if (FindWindowState(previous))
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
}

// Sends the activation sequence in order: the application, the window losing activation, the
// window gaining it, then the focus. Coming back from the background to the same window,
// `previous` equals `window` and no WA_INACTIVE is sent.
void Activate(HWND window)
{
    if (window == g_active && g_appActive)
        return;
    const HWND previous = g_active;
    if (!g_appActive) {
        // Set before the message, so that an activation from inside its handler does not announce
        // the application again.
        g_appActive = true;
        SendMessageA(window, WM_ACTIVATEAPP, TRUE, 0);
    }
    if (previous && previous != window && FindWindowState(previous))
        SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(window));
    g_active = window;
    if (FindWindowState(window)) {
        WindowState* w = FindWindowState(window);
        SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, w->iconic ? 1 : 0),
                     reinterpret_cast<LPARAM>(previous));
    }
    if (FindWindowState(window))
        SetFocus(window);
}

void Deactivate(HWND window)
{
    if (window != g_active || !g_appActive)
        return;
    // Cleared first, because giving up the capture and the focus sends messages; a nested
    // `Deactivate` then stops at the check above. `g_active` is kept for the next activation.
    g_appActive = false;
    MoveCapture(nullptr);   // the mouse is the desktop's again
    SetFocus(nullptr);
    // Looked up only now, since the two calls above may have run handlers that destroyed the
    // window.
    WindowState* w = FindWindowState(window);
    if (w)
        SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, w->iconic ? 1 : 0), 0);
    if (FindWindowState(window))
        SendMessageA(window, WM_ACTIVATEAPP, FALSE, 0);
}

void SetIconic(WindowState& w, bool iconic)
{
    if (w.iconic == iconic)
        return;
    const HWND h = w.handle;
    w.iconic = iconic;
    // The flag is already set here, so a report of the same state through `OnWindowMinimized` ends
    // at the check above and does not repeat the messages.
    ActiveBackend().WindowChanged(w);
    if (iconic) {
        // A minimized window is told a client size of 0 by 0 and gets no WM_MOVE.
        SendMessageA(h, WM_SIZE, SIZE_MINIMIZED, 0);
        Deactivate(h);
    } else if (WindowState* again = FindWindowState(h)) {
        SendMoveAndSize(*again);
        Activate(h);
    }
}

} // namespace

// Turns a handle back into its slot: 0x10020 is slot 2, while 0x10024 is off the 0x10 step and
// gives null, as does a null handle. Slots are reused, so the handle of a destroyed window may
// later name a new one.
WindowState* FindWindowState(HWND window)
{
    const auto value = reinterpret_cast<std::uintptr_t>(window);
    if (value < kFirstWindow || (value - kFirstWindow) % 0x10 != 0)
        return nullptr;
    const std::size_t slot = (value - kFirstWindow) / 0x10;
    return slot < g_windows.size() ? g_windows[slot].get() : nullptr;
}

// The lowest slot wins. The flag is not cleared here, so the same window is returned until
// `BeginPaint` resets it or it is hidden.
HWND WindowNeedingPaint(HWND filter)
{
    for (const auto& w : g_windows)
        if (w && w->needsPaint && w->visible && (filter == nullptr || filter == w->handle))
            return w->handle;
    return nullptr;
}

RECT ClientRectOnScreen(const WindowState& w)
{
    const Insets in = FrameInsets(w.style, false);
    RECT client{w.rect.left + in.left, w.rect.top + in.top, w.rect.right - in.right, w.rect.bottom - in.bottom};
    // A window smaller than its frame gets an empty client area, not a negative one: 6 wide with
    // edges of 4 would put the right side 2 left of the left side.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

// The window with the focus comes first; without one, the active window stands in as long as the
// program is in the foreground.
HWND InputWindow()
{
    if (FindWindowState(g_focus))
        return g_focus;
    if (g_appActive && FindWindowState(g_active))
        return g_active;
    return nullptr;
}

void OnWindowActivated(HWND window, bool active)
{
    if (!FindWindowState(window))
        return;
    if (active)
        Activate(window);
    else
        Deactivate(window);
}

void OnWindowMinimized(HWND window, bool minimized)
{
    if (WindowState* w = FindWindowState(window))
        SetIconic(*w, minimized);
}

void OnClientRectChanged(HWND window, const RECT& client)
{
    WindowState* w = FindWindowState(window);
    if (w == nullptr || w->showsScreen)   // the desktop's placement is not the program's
        return;
    // Reverses `ClientRectOnScreen` by adding the same insets, so the two must use the same
    // `FrameInsets` arguments.
    const Insets in = FrameInsets(w->style, false);
    const RECT rect{client.left - in.left, client.top - in.top, client.right + in.right, client.bottom + in.bottom};
    // Stops the echo of a move the program made itself: `SetWindowPos` has already stored that
    // rectangle, and the messages would otherwise go out twice.
    if (std::memcmp(&rect, &w->rect, sizeof rect) == 0)
        return;
    w->rect = rect;
    SendMoveAndSize(*w);
}

void ShowWindowAsScreen(HWND window)
{
    WindowState* w = FindWindowState(window);
    if (w == nullptr || w->showsScreen)
        return;
    // From now on `OnClientRectChanged` ignores the window, so its stored rectangle changes only
    // through the program's own calls.
    w->showsScreen = true;
    ActiveBackend().WindowChanged(*w);
}

void OnWindowCloseRequested(HWND window)
{
    // Queued, not sent, so the program meets it in its own loop and can refuse. Unhandled, it
    // passes through `DefWindowProcA` as WM_CLOSE and ends in `DestroyWindow`.
    if (FindWindowState(window))
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void OnWindowExposed(HWND window)
{
    if (WindowState* state = FindWindowState(window))
        ++state->exposures;
    // Passing FALSE adds no erase request but keeps one that is already pending.
    InvalidateRect(window, nullptr, FALSE);
}

// Drops everything without sending WM_DESTROY or any other message, so no window procedure runs.
void ResetWindows()
{
    for (auto& w : g_windows)
        if (w && IsTopLevel(*w))
            ActiveBackend().WindowDestroyed(*w);
    g_windows.clear();
    g_classes.clear();
    g_focus = g_active = g_capture = nullptr;
    g_appActive = false;
}

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindClass(windowClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClass c;
    c.info = *windowClass;
    c.name = windowClass->lpszClassName;
    c.info.lpszClassName = nullptr;   // the copy above owns the name
    c.info.lpszMenuName = nullptr;
    g_classes.push_back(std::move(c));
    return static_cast<ATOM>(0xC000 + g_classes.size());
}

BOOL UnregisterClassA(const char* className, HINSTANCE)
{
    for (auto it = g_classes.begin(); it != g_classes.end(); ++it)
        if (className && strcasecmp(it->name.c_str(), className) == 0) {
            // Existing windows keep working, because each one copied the procedure, style, cursor
            // and name when it was created.
            g_classes.erase(it);
            return TRUE;
        }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU, HINSTANCE, void*)
{
    const WindowClass* c = className ? FindClass(className) : nullptr;
    if (c == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto state = std::make_unique<WindowState>();
    std::size_t slot = 0;
    // Takes the first empty slot, so the handle of a destroyed window can be given out again.
    while (slot < g_windows.size() && g_windows[slot])
        ++slot;
    if (slot == g_windows.size())
        g_windows.emplace_back();
    state->handle = reinterpret_cast<HWND>(kFirstWindow + 0x10 * slot);
    // A desktop parent is stored as null, which makes the window top-level for `IsTopLevel`.
    state->parent = parent == kDesktop ? nullptr : parent;
    state->proc = c->info.lpfnWndProc;
    state->className = c->name;
    state->classStyle = c->info.style;
    state->classCursor = c->info.hCursor;
    // Visibility and the minimized state live in `visible` and `iconic` alone; `GetWindowLongA`
    // puts the two bits back.
    state->style = style & ~(WS_VISIBLE | WS_MINIMIZE);
    state->exStyle = exStyle;
    state->title = title ? title : "";
    // A default `x` discards `y` as well, and a default width also replaces the height.
    if (x == CW_USEDEFAULT) { x = 0; y = 0; }
    if (width == CW_USEDEFAULT) { width = 640; height = 480; }
    state->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    state->needsPaint = state->needsErase = true;
    const HWND handle = state->handle;
    WindowState& w = *state;
    // Must precede WM_CREATE: `SendMessageA` finds the procedure through this table, and the
    // handler may already use the handle.
    g_windows[slot] = std::move(state);

    if (IsTopLevel(w))
        ActiveBackend().WindowCreated(w);
    // A result of -1 refuses the window. It is then destroyed the usual way, WM_DESTROY included,
    // and the error is set last so that nothing in the teardown overwrites it.
    if (SendMessageA(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (FindWindowState(handle) && (style & WS_VISIBLE))
        ShowWindow(handle, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
    // Handlers of WM_CREATE or of the messages from showing may have destroyed the window; the
    // caller then gets null.
    return FindWindowState(handle) ? handle : nullptr;
}

// The window stays in the table until its procedure has handled WM_NCDESTROY, so handlers can
// still use the handle. Activation, focus and capture are given up before WM_DESTROY.
BOOL DestroyWindow(HWND window)
{
    WindowState* w = Require(window);
    if (w == nullptr)
        return FALSE;
    // Children go first, as on Windows.
    for (auto& other : g_windows)
        if (other && other->parent == window)
            DestroyWindow(other->handle);
    if (g_active == window) {
        // Run while the handle is still valid, so the window hears that it loses activation;
        // `g_active` is cleared afterwards because `Deactivate` leaves it set.
        Deactivate(window);
        g_active = nullptr;
    }
    if (g_focus == window)
        g_focus = nullptr;
    if (g_capture == window)
        MoveCapture(nullptr);
    SendMessageA(window, WM_DESTROY, 0, 0);
    if (FindWindowState(window) == nullptr)
        return TRUE;   // destroyed while handling WM_DESTROY
    SendMessageA(window, WM_NCDESTROY, 0, 0);
    // The pointer from the start may be stale after the messages, so it is fetched again before
    // the back end sees it.
    w = FindWindowState(window);
    if (w == nullptr)
        return TRUE;
    if (IsTopLevel(*w))
        ActiveBackend().WindowDestroyed(*w);
    g_windows[(reinterpret_cast<std::uintptr_t>(window) - kFirstWindow) / 0x10].reset();
    return TRUE;
}

BOOL IsWindow(HWND window) { return FindWindowState(window) != nullptr || window == kDesktop; }

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSCOMMAND:
        // Masks the low four bits, which the system uses: 0xF063 is still SC_CLOSE.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:    SendMessageA(window, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); break;
        case SC_RESTORE:  ShowWindow(window, SW_RESTORE); break;
        default:          break;   // SC_KEYMENU: there are no menus to enter
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set while Alt is held, so this is Alt+F4. It takes the same path as
        // a close request from the back end.
        if (wParam == VK_F4 && (lParam & (1 << 29)))
            SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        else if ((wParam == VK_MENU || wParam == VK_F10) && !(lParam & (1 << 30)))
            SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
        else if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000))
            SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
        return 0;
    case WM_KEYUP:
        // An lParam of -1 marks a context menu asked for by keyboard, which has no mouse position.
        if (wParam == VK_APPS)
            SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
        return 0;
    case WM_RBUTTONUP: {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_RBUTTONUP carries client coordinates and WM_CONTEXTMENU screen coordinates.
        ClientToScreen(window, &at);
        SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(at.x, at.y));
        return 0;
    }
    case WM_SETCURSOR: {
        const WindowState* w = FindWindowState(window);
        // The class cursor applies inside the client area only; elsewhere, or without one, the
        // arrow is set.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT && w && w->classCursor) {
            SetCursor(w->classCursor);
            return TRUE;
        }
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return FALSE;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // `BeginPaint` clears the paint flag. Without the pair, `PeekMessageA` would return
        // WM_PAINT for this window again and again.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Non-zero means the background is dealt with, so `BeginPaint` reports `fErase` as false.
        return 1;
    default:
        return 0;
    }
}

// Returns whether the window was visible before, not whether the call worked. Visibility is
// settled first and the minimized state second, so one command can change both; SW_SHOW leaves the
// minimized state alone.
BOOL ShowWindow(HWND window, int command)
{
    WindowState* w = Require(window);
    if (w == nullptr)
        return FALSE;
    const BOOL wasVisible = w->visible ? TRUE : FALSE;
    const bool show = command != SW_HIDE;
    if (show != w->visible) {
        w->visible = show;
        SendMessageA(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if ((w = FindWindowState(window)) == nullptr)
            return wasVisible;
        ActiveBackend().WindowChanged(*w);
        if (show) {
            w->needsPaint = w->needsErase = true;
            // A window shown minimized is not activated on the way.
            if (IsTopLevel(*w) && command != SW_SHOWMINIMIZED)
                Activate(window);
            // `Activate` sends messages, so the pointer is fetched again before the size is
            // reported.
            if ((w = FindWindowState(window)) != nullptr)
                SendMoveAndSize(*w);
        } else if (g_active == window) {
            Deactivate(window);
        }
    }
    if ((w = FindWindowState(window)) == nullptr)
        return wasVisible;
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED)
        SetIconic(*w, true);
    else if (command == SW_RESTORE || command == SW_SHOWNORMAL)
        SetIconic(*w, false);
    return wasVisible;
}

BOOL IsIconic(HWND window)
{
    const WindowState* w = FindWindowState(window);
    return w && w->iconic ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window)
{
    const WindowState* w = FindWindowState(window);
    return w && w->visible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window)
{
    WindowState* w = Require(window);
    if (w == nullptr)
        return FALSE;
    // Calls the procedure directly, ahead of whatever is queued. Nothing is sent for a hidden
    // window or one with nothing to paint.
    if (w->needsPaint && w->visible)
        SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase)
{
    WindowState* w = Require(window);
    if (w == nullptr)
        return FALSE;
    w->needsPaint = true;
    // Requests add up: an earlier erase request survives later calls without one until
    // `BeginPaint` takes it. The rectangle is ignored, so the whole window counts as invalid.
    w->needsErase = w->needsErase || erase;
    return TRUE;
}

BOOL SetWindowTextA(HWND window, const char* text)
{
    WindowState* w = Require(window);
    if (w == nullptr)
        return FALSE;
    w->title = text ? text : "";
    ActiveBackend().WindowChanged(*w);
    return TRUE;
}

int GetWindowTextA(HWND window, char* text, int size)
{
    const WindowState* w = Require(window);
    if (w == nullptr || text == nullptr || size <= 0)
        return 0;
    // Leaves room for the terminator: a title of 10 characters with a `size` of 8 yields 7
    // characters and a zero, and returns 7.
    const int length = std::min(static_cast<int>(w->title.size()), size - 1);
    std::memcpy(text, w->title.data(), static_cast<std::size_t>(length));
    text[length] = '\0';
    return length;
}

HWND SetFocus(HWND window)
{
    const HWND previous = g_focus;
    if (window != nullptr && !FindWindowState(window))
        return nullptr;
    if (window == previous)
        return previous;
    // Changed before either message, so `GetFocus` in a handler already gives the new window.
    g_focus = window;
    if (previous && FindWindowState(previous))
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    // The WM_KILLFOCUS handler may have moved the focus on or destroyed the window; WM_SETFOCUS
    // goes out only if the change still stands.
    if (window && FindWindowState(window) && g_focus == window)
        SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() { return FindWindowState(g_focus) ? g_focus : nullptr; }

HWND GetActiveWindow() { return g_appActive && FindWindowState(g_active) ? g_active : nullptr; }

BOOL SetForegroundWindow(HWND window)
{
    if (window == kDesktop)
        return TRUE;
    WindowState* w = Require(window);
    if (w == nullptr)
        return FALSE;
    ActiveBackend().RaiseWindow(*w);
    // A hidden window is raised but not activated.
    if (w->visible)
        Activate(window);
    return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND GetDesktopWindow() { return kDesktop; }

HWND GetParent(HWND window)
{
    const WindowState* w = Require(window);
    // Only child and popup windows report a parent; for other styles the result is null even if
    // one was given at creation.
    if (w == nullptr || !(w->style & (WS_CHILD | WS_POPUP)))
        return nullptr;
    return FindWindowState(w->parent) ? w->parent : nullptr;
}

HWND SetCapture(HWND window)
{
    const HWND previous = GetCapture();
    // An unknown or null handle sets the error and leaves the capture where it is.
    if (Require(window))
        MoveCapture(window);
    return previous;
}

BOOL ReleaseCapture()
{
    MoveCapture(nullptr);
    return TRUE;
}

HWND GetCapture() { return FindWindowState(g_capture) ? g_capture : nullptr; }

LONG GetWindowLongA(HWND window, int index)
{
    const WindowState* w = Require(window);
    if (w == nullptr)
        return 0;
    switch (index) {
    case GWL_STYLE:
        // Rebuilds the full style from the stored bits and the two live flags.
        return static_cast<LONG>(w->style | (w->visible ? WS_VISIBLE : 0) | (w->iconic ? WS_MINIMIZE : 0));
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG SetWindowLongA(HWND window, int index, LONG value)
{
    WindowState* w = Require(window);
    if (w == nullptr)
        return 0;
    // Read before the change, as it is the return value. For an unknown index this call also sets
    // the error that goes with the 0 returned below.
    const LONG previous = GetWindowLongA(window, index);
    switch (index) {
    case GWL_STYLE: {
        const DWORD style = static_cast<DWORD>(value);
        w->style = style & ~(WS_VISIBLE | WS_MINIMIZE);
        ActiveBackend().WindowChanged(*w);
        // A changed WS_VISIBLE bit becomes a real show or hide with its messages. WS_MINIMIZE in
        // `value` is dropped and does not minimize the window.
        if (((style & WS_VISIBLE) != 0) != w->visible)
            ShowWindow(window, (style & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
        break;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        ActiveBackend().WindowChanged(*w);
        break;
    default:
        return 0;
    }
    return previous;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD)
{
    if (rect == nullptr)
        return FALSE;
    // Grows a client rectangle to its window rectangle: 0, 0, 640, 480 with only WS_CAPTION
    // becomes -3, -22, 643, 483.
    const Insets in = FrameInsets(style, menu != FALSE);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

RECT WindowPosRect(const RECT& current, int x, int y, int width, int height, UINT flags)
{
    RECT rect = current;
    if (!(flags & SWP_NOMOVE)) {
        // Right and bottom shift by the distance moved before left and top are replaced, or that
        // distance would be 0. Moving 10, 10, 110, 60 to 30, 5 gives 30, 5, 130, 55, still 100 by
        // 50.
        rect.right += x - rect.left;
        rect.bottom += y - rect.top;
        rect.left = x;
        rect.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        // Measured from the corner that the move above may just have set, so the move must come
        // first.
        rect.right = rect.left + std::max(width, 0);
        rect.bottom = rect.top + std::max(height, 0);
    }
    return rect;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    WindowState* w = Require(window);
    if (w == nullptr)
        return FALSE;
    const RECT rect = WindowPosRect(w->rect, x, y, width, height, flags);
    if (!(flags & SWP_NOZORDER)) {
        // Of the stacking order only the topmost flag is kept; any other `insertAfter` changes
        // nothing here.
        if (insertAfter == HWND_TOPMOST)
            w->exStyle |= WS_EX_TOPMOST;
        else if (insertAfter == HWND_NOTOPMOST)
            w->exStyle &= ~WS_EX_TOPMOST;
    }
    const bool moved = std::memcmp(&rect, &w->rect, sizeof rect) != 0;
    w->rect = rect;
    ActiveBackend().WindowChanged(*w);
    if (moved || (flags & SWP_FRAMECHANGED))
        SendMoveAndSize(*w);
    if ((w = FindWindowState(window)) == nullptr)
        return TRUE;
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOW : SW_SHOWNORMAL);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(window, SW_HIDE);
    if (!(flags & SWP_NOREDRAW))
        InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    // SWP_NOZORDER makes the null `insertAfter` meaningless, so the topmost flag stays as it is.
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (rect == nullptr)
        return FALSE;
    // Tested before `Require`, which would reject the desktop handle.
    if (window == kDesktop) {
        *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    const WindowState* w = Require(window);
    if (w == nullptr)
        return FALSE;
    *rect = w->rect;
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    if (rect == nullptr)
        return FALSE;
    if (window == kDesktop)
        return GetWindowRect(window, rect);
    const WindowState* w = Require(window);
    if (w == nullptr)
        return FALSE;
    const RECT client = ClientRectOnScreen(*w);
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    const WindowState* w = FindWindowState(window);
    // For the desktop, client and screen coordinates are the same, so the point stays unchanged
    // and the call succeeds.
    if (w == nullptr || point == nullptr)
        return window == kDesktop;
    const RECT client = ClientRectOnScreen(*w);
    point->x += client.left;
    point->y += client.top;
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    WindowState* w = Require(window);
    if (w == nullptr || paint == nullptr)
        return nullptr;
    // Remembered before both flags are cleared. Clearing comes before WM_ERASEBKGND, so an
    // invalidation made by that handler is kept for the next paint.
    const bool erase = w->needsErase;
    w->needsPaint = w->needsErase = false;
    *paint = PAINTSTRUCT{};
    paint->hdc = GetDC(window);
    GetClientRect(window, &paint->rcPaint);
    // True only if an erase was pending and the procedure returned 0 for it; the painting code
    // must then fill the background itself.
    paint->fErase = erase && SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    // Only gives the device context back; `BeginPaint` already marked the window as painted, so
    // invalidations made in between survive.
    if (paint)
        ReleaseDC(window, paint->hdc);
    return TRUE;
}

BOOL SystemParametersInfoA(UINT action, UINT, void* pvParam, UINT)
{
    if (pvParam == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The action decides what `pvParam` must point to: a RECT for the work area, a DWORD for the
    // two keyboard values.
    switch (action) {
    case SPI_GETWORKAREA:      *static_cast<RECT*>(pvParam) = ActiveBackend().Screen().workArea; return TRUE;
    case SPI_GETKEYBOARDDELAY: *static_cast<DWORD*>(pvParam) = 1; return TRUE;
    case SPI_GETKEYBOARDSPEED: *static_cast<DWORD*>(pvParam) = 31; return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

int GetSystemMetrics(int index)
{
    const ScreenInfo screen = ActiveBackend().Screen();
    switch (index) {
    case SM_CXSCREEN: return screen.width;
    case SM_CYSCREEN: return screen.height;
    // An unsupported index gives 0 and sets no error, so callers cannot tell it from a real 0.
    default:          return 0;
    }
}
