/*
 * Keeps one error code per thread and translates errno values into such codes. Translating does
 * not store the result: the caller passes it to SetLastError itself.
 */
#include "platform/win32/system/LastError.h"

#include <cerrno>

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

DWORD Win32ErrorFromErrno(int err)
{
    switch (err) {
    case 0:            return ERROR_SUCCESS;
    case ENOENT:       return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:        return ERROR_ACCESS_DENIED;
    case EBADF:        return ERROR_INVALID_HANDLE;
    case ENOMEM:       return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY:
    case ETXTBSY:      return ERROR_SHARING_VIOLATION;
    case EEXIST:       return ERROR_ALREADY_EXISTS;
    case EINVAL:       return ERROR_INVALID_PARAMETER;
    case ENOSPC:       return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_INSUFFICIENT_BUFFER;
    // Any errno not listed still becomes an error, so a failure never turns into ERROR_SUCCESS.
    default:           return ERROR_ACCESS_DENIED;
    }
}
