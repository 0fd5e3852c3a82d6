#pragma once
// What a driver of the multimedia timer must do. Internal to platform/mmtimer.

#include "platform/mmtimer/MmTimer.h"

struct mmTimer {
    UINT           id = 0;
    UINT           periodMilliseconds = 0;
    LPTIMECALLBACK callback = nullptr;
    DWORD_PTR      user = 0;
};

class mmTimerDriver {
public:
    virtual ~mmTimerDriver() = default;

    // Starts calling the timer's callback every period; any thread.
    virtual void Start(const mmTimer& timer) = 0;
    // Stops it once its callback is not running (unless called from that callback); false
    // for an id that is not running. Any thread.
    virtual bool Kill(UINT id) = 0;
};

// The driver in use, chosen with the Windows stand-in's back end on first use.
mmTimerDriver& mmActiveDriver();
// The drivers: real threads (sdl/ThreadTimer.cpp) and the virtual clock (headless/HeadlessTimer.cpp).
mmTimerDriver& mmSdlDriver();
mmTimerDriver& mmHeadlessDriver();
