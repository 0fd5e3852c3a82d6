/*
 * Answers the system's own process id, converted to a DWORD.
 */
#include "platform/win32/system/ProcessId.h"

#include <unistd.h>

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
