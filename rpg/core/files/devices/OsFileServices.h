#pragma once
// Operating-system file services
//
// The disk side of the virtual file system: opening a disk file for a stream device, existence,
// read-only and writability tests, folder chains, file times, DOS date and time, unique and
// temporary file names, the backup made before a file is overwritten, and the section log that
// brackets start-up phases.
//
// Contract: paths are taken as the operating system takes them (8-bit, `\` or `/`, matched
// without regard to case; relative to the current folder); only OpenDiskFile places a game path
// under the data folder (the virtual file system does the rest). Every routine reports by its result and
// shows no message. File times are 64-bit counts of 100 ns since 1601 in universal time; DOS
// dates and times are local time, both when made and when read. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CFileDevice;
class CStr;

// Opens the disk file of `path` with the stream open flags and hands the C runtime file to
// `device`. With the literal-path flag the path is taken as it stands; otherwise it is a game
// path, opened inside the data folder (a read or update then tries the current folder) and
// never outside it: a path that would leave it, or a link that points out, is a missing file.
bool OpenDiskFile(CFileDevice* device, const char* path, UINT flags);
// Writes a whole file at `path` (a game path inside the data folder, or with the literal-path
// flag a path as it stands) as a new file, flushed and renamed over the old one: a write that
// fails leaves the old file whole, and a link at the name is replaced, never written through.
// With kOpenMakeFolders, missing folders are made first.
bool ReplaceDiskFile(const char* path, const void* bytes, int size, UINT flags);

bool FileExistsOnDisk(const char* path);                 // a match for the path, folders and wildcards too
bool IsReadOnly(const char* path);                       // false when the file does not exist
void SetReadOnly(const char* path, bool on);             // other attributes stay
bool IsWritable(const char* path);                       // an existing file not read-only, or a folder with entries
bool CreateFolderPath(const char* path);                 // false when nothing had to be created
bool IsNewerOnDisk(const char* path, const char* otherPath);

// Which time of a file `GetDiskFileTime` answers; any other kind gives the last write.
constexpr int kFileTimeCreation   = 1;
constexpr int kFileTimeLastAccess = 2;
constexpr int kFileTimeLastWrite  = 3;
std::uint64_t GetDiskFileTime(const char* path, int kind); // 0 when the file cannot be opened

// DOS date and time fields (the form of zip members): local time, two-second steps.
std::uint64_t DosDateTimeToFileTime(WORD dosDate, WORD dosTime); // 0 for an impossible date or time
void          GetCurrentDosDateTime(WORD* dosDate, WORD* dosTime);

// Formats `pattern` (one integer conversion) with 0, 1, 2, ... until no file matches the name.
void MakeUniqueFileNameOnDisk(CStr& out, const char* pattern);
// Creates a new empty file with the prefix in the user's temporary folder; false when none could be.
bool GetTempFileNameIn(CStr& out, const char* prefix);
// Moves the file to "Backup/" + path + ".BAK", replacing an older backup; true when it moved.
bool MakeBackup(const char* path);

// Brackets a phase of start-up or loading. No log file is ever opened, so only the depth counts.
void LogBeginSection(const char* title);
void LogEndSection();
int  GetLogSectionDepth();
