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
// "<source>\t<target>" (target empty for a deletion), written whole and renamed into place.
// Tests may take the service away (`SetDelayedRenameSupported(false)`), as systems without it
// answer ERROR_CALL_NOT_IMPLEMENTED, to reach callers' WININIT.INI fallback. Main thread only.

#include "platform/win32/Win32Types.h"

constexpr DWORD MOVEFILE_REPLACE_EXISTING   = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED       = 0x00000002;
constexpr DWORD MOVEFILE_DELAY_UNTIL_REBOOT = 0x00000004;

constexpr DWORD ERROR_CALL_NOT_IMPLEMENTED = 120;

// Without the delay flag: moves now (replacing the target only with
// MOVEFILE_REPLACE_EXISTING; a null target is ERROR_INVALID_PARAMETER).
BOOL MoveFileExA(const char* existingFile, const char* newFile, DWORD flags);

void SetDelayedRenameSupported(bool supported);

// Performs the moves due at system start; answers how many succeeded.
int RunStartupRenames();
