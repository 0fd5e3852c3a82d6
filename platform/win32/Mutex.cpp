/*
 * Lets an exclusive flock on a file named after the mutex stand for its ownership. CreateMutexA
 * tries for the lock without waiting and leaves the descriptor in the handle object, so the lock
 * lasts as long as that object. OpenMutexA only probes the file and hands out a handle without a
 * lock.
 */
#include "platform/win32/Mutex.h"

#include "platform/win32/KernelObject.h"
#include "platform/win32/LastError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string g_folder;

// Separators become underscores so that the name stays one file in the lock folder: "Global\App"
// gives "Global_App.lock".
std::string LockPath(const char* name)
{
    std::string file = name;
    for (char& c : file)
        if (c == '/' || c == '\\')
            c = '_';
    return GetLockFolder() + '/' + file + ".lock";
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
    // -1 in a handle that owns no lock: an unnamed mutex, or a name found already taken.
    int m_lockFd;
};

// Whether another open file description holds the lock on `path`.
bool HeldElsewhere(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // flock belongs to the open file description, so this fresh one conflicts even with a lock
    // taken by the same process. A shared lock won here ends with the close.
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
    for (const char* variable : {"PLATFORM_LOCK_DIR", "XDG_RUNTIME_DIR"})
        if (const char* value = std::getenv(variable); value && *value)
            return value;
    return "/tmp";
}

HANDLE CreateMutexA(const SECURITY_ATTRIBUTES*, BOOL, const char* name)
{
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_SUCCESS);
        return AddKernelObject(std::make_unique<NamedMutex>(-1));
    }
    const std::string path = LockPath(name);
    // Close-on-exec keeps a started program from inheriting the descriptor, and with it the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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
