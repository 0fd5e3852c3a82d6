#pragma once
// The sdl driver's half of presenting. Internal to platform/direct3d9.

#include "platform/win32/Win32Types.h"

#include <cstdint>

bool d3dSdlHasWindow(HWND window);
void d3dSdlShowFrame(HWND window, const std::uint8_t* bgra, int width, int height, int pitch, const RECT& changed);
