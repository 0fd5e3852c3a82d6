#include "platform/directinput8/internal/InputBackend.h"

#include "platform/win32/Backend.h"

#include <cstring>

// SDL devices go with the Windows stand-in's SDL window; everything else is headless.
di8Backend& di8ActiveBackend() {
    static di8Backend* chosen = nullptr;
    if (!chosen)
        chosen = std::strcmp(ActiveBackendName(), "sdl") == 0 ? &di8SdlBackend() : &di8HeadlessBackend();
    return *chosen;
}
