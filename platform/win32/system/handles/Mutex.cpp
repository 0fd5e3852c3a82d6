#include "platform/win32/system/handles/Mutex.h"

#include "platform/win32/files/private/PrivateFolder.h"
#include "platform/win32/system/LastError.h"
#include "platform/win32/system/handles/KernelObject.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string g_folder;

// Empty when there is no lock folder.
std::string LockPath(const char* name)
{
    const std::string folder = GetLockFolder();
    if (folder.empty())
        return {};
    std::string file = name;
    for (char& c : file)
        if (c == '/' || c == '\\')
            c = '_';
    return folder + '/' + file + ".lock";
}

// Opens a lock file, never through a link and never anything but a plain file (a pipe would
// block the open); -1 with errno set otherwise.
int OpenLockFile(const std::string& path, int flags)
{
    if (path.empty()) {
        errno = EACCES;
        return -1;
    }
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

// A handle on a named mutex; the one that holds the lock keeps its file open.
class NamedMutex final : public KernelObject {
public:
    explicit NamedMutex(int lockFd) : m_lockFd(lockFd) {}
    ~NamedMutex() override
    {
        if (m_lockFd >= 0)
            ::close(m_lockFd);
    }
    DWORD Wait(DWORD) override { return WAIT_OBJECT_0; }

private:
    int m_lockFd;
};

// Whether another open file description holds the lock on `path`.
bool HeldElsewhere(const std::string& path)
{
    const int fd = OpenLockFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

void SetLockFolder(const std::string& folder) { g_folder = folder; }

std::string GetLockFolder()
{
    if (!g_folder.empty())
        return g_folder;
    if (const char* value = std::getenv("PLATFORM_LOCK_DIR"); value && *value)
        return value;
    return PrivateUserFolder();
}

HANDLE CreateMutexA(const SECURITY_ATTRIBUTES*, BOOL, const char* name)
{
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_SUCCESS);
        return AddKernelObject(std::make_unique<NamedMutex>(-1));
    }
    const std::string path = LockPath(name);
    const int fd = OpenLockFile(path, O_RDWR | O_CREAT);
    if (fd < 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Another process holds it: hand out a plain handle on the existing mutex.
        ::close(fd);
        HANDLE handle = AddKernelObject(std::make_unique<NamedMutex>(-1));
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    HANDLE handle = AddKernelObject(std::make_unique<NamedMutex>(fd));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

HANDLE OpenMutexA(DWORD, BOOL, const char* name)
{
    if (name == nullptr || !HeldElsewhere(LockPath(name))) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return AddKernelObject(std::make_unique<NamedMutex>(-1));
}
