#pragma once
// What the stand-in keeps of each window, and the hooks through which the back ends and the
// message queue reach it. Internal to platform/win32.

#include "platform/win32/ui/Window.h"

#include <string>

struct WindowState {
    HWND        handle = nullptr;
    HWND        parent = nullptr;
    WNDPROC     proc = nullptr;
    std::string className;
    UINT        classStyle = 0;
    HCURSOR     classCursor = nullptr;
    DWORD       style = 0;
    DWORD       exStyle = 0;
    std::string title;
    RECT        rect{};          // window rectangle, screen pixels
    bool        visible = false;
    bool        iconic = false;
    bool        needsPaint = false;
    bool        needsErase = false;
    unsigned    exposures = 0;          // times the desktop asked for the window to be shown again
    bool        showsScreen = false;    // the program's whole screen: see ShowWindowAsScreen
    void*       native = nullptr;   // the back end's own record
};

WindowState* FindWindowState(HWND window);
// The next window waiting for WM_PAINT that passes the filter (null: any), or null.
HWND WindowNeedingPaint(HWND filter);

// The client rectangle in screen pixels, from the window rectangle and the style.
RECT ClientRectOnScreen(const WindowState& window);

// Where keyboard and mouse input goes: the focus window, else the active one, else null.
HWND InputWindow();

// Called by the back ends when the desktop activates or deactivates a window, or minimises
// or restores it; each sends what Windows sends, once per change.
void OnWindowActivated(HWND window, bool active);
void OnWindowMinimized(HWND window, bool minimized);
// The window was moved or resized by the user: the new client rectangle in screen pixels.
void OnClientRectChanged(HWND window, const RECT& client);
// The close box was pressed.
void OnWindowCloseRequested(HWND window);
// Part of the window must be painted again.
void OnWindowExposed(HWND window);

// The window holds a program's exclusive full-screen display on a desktop that keeps its own
// mode: the desktop shows it as a framed window of the same client size, placed, moved and
// closed by the desktop, while the program goes on seeing it where it put it (covering its
// screen). Drawing and input are unchanged (client coordinates).
void ShowWindowAsScreen(HWND window);

// Forgets every window and class (tests).
void ResetWindows();
