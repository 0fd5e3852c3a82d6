#include "platform/win32/files/PrivateFiles.h"

#include "platform/win32/files/ConfinedFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

namespace {

constexpr int kTempAttempts = 16;

// The folder opened without following a link to it; not open on failure.
Descriptor OpenFolder(const std::string& folder)
{
    if (folder.empty())
        return Descriptor();
    return Descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool ReadPrivateFile(const std::string& folder, const char* name, std::vector<std::uint8_t>& bytes,
                     std::size_t limit)
{
    bytes.clear();
    const Descriptor at = OpenFolder(folder);
    if (!at)
        return false;
    const Descriptor file(::openat(at.Get(), name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!file)
        return false;
    struct stat info {};
    bool ok = ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
    while (ok && bytes.size() < limit) {
        std::uint8_t chunk[4096];
        const ssize_t got = ::read(file.Get(), chunk, std::min(sizeof chunk, limit - bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return ok;
}

bool ReplacePrivateFile(const std::string& folder, const char* name, const void* bytes, std::size_t size)
{
    const Descriptor at = OpenFolder(folder);
    if (!at)
        return false;
    std::random_device random;
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        char temp[64];
        std::snprintf(temp, sizeof temp, ".%08x.tmp", static_cast<unsigned>(random()));
        Descriptor file(::openat(at.Get(), temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file && errno == EEXIST)
            continue;
        if (!file)
            return false;
        const bool written = WriteAll(file.Get(), static_cast<const std::uint8_t*>(bytes), size) && ::fsync(file.Get()) == 0;
        const bool closed = ::close(file.Release()) == 0;
        if (written && closed && ::renameat(at.Get(), temp, at.Get(), name) == 0)
            return true;
        ::unlinkat(at.Get(), temp, 0);
        return false;
    }
    return false;
}
