#include "rpg/windows/SystemCursor.h"

#include "rpg/core/shell/AppShell.h"

#include "platform/win32/ui/Cursor.h"
#include "platform/win32/ui/Window.h"

void MoveSystemCursor(std::int32_t x, std::int32_t y)
{
    // Without a main window there is no client area to place the cursor in.
    POINT at{x, y};
    if (ClientToScreen(GetMainWindow(), &at)) SetCursorPos(at.x, at.y);
}

void ShowSystemArrowCursor() { SetCursor(LoadCursorA(nullptr, IDC_ARROW)); }

void HideSystemCursor() { SetCursor(nullptr); }
