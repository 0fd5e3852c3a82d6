#pragma once
// Windows-style files and folders on Linux.
//
// Every name goes through `ResolveWindowsPath` (case-insensitive, `\` or `/`). A file handle is
// a kernel object handle (a small multiple of 4), closed with `CloseHandle`. Sharing modes are
// accepted and not enforced (Linux has no mandatory locks). Overlapped handles
// (FILE_FLAG_OVERLAPPED) read at the offset given in the OVERLAPPED record: the read is done at
// once and its result is collected with `GetOverlappedResult`, while `ReadFile` answers FALSE
// with ERROR_IO_PENDING as an asynchronous read would. Failing calls set the last error.
//
// Symbolic links: attributes (`GetFileAttributesA`, folder searches) describe a link as
// Windows does, FILE_ATTRIBUTE_REPARSE_POINT plus the attributes of what it points to (a link
// to a folder is a folder); a link that points nowhere still exists, with the reparse-point bit
// alone. `DeleteFileA` deletes a link, not what it points to. `CreateFileA` follows a link
// unless FILE_FLAG_OPEN_REPARSE_POINT is given, and then fails on one (a link cannot be opened
// as a file here). It never opens a pipe or a socket (ERROR_ACCESS_DENIED), which could make it
// wait for ever.
// A handle may be used on any thread, but not on two at once.

#include "platform/win32/Win32Types.h"
#include "platform/win32/system/LastError.h"
#include "platform/win32/system/handles/KernelObject.h"

// Access rights.
constexpr DWORD GENERIC_READ  = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
// Sharing.
constexpr DWORD FILE_SHARE_READ   = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE  = 0x00000002;
constexpr DWORD FILE_SHARE_DELETE = 0x00000004;
// Creation dispositions.
constexpr DWORD CREATE_NEW        = 1;
constexpr DWORD CREATE_ALWAYS     = 2;
constexpr DWORD OPEN_EXISTING     = 3;
constexpr DWORD OPEN_ALWAYS       = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
// Attributes and flags.
constexpr DWORD FILE_ATTRIBUTE_READONLY  = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN    = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE   = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL    = 0x00000080;
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x00000400;  // a symbolic link
constexpr DWORD FILE_FLAG_OPEN_REPARSE_POINT = 0x00200000;
constexpr DWORD FILE_FLAG_NO_BUFFERING   = 0x20000000;
constexpr DWORD FILE_FLAG_OVERLAPPED     = 0x40000000;
constexpr DWORD INVALID_FILE_ATTRIBUTES  = 0xFFFFFFFF;
// Move methods of SetFilePointer.
constexpr DWORD FILE_BEGIN   = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END     = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;
constexpr DWORD INVALID_FILE_SIZE        = 0xFFFFFFFF;
// Drive types.
constexpr UINT DRIVE_UNKNOWN   = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED     = 3;
constexpr UINT DRIVE_REMOTE    = 4;
constexpr UINT DRIVE_CDROM     = 5;

struct OVERLAPPED {
    std::uintptr_t Internal;       // status of the read: 0 done, ERROR_IO_PENDING running
    std::uintptr_t InternalHigh;   // bytes transferred
    DWORD          Offset;
    DWORD          OffsetHigh;
    HANDLE         hEvent;
};

struct WIN32_FIND_DATAA {
    DWORD    dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD    nFileSizeHigh;
    DWORD    nFileSizeLow;
    DWORD    dwReserved0;
    DWORD    dwReserved1;
    char     cFileName[MAX_PATH];
    char     cAlternateFileName[14];
};

HANDLE CreateFileA(const char* name, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
BOOL   ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped);
BOOL   WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped);
DWORD  SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
DWORD  GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL   FlushFileBuffers(HANDLE file);
BOOL   GetOverlappedResult(HANDLE file, OVERLAPPED* overlapped, DWORD* transferred, BOOL wait);

// Lists the entries of a folder that match the pattern's last component as Windows wildcards
// (WindowsWildcard.h: "*.*" is every name), "." and ".." included.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
BOOL   FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL   FindClose(HANDLE find);

BOOL  CreateDirectoryA(const char* path, void* security);
BOOL  RemoveDirectoryA(const char* path);
BOOL  DeleteFileA(const char* path);
BOOL  MoveFileA(const char* from, const char* to);
DWORD GetFileAttributesA(const char* path);

// One fixed drive C: and no other; there is no CD-ROM drive.
DWORD GetLogicalDrives();
UINT  GetDriveTypeA(const char* root);
