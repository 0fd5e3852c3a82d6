#include "platform/mmjoystick/internal/JoystickBackend.h"

#include "platform/win32/Backend.h"

#include <cstring>

// SDL joysticks go with the Windows stand-in's SDL window; everything else is headless.
mmjBackend& mmjActiveBackend() {
    static mmjBackend* chosen = nullptr;
    if (!chosen)
        chosen = std::strcmp(ActiveBackendName(), "sdl") == 0 ? &mmjSdlBackend() : &mmjHeadlessBackend();
    return *chosen;
}
