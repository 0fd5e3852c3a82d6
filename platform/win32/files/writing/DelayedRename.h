#pragma once
// Moving files, now or at the next system start.
//
// `MoveFileExA` with MOVEFILE_DELAY_UNTIL_REBOOT records the move (a null target: a deletion)
// in the pending list instead of doing it; `RunStartupRenames` is the system start that does
// it: first the pending list in order, then the "[rename]" section of WININIT.INI in the
// Windows folder ("NUL=<path>" deletes the file, "<target>=<source>" moves one), which it then
// removes. Paths are resolved (`ResolveWindowsPath`, made absolute) when recorded.
//
// Pending list: "PendingFileRenames.txt" in the Windows folder, one move a line,
// "<source>\t<target>" (target empty for a deletion), written whole and renamed into place. A
// path holding a tab or a line break cannot be listed (ERROR_INVALID_NAME): it would add a
// move of its own making.
//
// Nothing on Linux starts the system's renames: the list is processed only when a program
// calls `RunStartupRenames` (tests do, standing in for a system start). A program that needs a
// file gone on Linux deletes it itself when it can.
// Tests may take the service away (`SetDelayedRenameSupported(false)`), as systems without it
// answer ERROR_CALL_NOT_IMPLEMENTED, to reach callers' WININIT.INI fallback. Main thread only.

#include "platform/win32/Win32Types.h"

#include <string>
#include <vector>

constexpr DWORD MOVEFILE_REPLACE_EXISTING   = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED       = 0x00000002;
constexpr DWORD MOVEFILE_DELAY_UNTIL_REBOOT = 0x00000004;

constexpr DWORD ERROR_CALL_NOT_IMPLEMENTED = 120;
constexpr DWORD ERROR_INVALID_NAME         = 123;

// Without the delay flag: moves now (replacing the target only with
// MOVEFILE_REPLACE_EXISTING; a null target is ERROR_INVALID_PARAMETER).
BOOL MoveFileExA(const char* existingFile, const char* newFile, DWORD flags);

void SetDelayedRenameSupported(bool supported);

// Performs the moves due at system start; answers how many succeeded.
int RunStartupRenames();

// Withdraws the pending list's moves of `existingFile`: a program that has since removed the
// file itself (nothing on Linux runs the list) leaves no entry naming a file that is gone.
// FALSE when the list cannot be rewritten.
BOOL ForgetDelayedRenames(const char* existingFile);

// One move of the list: `target` empty deletes `source`.
struct PendingRename {
    std::string source;
    std::string target;
    bool operator==(const PendingRename&) const = default;
};

// The pending list's text and back; lines without a tab are skipped.
std::vector<PendingRename> ParsePendingRenames(const std::string& text);
std::string                FormatPendingRenames(const std::vector<PendingRename>& moves);
// The moves of WININIT.INI's "[rename]" lines ("<target>=<source>", target NUL deletes), with
// both paths resolved as the start resolves them; lines without '=' are skipped.
std::vector<PendingRename> ParseRenameSection(const std::vector<std::string>& lines);
