#pragma once
// The C runtime's buffered files, for paths that must stay inside one folder.
//
// A path that comes from data, a saved game, a peer or a player names a file inside a folder
// (the data folder). The calls here take that folder as it stands and the path as a Windows
// path relative to it (either separator, any letter case), reached as ConfinedFolder.h reaches
// entries below a folder, and never reach outside the folder: an absolute path, a drive prefix,
// a ".." part, or a symbolic link whose target lies outside the folder fails as a missing file
// would (last error ERROR_ACCESS_DENIED); links that stay inside are followed
// (LinksBelowFolder::FollowedWhileInside). The kernel makes the check while it opens each
// component (openat2 with RESOLVE_BENEATH), so a link swapped in meanwhile cannot lead out
// either. Where the kernel lacks openat2, no link is followed at all.
// Failing calls set the last error. Thread-safe (no state).

#include "platform/win32/Win32Types.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Opens with a C runtime mode ("rb", "r+b", "wb", "ab"); null when the file cannot be opened
// inside the folder. With makeFolders, a file about to be created whose folders are missing
// gets them first, inside the folder.
std::FILE* OpenFileInside(const char* folder, const char* path, const char* mode, bool makeFolders);

// Opens a path the program names (a Linux path) with a C runtime mode. Reading opens as fopen
// does; writing never follows a link at the name and creates a missing file exclusively
// (OpenForWritingNoFollow in ReplacingFile.h), so a link planted there fails the open.
std::FILE* OpenFileWithoutLinks(const char* path, const char* mode);

// Writes the whole file inside the folder as ReplacingFile.h does: a new file beside it, flushed
// and renamed over it, so a failed write leaves the old file whole. With makeFolders, missing
// folders are made first (inside the folder). False (last error set) on failure.
bool ReplaceFileInside(const char* folder, const char* path, const void* bytes, std::size_t size, bool makeFolders);

// Deletes a file inside the folder (not a folder; a link is removed, never its target). A file
// held in use cannot be deleted, as with DeleteFileA.
BOOL DeleteFileInside(const char* folder, const char* path);

// The C runtime's change-size, on the file's own descriptor (so the file that was opened is the
// one changed, whatever its name points to now); buffered data is written first.
bool ChangeFileSize(std::FILE* file, std::int64_t size);
