#include "platform/win32/files/FileAttributes.h"

#include "platform/win32/files/Files.h"
#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/system/LastError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

BOOL SetFileAttributesA(const char* path, DWORD attributes)
{
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The entry itself, never what a link points to: a link has no attributes of its own here.
    const int fd = ::open(ResolveWindowsPath(path).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        if (fd >= 0)
            ::close(fd);
        return FALSE;
    }
    mode_t mode = info.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    // chmod through the descriptor's /proc entry reaches the opened file and no other.
    const std::string opened = "/proc/self/fd/" + std::to_string(fd);
    const bool changed = S_ISLNK(info.st_mode) || mode == (info.st_mode & 07777) || ::chmod(opened.c_str(), mode) == 0;
    const DWORD error = changed ? ERROR_SUCCESS : Win32ErrorFromErrno(errno);
    ::close(fd);
    if (!changed) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}
