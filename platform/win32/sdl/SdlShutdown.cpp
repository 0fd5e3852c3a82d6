#include "platform/win32/sdl/SdlShutdown.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

// Xlib's I/O error handler: it takes the display and does not return (Xlib exits if it does).
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler handler);

std::atomic<bool> g_displayLost{false};
IOErrorHandler    g_previousHandler = nullptr;

int OnDisplayLost(void* display)
{
    g_displayLost = true;
    // Xlib's own handler reports the error and ends the process with its usual status.
    return g_previousHandler ? g_previousHandler(display) : 0;
}

// SDL loads Xlib itself when it drives an X display; the handler goes into that same library,
// found only when it is already loaded, so that other video drivers are not touched.
void WatchForDisplayLoss()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return;
    void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib)
        return;
    if (auto set = reinterpret_cast<SetIOErrorHandler>(::dlsym(xlib, "XSetIOErrorHandler")))
        g_previousHandler = set(&OnDisplayLost);
    ::dlclose(xlib);  // drops only the reference taken above: SDL keeps the library loaded
}

void QuitUnlessDisplayLost()
{
    if (!g_displayLost)
        SDL_Quit();
}

}  // namespace

void QuitSdlAtExit()
{
    WatchForDisplayLoss();
    std::atexit(QuitUnlessDisplayLost);
}
