/*
 * Copies one regular file over another name, settling every refusal it can before the target is
 * touched. CopyFileA opens and checks the source, looks at the target without following a link,
 * and only then lets OpenTarget create or truncate it. CopyBytes moves the data, and a failure
 * there or at close removes the target again.
 */
#include "platform/win32/files/writing/FileCopy.h"

#include "platform/win32/files/FileLocks.h"
#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/system/LastError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// On a failed read or write, errno is left for the caller to translate.
bool CopyBytes(int from, int to)
{
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(from, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        // A write may take less than asked: if 40000 of 65536 bytes go out, the next round writes
        // the remaining 25536 from offset 40000.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, block + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            done += put;
        }
    }
}

// Opens the copy's target for writing: a file there is truncated, a symbolic link there is
// replaced by a new file (never written through), and anything but a plain file is refused.
int OpenTarget(const std::string& target, mode_t mode, bool failIfExists)
{
    // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK makes a pipe without a reader fail
    // instead of waiting.
    constexpr int kWrite = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int to = ::open(target.c_str(), kWrite | O_CREAT | (failIfExists ? O_EXCL : O_TRUNC), mode);
    // O_EXCL on the second try refuses anything that took the name after the unlink. With
    // failIfExists a link gives EEXIST instead, so it is never removed.
    if (to < 0 && errno == ELOOP && ::unlink(target.c_str()) == 0)
        to = ::open(target.c_str(), kWrite | O_CREAT | O_EXCL, mode);
    if (to < 0)
        return -1;
    struct stat info {};
    // A pipe that has a reader does open, so the type is checked on the descriptor as well.
    if (::fstat(to, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(to);
        errno = EACCES;
        return -1;
    }
    return to;
}

} // namespace

BOOL CopyFileA(const char* existingFile, const char* newFile, BOOL failIfExists)
{
    if (!existingFile || !newFile)
        return Fail(ERROR_INVALID_PARAMETER);
    const std::string source = ResolveWindowsPath(existingFile);
    const std::string target = ResolveWindowsPath(newFile);
    // O_NONBLOCK lets a pipe open at once, to be refused below as not a regular file.
    const int from = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (from < 0)
        return Fail(Win32ErrorFromErrno(errno));
    struct stat sourceInfo {}, targetInfo {};
    // lstat sees the link itself, so even one that points nowhere counts as existing.
    const bool targetExists = ::lstat(target.c_str(), &targetInfo) == 0;
    DWORD refusal = ERROR_SUCCESS;
    // These tests must precede OpenTarget: truncating a target that is the source would destroy
    // the data to be copied.
    if (::fstat(from, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
        refusal = ERROR_ACCESS_DENIED;
    else if (targetExists && failIfExists)
        refusal = ERROR_FILE_EXISTS;
    else if (targetExists && ((sourceInfo.st_dev == targetInfo.st_dev && sourceInfo.st_ino == targetInfo.st_ino) ||
                              IsFileInUse(newFile)))
        refusal = ERROR_SHARING_VIOLATION;
    if (refusal != ERROR_SUCCESS) {
        ::close(from);
        return Fail(refusal);
    }

    const int to = OpenTarget(target, sourceInfo.st_mode & 07777, failIfExists);
    if (to < 0) {
        // EEXIST here means the target appeared after the lstat. The error is taken before close,
        // which may change errno.
        const DWORD error = errno == EEXIST ? ERROR_FILE_EXISTS : Win32ErrorFromErrno(errno);
        ::close(from);
        return Fail(error);
    }
    const bool copied = CopyBytes(from, to);
    const DWORD error = copied ? ERROR_SUCCESS : Win32ErrorFromErrno(errno);
    ::fchmod(to, sourceInfo.st_mode & 07777);
    // Some file systems report a failed write only at close, so its result decides success too.
    const bool closed = ::close(to) == 0;
    ::close(from);
    if (!copied || !closed) {
        ::unlink(target.c_str());
        return Fail(copied ? ERROR_DISK_FULL : error);
    }
    return TRUE;
}
