/*
 * Answers Win32 questions about disk space and folders through statvfs, getenv, getcwd and chdir.
 * Failed system calls pass errno through Win32ErrorFromErrno to the last error. The two path
 * queries share CopyOut for their size rules, and the disk query asks FreeOverride whether a test
 * figure replaces the real one.
 */
#include "platform/win32/files/Folders.h"

#include "platform/win32/system/LastError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Below zero means no override; 0 is a real setting and fakes a full disk.
std::int64_t g_freeOverride = -1;

std::int64_t FreeOverride()
{
    // The value set in code wins over the environment variable, which is read afresh on each call.
    if (g_freeOverride >= 0)
        return g_freeOverride;
    if (const char* env = std::getenv("PLATFORM_FREE_DISK_BYTES"); env && *env)
        return std::strtoll(env, nullptr, 10);
    return -1;
}

// Copies `text` out as the Win32 path queries do.
DWORD CopyOut(const std::string& text, DWORD size, char* buffer)
{
    // The size must leave room for the zero: "/tmp/" needs 6, so size 5 answers 6 and leaves the
    // buffer untouched, while size 6 copies and answers 5.
    if (buffer == nullptr || size <= text.size())
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

} // namespace

BOOL GetDiskFreeSpaceA(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                       DWORD* totalClusters)
{
    struct statvfs info {};
    if (::statvfs(root && *root ? root : ".", &info) != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return FALSE;
    }
    std::uint64_t clusterBytes = info.f_frsize ? info.f_frsize : info.f_bsize;
    std::uint64_t freeCount = info.f_bavail;
    std::uint64_t totalCount = info.f_blocks;
    if (const std::int64_t faked = FreeOverride(); faked >= 0) {
        // One-byte clusters keep the faked figure exact up to 4 GB.
        clusterBytes = 1;
        freeCount = static_cast<std::uint64_t>(faked);
        totalCount = freeCount;
        // Halving the count while doubling the cluster keeps the product: 5368709120 bytes become
        // 2684354560 clusters of 2 bytes.
        while (freeCount > 0xFFFFFFFFu) {
            clusterBytes *= 2;
            freeCount /= 2;
            totalCount /= 2;
        }
    }
    DWORD sectorBytes = 512;
    // Sectors must divide the cluster evenly: 4096 gives 8 sectors of 512, while a faked 2-byte
    // cluster gives 2 sectors of 1.
    if (clusterBytes < 512 || clusterBytes % 512 != 0)
        sectorBytes = 1;
    if (sectorsPerCluster) *sectorsPerCluster = static_cast<DWORD>(clusterBytes / sectorBytes);
    if (bytesPerSector)    *bytesPerSector = sectorBytes;
    if (freeClusters)      *freeClusters = static_cast<DWORD>(freeCount > 0xFFFFFFFFu ? 0xFFFFFFFFu : freeCount);
    if (totalClusters)     *totalClusters = static_cast<DWORD>(totalCount > 0xFFFFFFFFu ? 0xFFFFFFFFu : totalCount);
    return TRUE;
}

void SetFreeDiskSpaceOverride(std::int64_t bytes) { g_freeOverride = bytes; }

DWORD GetTempPathA(DWORD size, char* buffer)
{
    const char* env = std::getenv("TMPDIR");
    std::string folder = env && *env ? env : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return CopyOut(folder, size, buffer);
}

DWORD GetCurrentDirectoryA(DWORD size, char* buffer)
{
    char path[PATH_MAX];
    if (::getcwd(path, sizeof path) == nullptr) {
        SetLastError(Win32ErrorFromErrno(errno));
        return 0;
    }
    return CopyOut(path, size, buffer);
}

BOOL SetCurrentDirectoryA(const char* path)
{
    if (path == nullptr || ::chdir(path) != 0) {
        // A null path never reaches chdir, so errno would be stale here.
        SetLastError(path ? Win32ErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
