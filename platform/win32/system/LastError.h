#pragma once
// The calling thread's last error code, as every failing call of the stand-ins leaves it.

#include "platform/win32/Win32Types.h"

constexpr DWORD ERROR_SUCCESS           = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND    = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND    = 3;
constexpr DWORD ERROR_ACCESS_DENIED     = 5;
constexpr DWORD ERROR_INVALID_HANDLE    = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_HANDLE_EOF        = 38;
constexpr DWORD ERROR_FILE_EXISTS       = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL         = 112;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_ALREADY_EXISTS    = 183;
constexpr DWORD ERROR_MORE_DATA         = 234;
constexpr DWORD ERROR_NO_MORE_ITEMS     = 259;

DWORD GetLastError();
void  SetLastError(DWORD code);
// Maps an errno value to the closest Windows error code.
DWORD Win32ErrorFromErrno(int err);

// Files and overlapped reads.
constexpr DWORD ERROR_NO_MORE_FILES     = 18;
constexpr DWORD ERROR_IO_INCOMPLETE     = 996;
constexpr DWORD ERROR_IO_PENDING        = 997;
constexpr DWORD ERROR_KEY_DELETED       = 1018;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS  = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST  = 1411;
constexpr DWORD ERROR_INVALID_INDEX         = 1413;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
