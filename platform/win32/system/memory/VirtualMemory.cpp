/*
 * Offers Windows-style reserve, commit, decommit and release on top of mmap, mprotect, madvise and
 * munmap. A reservation is one anonymous mapping, recorded in g_regions by base address and
 * length. Later commits and decommits are accepted only if their whole page range lies in a
 * recorded region, and releasing a region removes its entry. g_lock covers the map together with
 * the system calls that must agree with it.
 */
#include "platform/win32/system/memory/VirtualMemory.h"

#include "platform/win32/system/LastError.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::mutex                        g_lock;
std::map<std::uintptr_t, std::size_t> g_regions;   // base -> reserved size

std::size_t PageSize()
{
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t RoundToPages(std::size_t size)
{
    const std::size_t page = PageSize();
    // With 4096-byte pages, 1 and 4096 both give 4096, and 4097 gives 8192.
    return (size + page - 1) / page * page;
}

int ProtectionOf(DWORD protect)
{
    switch (protect) {
    case PAGE_READONLY:  return PROT_READ;
    case PAGE_READWRITE: return PROT_READ | PROT_WRITE;
    default:             return PROT_NONE;
    }
}

// The region holding [address, address + size), or end() when none does.
std::map<std::uintptr_t, std::size_t>::iterator RegionOf(std::uintptr_t address, std::size_t size)
{
    // upper_bound finds the first region that starts after the address, so the one before it is
    // the only candidate. For a region at 0x10000 of size 0x3000, a range at 0x12000 of size
    // 0x1000 ends exactly at its end and is accepted. The caller must hold g_lock.
    auto it = g_regions.upper_bound(address);
    if (it == g_regions.begin())
        return g_regions.end();
    --it;
    if (address + size > it->first + it->second)
        return g_regions.end();
    return it;
}

} // namespace

void* VirtualAlloc(void* address, std::size_t size, DWORD allocationType, DWORD protect)
{
    if (size == 0 || !(allocationType & (MEM_COMMIT | MEM_RESERVE))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::size_t length = RoundToPages(size);
    std::lock_guard guard(g_lock);
    if (allocationType & MEM_RESERVE) {
        if (address) {   // fixed placement is not offered
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // A reservation without commit gets no access rights, so touching it faults until a commit
        // opens the pages.
        const int protection = (allocationType & MEM_COMMIT) ? ProtectionOf(protect) : PROT_NONE;
        void* base = ::mmap(nullptr, length, protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (base == MAP_FAILED) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        g_regions[reinterpret_cast<std::uintptr_t>(base)] = length;
        return base;
    }
    // Commit inside a reserved region.
    const std::size_t page = PageSize();
    // Widens the request to every page it touches. With 4096-byte pages, 16 bytes at 0x11ff8 start
    // at 0x11000 and span 0x2000, because they cross a page boundary. The rounded start is what
    // the caller gets back.
    const auto start = reinterpret_cast<std::uintptr_t>(address) / page * page;
    const std::size_t span = RoundToPages(reinterpret_cast<std::uintptr_t>(address) + size - start);
    if (RegionOf(start, span) == g_regions.end() ||
        ::mprotect(reinterpret_cast<void*>(start), span, ProtectionOf(protect)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return reinterpret_cast<void*>(start);
}

BOOL VirtualFree(void* address, std::size_t size, DWORD freeType)
{
    std::lock_guard guard(g_lock);
    const auto base = reinterpret_cast<std::uintptr_t>(address);
    if (freeType == MEM_RELEASE) {
        auto it = g_regions.find(base);
        // Only a whole region can be released: the address must be its exact base and the size
        // zero, as the length comes from g_regions.
        if (size != 0 || it == g_regions.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        ::munmap(address, it->second);
        g_regions.erase(it);
        return TRUE;
    }
    if (freeType == MEM_DECOMMIT) {
        const std::size_t page = PageSize();
        const std::uintptr_t start = base / page * page;
        const std::size_t span = RoundToPages(base + size - start);
        // The range must lie in one region, which stays recorded and can be committed again.
        // MADV_DONTNEED discards the contents of these private anonymous pages, so they read as
        // zero after a new commit.
        auto it = RegionOf(start, span);
        if (it == g_regions.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        ::madvise(reinterpret_cast<void*>(start), span, MADV_DONTNEED);
        ::mprotect(reinterpret_cast<void*>(start), span, PROT_NONE);
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

void GetSystemInfo(SYSTEM_INFO* info)
{
    info->dwPageSize              = static_cast<DWORD>(PageSize());
    info->dwAllocationGranularity = 65536;
    info->dwNumberOfProcessors    = static_cast<DWORD>(::sysconf(_SC_NPROCESSORS_ONLN));
}
