#pragma once
// The choice of back end, which every platform layer follows.
//
// `headless` keeps everything in memory, runs on a virtual clock and plays a scripted
// session; `sdl` drives a real window, keyboard and mouse through SDL2 (and the GTK dialogs of
// the MFC stand-in). The driver is chosen once, on first use: `SelectBackend` before that,
// else the environment variable PLATFORM_BACKEND ("sdl" or "headless"), else `sdl` when a
// display is present ($DISPLAY or $WAYLAND_DISPLAY) and `headless` otherwise. CTest sets
// PLATFORM_BACKEND=headless for every test. When `sdl` cannot reach the display on first need,
// the program ends with code 4 and a line on standard error. Main thread only.

// Chooses the driver by name before first use. False for an unknown name, or when another
// driver is already in use.
bool SelectBackend(const char* name);

// "sdl" or "headless": the driver in use (choosing it if needed). Other platform layers
// follow this choice.
const char* ActiveBackendName();
bool IsHeadlessBackend();
