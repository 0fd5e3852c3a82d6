/*
 * Scales two Windows keyboard settings to seconds, using a fallback setting when the query fails.
 */
#include "rpg/windows/base/KeyRepeat.h"

#include "platform/win32/ui/Window.h"

namespace {

DWORD ReadSetting(UINT action, DWORD fallback)
{
    DWORD value = fallback;
    return SystemParametersInfoA(action, 0, &value, 0) ? value : fallback;
}

} // namespace

double GetKeyRepeatDelay()
{
    const double s = ReadSetting(SPI_GETKEYBOARDDELAY, 1) & 3;
    // Settings 0 to 3 give 0.25, 0.5, 0.75 and 1 second.
    return s * (1.0 / 3.0) * 0.75 + 0.25;
}

double GetKeyRepeatInterval()
{
    const double r = ReadSetting(SPI_GETKEYBOARDSPEED, 31) & 31;
    return (31.0 - r) * (1.0 / 31.0) * 0.36666667 + 0.033333335;
}
