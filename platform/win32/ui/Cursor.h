#pragma once
// Cursors and icons. The stand-in has one system cursor, the standard arrow, which every
// standard cursor id loads; `SetCursor(nullptr)` hides the pointer over the program's windows
// (the games draw their own), any cursor shows the arrow. Icons are accepted and not shown.
// Main thread only.

#include "platform/win32/Win32Types.h"

// MAKEINTRESOURCE: a resource id passed where a name is expected.
inline const char* MAKEINTRESOURCEA(unsigned id) { return reinterpret_cast<const char*>(std::uintptr_t(id & 0xFFFF)); }
inline bool IS_INTRESOURCE(const char* name) { return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0; }

inline const char* const IDC_ARROW       = MAKEINTRESOURCEA(32512);
inline const char* const IDC_IBEAM       = MAKEINTRESOURCEA(32513);
inline const char* const IDC_WAIT        = MAKEINTRESOURCEA(32514);
inline const char* const IDI_APPLICATION = MAKEINTRESOURCEA(32512);

HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
HICON   LoadIconA(HINSTANCE instance, const char* name);
// Answers the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Win32's display counter: the pointer shows while it is 0 or more. Answers the new count.
int     ShowCursor(BOOL show);
// Moves the pointer to a point of the screen.
BOOL    SetCursorPos(int x, int y);
