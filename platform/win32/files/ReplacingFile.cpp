/*
 * Replaces a file by writing a temporary one in the same folder and renaming it over the target,
 * so readers see the old or the new contents. The constructor creates the temporary file, Write
 * fills it, and Commit flushes and renames it; without a successful Commit, the destructor removes
 * it. Errors stay in errno for the caller.
 */
#include "platform/win32/files/ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 16;

}  // namespace

ReplacingFile::ReplacingFile(const std::string& path, unsigned mode) : ReplacingFile(AT_FDCWD, path, mode) {}

ReplacingFile::ReplacingFile(int folderFd, const std::string& name, unsigned mode) : m_nFolder(folderFd), m_Path(name)
{
    // A name no one can guess ahead of us: a leftover or a planted entry is passed over, never used.
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        m_Temporary = name + suffix;
        m_fd = ::openat(m_nFolder, m_Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a name already taken is worth another try; other errors would repeat.
        if (m_fd < 0 && errno != EEXIST)
            break;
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
        // A short write just advances the loop. A failure is remembered, so later writes and
        // Commit refuse too and a file with a gap never replaces the target.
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

bool ReplacingFile::Commit()
{
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (m_fd < 0 || m_bFailed || ::fsync(m_fd) != 0) {
        Abandon();
        return false;
    }
    const int fd = m_fd;
    // Linux gives up the descriptor even when close fails, so it must not be closed again.
    m_fd = -1;
    if (::close(fd) != 0 || ::renameat(m_nFolder, m_Temporary.c_str(), m_nFolder, m_Path.c_str()) != 0) {
        const int why = errno;
        ::unlinkat(m_nFolder, m_Temporary.c_str(), 0);
        m_Temporary.clear();
        errno = why;
        return false;
    }
    // The temporary name is gone now; clearing it keeps the destructor from unlinking whatever
    // takes that name later.
    m_Temporary.clear();
    return true;
}

void ReplacingFile::Abandon()
{
    // Cleanup may change errno, and callers still need the first error.
    const int why = errno;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_Temporary.empty())
        ::unlinkat(m_nFolder, m_Temporary.c_str(), 0);
    m_Temporary.clear();
    errno = why;
}

bool ReplaceFileContents(const std::string& path, const void* bytes, std::size_t size, unsigned mode)
{
    ReplacingFile file(path, mode);
    return file.Write(bytes, size) && file.Commit();
}

int OpenForWritingNoFollow(const std::string& path, int flags, unsigned mode)
{
    flags |= O_NOFOLLOW | O_CLOEXEC;
    if (!(flags & O_CREAT) || (flags & O_EXCL))
        return ::open(path.c_str(), flags, mode);
    // A file that appears between the two opens makes the create fail with EEXIST; the second
    // round then opens it as an existing file.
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
