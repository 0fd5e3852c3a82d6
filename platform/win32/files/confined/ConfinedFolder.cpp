/*
 * Walks a Windows-style path one component at a time, holding an open descriptor for the folder
 * reached so far. SplitPathBelow refuses paths that point elsewhere, Open enters each folder
 * through FindEntry and OpenEntry, and FindEntryBelow returns the last folder with the entry's
 * name. Callers then act relative to that descriptor, not on a full path that could be redirected.
 * The low-level steps report through errno, which the outer functions turn into the last error.
 */
#include "platform/win32/files/confined/ConfinedFolder.h"

#include "platform/win32/files/FileLocks.h"
#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/system/LastError.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Opens `path` below the folder `rootFd`, following links only while they stay below it; -1
// with errno ENOSYS (or EPERM, where a sandbox filters the call) when the kernel lacks openat2.
int OpenBeneath(int rootFd, const std::string& path, int flags)
{
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    // openat2 rejects a nonzero mode when nothing is to be created.
    how.mode = (flags & O_CREAT) ? 0666 : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(::syscall(SYS_openat2, rootFd, path.c_str(), &how, sizeof how));
}

// The last error for a folder on the way that could not be opened.
DWORD FolderError(int err) { return err == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(err); }

} // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    // The old descriptor moves into `other` and is closed when that object goes, so nothing leaks
    // and self-assignment does no harm.
    std::swap(m_fd, other.m_fd);
    return *this;
}

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int Descriptor::Release() { return std::exchange(m_fd, -1); }

std::optional<std::vector<std::string>> SplitPathBelow(const char* relative)
{
    const char* p = relative ? relative : "";
    // Testing the first character before the second avoids reading past the end of "". Both "C:\x"
    // and the drive-relative "C:x" are refused.
    if (IsSeparator(p[0]) || (p[0] && p[1] == ':'))
        return std::nullopt;
    std::vector<std::string> parts;
    while (*p) {
        const char* end = p;
        while (*end && !IsSeparator(*end))
            ++end;
        const std::string part(p, end);
        if (part == "..")
            return std::nullopt;
        // "Save\.\slot1//a.dat" thus gives Save, slot1 and a.dat.
        if (!part.empty() && part != ".")
            parts.push_back(part);
        p = *end ? end + 1 : end;
    }
    return parts;
}

// m_here starts as a duplicate because each Descriptor closes its own number. It is made from
// m_root, so m_root must stay declared before it.
ConfinedFolder::ConfinedFolder(Descriptor root, LinksBelowFolder links)
    : m_root(std::move(root)), m_here(::fcntl(m_root.Get(), F_DUPFD_CLOEXEC, 0)), m_links(links)
{
}

std::optional<ConfinedFolder> ConfinedFolder::Open(const char* folder, const std::vector<std::string>& parts,
                                                   LinksBelowFolder links, bool makeMissing)
{
    if (!folder) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    Descriptor root(::open(ResolveWindowsPath(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!root) {
        SetLastError(FolderError(errno));
        return std::nullopt;
    }
    ConfinedFolder opened(std::move(root), links);
    // With no parts the walk ends at the folder itself.
    for (const std::string& part : parts) {
        if (!opened.Enter(part, makeMissing)) {
            SetLastError(FolderError(errno));
            return std::nullopt;
        }
    }
    return opened;
}

bool ConfinedFolder::Enter(const std::string& name, bool makeMissing)
{
    const std::string found = FindEntry(name);
    Descriptor next = OpenEntry(found, O_PATH | O_DIRECTORY);
    // EEXIST means someone else made the entry in the meantime. It is opened like any other, so a
    // link or plain file there still has to pass OpenEntry.
    if (!next && errno == ENOENT && makeMissing &&
        (::mkdirat(m_here.Get(), found.c_str(), 0777) == 0 || errno == EEXIST))
        next = OpenEntry(found, O_PATH | O_DIRECTORY);
    if (!next)
        return false;
    // The state changes only after a successful open; m_here and m_below must move together, as
    // OpenEntry may resolve from either.
    m_here = std::move(next);
    m_below = m_below.empty() ? found : m_below + "/" + found;
    return true;
}

std::vector<std::string> ConfinedFolder::EntryNames() const
{
    // A descriptor opened with O_PATH cannot be listed; "." opened from it can.
    Descriptor listed(::openat(m_here.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = listed ? ::fdopendir(listed.Get()) : nullptr;
    if (!dir)
        return {};
    // The stream owns the descriptor once fdopendir succeeds, and closedir closes it; keeping it
    // here too would close it twice.
    listed.Release();
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

std::string ConfinedFolder::FindEntry(const std::string& name) const
{
    struct stat info {};
    if (::fstatat(m_here.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return name;
    // The listing is read only when the exact spelling is missing. If several names differ just in
    // case, the first one listed wins.
    for (const std::string& entry : EntryNames()) {
        if (::strcasecmp(entry.c_str(), name.c_str()) == 0)
            return entry;
    }
    // Handing the name back lets a create use the caller's spelling, while a plain open fails with
    // ENOENT.
    return name;
}

Descriptor ConfinedFolder::OpenEntry(const std::string& name, int flags) const
{
    // openat2 refuses O_PATH with any flag but O_DIRECTORY, O_NOFOLLOW and O_CLOEXEC.
    flags |= O_CLOEXEC | ((flags & O_PATH) ? 0 : O_NOCTTY);
    if (m_links == LinksBelowFolder::FollowedWhileInside) {
        // From the top, so that a link may lead anywhere below the folder worked on.
        const int fd = OpenBeneath(m_root.Get(), m_below.empty() ? name : m_below + "/" + name, flags);
        // Only a missing or filtered openat2 leads to the fallback. Other errors, such as a link
        // leading out, are final and must not be retried by another route.
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return Descriptor(fd);
    }
    // One component, opened from the folder already reached, with no link followed. The mode
    // counts only when the flags create a file.
    return Descriptor(::openat(m_here.Get(), name.c_str(), flags | O_NOFOLLOW, 0666));
}

BOOL ConfinedFolder::DeleteFile(const std::string& name) const
{
    struct stat info {};
    // The entry itself is examined, so a link to a folder counts as a link and can be deleted.
    if (::fstatat(m_here.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return FailWithErrno();
    if (S_ISDIR(info.st_mode))
        return FailWith(ERROR_ACCESS_DENIED);
    if (IsFileInUseAt(m_here.Get(), name.c_str()))
        return FailWith(ERROR_SHARING_VIOLATION);
    return ::unlinkat(m_here.Get(), name.c_str(), 0) == 0 ? TRUE : FailWithErrno();
}

std::optional<ConfinedEntry> FindEntryBelow(const char* folder, const char* relative, LinksBelowFolder links,
                                            bool makeFolders)
{
    std::optional<std::vector<std::string>> parts = SplitPathBelow(relative);
    // A path such as "" or "." has no last component to name an entry.
    if (!parts || parts->empty()) {
        FailWith(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    const std::string last = parts->back();
    parts->pop_back();
    std::optional<ConfinedFolder> parent = ConfinedFolder::Open(folder, *parts, links, makeFolders);
    if (!parent)
        return std::nullopt;
    // The entry need not exist: a missing one keeps its requested name, and the caller's own
    // operation finds out.
    std::string name = parent->FindEntry(last);
    return ConfinedEntry{std::move(*parent), std::move(name)};
}

BOOL DeleteFileBelow(const char* folder, const char* relative, LinksBelowFolder links)
{
    const std::optional<ConfinedEntry> entry = FindEntryBelow(folder, relative, links);
    return entry ? entry->folder.DeleteFile(entry->name) : FALSE;
}

BOOL FailWith(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

BOOL FailWithErrno() { return FailWith(Win32ErrorFromErrno(errno)); }
