#include "racing/vlgame/career/UserData.h"

#include "platform/win32/files/PrivateFolder.h"
#include "platform/win32/files/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// `folder` made owner-only when missing; empty when it is not a private folder of ours.
std::string Private(const std::string& folder, bool make)
{
    if (folder.empty())
        return {};
    if (make)
        ::mkdir(folder.c_str(), 0700);
    return IsPrivateFolder(folder) ? folder : std::string();
}

// A folder opened without following a link to it; -1 on failure.
int OpenFolder(bool make)
{
    const std::string folder = vlUserDataFolder(make);
    if (folder.empty())
        return -1;
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

class FolderFd {
public:
    explicit FolderFd(bool make) : m_fd(OpenFolder(make)) {}
    ~FolderFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderFd(const FolderFd&) = delete;
    FolderFd& operator=(const FolderFd&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::string vlUserDataFolder(bool make)
{
    const std::string wanted = UserConfigFolder("vl2");
    const std::size_t slash = wanted.rfind('/');
    if (make && slash != std::string::npos && slash > 0)
        ::mkdir(wanted.substr(0, slash).c_str(), 0700);   // the configuration folder itself
    const std::string game = Private(wanted, make);
    return game.empty() ? game : Private(game + "/userdata", make);
}

bool vlIsPlainFileName(const char* name)
{
    return name && *name && !std::strpbrk(name, "/\\:") && std::strcmp(name, ".") != 0 && !std::strstr(name, "..");
}

bool vlReadUserFile(const char* name, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    bytes.clear();
    if (!vlIsPlainFileName(name))
        return false;
    const FolderFd folder(false);
    if (folder.Get() < 0)
        return false;
    const int fd = ::openat(folder.Get(), name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    while (ok && bytes.size() < limit) {
        std::uint8_t chunk[4096];
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, limit - bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return ok;
}

bool vlWriteUserFile(const char* name, const void* bytes, std::size_t size)
{
    if (!vlIsPlainFileName(name))
        return false;
    const FolderFd folder(true);
    if (folder.Get() < 0)
        return false;
    ReplacingFile file(folder.Get(), name, 0600);
    return file.Write(bytes, size) && file.Commit();
}
