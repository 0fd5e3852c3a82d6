/*
 * Holds a single pointer to the driver in use; it is filled on first need or by an early
 * selection, and the queries go through it, so asking for the name also fixes the choice.
 */
#include "platform/win32/Backend.h"
#include "platform/win32/internal/Win32Backend.h"

#include <cstdlib>
#include <cstring>

namespace {

Win32Backend* g_backend = nullptr;

Win32Backend* BackendByName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (std::strcmp(name, "headless") == 0)
        return &HeadlessBackend();
    if (std::strcmp(name, "sdl") == 0)
        return &SdlBackend();
    return nullptr;
}

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

Win32Backend& ActiveBackend()
{
    if (g_backend == nullptr) {
        g_backend = BackendByName(std::getenv("PLATFORM_BACKEND"));
        // An unset or unknown PLATFORM_BACKEND gives null here and falls through to the display
        // check.
        if (g_backend == nullptr)
            g_backend = HasDisplay() ? &SdlBackend() : &HeadlessBackend();
    }
    return *g_backend;
}

bool SelectBackend(const char* name)
{
    Win32Backend* wanted = BackendByName(name);
    // Naming the driver already in use succeeds again.
    if (wanted == nullptr || (g_backend != nullptr && g_backend != wanted))
        return false;
    g_backend = wanted;
    return true;
}

const char* ActiveBackendName() { return ActiveBackend().Name(); }

bool IsHeadlessBackend() { return &ActiveBackend() == &HeadlessBackend(); }
