#pragma once
// The one graphics window (class "gfxWindow"), its window procedure and message pump, and the
// window flags: bit 1 a close was asked for, bit 2 the application is inactive, bit 16 keep
// running while inactive. Main thread only.

#include "platform/win32/Win32Types.h"

enum : unsigned { gfxWindowCloseRequested = 1, gfxWindowInactive = 2, gfxWindowRunInactive = 16 };

// Creates the window unless it exists; the stored title wins over the argument.
void     gfxCreateWindow(const char* title);
void     gfxDestroyWindow();
HWND     gfxGetWindow();
// Keeps the pointer (the text is not copied) and sets the caption when the window exists.
void     gfxSetWindowTitle(const char* text);
const char* gfxGetWindowTitle();
// The icon resource of the program's module that the window class uses (0: the standard one).
void     gfxSetIconResource(int resource);
int      gfxGetIconResource();
unsigned& gfxWindowFlags();
// The window exists and the application is not inactive.
bool     gfxIsAppActive();
LRESULT  gfxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Dispatches the pending messages and updates the input devices; while the application is
// inactive (and bit 16 is clear) it waits for the next message.
void     gfxPumpMessages();
// How many times gfxPumpMessages has run. A loop that must take the messages once a pass, but
// not twice (a second input update would hide the presses of the first), compares it.
unsigned gfxPumpCount();
// When a close was asked for: clears the request and answers the confirmation hook (by default
// true). Otherwise false.
bool     gfxCloseRequested();
void     gfxSetCloseConfirmation(bool (*hook)());
