#pragma once
// The back end behind the Windows stand-in: one table of operations, two drivers.
//
// `headless` keeps everything in memory, runs on a virtual clock and plays a scripted
// session; `sdl` drives a real window, keyboard and mouse through SDL2. The driver is chosen
// once, on first use: `SelectBackend` before that, else the environment variable
// PLATFORM_BACKEND ("sdl" or "headless"), else `sdl` when a display is present ($DISPLAY or
// $WAYLAND_DISPLAY) and `headless` otherwise. Internal to platform/: no SDL type appears here.
// Main thread only.

#include "platform/win32/Win32Types.h"

class Win32Backend {
public:
    virtual ~Win32Backend() = default;

    virtual const char* Name() const = 0;

    // A modal box; answers the button chosen, 0 when none could be shown.
    virtual int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) = 0;
};

// The driver in use; chooses it on the first call.
Win32Backend& ActiveBackend();

// Chooses the driver by name before first use. False for an unknown name, or when another
// driver is already in use.
bool SelectBackend(const char* name);

// "sdl" or "headless": the driver in use (choosing it if needed). Other platform layers
// follow this choice.
const char* ActiveBackendName();
bool IsHeadlessBackend();

// The drivers (each in its own file).
Win32Backend& HeadlessBackend();
Win32Backend& SdlBackend();
