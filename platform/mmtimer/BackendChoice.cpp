#include "platform/mmtimer/internal/TimerDriver.h"

#include "platform/win32/Backend.h"

#include <cstring>

// Real threads go with the Windows stand-in's SDL back end; everything else follows the
// headless virtual clock.
mmTimerDriver& mmActiveDriver()
{
    static mmTimerDriver& chosen = std::strcmp(ActiveBackendName(), "sdl") == 0 ? mmSdlDriver() : mmHeadlessDriver();
    return chosen;
}
