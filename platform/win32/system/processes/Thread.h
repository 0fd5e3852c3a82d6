#pragma once
// Threads: `CreateThread` (running or suspended), `ResumeThread`, priorities.
//
// A thread handle is a kernel object handle: waiting on it returns once the thread's function
// has returned, and closing it does not stop the thread (a thread whose handle is closed before
// it was ever resumed never runs). Priorities are remembered per thread and do not change
// scheduling. Test hooks make a creation fail or hold threads before they run.
// Thread-safe.

#include "platform/win32/Win32Types.h"

#include <cstddef>

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr int   THREAD_PRIORITY_NORMAL = 0;
constexpr int   THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;
constexpr DWORD ERROR_NOT_ENOUGH_QUOTA = 1816;

// Null on failure (GetLastError says why); `threadId` may be null.
HANDLE CreateThread(SECURITY_ATTRIBUTES* security, std::size_t stackSize, LPTHREAD_START_ROUTINE start,
                    void* parameter, DWORD flags, DWORD* threadId);
// The suspend count before the call (1 starts a suspended thread), or 0xFFFFFFFF for a handle
// that is not a thread.
DWORD  ResumeThread(HANDLE thread);
// A pseudo-handle that means the calling thread, wherever it is used.
HANDLE GetCurrentThread();
int    GetThreadPriority(HANDLE thread);
BOOL   SetThreadPriority(HANDLE thread, int priority);

// Test hooks: the next CreateThread fails with `error` (0 clears it); while held, threads that
// are resumed wait before they run, until the hold is lifted.
void ThreadFailNextCreation(DWORD error);
void ThreadHoldStarts(bool hold);
