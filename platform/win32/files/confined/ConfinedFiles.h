#pragma once
// Deleting inside one folder without ever following a symbolic link out of it.
//
// `folder` is the folder worked on, opened as named (a link on the way to it is the caller's
// choice and is followed). `relative` names an entry inside it, as ConfinedFolder.h reads paths
// below a folder: components separated by '\' or '/', each matched without regard to case as
// Windows paths are (an exact match wins); an absolute path, a drive prefix or a ".." part is
// refused (ERROR_ACCESS_DENIED). Each component is opened relative to the one before and never
// through a link (LinksBelowFolder::NeverFollowed): a folder that is a link is not entered
// (ERROR_PATH_NOT_FOUND), and a link in the last place is deleted as a link, never what it
// points to. Entries that are not plain files (pipes, devices) are deleted without being
// opened. No Windows call does this; the stand-in offers it for programs that delete what
// outside input names. Thread-safe.

#include "platform/win32/Win32Types.h"

// Deletes the file (or link) `relative`; a folder is refused (ERROR_ACCESS_DENIED), a file in
// use stays (ERROR_SHARING_VIOLATION, FileLocks.h).
BOOL DeleteFileInFolder(const char* folder, const char* relative);
// Removes the empty folder `relative` (a link there is not removed).
BOOL RemoveDirectoryInFolder(const char* folder, const char* relative);
// Deletes every entry of the folder `relative` ("" for `folder` itself) whose name matches
// `pattern` (Windows wildcards, WindowsWildcard.h), as `DeleteFileInFolder` deletes one:
// folders and files in use stay. Answers the number deleted.
int DeleteMatchingFilesInFolder(const char* folder, const char* relative, const char* pattern);
