#pragma once
// Device input as the back ends report it, turned into the messages Windows would post to the
// input window (`InputWindow`). Both back ends call these, so a scripted headless session and a
// real SDL window produce the same messages. Internal to platform/win32; main thread only.

#include "platform/win32/ui/KeyTable.h"

enum class MouseButton { Left, Right, Middle, X1, X2 };

// A key went down (`repeat`: auto-repeat while held) or up: WM_KEYDOWN / WM_KEYUP, or the
// WM_SYS* forms while Alt is held (without Ctrl) and for F10 and Alt themselves. lParam: repeat
// count 1, scan code in bits 16-23, extended bit 24, Alt in bit 29, previous state bit 30,
// transition bit 31.
void OnKeyEvent(const KeyInfo& key, bool down, bool repeat);

// The pointer moved to (x, y), client coordinates of the input window: WM_SETCURSOR (sent, hit
// test HTCLIENT) then WM_MOUSEMOVE (posted) while it is over the client area; to the capture
// window instead, in its own client coordinates, while one holds the mouse (Window.h).
void OnMouseMove(int x, int y);
// A button went down (twice in a row: `doubleClick`, which posts the DBLCLK message when the
// class asks for double clicks) or up.
void OnMouseButton(MouseButton button, bool down, bool doubleClick);
// The wheel turned by `notches` (positive: away from the user): WM_MOUSEWHEEL with
// notches × 120 in the high word of wParam.
void OnMouseWheel(float notches);

// The program took a message from the queue: key messages move the keyboard state that
// GetKeyState reports (GetAsyncKeyState follows the device).
void OnKeyMessageTaken(UINT message, LPARAM lParam);

// Forgets every key and button held (tests).
void ResetDeviceInput();
