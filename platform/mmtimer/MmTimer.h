#pragma once
// Multimedia timer stand-in: periodic callbacks, as the streamed sound refills its ring.
//
// Under the `sdl` back end each timer runs on a thread of its own on the monotonic clock; its
// callback runs there, so what it shares with other threads must be guarded by the caller.
// Under `headless` timers follow the virtual clock of platform/win32 and fire only when
// `HeadlessTimerPump` (headless/HeadlessTimer.h) is called, on the calling thread, so a
// headless run is the same every time.
//
// `timeKillEvent` returns only once the timer's callback is not running and will not run again
// (called from the callback itself, it returns at once and the callback is not called again).
// Thread-safe.

#include "platform/win32/system/MmResult.h"

#include <cstdint>

using DWORD_PTR = std::uintptr_t;
using LPTIMECALLBACK = void (*)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2);

constexpr MMRESULT TIMERR_NOERROR = 0;

constexpr UINT TIME_ONESHOT = 0x0000;
constexpr UINT TIME_PERIODIC = 0x0001;
constexpr UINT TIME_CALLBACK_FUNCTION = 0x0000;

// The longest period accepted, in milliseconds.
constexpr UINT kMaxTimerPeriod = 1000000;

// Calls `callback` every `delay` milliseconds (1 … kMaxTimerPeriod), first `delay` after now,
// with the timer's id and `user`. `resolution` is accepted and ignored. Only periodic timers
// calling a function are offered. Answers the timer's id, 0 on failure.
MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT event);
// Stops a timer; MMSYSERR_INVALPARAM for an id that is not running.
MMRESULT timeKillEvent(UINT timerId);
