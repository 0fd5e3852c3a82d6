/*
 * Forms each candidate path in the caller's buffer and, when a number has to be picked, claims it
 * by exclusive creation, so two callers racing for one name cannot both get it. The search starts
 * at a number mixed from the clock and the process id and wraps through the 16-bit range. A taken
 * name moves it on, while another error ends it at once.
 */
#include "platform/win32/files/writing/TempFiles.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/system/LastError.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;

bool FormName(const char* folder, const char* prefix, UINT number, char* out)
{
    std::string name = folder;
    if (!name.empty() && name.back() != '\\' && name.back() != '/')
        name += '\\';
    name.append(prefix, std::min<size_t>(std::strlen(prefix), 3));
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFF);
    name += digits;
    name += ".tmp";
    // The terminating zero counts toward MAX_PATH, so equality is already too long; `out` stays
    // untouched then.
    if (name.size() >= MAX_PATH)
        return false;
    std::memcpy(out, name.c_str(), name.size() + 1);
    return true;
}

} // namespace

UINT GetTempFileNameA(const char* folder, const char* prefix, UINT unique, char* out)
{
    if (!folder || !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    prefix = prefix ? prefix : "";
    if (unique != 0) {
        if (!FormName(folder, prefix, unique, out)) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        return unique & 0xFFFF;
    }
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const UINT start = static_cast<UINT>((now ^ ::getpid()) & 0xFFFF);
    for (UINT step = 0; step < 0x10000; ++step) {
        // Zero means failure to the caller, so a number that wraps to 0 becomes 1: from 0xFFFF,
        // step 1 tries 1.
        const UINT number = ((start + step) & 0xFFFF) ? (start + step) & 0xFFFF : 1;
        if (!FormName(folder, prefix, number, out)) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        const int fd = ::open(ResolveWindowsPath(out).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return number;
        }
        if (errno != EEXIST) {
            SetLastError(Win32ErrorFromErrno(errno));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
