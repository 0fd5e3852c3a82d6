#pragma once
// Setting file attributes. Linux keeps what the stand-in reports as attributes in the
// permissions and the name (GetFileAttributesA): FILE_ATTRIBUTE_READONLY clears every write
// permission, its absence gives the owner write permission back; FILE_ATTRIBUTE_HIDDEN (a
// leading dot) and the other bits cannot be set and are ignored. A symbolic link is not
// followed: its own attributes cannot change, so the call succeeds and changes nothing (what
// it points to keeps its mode). Thread-safe.

#include "platform/win32/Win32Types.h"

BOOL SetFileAttributesA(const char* path, DWORD attributes);
