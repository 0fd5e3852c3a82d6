/*
 * Moves or deletes files at once, or queues the work in a text file that the startup pass replays.
 * Queuing reads the whole list, appends one pair and writes it all back, so order is kept. An
 * empty target stands for deletion from the moment a move is queued until `Perform` carries it
 * out. The startup pass handles the queue before the WININIT.INI section and clears both
 * afterwards.
 */
#include "platform/win32/DelayedRename.h"

#include "platform/win32/LastError.h"
#include "platform/win32/Profile.h"
#include "platform/win32/WindowsPath.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

bool g_supported = true;

using Move = std::pair<std::string, std::string>;  // source, target ("" deletes)

std::string WindowsFolder()
{
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, sizeof folder);
    return folder;
}

std::string PendingListPath() { return ResolveWindowsPath((WindowsFolder() + "/PendingFileRenames.txt").c_str()); }

std::string AbsoluteHostPath(const char* windowsPath)
{
    std::string path = ResolveWindowsPath(windowsPath);
    // A relative result is joined to the current folder, because the startup pass may run from a
    // different one. If `getcwd` fails the path stays relative.
    if (!path.empty() && path[0] != '/') {
        char folder[4096];
        if (::getcwd(folder, sizeof folder))
            path = std::string(folder) + "/" + path;
    }
    return path;
}

std::vector<Move> ReadPending()
{
    std::vector<Move> moves;
    std::ifstream in(PendingListPath());
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        // Lines without a tab are skipped.
        if (tab != std::string::npos)
            moves.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return moves;
}

bool WritePending(const std::vector<Move>& moves)
{
    const std::string path = PendingListPath();
    // An empty list is stored as no file at all, so a file that is already missing counts as
    // success.
    if (moves.empty())
        return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    // Writing beside the list and renaming at the end keeps the old list whole if a write fails.
    // The inner block closes the stream before the rename.
    const std::string aside = path + ".new";
    {
        std::ofstream out(aside, std::ios::trunc);
        for (const Move& move : moves)
            out << move.first << '\t' << move.second << '\n';
        if (!out.flush())
            return false;
    }
    return std::rename(aside.c_str(), path.c_str()) == 0;
}

bool Perform(const std::string& source, const std::string& target)
{
    return target.empty() ? ::unlink(source.c_str()) == 0 : std::rename(source.c_str(), target.c_str()) == 0;
}

} // namespace

BOOL MoveFileExA(const char* existingFile, const char* newFile, DWORD flags)
{
    if (!existingFile || (!newFile && !(flags & MOVEFILE_DELAY_UNTIL_REBOOT))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (flags & MOVEFILE_DELAY_UNTIL_REBOOT) {
        if (!g_supported) {
            SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
            return FALSE;
        }
        std::vector<Move> moves = ReadPending();
        moves.emplace_back(AbsoluteHostPath(existingFile), newFile ? AbsoluteHostPath(newFile) : std::string());
        if (!WritePending(moves)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        return TRUE;
    }
    const std::string source = ResolveWindowsPath(existingFile);
    const std::string target = ResolveWindowsPath(newFile);
    // `rename` silently replaces an existing file, so the refusal must come before it.
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && ::access(target.c_str(), F_OK) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (std::rename(source.c_str(), target.c_str()) != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

void SetDelayedRenameSupported(bool supported) { g_supported = supported; }

int RunStartupRenames()
{
    int done = 0;
    for (const Move& move : ReadPending())
        done += Perform(move.first, move.second) ? 1 : 0;
    // The list goes whatever the results were, so a failed move is not tried again at the next
    // start.
    WritePending({});

    const std::string wininit = WindowsFolder() + "/WININIT.INI";
    std::vector<char> section(65536);
    const DWORD length = GetPrivateProfileSectionA("rename", section.data(), static_cast<DWORD>(section.size()),
                                                   wininit.c_str());
    // The section arrives as null-terminated strings one after another, closed by an empty one;
    // each step skips a string and its terminator.
    for (const char* entry = section.data(); entry < section.data() + length && *entry; entry += std::strlen(entry) + 1) {
        const std::string line = entry;
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string target = line.substr(0, equals);
        const std::string source = AbsoluteHostPath(line.substr(equals + 1).c_str());
        // The length test keeps longer names that merely begin with "NUL" as ordinary targets.
        // "nul=C:\OLD.DLL" yields an empty target, which makes `Perform` delete the source.
        const bool remove = target.size() == 3 && ::strncasecmp(target.c_str(), "NUL", 3) == 0;
        done += Perform(source, remove ? std::string() : AbsoluteHostPath(target.c_str())) ? 1 : 0;
    }
    if (length > 0)
        WritePrivateProfileSectionA("rename", nullptr, wininit.c_str());
    return done;
}
