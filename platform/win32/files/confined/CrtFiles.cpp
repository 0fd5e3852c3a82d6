/*
 * Gives C runtime streams and whole-file operations on top of the confined walk. A mode string
 * becomes open flags, the path is resolved to an open folder and a name, and the descriptor opened
 * there is wrapped by fdopen. OpenFileWithoutLinks skips the walk and takes its path as given.
 */
#include "platform/win32/files/confined/CrtFiles.h"

#include "platform/win32/files/confined/ConfinedFolder.h"
#include "platform/win32/files/writing/ReplacingFile.h"
#include "platform/win32/system/LastError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace {

// open() flags of a C runtime mode; -1 for a mode this layer does not take.
int FlagsOfMode(const char* mode)
{
    // The plus may follow the b, so "r+b" and "rb+" both give O_RDWR.
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r': return update ? O_RDWR : O_RDONLY;
    case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:  return -1;
    }
}

} // namespace

std::FILE* OpenFileInside(const char* folder, const char* path, const char* mode, bool makeFolders)
{
    const int flags = mode ? FlagsOfMode(mode) : -1;
    if (flags < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Folders are made only for modes that can create the file, so a failed read leaves no empty
    // folders behind.
    const std::optional<ConfinedEntry> entry =
        FindEntryBelow(folder, path, LinksBelowFolder::FollowedWhileInside, makeFolders && (flags & O_CREAT));
    if (!entry)
        return nullptr;
    Descriptor file = entry->folder.OpenEntry(entry->name, flags);
    std::FILE* stream = file ? ::fdopen(file.Get(), mode) : nullptr;
    if (!stream) {
        FailWithErrno();
        return nullptr;
    }
    // fdopen takes the descriptor over only on success; until then the Descriptor still closes it.
    file.Release();
    return stream;
}

std::FILE* OpenFileWithoutLinks(const char* path, const char* mode)
{
    const int flags = path && mode ? FlagsOfMode(mode) : -1;
    if (flags < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if ((flags & O_ACCMODE) == O_RDONLY)
        return std::fopen(path, mode);
    const int fd = OpenForWritingNoFollow(path, flags);
    std::FILE* stream = fd >= 0 ? ::fdopen(fd, mode) : nullptr;
    if (!stream) {
        // The error is recorded before close, which may change errno.
        FailWithErrno();
        if (fd >= 0)
            ::close(fd);
    }
    return stream;
}

bool ReplaceFileInside(const char* folder, const char* path, const void* bytes, std::size_t size, bool makeFolders)
{
    const std::optional<ConfinedEntry> entry = FindEntryBelow(folder, path, LinksBelowFolder::FollowedWhileInside, makeFolders);
    if (!entry)
        return false;
    // The rename replaces the entry itself, so a link in the last place gives way to a new file
    // and its target stays untouched.
    ReplacingFile file(entry->folder.Fd(), entry->name);
    if (file.Write(bytes, size) && file.Commit())
        return true;
    FailWithErrno();
    return false;
}

BOOL DeleteFileInside(const char* folder, const char* path)
{
    return DeleteFileBelow(folder, path, LinksBelowFolder::FollowedWhileInside);
}

bool ChangeFileSize(std::FILE* file, std::int64_t size)
{
    // Bytes left in the buffer would otherwise be written after the cut and could lengthen the
    // file again.
    if (!file || size < 0 || std::fflush(file) != 0)
        return false;
    return ::ftruncate(::fileno(file), static_cast<off_t>(size)) == 0;
}
