#pragma once
// The setup program's file primitives: copying into the install folder so that a file in use
// can still be replaced, copying and deleting by pattern, counting folder entries, deriving
// folders from paths, finding the Program Files folder, reading a program's version, deleting
// a file at the next system start, and loading strings.
//
// Paths are texts as the system gives them: the program's own are written with '\', those
// from the platform (the program's path, the temporary folder) with '/'; both separate. No
// operation shows a message; each reports only through its result.

#include "setup/SetupState.h"

#include <functional>
#include <string>

bool IsPathSeparator(char c);
bool FileExists(const std::string& path);  // a file, a folder or a symbolic link
std::string LowerCase(std::string text);
bool        EqualsNoCase(const std::string& a, const std::string& b);
// `folder` with a separator at the end ('\' added unless it ends with '\' or '/').
std::string WithSeparator(const std::string& folder);
// `name` inside `folder`, joined with the separator the folder is written with: '/' for a
// Linux path (one that starts with '/' and holds no '\'), else '\'. What the user sees stays
// in one style.
std::string FolderPlusName(const std::string& folder, const std::string& name);
// The last component of a path.
std::string FileNameOf(const std::string& path);

// Copies `name` from `source` to `destination` (under `newName` when not empty). An existing
// target that cannot be deleted (in use) is renamed to "<target>.old", which is deleted at the
// next system start. True when the file is in place.
bool CopyFileWithBackup(const std::string& name, const std::string& source, const std::string& destination,
                        const std::string& newName = {});
// Copies every file of `source` matching `pattern`, stopping at the first failure; answers the
// number copied. Creates `destination` (one level) when files match.
int  CopyMatchingFiles(const std::string& pattern, const std::string& source, const std::string& destination);
// Deletes every file of `folder` matching `pattern`; answers the number deleted. A symbolic
// link is deleted as a link, and nothing is followed out of `folder`.
int  DeleteMatchingFiles(const std::string& folder, const std::string& pattern);
// The same for the folder `below` inside `folder` (a path relative to it), which is not entered
// when it or a folder on the way to it is a symbolic link.
int  DeleteMatchingFilesIn(const std::string& folder, const std::string& below, const std::string& pattern);
// Deletes the shortcut `below` inside `folder` (a path relative to it) and its desktop entry,
// never through a linked folder on the way.
void DeleteShortcutInFolder(const std::string& folder, const std::string& below);
// Entries of `folder` matching `pattern`, "." and ".." left out.
int  CountFolderEntries(const std::string& pattern, const std::string& folder);
// The path without its last component (one trailing separator ignored); empty for an empty
// path, a bare name, or a path whose only separator is its first character.
std::string GetParentFolder(const std::string& path);
// The running program's full path, and its folder.
std::string GetModulePath();
std::string GetModuleFolder();
std::string GetProgramFilesDir();
// 0.0.0.0 when the file or its version resource is missing.
FileVersion ReadFileVersion(const std::string& path);
void        DeleteOnReboot(const std::string& path);
// The string, empty when the table has none.
std::string LoadResString(UINT id);
// A string-table format filled in (printf rules).
std::string FormatText(const char* format, ...);
// Reads a text file as the C runtime's line reader with a buffer of `maxChars` + 1 does:
// pieces of up to `maxChars` characters, each ending after a line feed or when full, handed
// over as read. Stops when `piece` answers false. False when the file cannot be opened.
bool ForEachTextPiece(const std::string& path, size_t maxChars, const std::function<bool(const std::string&)>& piece);
// Whether two files hold the same bytes.
bool        SameFileContent(const std::string& a, const std::string& b);
