/*
 * Answers questions about the running program: a fixed module handle, the executable's path and
 * its registered strings. StringResource constructors fill one map during static initialisation
 * and LoadStringA reads it later without a lock, so nothing may register once other threads are
 * reading. The module arguments are ignored throughout.
 */
#include "platform/win32/system/processes/Module.h"

#include "platform/win32/system/LastError.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

namespace {

std::map<UINT, const char*>& Strings()
{
    // Created on first use, so a StringResource in another source file can register before this
    // file's own statics are set up.
    static std::map<UINT, const char*> strings;
    return strings;
}

const HMODULE kProgram = reinterpret_cast<HMODULE>(std::uintptr_t(0x400000));

} // namespace

// Only the pointer is kept, so `text` must outlive every lookup. A repeated id replaces the
// earlier string.
StringResource::StringResource(UINT id, const char* text) { Strings()[id] = text; }

HMODULE GetModuleHandleA(const char*) { return kProgram; }

DWORD GetModuleFileNameA(HMODULE, char* buffer, DWORD size)
{
    char path[PATH_MAX];
    // readlink adds no terminating zero; one byte is held back for it.
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0 || buffer == nullptr || size == 0) {
        SetLastError(length <= 0 ? ERROR_FILE_NOT_FOUND : ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    path[length] = '\0';
    // A program run from its build folder as if it lay in its game folder.
    if (const char* folder = std::getenv("PLATFORM_PROGRAM_FOLDER"); folder && folder[0] == '/') {
        const std::string placed = std::string(folder) + std::strrchr(path, '/');
        if (placed.size() < sizeof path) {
            std::memcpy(path, placed.c_str(), placed.size() + 1);
            length = static_cast<ssize_t>(placed.size());
        }
    }
    // Equal already counts as too small because of the zero: a 10-character path with size 10 is
    // cut to 9 characters and answers 10.
    if (static_cast<DWORD>(length) >= size) {
        std::memcpy(buffer, path, size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path, static_cast<std::size_t>(length) + 1);
    return static_cast<DWORD>(length);
}

int LoadStringA(HINSTANCE, UINT id, char* buffer, int size)
{
    const auto it = Strings().find(id);
    if (it == Strings().end() || buffer == nullptr || size <= 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const int length = static_cast<int>(std::strlen(it->second));
    const int copied = length < size ? length : size - 1;
    std::memcpy(buffer, it->second, static_cast<std::size_t>(copied));
    buffer[copied] = '\0';
    return copied;
}
