#pragma once
// Folders and disks: free space, the temporary folder, the current folder.
//
// Paths are handed to Linux as they are (the programs pass the paths this layer gave them).
// Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

// Free space of the file system holding `root` (any folder on it) as Windows reports it:
// bytes per sector × sectors per cluster × free clusters is the free space (clusters are
// capped at 2^32 - 1). FALSE when the folder cannot be asked.
BOOL GetDiskFreeSpaceA(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                       DWORD* freeClusters, DWORD* totalClusters);
// Tests: report `bytes` free on every disk instead (-1 stops). The environment variable
// PLATFORM_FREE_DISK_BYTES does the same for a whole process.
void SetFreeDiskSpaceOverride(std::int64_t bytes);

// $TMPDIR (else "/tmp") with a trailing '/'. Answers the length without the zero, or the
// size needed with the zero when `size` is too small.
DWORD GetTempPathA(DWORD size, char* buffer);
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
BOOL  SetCurrentDirectoryA(const char* path);
