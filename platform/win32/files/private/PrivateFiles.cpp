/*
 * Reads, replaces and lists files relative to a descriptor of their folder, opened once per call.
 * If another folder is put under the same path midway, the call goes on in the one it opened.
 * Descriptor objects close their files on every return.
 */
#include "platform/win32/files/private/PrivateFiles.h"

#include "platform/win32/files/confined/ConfinedFolder.h"
#include "platform/win32/files/writing/ReplacingFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// The folder opened without following a link to it; not open on failure.
Descriptor OpenFolder(const std::string& folder)
{
    if (folder.empty())
        return Descriptor();
    return Descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

} // namespace

bool ReadPrivateFile(const std::string& folder, const char* name, std::vector<std::uint8_t>& bytes,
                     std::size_t limit)
{
    bytes.clear();
    const Descriptor at = OpenFolder(folder);
    if (!at)
        return false;
    // openat ignores the folder when the name is an absolute path, which is why the name must be a
    // plain one.
    const Descriptor file(::openat(at.Get(), name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!file)
        return false;
    struct stat info {};
    // Asked of the open descriptor, so the file that is checked is the file that is read.
    bool ok = ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
    while (ok && bytes.size() < limit) {
        std::uint8_t chunk[4096];
        // With a limit of 5000 the first read asks for at most 4096 bytes, and after a full one
        // the second asks for 904.
        const ssize_t got = ::read(file.Get(), chunk, std::min(sizeof chunk, limit - bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        // Zero is the end of the file and leaves `ok` true; an error also ends here, with the
        // bytes read so far kept.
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
    ReplacingFile file(at.Get(), name, 0600);
    return file.Write(bytes, size) && file.Commit();
}

std::vector<PrivateFileInfo> ListPrivateFiles(const std::string& folder, const char* suffix, std::size_t limit)
{
    std::vector<PrivateFileInfo> files;
    const Descriptor at = OpenFolder(folder);
    if (!at)
        return files;
    // The listing reads through its own descriptor; `at` stays for the stat calls.
    const int listed = ::dup(at.Get());
    // On success the stream owns `listed` and closedir closes it; on failure it is still ours to
    // close.
    DIR*      dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return files;
    }
    const std::size_t suffixLength = std::strlen(suffix);
    while (const dirent* entry = ::readdir(dir)) {
        const std::size_t length = std::strlen(entry->d_name);
        // A name that is nothing but the suffix is skipped too. The length test comes first, so
        // the comparison cannot start before the name.
        if (length <= suffixLength || std::strcmp(entry->d_name + length - suffixLength, suffix) != 0)
            continue;
        struct stat info {};
        if (::fstatat(at.Get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        // Keep the first `limit` names in name order without holding every name of a huge folder.
        PrivateFileInfo file{entry->d_name, static_cast<std::int64_t>(info.st_mtime)};
        const auto      place = std::upper_bound(files.begin(), files.end(), file,
                                                 [](const PrivateFileInfo& a, const PrivateFileInfo& b) { return a.name < b.name; });
        // With limit 2 and "a", "c" held, "b" goes in at 1 and pushes out "c", while "d" would
        // land at 2 and is skipped. A limit of 0 keeps nothing.
        if (static_cast<std::size_t>(place - files.begin()) >= limit)
            continue;
        files.insert(place, std::move(file));
        if (files.size() > limit)
            files.pop_back();
    }
    ::closedir(dir);
    return files;
}
