#include "platform/audio/internal/AudioDriver.h"

#include "platform/win32/Backend.h"

#include <cstring>

// The SDL device goes with the Windows stand-in's SDL window; everything else is headless.
audioDriver& audioActiveDriver()
{
    static audioDriver& chosen =
        std::strcmp(ActiveBackendName(), "sdl") == 0 ? audioSdlDriver() : audioHeadlessDriver();
    return chosen;
}
