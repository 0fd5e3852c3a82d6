/*
 * Checks timer requests, numbers them and hands them to the active driver, which does the timing.
 */
#include "platform/mmtimer/MmTimer.h"

#include "platform/mmtimer/internal/TimerDriver.h"

#include <atomic>

MMRESULT timeSetEvent(UINT delay, UINT /*resolution*/, LPTIMECALLBACK callback, DWORD_PTR user, UINT event)
{
    // Starts at 1 because 0 reports failure; atomic because timers may be set from several
    // threads.
    static std::atomic<UINT> nextId{1};
    if (delay == 0 || delay > kMaxTimerPeriod || !callback || event != (TIME_PERIODIC | TIME_CALLBACK_FUNCTION))
        return 0;
    const mmTimer timer{nextId++, delay, callback, user};
    mmActiveDriver().Start(timer);
    return timer.id;
}

MMRESULT timeKillEvent(UINT timerId)
{
    return mmActiveDriver().Kill(timerId) ? TIMERR_NOERROR : MMSYSERR_INVALPARAM;
}
