/*
 * Turns requests for sectors of page files into overlapped reads, with a single read in flight at
 * a time. FindFind fills a page file, Schedule puts a request on it into a free slot of
 * g_requests, and each Service call takes the current request one step on: start it, poll it, or
 * finish it with its callback. A slot goes from free to pending, reading and done, then back to
 * free; a failure sends it back to pending until its attempts run out.
 */
#include "racing/zel/src/file/Pager.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/file/LocalDevice.h"
#include "racing/zel/src/file/Stream.h"

#include "platform/win32/files/Files.h"
#include "platform/win32/system/LastError.h"

#include <cstdint>

namespace {

enum State { kFree = 0, kPending = 1, kReading = 2, kDone = 3 };

struct Request {
    int                state = kFree;
    void*              buffer = nullptr;
    datPager::Callback callback = nullptr;
    void*              user = nullptr;
    const datPageFile* file = nullptr;
    std::uint32_t      firstSector = 0;
    std::uint32_t      sectorCount = 0;
    OVERLAPPED         overlapped{};
    HANDLE             handle = INVALID_HANDLE_VALUE;        // what the read is running on
    HANDLE             looseHandle = INVALID_HANDLE_VALUE;   // a loose file opened for this read
    int                attempts = 0;
};

Request g_requests[datPager::kRequestCount];
// Slot being read or retried, or -1 when none is chosen. It stays on a failing request until that
// succeeds or is given up, so no other request overtakes it.
int     g_current = -1;
bool    g_cdMode = false;
HANDLE  g_cdDevice = INVALID_HANDLE_VALUE;

HANDLE ToHandle(int handle) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle)); }

std::uint64_t AbsoluteSector(const Request& r) { return std::uint64_t(r.file->firstSector) + r.firstSector; }

void ChooseNext()
{
    g_current = -1;
    for (int i = 0; i < datPager::kRequestCount; ++i) {
        if (g_requests[i].state != kPending)
            continue;
        if (g_current < 0 || AbsoluteSector(g_requests[i]) < AbsoluteSector(g_requests[g_current]))
            g_current = i;
    }
}

// A device without its own paging: the whole loose file, read by name.
bool LocalPaging(const char* name, fiPagingInfo* out)
{
    const fiLowLevelFunctions& files = fiGetLowLevelFunctions();
    const int handle = files.Open(name, true);
    if (handle < 0)
        return false;
    // Origin 2 is the end of the file, so the position that comes back is the size. The handle is
    // closed right away, since StartRead opens its own by name, with FILE_FLAG_OVERLAPPED.
    const int size = files.Seek(handle, 0, 2);
    files.Close(handle);
    if (size < 0)
        return false;
    *out = {0, static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(size), 0};
    return true;
}

void CloseLoose(Request& r)
{
    if (r.looseHandle != INVALID_HANDLE_VALUE) {
        CloseHandle(r.looseHandle);
        r.looseHandle = INVALID_HANDLE_VALUE;
    }
}

bool StartRead(Request& r)
{
    HANDLE handle;
    if (g_cdMode) {
        handle = g_cdDevice;
    } else if (r.file->firstSector == 0 && r.file->handle == 0) {
        r.looseHandle = CreateFileA(r.file->name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr);
        handle = r.looseHandle;
    } else {
        handle = ToHandle(r.file->handle);
    }
    // The byte offset needs 64 bits, split over two words: sector 3000000 lies at byte 6144000000,
    // which gives OffsetHigh 1 and Offset 1849032704.
    const std::uint64_t offset = AbsoluteSector(r) * datPager::kSectorSize;
    r.overlapped = OVERLAPPED{};
    r.overlapped.Offset = static_cast<DWORD>(offset);
    r.overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
    r.state = kReading;
    r.handle = handle;
    if (ReadFile(handle, r.buffer, r.sectorCount * datPager::kSectorSize, nullptr, &r.overlapped))
        return true;
    // An overlapped ReadFile normally returns false with ERROR_IO_PENDING while the read runs on;
    // another error means it did not start.
    return GetLastError() == ERROR_IO_PENDING;
}

} // namespace

bool datPager::FindFind(const char* name, datPageFile* out, const FileDevice* device)
{
    if (!device)
        device = Stream::GetReadOnlyDevice();
    // Archive names have no leading separator; a loose file's path keeps it (it is absolute).
    if (device && device->Paging && (*name == '/' || *name == '\\'))
        ++name;
    fiPagingInfo info{};
    const bool found = device && device->Paging ? device->Paging(name, &info) : LocalPaging(name, &info);
    if (!found)
        return false;
    if (info.size != info.storedSize) {
        coreErrorf("datPager::FindFind - file '%s' cannot be compressed", name);
        return false;
    }
    out->firstSector = info.firstSector;
    // Rounded up, so a partly filled last sector counts: 5000 bytes give (5000 + 2047) / 2048 = 3
    // sectors.
    out->sectorCount = (info.size + kSectorSize - 1) / kSectorSize;
    out->handle = info.handle;
    coreStrCopy(out->name, name, sizeof out->name);
    // The first page file on the CD device switches every read to g_cdDevice; from then on a page
    // file with another handle is refused, until Shutdown clears the mode.
    if (out->handle == -1) {
        g_cdMode = true;
    } else if (g_cdMode) {
        coreFatalf("Cannot mix CD and local assets with pager!");
        return false;
    }
    return true;
}

bool datPager::Schedule(const datPageFile* file, std::uint32_t firstSector, std::uint32_t sectorCount, void* buffer,
                        Callback callback, void* user)
{
    // Summed in 64 bits, as firstSector 4294967295 plus 2 sectors would wrap to 1 and pass the
    // test.
    if (std::uint64_t(firstSector) + sectorCount > file->sectorCount) {
        coreWarningf("Attempt to read past end of page file ignored.");
        return false;
    }
    for (Request& r : g_requests) {
        if (r.state != kFree)
            continue;
        r = Request{};
        r.state = kPending;
        r.buffer = buffer;
        r.callback = callback;
        r.user = user;
        // Only the pointer is kept, so the caller's page file has to stay in place until the
        // callback has run.
        r.file = file;
        r.firstSector = firstSector;
        r.sectorCount = sectorCount;
        return true;
    }
    coreErrorf("Too many pageins scheduled, expect screwage...");
    return false;
}

bool datPager::Service()
{
    if (g_current < 0)
        ChooseNext();
    if (g_current < 0)
        return false;
    Request& r = g_requests[g_current];
    if (r.state == kPending) {
        if (!StartRead(r)) {
            CloseLoose(r);
            r.state = kPending;
            ++r.attempts;
        }
        // Also reached after a good start. Failed starts and failed reads share one count: after
        // the first three failures the request is tried again on a later call, the fourth falls
        // through to the end of the method.
        if (r.attempts < kReadAttempts)
            return true;
    } else {
        DWORD transferred = 0;
        if (GetOverlappedResult(r.handle, &r.overlapped, &transferred, FALSE)) {
            CloseLoose(r);
            // During the callback the slot is neither free nor pending: a Schedule made from the
            // callback takes another slot, and the ChooseNext below can already pick that new
            // request.
            r.state = kDone;
            if (r.callback)
                r.callback(r.buffer, r.user);
            r.state = kFree;
            ChooseNext();
            return g_current >= 0;
        }
        if (GetLastError() == ERROR_IO_INCOMPLETE)
            return true;
        coreErrorf("Dammit, GetLastError = %d, retrying", static_cast<int>(GetLastError()));
        CloseLoose(r);
        r.state = kPending;
        if (++r.attempts < kReadAttempts)
            return true;
    }
    coreErrorf("datPager - giving up on '%s' after %d attempts", r.file->name, r.attempts);
    CloseLoose(r);
    r.state = kDone;
    if (r.callback)
        r.callback(nullptr, r.user);   // the waiter learns that its sectors will not come
    r.state = kFree;
    ChooseNext();
    return g_current >= 0;
}

void datPager::InitCD()
{
    const DWORD drives = GetLogicalDrives();
    for (int d = 0; d < 26; ++d) {
        if (!(drives & (1u << d)))
            continue;
        const char root[4] = {static_cast<char>('A' + d), ':', '\\', '\0'};
        if (GetDriveTypeA(root) != DRIVE_CDROM)
            continue;
        // This form of name opens the drive itself rather than a file on it, so reads address
        // absolute sectors. Without buffering, Windows demands offsets, lengths and buffer
        // addresses aligned to the drive's sector size.
        char device[8] = {'\\', '\\', '.', '\\', static_cast<char>('A' + d), ':', '\0'};
        coreDisplayf("First CDROM is drive '%s'", device);
        g_cdDevice = CreateFileA(device, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OVERLAPPED | FILE_FLAG_NO_BUFFERING, nullptr);
        break;
    }
    if (g_cdDevice == INVALID_HANDLE_VALUE)
        coreErrorf("Cannot open CDROM drive (Not NT or 2000?).");
    Reset();
}

void datPager::Reset()
{
    for (Request& r : g_requests) {
        CloseLoose(r);
        r = Request{};
    }
    g_current = -1;
}

void datPager::Shutdown()
{
    Reset();
    if (g_cdDevice != INVALID_HANDLE_VALUE)
        CloseHandle(g_cdDevice);
    g_cdDevice = INVALID_HANDLE_VALUE;
    g_cdMode = false;
}
