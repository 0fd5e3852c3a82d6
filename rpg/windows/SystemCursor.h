#pragma once
// The operating system's own cursor, as the game-drawn mouse pointer uses it: moved to a point of
// the main window, shown as the standard arrow, or hidden so that the drawn pointer shows alone.
// Main thread only.

#include <cstdint>

// Moves the system cursor to (x, y) of the main window's client area.
void MoveSystemCursor(std::int32_t x, std::int32_t y);
void ShowSystemArrowCursor();
void HideSystemCursor();
