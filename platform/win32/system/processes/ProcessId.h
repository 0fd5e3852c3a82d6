#pragma once
// The calling process's identifier, as the system numbers processes (the Linux process id).
// Thread-safe.

#include "platform/win32/Win32Types.h"

DWORD GetCurrentProcessId();
