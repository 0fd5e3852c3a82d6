#pragma once
// Named mutexes, standing in as lock files.
//
// A named mutex is the file "<name>.lock" in the lock folder (`SetLockFolder`, else the
// environment variable PLATFORM_LOCK_DIR, else the user's private folder, PrivateFolder.h),
// held with `flock`. Lock files are opened without following links and only when they are
// plain files; without a usable lock folder `CreateMutexA` fails (ERROR_ACCESS_DENIED). The process that creates the mutex holds the lock until its handle is closed or the
// process ends, so a crashed copy never leaves it locked. "Exists" means some process holds
// the lock: `OpenMutexA` succeeds only then, and `CreateMutexA` reports ERROR_ALREADY_EXISTS.
// Ownership and waiting are not modelled (the programs use the mutex only to find another
// running copy). Names are used as file names: '/' and '\' become '_'. Main thread only.

#include "platform/win32/Win32Types.h"

#include <string>

constexpr DWORD MUTEX_ALL_ACCESS = 0x1F0001;
constexpr DWORD SYNCHRONIZE      = 0x00100000;

// A handle (close with CloseHandle); null on failure. GetLastError is ERROR_ALREADY_EXISTS
// when another process holds the name, ERROR_SUCCESS when this call took it.
HANDLE CreateMutexA(const SECURITY_ATTRIBUTES* security, BOOL initialOwner, const char* name);
// A handle when some process holds the name; else null with ERROR_FILE_NOT_FOUND.
HANDLE OpenMutexA(DWORD access, BOOL inherit, const char* name);

void        SetLockFolder(const std::string& folder);
// Empty when no lock folder can be had.
std::string GetLockFolder();
