#pragma once
// Copying files.
//
// `CopyFileA` copies the bytes and the permission bits (so a program stays runnable) to the
// new name, replacing a file there unless `failIfExists`. It refuses (ERROR_SHARING_VIOLATION)
// to overwrite a file that is in use (FileLocks.h) or to copy a file onto itself; a copy that
// fails part-way leaves no target behind. A symbolic link in the target's place is replaced by
// the copy, never written through; a target that is neither a file nor a link (a folder, a
// pipe) is refused. Paths follow `ResolveWindowsPath`. Thread-safe.

#include "platform/win32/Win32Types.h"

BOOL CopyFileA(const char* existingFile, const char* newFile, BOOL failIfExists);
