#pragma once
// Files held "in use", as a running program's file or an open document is on Windows: such a
// file cannot be deleted or overwritten, but it can still be renamed (and stays in use under
// its new name).
//
// A hold is an advisory lock on the file itself (an open-file-description lock), so it is seen
// by every process, follows the file through renames and ends with the holder's handle or
// process. Calls of the stand-in that delete or overwrite files consult `IsFileInUse`.
// Thread-safe.

#include "platform/win32/Win32Types.h"

// Holds the file in use until the handle is closed (CloseHandle); INVALID_HANDLE_VALUE with
// the last error set when the file cannot be opened.
HANDLE LockFileInUse(const char* path);

// Whether any handle, of any process, holds the file in use. FALSE for a missing file, and for
// anything but a plain file: a symbolic link (the link itself is never in use), a folder, a pipe
// or a device is not opened to find out (opening a pipe would wait for a writer).
BOOL IsFileInUse(const char* path);

// The same for the entry `name` of the open folder `folderFd` (AT_FDCWD: the current folder),
// for the stand-in's calls that work relative to an opened folder.
bool IsFileInUseAt(int folderFd, const char* name);
