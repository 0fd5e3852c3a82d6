/*
 * Combines the current cursor and a display counter into one visible-or-hidden state for the back
 * end.
 */
#include "platform/win32/ui/Cursor.h"

#include "platform/win32/internal/Win32Backend.h"

namespace {

const HCURSOR kArrow = reinterpret_cast<HCURSOR>(std::uintptr_t(0x7F00));
const HICON   kIcon  = reinterpret_cast<HICON>(std::uintptr_t(0x7E00));

HCURSOR g_cursor = nullptr;
int     g_showCount = 0;

// Both conditions must hold: after two `ShowCursor(FALSE)` calls the count is -2, and it takes two
// `ShowCursor(TRUE)` calls, with a cursor set, to show the pointer again.
void Apply() { ActiveBackend().ShowPointer(g_cursor != nullptr && g_showCount >= 0); }

} // namespace

HCURSOR LoadCursorA(HINSTANCE, const char* name) { return name ? kArrow : nullptr; }

HICON LoadIconA(HINSTANCE, const char* name) { return name ? kIcon : nullptr; }

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = g_cursor;
    g_cursor = cursor;
    if (previous != cursor)
        Apply();
    return previous;
}

HCURSOR GetCursor() { return g_cursor; }

int ShowCursor(BOOL show)
{
    g_showCount += show ? 1 : -1;
    Apply();
    return g_showCount;
}

BOOL SetCursorPos(int x, int y)
{
    ActiveBackend().MovePointer(x, y);
    return TRUE;
}
