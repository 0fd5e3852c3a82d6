/*
 * Marks files as in use with open-file-description locks. LockFileInUse puts a shared lock on the
 * whole file and gives the descriptor to a kernel object, whose destruction ends the hold.
 * IsFileInUse resolves the path and leaves the test to IsFileInUseAt, which asks for a conflicting
 * lock without taking one.
 */
#include "platform/win32/files/FileLocks.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/system/LastError.h"
#include "platform/win32/system/handles/KernelObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

class InUseHold : public KernelObject {
public:
    explicit InUseHold(int fd) : m_fd(fd) {}
    ~InUseHold() override { ::close(m_fd); }  // closing the description drops the lock

private:
    const int m_fd;
};

// Start and length stay zero, and a zero length reaches to the end of the file however far it
// grows. The zeroed l_pid is also required by the F_OFD commands.
struct flock WholeFile(short type)
{
    struct flock lock {};
    lock.l_type   = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

} // namespace

HANDLE LockFileInUse(const char* path)
{
    const int fd = path ? ::open(ResolveWindowsPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0) {
        SetLastError(path ? Win32ErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Read locks do not conflict with each other, so several holders can keep one file in use.
    struct flock lock = WholeFile(F_RDLCK);
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        // Read errno before close, which may change it.
        SetLastError(Win32ErrorFromErrno(errno));
        ::close(fd);
        return INVALID_HANDLE_VALUE;
    }
    return AddKernelObject(std::make_unique<InUseHold>(fd));
}

bool IsFileInUseAt(int folderFd, const char* name)
{
    struct stat info {};
    if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Checked again on the open file: the entry may have been swapped in between.
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A write lock would conflict with any hold.
    struct flock probe = WholeFile(F_WRLCK);
    // F_OFD_GETLK overwrites the probe with a conflicting lock, or sets its type to F_UNLCK when
    // there is none.
    const bool held = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fcntl(fd, F_OFD_GETLK, &probe) == 0 &&
                      probe.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

BOOL IsFileInUse(const char* path)
{
    return path && IsFileInUseAt(AT_FDCWD, ResolveWindowsPath(path).c_str()) ? TRUE : FALSE;
}
