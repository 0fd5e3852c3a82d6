#include "platform/win32/CrtFiles.h"

#include "platform/win32/FileLocks.h"
#include "platform/win32/LastError.h"
#include "platform/win32/WindowsPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int  Get() const { return m_fd; }
    int  Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// open() flags of a C runtime mode; -1 for a mode this layer does not take.
int FlagsOfMode(const char* mode)
{
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r': return update ? O_RDWR : O_RDONLY;
    case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:  return -1;
    }
}

// The path below the folder, with each existing component in the case found on disk. False
// (errno EACCES) for an absolute path, a drive prefix or a ".." part.
bool RelativeInside(const char* folder, const char* path, std::string* relative)
{
    errno = EACCES;
    if (!path || !*path || IsSeparator(path[0]) || path[1] == ':')
        return false;
    for (const char* part = path; *part;) {
        const char* end = part;
        while (*end && !IsSeparator(*end))
            ++end;
        if (end - part == 2 && part[0] == '.' && part[1] == '.')
            return false;
        part = *end ? end + 1 : end;
    }
    // The folder's components resolve the same way alone and as the start of the full path.
    const std::string base = ResolveWindowsPath(folder);
    const std::string full = ResolveWindowsPath((std::string(folder) + "/" + path).c_str());
    if (base == ".") {
        *relative = full;
        return full != "." && full[0] != '/';
    }
    const std::string prefix = base.back() == '/' ? base : base + "/";
    if (full.size() <= prefix.size() || full.compare(0, prefix.size(), prefix) != 0)
        return false;
    *relative = full.substr(prefix.size());
    return true;
}

// Opens `relative` below the folder open as `folderFd` without leaving it.
int OpenBelow(int folderFd, const std::string& relative, int flags)
{
    // openat2 refuses O_PATH with any flag but O_DIRECTORY, O_NOFOLLOW and O_CLOEXEC.
    if (!(flags & O_PATH))
        flags |= O_NOCTTY;
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) ? 0666 : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const int fd = static_cast<int>(::syscall(SYS_openat2, folderFd, relative.c_str(), &how, sizeof how));
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
        return fd;

    // No openat2: walk the components, following no link at all.
    Descriptor at(::dup(folderFd));
    std::size_t start = 0;
    for (std::size_t slash; at && (slash = relative.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string part = relative.substr(start, slash - start);
        at.Reset(::openat(at.Get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!at)
        return -1;
    return ::openat(at.Get(), relative.c_str() + start, flags | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// The folder holding the last component of `relative`, opened below `folderFd`; `name`
// receives that component.
int OpenParentBelow(int folderFd, const std::string& relative, std::string* name)
{
    const std::size_t cut = relative.find_last_of('/');
    if (cut == std::string::npos) {
        *name = relative;
        return ::dup(folderFd);
    }
    *name = relative.substr(cut + 1);
    return OpenBelow(folderFd, relative.substr(0, cut), O_PATH | O_DIRECTORY);
}

// Creates the missing folders of `relative` (all but its last component) from the top, each
// inside the folder that was found below `folderFd` before it.
bool MakeFoldersBelow(int folderFd, const std::string& relative)
{
    for (std::size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        const std::string chain = relative.substr(0, slash);
        if (Descriptor(OpenBelow(folderFd, chain, O_PATH | O_DIRECTORY)))
            continue;
        if (errno != ENOENT)
            return false;
        std::string name;
        const Descriptor parent(OpenParentBelow(folderFd, chain, &name));
        if (!parent || (::mkdirat(parent.Get(), name.c_str(), 0777) != 0 && errno != EEXIST))
            return false;
    }
    return true;
}

// Sets the last error from errno; answers null so that failing opens can return it.
std::FILE* Fail()
{
    SetLastError(Win32ErrorFromErrno(errno));
    return nullptr;
}

} // namespace

std::FILE* OpenFileInside(const char* folder, const char* path, const char* mode, bool makeFolders)
{
    const int flags = mode ? FlagsOfMode(mode) : -1;
    if (!folder || flags < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string relative;
    if (!RelativeInside(folder, path, &relative))
        return Fail();
    const Descriptor folderFd(::open(ResolveWindowsPath(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd)
        return Fail();

    Descriptor file(OpenBelow(folderFd.Get(), relative, flags));
    if (!file && errno == ENOENT && makeFolders && (flags & O_CREAT) && MakeFoldersBelow(folderFd.Get(), relative))
        file.Reset(OpenBelow(folderFd.Get(), relative, flags));
    if (!file)
        return Fail();
    std::FILE* stream = ::fdopen(file.Get(), mode);
    if (!stream)
        return Fail();
    file.Release();
    return stream;
}

BOOL DeleteFileInside(const char* folder, const char* path)
{
    std::string relative;
    if (!folder || !RelativeInside(folder, path, &relative)) {
        Fail();
        return FALSE;
    }
    const std::string base = ResolveWindowsPath(folder);
    if (IsFileInUse((base + "/" + relative).c_str())) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    const Descriptor folderFd(::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string name;
    const Descriptor parent(folderFd ? OpenParentBelow(folderFd.Get(), relative, &name) : -1);
    if (!parent || ::unlinkat(parent.Get(), name.c_str(), 0) != 0) {
        Fail();
        return FALSE;
    }
    return TRUE;
}

bool ChangeFileSize(std::FILE* file, std::int64_t size)
{
    if (!file || size < 0 || std::fflush(file) != 0)
        return false;
    return ::ftruncate(::fileno(file), static_cast<off_t>(size)) == 0;
}
