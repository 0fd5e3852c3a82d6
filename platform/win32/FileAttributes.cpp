/*
 * Maps the read-only attribute onto the write permission bits of the file; other attributes have
 * no effect.
 */
#include "platform/win32/FileAttributes.h"

#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/WindowsPath.h"

#include <sys/stat.h>

#include <cerrno>

BOOL SetFileAttributesA(const char* path, DWORD attributes)
{
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string resolved = ResolveWindowsPath(path);
    struct stat info {};
    if (::stat(resolved.c_str(), &info) != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return FALSE;
    }
    mode_t mode = info.st_mode & 07777;
    // Setting read-only turns 0664 into 0444; clearing it restores the owner's bit alone, giving
    // 0644.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (::chmod(resolved.c_str(), mode) != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}
