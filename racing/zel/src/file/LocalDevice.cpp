/*
 * Gives streams access to files on disk through the Win32 file calls. A stream calls the Local
 * functions in the device table, and these pass each call on to g_lowLevel, a replaceable set that
 * starts as the Win32 functions. Failures come back as negative numbers, as the device contract
 * asks. Folder searches go straight to Win32 and are not affected by a replaced set.
 */
#include "racing/zel/src/file/LocalDevice.h"

#include "racing/zel/src/core/Output.h"

#include "platform/win32/files/Files.h"
#include "platform/win32/system/LastError.h"

#include <cstdint>
#include <string>

namespace {

// Kernel handles are small multiples of 4, so they fit the device's 32-bit handles.
HANDLE ToHandle(int handle) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle)); }

int FromHandle(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE ? -1 : static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

int Win32Open(const char* name, bool readOnly)
{
    // A read-only open lets others read and write the file meanwhile; an open for writing lets
    // them only read.
    const DWORD access = readOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const DWORD share = readOnly ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
    return FromHandle(CreateFileA(name, access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

int Win32Create(const char* name)
{
    // Share mode 0 keeps every other open out until the handle is closed, and an existing file is
    // emptied.
    return FromHandle(
        CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

int Win32Seek(int handle, int position, int origin)
{
    // Origins 0, 1 and 2 equal the Win32 constants and need no translation. Failure is 0xFFFFFFFF,
    // which becomes -1; a position has to stay below 2 GiB to come back non-negative.
    return static_cast<int>(SetFilePointer(ToHandle(handle), position, nullptr, static_cast<DWORD>(origin)));
}

int Win32Write(int handle, const void* buffer, int count)
{
    DWORD written = 0;
    if (!WriteFile(ToHandle(handle), buffer, static_cast<DWORD>(count), &written, nullptr))
        return -1;
    // May be less than count, so the caller has to compare.
    return static_cast<int>(written);
}

// A failed read is reported and retried, as a transient device error was on the original;
// the retries are bounded so that a handle that can never be read does not hang the game.
int Win32Read(int handle, void* buffer, int count)
{
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        DWORD read = 0;
        // At the end of the file ReadFile succeeds with 0 bytes, so 0 is returned at once and only
        // real failures are tried again.
        if (ReadFile(ToHandle(handle), buffer, static_cast<DWORD>(count), &read, nullptr))
            return static_cast<int>(read);
        coreErrorf("ReadFile returned %d, retrying", static_cast<int>(GetLastError()));
    }
    return -1;
}

int Win32Close(int handle) { return CloseHandle(ToHandle(handle)) ? 0 : -1; }

// The order here, with Seek before Write and Read, differs from that of FileDevice.
const fiLowLevelFunctions kWin32 = {Win32Open, Win32Create, Win32Seek, Win32Write, Win32Read, Win32Close};
fiLowLevelFunctions       g_lowLevel = kWin32;

// The set is looked up at each call, so replacing it also affects handles that are already open;
// the new functions must be able to deal with them.
int LocalOpen(const char* name, bool readOnly) { return g_lowLevel.Open(name, readOnly); }
int LocalCreate(const char* name) { return g_lowLevel.Create(name); }
int LocalRead(int handle, void* buffer, int count) { return g_lowLevel.Read(handle, buffer, count); }
int LocalWrite(int handle, const void* buffer, int count) { return g_lowLevel.Write(handle, buffer, count); }
int LocalSeek(int handle, int position, int origin) { return g_lowLevel.Seek(handle, position, origin); }
int LocalClose(int handle) { return g_lowLevel.Close(handle); }

int LocalFindFiles(const char* folder, fiFindCallback callback, void* user)
{
    // "tune" becomes "tune\*", which matches every entry, "." and ".." included, and these are
    // passed on and counted too.
    const std::string pattern = std::string(folder) + "\\*";
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do {
        callback(data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0, user);
        ++count;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

// The three nulls are the optional operations Size, FlushHook and Paging, so callers must test for
// them.
const FileDevice kLocalDevice = {LocalOpen, LocalCreate, LocalRead,  LocalWrite, LocalSeek,
                                 LocalClose, LocalFindFiles, nullptr, nullptr,   nullptr};

} // namespace

const FileDevice&          fiLocalDevice() { return kLocalDevice; }
// Refers to the live set: copy it before a replacement if it is to be restored later.
const fiLowLevelFunctions& fiGetLowLevelFunctions() { return g_lowLevel; }
// A plain copy without a lock, so no other thread may be using files during the change.
void                       fiSetLowLevelFunctions(const fiLowLevelFunctions& functions) { g_lowLevel = functions; }
const fiLowLevelFunctions& fiWin32LowLevelFunctions() { return kWin32; }
