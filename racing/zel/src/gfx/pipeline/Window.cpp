/*
 * Owns a single top-level window and turns its messages into flag bits that the rest of the
 * program polls. The window procedure records close requests and activation changes in g_flags,
 * then hands what it does not answer itself to ioWindowProc. gfxPumpMessages is what dispatches
 * queued messages to that procedure, so posted closes show up in gfxCloseRequested only after a
 * pump. The flags, title, icon and hook are file globals that outlive the window, so they can be
 * set before it is created.
 */
#include "racing/zel/src/gfx/pipeline/Window.h"

#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/input/Input.h"

#include "platform/win32/system/processes/Module.h"
#include "platform/win32/ui/Cursor.h"
#include "platform/win32/ui/Gdi.h"
#include "platform/win32/ui/Messages.h"
#include "platform/win32/ui/Window.h"

namespace {

constexpr const char* kClassName = "gfxWindow";
constexpr DWORD       kMaximise = 0x01000000;   // WS_MAXIMIZE

HWND        g_window = nullptr;
bool        g_registered = false;
const char* g_title = nullptr;
unsigned    g_flags = 0;
unsigned    g_pumps = 0;
int         g_icon = 0;
bool (*g_confirmClose)() = nullptr;

void Register()
{
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = gfxWindowProc;
    // The icon is read only while the class is being registered, so gfxSetIconResource has to come
    // before the first successful gfxCreateWindow.
    windowClass.hIcon = g_icon ? LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(g_icon))
                               : LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    // A failed registration leaves this false, so the next gfxCreateWindow tries again.
    g_registered = RegisterClassA(&windowClass) != 0;
}

} // namespace

HWND        gfxGetWindow() { return g_window; }
const char* gfxGetWindowTitle() { return g_title; }
void        gfxSetIconResource(int resource) { g_icon = resource; }
int         gfxGetIconResource() { return g_icon; }
bool        gfxIsAppActive() { return g_window && !(g_flags & gfxWindowInactive); }
unsigned& gfxWindowFlags() { return g_flags; }
void      gfxSetCloseConfirmation(bool (*hook)()) { g_confirmClose = hook; }

void gfxCreateWindow(const char* title)
{
    if (g_window)
        return;
    if (!g_registered)
        Register();
    const gfxDisplayOptions& display = gfxGetDisplayOptions();
    DWORD style = WS_POPUP;
    if (display.windowed)
        style = display.caption ? WS_CAPTION : WS_POPUP;
    if (display.windowed && display.maximise)
        style |= kMaximise;
    RECT rect{0, 0, display.width, display.height};
    // Grows the rectangle by the frame of the chosen style, so that the client area, not the outer
    // window, gets the configured size.
    AdjustWindowRect(&rect, style, FALSE);
    g_window = CreateWindowExA(0, kClassName, g_title ? g_title : title, style, display.x, display.y,
                               rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
    if (!g_window)
        return;
    ShowWindow(g_window, SW_SHOWNORMAL);
    UpdateWindow(g_window);
    SetFocus(g_window);
}

void gfxDestroyWindow()
{
    if (g_window)
        DestroyWindow(g_window);
    g_window = nullptr;
}

void gfxSetWindowTitle(const char* text)
{
    g_title = text;
    if (g_window)
        SetWindowTextA(g_window, text);
}

LRESULT gfxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // Clearing the inactive bit keeps gfxPumpMessages from blocking again after this message,
        // so its caller gets to poll the request. Returning 0 skips the default handling, which
        // would destroy the window.
        g_flags = (g_flags | gfxWindowCloseRequested) & ~unsigned(gfxWindowInactive);
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam)
            g_flags &= ~unsigned(gfxWindowInactive);
        else
            g_flags |= gfxWindowInactive;
        break;
    case WM_SYSCOMMAND:
        // Alt must not open the window menu while the game runs.
        if ((wParam & 0xFFF0) == SC_KEYMENU && !(g_flags & gfxWindowInactive))
            return 0;
        break;
    default:
        break;
    }
    return ioWindowProc(window, message, wParam, lParam);
}

unsigned gfxPumpCount() { return g_pumps; }

void gfxPumpMessages()
{
    ++g_pumps;
    ioUpdate();
    MSG message;
    for (;;) {
        // Tested again on each pass: a message that reactivates the application ends the waiting,
        // and the rest of the queue is then drained without blocking.
        if ((g_flags & gfxWindowInactive) && !(g_flags & gfxWindowRunInactive))
            MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) || message.message == WM_QUIT)
            break;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool gfxCloseRequested()
{
    if (!(g_flags & gfxWindowCloseRequested))
        return false;
    // Cleared before the hook runs, so a refusal drops the request and the hook is asked again
    // only after another WM_CLOSE.
    g_flags &= ~unsigned(gfxWindowCloseRequested);
    return g_confirmClose ? g_confirmClose() : true;
}
