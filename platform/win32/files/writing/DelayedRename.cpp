/*
 * Keeps postponed renames and deletions in a text list on disk and carries them out on request.
 * MoveFileExA either renames at once or appends to the list, ForgetDelayedRenames takes entries
 * out, and RunStartupRenames works through the list and then the WININIT.INI section. Each change
 * reads the whole list, edits it in memory and writes it back, so no moves are cached between
 * calls. Both sources end up as the same source and target pairs, which Perform carries out.
 */
#include "platform/win32/files/writing/DelayedRename.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/files/writing/ReplacingFile.h"
#include "platform/win32/registry/Profile.h"
#include "platform/win32/system/LastError.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <fstream>
#include <sstream>
#include <string>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Consulted only for delayed moves; immediate ones work whatever its value.
bool g_supported = true;

using Move = PendingRename;

std::string WindowsFolder()
{
    char folder[MAX_PATH] = {};
    GetWindowsDirectoryA(folder, sizeof folder);
    return folder;
}

std::string PendingListPath() { return ResolveWindowsPath((WindowsFolder() + "/PendingFileRenames.txt").c_str()); }

// Recorded paths must not depend on the current folder, which may differ when the move is carried
// out. An empty path stays empty, and a relative one stays relative if getcwd fails.
std::string AbsoluteHostPath(const char* windowsPath)
{
    std::string path = ResolveWindowsPath(windowsPath);
    if (!path.empty() && path[0] != '/') {
        char folder[4096];
        if (::getcwd(folder, sizeof folder))
            path = std::string(folder) + "/" + path;
    }
    return path;
}

std::vector<Move> ReadPending()
{
    // A list file that does not exist reads as empty text, which gives no moves.
    std::ifstream in(PendingListPath(), std::ios::binary);
    return ParsePendingRenames(std::string(std::istreambuf_iterator<char>(in), {}));
}

bool WritePending(const std::vector<Move>& moves)
{
    // An empty list is stored as no file at all, so a file already missing (ENOENT) counts as
    // success.
    const std::string path = PendingListPath();
    if (moves.empty())
        return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    const std::string text = FormatPendingRenames(moves);
    return ReplaceFileContents(path, text.data(), text.size());
}

bool Perform(const std::string& source, const std::string& target)
{
    // rename replaces an existing target without asking, and the list keeps no flags that could
    // forbid it.
    return target.empty() ? ::unlink(source.c_str()) == 0 : std::rename(source.c_str(), target.c_str()) == 0;
}

// A path the list can hold: its separators would split or end an entry.
bool Listable(const std::string& path) { return path.find_first_of("\t\r\n") == std::string::npos; }

} // namespace

std::vector<PendingRename> ParsePendingRenames(const std::string& text)
{
    std::vector<PendingRename> moves;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // "/a\t/b" gives source "/a" and target "/b"; "/a\t" gives an empty target, a deletion.
        // That is why FormatPendingRenames writes the tab even when there is no target.
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            moves.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return moves;
}

std::string FormatPendingRenames(const std::vector<PendingRename>& moves)
{
    std::string text;
    for (const PendingRename& move : moves)
        text += move.source + '\t' + move.target + '\n';
    return text;
}

std::vector<PendingRename> ParseRenameSection(const std::vector<std::string>& lines)
{
    std::vector<PendingRename> moves;
    for (const std::string& line : lines) {
        // The target comes first here, the reverse of the pending list. "NUL=C:\old.txt" becomes
        // the resolved old.txt with an empty target; "nul" in any case works too, but "NUL2" is an
        // ordinary target.
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string target = line.substr(0, equals);
        const bool remove = target.size() == 3 && ::strncasecmp(target.c_str(), "NUL", 3) == 0;
        moves.push_back({AbsoluteHostPath(line.substr(equals + 1).c_str()),
                         remove ? std::string() : AbsoluteHostPath(target.c_str())});
    }
    return moves;
}

BOOL MoveFileExA(const char* existingFile, const char* newFile, DWORD flags)
{
    // A null new name means deletion, which only the delayed form offers.
    if (!existingFile || (!newFile && !(flags & MOVEFILE_DELAY_UNTIL_REBOOT))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (flags & MOVEFILE_DELAY_UNTIL_REBOOT) {
        if (!g_supported) {
            SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
            return FALSE;
        }
        Move move{AbsoluteHostPath(existingFile), newFile ? AbsoluteHostPath(newFile) : std::string()};
        // Checked after resolving, because the resolved text is what goes into the list.
        if (!Listable(move.source) || !Listable(move.target)) {
            SetLastError(ERROR_INVALID_NAME);
            return FALSE;
        }
        // Appending keeps the order of the calls, which matters when one move depends on an
        // earlier one.
        std::vector<Move> moves = ReadPending();
        moves.push_back(std::move(move));
        if (!WritePending(moves)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        return TRUE;
    }
    const std::string source = ResolveWindowsPath(existingFile);
    const std::string target = ResolveWindowsPath(newFile);
    // Tested before the rename, which would otherwise replace the target silently.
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

BOOL ForgetDelayedRenames(const char* existingFile)
{
    if (!existingFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Resolved the same way as when recorded, since entries are matched by exact text.
    const std::string source = AbsoluteHostPath(existingFile);
    std::vector<Move> moves = ReadPending();
    const std::size_t before = moves.size();
    std::erase_if(moves, [&](const Move& move) { return move.source == source; });
    // Every entry with this source goes, duplicates included; when none matched, the list is not
    // rewritten and the call still succeeds.
    if (moves.size() != before && !WritePending(moves)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

int RunStartupRenames()
{
    int done = 0;
    // The list is cleared after one pass whatever the outcome, so a move that fails is not counted
    // and not tried again.
    for (const Move& move : ReadPending())
        done += Perform(move.source, move.target) ? 1 : 0;
    WritePending({});

    const std::string wininit = WindowsFolder() + "/WININIT.INI";
    std::vector<char> section(65536);
    const DWORD length = GetPrivateProfileSectionA("rename", section.data(), static_cast<DWORD>(section.size()),
                                                   wininit.c_str());
    std::vector<std::string> lines;
    // The section arrives as strings laid end to end: "a=b\0c=d\0\0" yields "a=b", then "c=d", and
    // the empty string stops the walk.
    for (const char* entry = section.data(); entry < section.data() + length && *entry; entry += std::strlen(entry) + 1)
        lines.emplace_back(entry);
    for (const Move& move : ParseRenameSection(lines))
        done += Perform(move.source, move.target) ? 1 : 0;
    // Null data deletes the whole section, so its moves do not run again at the next call.
    if (length > 0)
        WritePrivateProfileSectionA("rename", nullptr, wininit.c_str());
    return done;
}
