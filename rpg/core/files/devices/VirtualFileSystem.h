#pragma once
// Virtual file system
//
// Game files are named by paths relative to one root folder ("." until the archives are
// mounted, then the data folder "Data"). A path may lie loose on disk under the root or inside
// a mounted archive; this layer decides the order in which disk and archives are asked when a
// stream device is opened, answers existence, writability and time questions, and scans
// folders on disk and in the archives alike.
//
// Contract:
// - Names match without regard to case, with `\` or `/`, on disk as in archives.
// - A path placed under the root (no literal-path flag) never leaves it: a path with a ".."
//   part, a leading separator or a drive letter is treated as a missing file, and opens and
//   deletes follow no link inside the root that points out of it. Only a caller's literal-path
//   flag (kOpenLiteralPath; CFileStream::OpenLiteral for streams) takes a path as it stands.
// - Failures report by result (null devices, false, 0 times, counts); mounting a damaged zip
//   or mounting twice ends the process.
// - Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CFileDevice;
class CFileListSink;
class CFileSearchSpec;
class CStr;

const char* GetRootFolder();        // "." before MountArchives, the data folder after it
const char* GetCacheFolderName();   // "Cache": where other parts keep derived files
bool        AreArchivesMounted();

// Mounts the base archives (the program file, else data folder + ".ZIP", else + ".DAT", then
// every "*.QVD" of the game folder, each asked before the earlier ones) unless skipBase, makes
// the data folder the root, and mounts every zip under it (not in "cache" folders) at its own
// name as a folder, unless skipZips. Called once; a second call after a mount ends the process.
void MountArchives(const char* dataFolder, bool skipBase, bool skipZips);
// Unmounts every archive; false when none was mounted. The root stays.
bool UnmountAll();

// The device for a path and stream open flags, or null. Writes with create go to an archive
// member that the archives hold (or, for "archive;member", a new member appended to that
// archive), else to disk; reads ask the archives for a member the last scan listed, then the
// disk, then the archives for any member.
CFileDevice* OpenDevice(const char* path, UINT flags);
// Writes a whole file where a write with create would (`flags` as for OpenDevice): into the
// archive member that a write rewrites, else to disk as a new file, flushed and renamed over
// the old one (ReplaceDiskFile), so that a write that fails or is cut short leaves the old file
// whole. A read-only disk file is refused unless kOpenClearReadOnly is given. False when
// nothing was written.
bool ReplaceWholeFile(const char* path, const void* bytes, int size, UINT flags);

bool          FileExists(const char* path, UINT flags);  // a stream opens it for reading
bool          DeletePath(const char* path, UINT flags);  // the disk file only
bool          CanWrite(const char* path, UINT flags);
bool          IsNewerThan(const char* path, const char* otherPath);
bool          IsNewerThan(const char* path, UINT flags, const char* otherPath, UINT otherFlags);
std::uint64_t GetPathFileTime(const char* path, UINT flags, int kind);
// Formats the pattern (one integer conversion) with 0, 1, 2, ... until no disk file has the
// name; `out` receives it without the root.
void          MakeUniqueFileName(CStr& out, const char* pattern, UINT flags);
// Lists what the search looks for on disk, then in the archives (disk names hide archive members
// of the same name); answers the list's count.
int           ScanFolderForFiles(CFileListSink& list, const CFileSearchSpec& spec, UINT flags);
bool          MakeBackupInDataFolder(const char* path);

// True when a path placed under the root stays inside it: no ".." part, no leading separator,
// no drive letter.
bool IsPathInsideRoot(const char* path);
// The disk path of a game path: root + "/" + path, or the path itself with kOpenLiteralPath.
// Empty when the path would leave the root.
CStr GetDiskPath(const char* path, UINT flags);
