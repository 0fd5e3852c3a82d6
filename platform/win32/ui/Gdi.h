#pragma once
// The little of GDI the programs use: stock objects, the screen's device context and its
// capabilities. Drawing itself goes through the graphics stand-ins. Main thread only.

#include "platform/win32/Win32Types.h"

using HGDIOBJ = void*;

constexpr int WHITE_BRUSH = 0;
constexpr int GRAY_BRUSH  = 2;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH  = 5;
HGDIOBJ GetStockObject(int object);

// A device context for a window's client area; null stands for the screen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

constexpr int HORZRES   = 8;
constexpr int VERTRES   = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES    = 14;
// The screen's size in pixels, bits per pixel and colour planes (always 1).
int GetDeviceCaps(HDC dc, int index);
