#pragma once
// Time: the tick count, the high-resolution counter and sleeping.
//
// Both run on the back end's clock: real monotonic time under `sdl`; under `headless` a
// virtual clock that starts at 10 s and moves only when the program sleeps or when
// `PeekMessageA` finds the queue empty (one pass of the main loop, a fixed step; see the
// README), so a headless run is the same every time. The counter ticks in microseconds.
// Thread-safe.

#include "platform/win32/Win32Types.h"

DWORD GetTickCount();
BOOL  QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL  QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void  Sleep(DWORD milliseconds);
