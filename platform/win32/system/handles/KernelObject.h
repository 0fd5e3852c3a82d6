#pragma once
// Kernel object handles: the one table behind every HANDLE of the stand-in (mutexes,
// processes, and the file handles of other parts of the stand-in).
//
// An object is added once and owned by the table; `CloseHandle` destroys it. Handles are
// small multiples of 4, never null nor INVALID_HANDLE_VALUE; a closed handle's number may be
// given out again, as on Windows. The table is guarded by a lock, so handles may be made and
// closed on any thread; using an object while another thread closes it is the caller's fault.

#include "platform/win32/Win32Types.h"

#include <memory>

constexpr DWORD INFINITE      = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT  = 0x00000102;
constexpr DWORD WAIT_FAILED   = 0xFFFFFFFF;

class KernelObject {
public:
    virtual ~KernelObject() = default;

    // Waits until the object is signalled: WAIT_OBJECT_0, WAIT_TIMEOUT after `milliseconds`
    // (INFINITE: never), or WAIT_FAILED for objects that cannot be waited on.
    virtual DWORD Wait(DWORD milliseconds);
};

// Takes ownership and answers the new handle.
HANDLE AddKernelObject(std::unique_ptr<KernelObject> object);

// The object behind a handle, null for an unknown or closed handle.
KernelObject* FindKernelObject(HANDLE handle);

template <class T>
T* FindKernelObjectAs(HANDLE handle)
{
    return dynamic_cast<T*>(FindKernelObject(handle));
}

// Destroys the object; FALSE with ERROR_INVALID_HANDLE for an unknown handle.
BOOL CloseHandle(HANDLE handle);

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
