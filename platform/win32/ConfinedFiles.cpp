/*
 * Deletes files and folders named by a path relative to a given folder, without letting that path
 * lead outside it. The path is split into components, then each folder is opened from the
 * descriptor of the one before, and the final call works on an entry name within the last open
 * folder. Descriptors must therefore outlive the calls that use them. Failures of the single
 * deletions are reported through the last error.
 */
#include "platform/win32/ConfinedFiles.h"

#include "platform/win32/FileLocks.h"
#include "platform/win32/LastError.h"
#include "platform/win32/WindowsPath.h"
#include "platform/win32/WindowsWildcard.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// An open folder descriptor, closed when it goes.
class FolderFd {
public:
    explicit FolderFd(int fd = -1) : m_fd(fd) {}
    FolderFd(FolderFd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    // Swapping hands the old descriptor to the expiring right-hand side, whose destructor closes
    // it. In `OpenFolderBelow` the parent thus stays open until its child has been opened.
    FolderFd& operator=(FolderFd&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~FolderFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int  Get() const { return m_fd; }
    bool Open() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The components of a relative path; nothing when one is "." or "..".
std::optional<std::vector<std::string>> Components(const char* relative)
{
    std::vector<std::string> parts;
    std::string part;
    // The terminator is handled like a separator, so the last part is checked too. Empty parts
    // vanish: "\logs\\a.txt" gives "logs" and "a.txt", while null or "" gives an empty list.
    for (const char* p = relative ? relative : "";; ++p) {
        if (*p == '\\' || *p == '/' || *p == '\0') {
            if (part == "." || part == "..")
                return std::nullopt;
            if (!part.empty())
                parts.push_back(part);
            part.clear();
            if (*p == '\0')
                break;
        } else {
            part.push_back(*p);
        }
    }
    return parts;
}

// The entry of the open folder named `name` without regard to case (an exact match wins);
// `name` itself when there is none.
std::string EntryName(int folderFd, const std::string& name)
{
    struct stat info {};
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return name;
    // `closedir` also closes the descriptor given to `fdopendir`, so a duplicate protects the
    // caller's. Duplicates share one read position, hence the rewind before listing.
    const int listFd = ::dup(folderFd);
    DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return name;
    }
    ::rewinddir(dir);
    std::string found = name;
    while (const dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// `folder`, then each of `parts` opened below it without following links.
FolderFd OpenFolderBelow(const char* folder, const std::vector<std::string>& parts)
{
    // Links are followed in `folder` itself; O_NOFOLLOW applies only to the parts below it.
    FolderFd current(::open(ResolveWindowsPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const std::string& part : parts) {
        if (!current.Open())
            break;
        current = FolderFd(::openat(current.Get(), EntryName(current.Get(), part).c_str(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return current;
}

// The folder holding the last component of `relative`, and that component's name in it.
struct Parent {
    FolderFd    folder;
    std::string name;
};

std::optional<Parent> OpenParent(const char* folder, const char* relative)
{
    std::optional<std::vector<std::string>> parts = Components(relative);
    // An empty path has no last component, so `folder` itself can never be the entry to delete.
    if (!folder || !parts || parts->empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    const std::string last = parts->back();
    parts->pop_back();
    // For "a\b\c.txt" this opens "a", then "b" inside it, and leaves "c.txt" as the name.
    Parent parent{OpenFolderBelow(folder, *parts), {}};
    if (!parent.folder.Open()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    parent.name = EntryName(parent.folder.Get(), last);
    return parent;
}

// Deletes one entry of an open folder: a file, a link or another non-folder entry.
BOOL DeleteEntry(int folderFd, const std::string& name)
{
    struct stat info {};
    // The entry is judged without following it, so a link to a folder is deleted as a link and not
    // refused as a folder.
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return Fail(Win32ErrorFromErrno(errno));
    if (S_ISDIR(info.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    // `unlinkat` would succeed on a file that is still open, so the Windows sharing rule has to be
    // checked first.
    if (IsFileInUseAt(folderFd, name.c_str()))
        return Fail(ERROR_SHARING_VIOLATION);
    return ::unlinkat(folderFd, name.c_str(), 0) == 0 ? TRUE : Fail(Win32ErrorFromErrno(errno));
}

} // namespace

BOOL DeleteFileInFolder(const char* folder, const char* relative)
{
    const std::optional<Parent> parent = OpenParent(folder, relative);
    // `OpenParent` has already set the last error when it answers nothing.
    return parent ? DeleteEntry(parent->folder.Get(), parent->name) : FALSE;
}

BOOL RemoveDirectoryInFolder(const char* folder, const char* relative)
{
    const std::optional<Parent> parent = OpenParent(folder, relative);
    if (!parent)
        return FALSE;
    // AT_REMOVEDIR takes only an empty folder; a file or a link fails.
    return ::unlinkat(parent->folder.Get(), parent->name.c_str(), AT_REMOVEDIR) == 0 ? TRUE
                                                                                     : Fail(Win32ErrorFromErrno(errno));
}

int DeleteMatchingFilesInFolder(const char* folder, const char* relative, const char* pattern)
{
    // Unlike the single deletions, an empty `relative` is accepted here and means `folder` itself.
    const std::optional<std::vector<std::string>> parts = Components(relative);
    if (!folder || !parts)
        return 0;
    const FolderFd opened = OpenFolderBelow(folder, *parts);
    const int listFd = opened.Open() ? ::dup(opened.Get()) : -1;
    DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return 0;
    }
    // Names are gathered before anything is deleted, because removing entries during `readdir` may
    // change what it still returns.
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0 &&
            MatchesWindowsWildcard(pattern, entry->d_name))
            matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    int deleted = 0;
    // An entry that cannot be deleted, such as a subfolder or a file in use, is not counted and
    // does not stop the rest.
    for (const std::string& name : matches)
        deleted += DeleteEntry(opened.Get(), name) ? 1 : 0;
    return deleted;
}
