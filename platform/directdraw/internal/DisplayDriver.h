#pragma once
// Where the DirectDraw stand-in shows a presented picture. Internal to platform/directdraw.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class ddDisplayDriver {
public:
    virtual ~ddDisplayDriver() = default;
    // Shows width x height pixels (0x00RRGGBB, row after row) in the window; only the `count`
    // rectangles changed since the previous call (none: the same pixels again).
    virtual void Show(HWND window, std::uint32_t width, std::uint32_t height, const std::uint32_t* pixels,
                      const RECT* changed, std::uint32_t count) = 0;
    // A flip with DDFLIP_WAIT waits for the display's next refresh.
    virtual void WaitForRefresh() = 0;
    // The display object was released.
    virtual void Close() = 0;
};

ddDisplayDriver& ddActiveDriver();
ddDisplayDriver& ddHeadlessDriver();
ddDisplayDriver& ddSdlDriver();
