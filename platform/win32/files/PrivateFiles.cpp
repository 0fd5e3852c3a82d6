/*
 * Reads and replaces small files in a folder that is itself opened without following a link. Both
 * calls hold the folder's descriptor and reach the file relative to it, so renaming the folder
 * meanwhile does not redirect them.
 */
#include "platform/win32/files/PrivateFiles.h"

#include "platform/win32/files/ConfinedFolder.h"
#include "platform/win32/files/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
    const Descriptor file(::openat(at.Get(), name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!file)
        return false;
    struct stat info {};
    // The check is made on the open descriptor, so it describes the very file that is read.
    bool ok = ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
    while (ok && bytes.size() < limit) {
        std::uint8_t chunk[4096];
        // With a limit of 10000 the requests are at most 4096, 4096 and 1808 bytes; a longer file
        // is cut there and still answers true.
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
    // Declared before the ReplacingFile, so it is still open when that destructor removes a
    // leftover temporary file.
    const Descriptor at = OpenFolder(folder);
    if (!at)
        return false;
    ReplacingFile file(at.Get(), name, 0600);
    return file.Write(bytes, size) && file.Commit();
}
