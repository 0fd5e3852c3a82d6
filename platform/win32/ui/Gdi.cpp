/*
 * Answers GDI queries with made-up handles and the back end's screen figures.
 */
#include "platform/win32/ui/Gdi.h"

#include "platform/win32/internal/Win32Backend.h"

HGDIOBJ GetStockObject(int object)
{
    if (object < 0 || object > NULL_BRUSH)
        return nullptr;
    // The added base keeps `WHITE_BRUSH`, which is 0, from becoming a null handle.
    return reinterpret_cast<HGDIOBJ>(std::uintptr_t(0x7000 + object));
}

// The set low bit makes even a null window's context non-null, so `ReleaseDC` answers 1 for it.
HDC GetDC(HWND window)
{
    // One context per window is enough: it carries no state here.
    return reinterpret_cast<HDC>(reinterpret_cast<std::uintptr_t>(window) | 1);
}

int ReleaseDC(HWND, HDC dc) { return dc != nullptr ? 1 : 0; }

int GetDeviceCaps(HDC, int index)
{
    const ScreenInfo screen = ActiveBackend().Screen();
    switch (index) {
    case HORZRES:   return screen.width;
    case VERTRES:   return screen.height;
    case BITSPIXEL: return screen.bitsPerPixel;
    case PLANES:    return 1;
    default:        return 0;
    }
}
