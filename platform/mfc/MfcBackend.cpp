/*
 * Picks the back end for dialogs on first use and keeps it for later calls; also holds two folder
 * path helpers.
 */
#include "platform/mfc/internal/MfcBackend.h"

#include "platform/win32/Backend.h"
#include "platform/win32/files/Files.h"

#include <cstring>

namespace {

MfcBackend* g_backend = nullptr;

} // namespace

std::string TypedFolderPath(const std::string& selected, const std::string& typed)
{
    // Typed "Saves" under "C:\Games" gives "C:\Games\Saves"; typed "D:\Old" is a path of its own
    // and replaces the selection.
    const bool full = (!typed.empty() && (typed[0] == '\\' || typed[0] == '/')) || (typed.size() > 1 && typed[1] == ':');
    return full || selected.empty() ? typed : selected + "\\" + typed;
}

bool IsExistingFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

MfcBackend& ActiveMfcBackend()
{
    if (!g_backend) {
        if (std::strcmp(ActiveBackendName(), "sdl") == 0)
            g_backend = GtkMfcBackend();
        // Also reached when GtkMfcBackend answers null.
        if (!g_backend)
            g_backend = &HeadlessMfcBackend();
    }
    return *g_backend;
}

const char* ActiveMfcBackendName() { return ActiveMfcBackend().Name(); }
