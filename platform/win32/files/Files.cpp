/*
 * Carries the Win32 file calls over to POSIX descriptors and directory streams. CreateFileA and
 * FindFirstFileA wrap their results in kernel objects, and the later calls look these up by handle
 * and type before using them. Reads and writes run to completion inside the call, even on
 * overlapped handles, where ReadFile leaves its result in the OVERLAPPED record for
 * GetOverlappedResult. Folder searches work on a list gathered in full by the first call. The
 * path-based calls resolve the Windows name first and turn errno into a Win32 error.
 */
#include "platform/win32/files/Files.h"

#include "platform/win32/files/FileLocks.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/files/paths/WindowsWildcard.h"
#include "platform/win32/files/writing/ReplacingFile.h"
#include "platform/win32/system/LastError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Owns the descriptor and closes it when the kernel object is destroyed. The overlapped flag is
// fixed at opening and decides how ReadFile and WriteFile find their position.
class FileObject : public KernelObject {
public:
    FileObject(int fd, bool overlapped) : fd(fd), overlapped(overlapped) {}
    ~FileObject() override { ::close(fd); }
    const int  fd;
    const bool overlapped;
};

// A snapshot of the matching entries; `next` is the index FindNextFileA hands out next, so later
// changes to the folder do not show in a running search.
class FindObject : public KernelObject {
public:
    std::vector<WIN32_FIND_DATAA> entries;
    std::size_t                   next = 0;
};

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// Call it straight after the failing system call, before anything else can change errno.
BOOL FailErrno()
{
    return Fail(Win32ErrorFromErrno(errno));
}

// The lookup is by type, so a search handle passed to a file call is refused as invalid, just like
// an unknown one.
FileObject* FileOf(HANDLE handle)
{
    FileObject* file = FindKernelObjectAs<FileObject>(handle);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

std::uint64_t OffsetOf(const OVERLAPPED* overlapped)
{
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // OffsetHigh 1 with Offset 0 gives 4294967296.
    return (static_cast<std::uint64_t>(overlapped->OffsetHigh) << 32) | overlapped->Offset;
}

FILETIME FileTimeOf(const timespec& time)
{
    // 100-nanosecond intervals since 1601-01-01.
    constexpr std::uint64_t kEpochDifference = 11644473600ULL;
    // The seconds are moved to the 1601 epoch before scaling: 1970-01-01 00:00:00 becomes
    // 116444736000000000 ticks, and 500 nanoseconds more add 5.
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(time.tv_sec) + kEpochDifference) * 10000000ULL +
        static_cast<std::uint64_t>(time.tv_nsec) / 100;
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

DWORD AttributesOf(const struct stat& info, const char* name)
{
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit counts, whoever the caller is; SetFileAttributesA sets and clears
    // the same bit.
    if (!(info.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // Every folder lists "." and "..", which are not hidden entries despite the dot.
    if (name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it stands in when no other bit is set.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

// The attributes of `path` (its last component `name`) and, in `info`, what it points to;
// INVALID_FILE_ATTRIBUTES with errno set when there is no such entry.
DWORD AttributesOfEntry(const std::string& path, const char* name, struct stat& info)
{
    // lstat comes first because stat would follow a link and hide that the entry is one.
    if (::lstat(path.c_str(), &info) != 0)
        return INVALID_FILE_ATTRIBUTES;
    if (!S_ISLNK(info.st_mode))
        return AttributesOf(info, name);
    if (::stat(path.c_str(), &info) != 0) {
        // Clears the link's own data left by lstat, so that its size and times are not taken for
        // those of a target.
        info = {};
        return FILE_ATTRIBUTE_REPARSE_POINT;  // points nowhere
    }
    const DWORD target = AttributesOf(info, name);
    // NORMAL is dropped because another bit joins it: a link to a plain file gives 0x400, a link
    // to a folder 0x410.
    return (target == FILE_ATTRIBUTE_NORMAL ? 0 : target) | FILE_ATTRIBUTE_REPARSE_POINT;
}

// `folder` must be empty or end in a slash, as the name is appended directly.
void FillFindData(const std::string& folder, const char* name, WIN32_FIND_DATAA* data)
{
    std::memset(data, 0, sizeof *data);
    struct stat info {};
    const std::string full = folder + name;
    // An entry can vanish between the listing and this lookup. It is then still reported, as a
    // normal file with zero size and times.
    if (const DWORD attributes = AttributesOfEntry(full, name, info); attributes != INVALID_FILE_ATTRIBUTES) {
        data->dwFileAttributes = attributes;
        // struct stat has no creation time, so the time of the last inode change is given.
        data->ftCreationTime   = FileTimeOf(info.st_ctim);
        data->ftLastAccessTime = FileTimeOf(info.st_atim);
        data->ftLastWriteTime  = FileTimeOf(info.st_mtim);
        const auto size = static_cast<std::uint64_t>(info.st_size);
        data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data->nFileSizeLow  = static_cast<DWORD>(size);
    } else {
        data->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    std::snprintf(data->cFileName, sizeof data->cFileName, "%s", name);
}

} // namespace

HANDLE CreateFileA(const char* name, DWORD access, DWORD, void*, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE)
{
    if (!name || !*name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Non-blocking only while opening, so that a pipe cannot hold the open up.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (flagsAndAttributes & FILE_FLAG_OPEN_REPARSE_POINT)
        flags |= O_NOFOLLOW;
    const bool reading = access & GENERIC_READ;
    const bool writing = access & GENERIC_WRITE;
    // Without either access right the file is opened for reading.
    flags |= reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW:        flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS:     flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING:     break;
    case OPEN_ALWAYS:       flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string path = ResolveWindowsPath(name);
    // Must be asked before the open, which may create the file and make the answer always true.
    const bool existed = ::access(path.c_str(), F_OK) == 0;
    // A write never goes through a link at the name, and a file it makes is made exclusively.
    const int fd = writing ? OpenForWritingNoFollow(path, flags, 0666) : ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : Win32ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    struct stat info {};
    // Checked on the open descriptor, so the answer is about the very file that was opened. Once
    // folders, pipes and sockets are ruled out, O_NONBLOCK is cleared for the later reads and
    // writes.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = AddKernelObject(std::make_unique<FileObject>(fd, flagsAndAttributes & FILE_FLAG_OVERLAPPED));
    // The last error matters on success too: it tells the caller whether the file was already
    // there. It is set after AddKernelObject so that nothing done there replaces it.
    SetLastError((disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) && existed ? ERROR_ALREADY_EXISTS
                                                                                         : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped)
{
    if (read)
        *read = 0;
    FileObject* file = FileOf(handle);
    if (!file)
        return FALSE;
    if (file->overlapped) {
        if (!overlapped)
            return Fail(ERROR_INVALID_PARAMETER);
        // pread leaves the descriptor's own position alone, so each overlapped read depends only
        // on its record. At the end of the file it yields 0 bytes, which still goes out as a
        // pending read.
        const ssize_t n = ::pread(file->fd, buffer, count, static_cast<off_t>(OffsetOf(overlapped)));
        if (n < 0)
            return FailErrno();
        overlapped->Internal     = 0;
        overlapped->InternalHigh = static_cast<std::uintptr_t>(n);
        return Fail(ERROR_IO_PENDING);
    }
    std::size_t total = 0;
    // read may deliver less than asked, so it is repeated until the count is reached or the file
    // ends. Asking for 100 bytes with 30 left returns TRUE with 30, and at the end TRUE with 0.
    while (total < count) {
        const ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + total, count - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // After a failure `*read` stays 0, even if earlier rounds delivered bytes.
            return FailErrno();
        }
        if (n == 0)
            break;
        total += static_cast<std::size_t>(n);
    }
    if (read)
        *read = static_cast<DWORD>(total);
    return TRUE;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped)
{
    if (written)
        *written = 0;
    FileObject* file = FileOf(handle);
    if (!file)
        return FALSE;
    std::size_t total = 0;
    while (total < count) {
        const char* from = static_cast<const char*>(buffer) + total;
        // The bytes already written are added to the record's offset, so a short write goes on
        // where it stopped. Without a record, or on a plain handle, the descriptor's position
        // advances by itself.
        const ssize_t n = file->overlapped && overlapped
                              ? ::pwrite(file->fd, from, count - total, static_cast<off_t>(OffsetOf(overlapped) + total))
                              : ::write(file->fd, from, count - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FailErrno();
        }
        total += static_cast<std::size_t>(n);
    }
    if (written)
        *written = static_cast<DWORD>(total);
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD moveMethod)
{
    FileObject* file = FileOf(handle);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // With a high half, the low half is joined as unsigned bits: high 0 and distance -1 mean
    // 4294967295. Without one, distance is signed and -1 moves back one byte.
    std::int64_t offset = distanceHigh ? (static_cast<std::int64_t>(*distanceHigh) << 32) |
                                             static_cast<std::uint32_t>(distance)
                                       : distance;
    const int whence = moveMethod == FILE_CURRENT ? SEEK_CUR : moveMethod == FILE_END ? SEEK_END : SEEK_SET;
    // An unknown method was mapped to SEEK_SET above, but is turned away here before any seek.
    if (moveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const off_t position = ::lseek(file->fd, static_cast<off_t>(offset), whence);
    if (position < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);   // a seek before the start, as Windows answers it
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    // A valid position can have the low half 0xFFFFFFFF, the same as INVALID_SET_FILE_POINTER. A
    // cleared last error lets the caller tell the two apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE handle, DWORD* sizeHigh)
{
    FileObject* file = FileOf(handle);
    struct stat info {};
    if (!file || ::fstat(file->fd, &info) != 0)
        return INVALID_FILE_SIZE;
    // The size is split into two halves: 5368709120 bytes give high 1 and low 1073741824. Without
    // `sizeHigh` the caller sees only the low half.
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE handle)
{
    FileObject* file = FileOf(handle);
    if (!file)
        return FALSE;
    return ::fsync(file->fd) == 0 ? TRUE : FailErrno();
}

BOOL GetOverlappedResult(HANDLE handle, OVERLAPPED* overlapped, DWORD* transferred, BOOL)
{
    if (!FileOf(handle) || !overlapped)
        return FALSE;
    // ReadFile stores 0 here before it returns, so its reads are already complete and the wait
    // argument has nothing to wait for.
    if (overlapped->Internal != 0)
        return Fail(ERROR_IO_INCOMPLETE);
    if (transferred)
        *transferred = static_cast<DWORD>(overlapped->InternalHigh);
    return TRUE;
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data)
{
    std::string windowsPattern = pattern ? pattern : "";
    const std::size_t cut = windowsPattern.find_last_of("\\/");
    // The separator stays with the folder part, so a pattern such as "\*" still names the root.
    // "C:\data\*.txt" splits into "C:\data\" and "*.txt"; a pattern without a separator searches
    // the current folder.
    const std::string folderPart = cut == std::string::npos ? "" : windowsPattern.substr(0, cut + 1);
    const std::string namePattern = cut == std::string::npos ? windowsPattern : windowsPattern.substr(cut + 1);
    std::string folder = folderPart.empty() ? "" : ResolveWindowsPath(folderPart.c_str());
    if (!folder.empty() && folder.back() != '/')
        folder += '/';

    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_unique<FindObject>();
    // Entries keep the order in which readdir gives them, which is not sorted.
    while (const dirent* entry = ::readdir(dir)) {
        if (!MatchesWindowsWildcard(namePattern.c_str(), entry->d_name))
            continue;
        WIN32_FIND_DATAA found;
        FillFindData(folder, entry->d_name, &found);
        find->entries.push_back(found);
    }
    ::closedir(dir);
    if (find->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *data = find->entries[0];
    // Entry 0 has just been handed out, so FindNextFileA starts at 1.
    find->next = 1;
    return AddKernelObject(std::move(find));
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* data)
{
    FindObject* find = FindKernelObjectAs<FindObject>(handle);
    if (!find)
        return Fail(ERROR_INVALID_HANDLE);
    // The normal end of a search: the caller tells it from a failure by ERROR_NO_MORE_FILES.
    if (find->next >= find->entries.size())
        return Fail(ERROR_NO_MORE_FILES);
    *data = find->entries[find->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    // CloseHandle takes any kind of kernel object, so the type is checked first and a file handle
    // passed here stays open.
    if (!FindKernelObjectAs<FindObject>(handle))
        return Fail(ERROR_INVALID_HANDLE);
    return CloseHandle(handle);
}

BOOL CreateDirectoryA(const char* path, void*)
{
    if (::mkdir(ResolveWindowsPath(path).c_str(), 0777) == 0)
        return TRUE;
    // An existing name answers ERROR_ALREADY_EXISTS here, while CreateFileA answers
    // ERROR_FILE_EXISTS.
    return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : Win32ErrorFromErrno(errno));
}

BOOL RemoveDirectoryA(const char* path)
{
    return ::rmdir(ResolveWindowsPath(path).c_str()) == 0 ? TRUE : FailErrno();
}

BOOL DeleteFileA(const char* path)
{
    // A file held in use cannot be deleted, as on Windows; callers fall back to renaming it.
    if (IsFileInUse(path))
        return Fail(ERROR_SHARING_VIOLATION);
    return ::unlink(ResolveWindowsPath(path).c_str()) == 0 ? TRUE : FailErrno();
}

BOOL MoveFileA(const char* from, const char* to)
{
    const std::string target = ResolveWindowsPath(to);
    struct stat info {};
    // rename would silently replace an existing target, so it is looked for first. lstat also
    // finds a link that points nowhere.
    if (::lstat(target.c_str(), &info) == 0)
        return Fail(ERROR_ALREADY_EXISTS);   // MoveFile never replaces, not even a link
    return ::rename(ResolveWindowsPath(from).c_str(), target.c_str()) == 0 ? TRUE : FailErrno();
}

DWORD GetFileAttributesA(const char* path)
{
    const std::string resolved = ResolveWindowsPath(path);
    const std::size_t slash = resolved.find_last_of('/');
    struct stat info {};
    // Only the last component is passed as the name, so a dot at the start of a parent folder does
    // not make the entry hidden.
    const DWORD attributes =
        AttributesOfEntry(resolved, resolved.c_str() + (slash == std::string::npos ? 0 : slash + 1), info);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        SetLastError(Win32ErrorFromErrno(errno));
    return attributes;
}

// Bit 0 stands for A:, so C: is bit 2 and the mask is 4.
DWORD GetLogicalDrives() { return 1u << ('C' - 'A'); }

UINT GetDriveTypeA(const char* root)
{
    // Only the letter and the colon are looked at, so "C:", "c:\" and longer paths on that drive
    // all count as fixed.
    if (root && (root[0] == 'C' || root[0] == 'c') && root[1] == ':')
        return DRIVE_FIXED;
    return DRIVE_NO_ROOT_DIR;
}
