#include "platform/directdraw/internal/DisplayDriver.h"

#include "platform/win32/Backend.h"

// The SDL texture goes with the Windows stand-in's SDL window; everything else is headless.
ddDisplayDriver& ddActiveDriver()
{
    static ddDisplayDriver& chosen = IsHeadlessBackend() ? ddHeadlessDriver() : ddSdlDriver();
    return chosen;
}
