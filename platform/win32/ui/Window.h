#pragma once
// Window classes and windows.
//
// Windows are records of ours (class, procedure, styles, title, rectangle, state); the back end
// shows top-level windows for real (`sdl`) or keeps them in memory (`headless`). Creating a
// visible top-level window activates it, as on Windows: the procedure receives WM_CREATE, then
// WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS, WM_SIZE and WM_MOVE. Rectangles are in
// screen pixels; the frame around the client area follows the style (see `AdjustWindowRect`).
// Main thread only.

#include "platform/win32/ui/Messages.h"

constexpr UINT CS_VREDRAW  = 0x0001;
constexpr UINT CS_HREDRAW  = 0x0002;
constexpr UINT CS_DBLCLKS  = 0x0008;
constexpr UINT CS_OWNDC    = 0x0020;

constexpr DWORD WS_OVERLAPPED  = 0x00000000;
constexpr DWORD WS_POPUP       = 0x80000000;
constexpr DWORD WS_CHILD       = 0x40000000;
constexpr DWORD WS_MINIMIZE    = 0x20000000;
constexpr DWORD WS_VISIBLE     = 0x10000000;
constexpr DWORD WS_DISABLED    = 0x08000000;
constexpr DWORD WS_CAPTION     = 0x00C00000;   // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER      = 0x00800000;
constexpr DWORD WS_DLGFRAME    = 0x00400000;
constexpr DWORD WS_SYSMENU     = 0x00080000;
constexpr DWORD WS_THICKFRAME  = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr DWORD WS_EX_TOPMOST    = 0x00000008;
constexpr DWORD WS_EX_APPWINDOW  = 0x00040000;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

struct WNDCLASSA {
    UINT        style;
    WNDPROC     lpfnWndProc;
    int         cbClsExtra;
    int         cbWndExtra;
    HINSTANCE   hInstance;
    HICON       hIcon;
    HCURSOR     hCursor;
    HBRUSH      hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

// Class names compare case-insensitively; registering a name twice fails (0).
ATOM RegisterClassA(const WNDCLASSA* windowClass);
BOOL UnregisterClassA(const char* className, HINSTANCE instance);

// Null when the class is unknown or WM_CREATE answered -1.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Sends WM_DESTROY then WM_NCDESTROY and forgets the window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// The default handling the programs rely on: WM_CLOSE destroys the window; WM_SYSCOMMAND
// SC_CLOSE sends WM_CLOSE, SC_MINIMIZE / SC_RESTORE minimise and restore; Alt+F4 is
// SC_CLOSE; Alt or F10 pressed alone is SC_KEYMENU; WM_RBUTTONUP, the Applications key and
// Shift+F10 send WM_CONTEXTMENU; WM_SETCURSOR in the client area shows the class cursor
// (TRUE), elsewhere the arrow; WM_PAINT validates; WM_ERASEBKGND answers 1. Others: 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr int SW_HIDE            = 0;
constexpr int SW_SHOWNORMAL      = 1;
constexpr int SW_NORMAL          = 1;
constexpr int SW_SHOWMINIMIZED   = 2;
constexpr int SW_SHOW            = 5;
constexpr int SW_MINIMIZE        = 6;
constexpr int SW_RESTORE         = 9;
constexpr int SW_SHOWDEFAULT     = 10;

// Answers whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsIconic(HWND window);
BOOL IsWindowVisible(HWND window);
// Sends WM_PAINT now when the window needs painting.
BOOL UpdateWindow(HWND window);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL SetWindowTextA(HWND window, const char* text);
int  GetWindowTextA(HWND window, char* text, int size);

// Focus and activation: input goes to the focus window.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
// The desktop: a window of its own that covers the screen and owns nothing.
HWND GetDesktopWindow();
// The parent of a child window, the owner of a popup; null for other top-level windows and
// for a window that does not exist.
HWND GetParent(HWND window);

// Mouse capture. While a window holds it, mouse messages go to that window wherever the
// pointer is (client coordinates, negative or beyond the client size outside it) and no
// WM_SETCURSOR is sent; without it, the pointer outside the input window's client area gives
// no mouse messages. The window that loses the capture (to another window, by ReleaseCapture,
// by being destroyed, or when the program loses the input) receives WM_CAPTURECHANGED with the
// new capture window (or null) in lParam. SetCapture answers the previous capture window.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

constexpr int GWL_STYLE   = -16;
constexpr int GWL_EXSTYLE = -20;
LONG GetWindowLongA(HWND window, int index);
// Answers the previous value; the back end follows style changes (caption on or off).
LONG SetWindowLongA(HWND window, int index, LONG value);

// Grows a client rectangle to the window rectangle of `style`: 1 pixel for WS_BORDER alone,
// 3 for WS_DLGFRAME (so also for WS_CAPTION), 4 for WS_THICKFRAME, plus 19 pixels of caption
// above for WS_CAPTION, plus 19 for a menu.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

inline const HWND HWND_TOP       = nullptr;
inline const HWND HWND_BOTTOM    = reinterpret_cast<HWND>(std::intptr_t(1));
inline const HWND HWND_TOPMOST   = reinterpret_cast<HWND>(std::intptr_t(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(std::intptr_t(-2));

constexpr UINT SWP_NOSIZE       = 0x0001;
constexpr UINT SWP_NOMOVE       = 0x0002;
constexpr UINT SWP_NOZORDER     = 0x0004;
constexpr UINT SWP_NOREDRAW     = 0x0008;
constexpr UINT SWP_NOACTIVATE   = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW   = 0x0040;
constexpr UINT SWP_HIDEWINDOW   = 0x0080;

// Moves and sizes the window rectangle; sends WM_MOVE and WM_SIZE (client origin and size)
// when they change. The z-order is kept as a topmost flag only.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// The rectangle SetWindowPos gives a window whose rectangle is `current`: moved to (x, y)
// unless SWP_NOMOVE, sized width × height unless SWP_NOSIZE, a negative size taken as 0 as
// Windows takes it. The other layers that place windows use it too.
RECT WindowPosRect(const RECT& current, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND window, RECT* rect);
// Client rectangle: origin 0, 0 and the client size.
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);

struct PAINTSTRUCT {
    HDC  hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
// Sends WM_ERASEBKGND when the window was invalidated with erasing, and validates it.
HDC  BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

constexpr UINT SPI_GETKEYBOARDSPEED = 0x000A;
constexpr UINT SPI_GETKEYBOARDDELAY = 0x0016;
constexpr UINT SPI_GETWORKAREA      = 0x0030;
// SPI_GETWORKAREA fills a RECT with the screen less the desktop's panels. SPI_GETKEYBOARDDELAY
// (0 to 3) and SPI_GETKEYBOARDSPEED (0 to 31) fill a DWORD with Windows' defaults, 1 and 31.
BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);
