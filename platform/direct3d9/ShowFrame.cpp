#include "platform/direct3d9/internal/Driver.h"
#include "platform/direct3d9/internal/SdlFrame.h"

#include "platform/win32/Backend.h"

// Headless windows have nothing to show: the picture stays in the device.
bool d3dFrameWanted(HWND window) { return !IsHeadlessBackend() && d3dSdlHasWindow(window); }

void d3dShowFrame(HWND window, const std::uint8_t* bgra, int width, int height, int pitch, const RECT& changed)
{
    if (d3dFrameWanted(window))
        d3dSdlShowFrame(window, bgra, width, height, pitch, changed);
}
