/*
 * Asks getpid on each call, so a forked child gets its own id.
 */
#include "platform/win32/system/processes/ProcessId.h"

#include <unistd.h>

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
