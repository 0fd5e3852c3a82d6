#include "platform/win32/files/writing/ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int         kNameAttempts = 16;
constexpr std::size_t kSuffixDigits = 8;  // the temporary's name: target + "." + 8 hex digits + ".tmp"

// Whether `entry` is "<name>.<8 lower-case hex digits>.tmp", a temporary of `name`.
bool IsTemporaryOf(std::string_view entry, std::string_view name)
{
    constexpr std::string_view kEnd = ".tmp";
    if (entry.size() != name.size() + 1 + kSuffixDigits + kEnd.size() || !entry.starts_with(name) ||
        entry[name.size()] != '.' || !entry.ends_with(kEnd))
        return false;
    for (const char c : entry.substr(name.size() + 1, kSuffixDigits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Takes a new temporary for its writer: the writer's lock on it tells a live write from an
// abandoned one. False when a clearing of abandoned temporaries removed it before the lock.
bool HoldAsWriter(int fd)
{
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR)
            return true;   // a file system without locks: written unlocked, and never cleared
    struct stat info {};
    return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

// Removes the entry when it is a plain file that no writer holds (its writer was killed).
void RemoveIfAbandoned(int folderFd, const char* entry)
{
    const int fd = ::openat(folderFd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folderFd, entry, 0);
    ::close(fd);
}

// RemoveAbandonedReplacements for a path relative to the folder `at` (or AT_FDCWD).
void RemoveAbandonedReplacementsAt(int at, const std::string& path)
{
    const int         why = errno;
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int         folderFd = name.empty() ? -1 : ::openat(at, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR*              entries = folderFd >= 0 ? ::fdopendir(folderFd) : nullptr;
    if (!entries) {
        if (folderFd >= 0)
            ::close(folderFd);
        errno = why;
        return;
    }
    while (const dirent* entry = ::readdir(entries))
        if (IsTemporaryOf(entry->d_name, name))
            RemoveIfAbandoned(folderFd, entry->d_name);
    ::closedir(entries);  // closes folderFd
    errno = why;
}

}  // namespace

ReplacingFile::ReplacingFile(const std::string& path, unsigned mode) : ReplacingFile(AT_FDCWD, path, mode) {}

ReplacingFile::ReplacingFile(int folderFd, const std::string& name, unsigned mode) : m_nFolder(folderFd), m_Path(name)
{
    RemoveAbandonedReplacementsAt(m_nFolder, name);
    // A name no one can guess ahead of us: a leftover or a planted entry is passed over, never used.
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%0*x.tmp", static_cast<int>(kSuffixDigits), static_cast<unsigned>(random()));
        m_Temporary = name + suffix;
        m_fd = ::openat(m_nFolder, m_Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (m_fd < 0 && errno != EEXIST)
            break;
        if (m_fd >= 0 && !HoldAsWriter(m_fd)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    if (m_fd < 0)
        m_Temporary.clear();
}

ReplacingFile::~ReplacingFile() { Abandon(); }

bool ReplacingFile::Write(const void* bytes, std::size_t size)
{
    const auto* p = static_cast<const char*>(bytes);
    while (!m_bFailed && m_fd >= 0 && size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            m_bFailed = true;
            break;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return m_fd >= 0 && !m_bFailed;
}

bool ReplacingFile::Commit(bool flushToDisk)
{
    if (m_fd < 0 || m_bFailed || (flushToDisk && ::fsync(m_fd) != 0)) {
        Abandon();
        return false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || ::renameat(m_nFolder, m_Temporary.c_str(), m_nFolder, m_Path.c_str()) != 0) {
        const int why = errno;
        ::unlinkat(m_nFolder, m_Temporary.c_str(), 0);
        m_Temporary.clear();
        errno = why;
        return false;
    }
    m_Temporary.clear();
    return true;
}

void ReplacingFile::Abandon()
{
    const int why = errno;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_Temporary.empty())
        ::unlinkat(m_nFolder, m_Temporary.c_str(), 0);
    m_Temporary.clear();
    errno = why;
}

bool ReplaceFileContents(const std::string& path, const void* bytes, std::size_t size, unsigned mode, bool flushToDisk)
{
    ReplacingFile file(path, mode);
    return file.Write(bytes, size) && file.Commit(flushToDisk);
}

void RemoveAbandonedReplacements(const std::string& path) { RemoveAbandonedReplacementsAt(AT_FDCWD, path); }

int OpenForWritingNoFollow(const std::string& path, int flags, unsigned mode)
{
    flags |= O_NOFOLLOW | O_CLOEXEC;
    if (!(flags & O_CREAT) || (flags & O_EXCL))
        return ::open(path.c_str(), flags, mode);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.c_str(), flags & ~O_CREAT);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        // Missing: made here and now, so a link planted in between fails the create instead.
        const int created = ::open(path.c_str(), flags | O_EXCL, mode);
        if (created >= 0 || errno != EEXIST)
            return created;
    }
    return -1;
}
