/*
 * Passes time queries and sleeping on to the active back end, whose clock counts microseconds.
 */
#include "platform/win32/system/Clock.h"

#include "platform/win32/internal/Win32Backend.h"

// Wraps to 0 after 2^32 ms, about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(ActiveBackend().Microseconds() / 1000); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* count)
{
    if (count == nullptr)
        return FALSE;
    count->QuadPart = static_cast<LONGLONG>(ActiveBackend().Microseconds());
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (frequency == nullptr)
        return FALSE;
    // Must match the microsecond unit of the counter above.
    frequency->QuadPart = 1000000;
    return TRUE;
}

void Sleep(DWORD milliseconds) { ActiveBackend().Sleep(milliseconds); }
