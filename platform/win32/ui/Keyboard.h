#pragma once
// The keyboard's state as the message queue has seen it. Main thread only.

#include "platform/win32/Win32Types.h"

// Bit 15 (the sign of the short): down; bit 0: toggled (Caps Lock, Num Lock, Scroll Lock).
// VK_SHIFT, VK_CONTROL and VK_MENU are down while either of their two keys is.
short GetKeyState(int virtualKey);
short GetAsyncKeyState(int virtualKey);
// The key's name from the key number in bits 16-24 of `lParam` (as in a key message);
// 0 when the key has none.
int   GetKeyNameTextA(LONG lParam, char* name, int size);
