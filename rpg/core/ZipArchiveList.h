#pragma once
// CZipArchiveList
//
// The mounted data archives, as the virtual file system asks them: mount and unmount, open a
// member, search a folder, writability and file times, and the device that appends a new member
// to a named archive.
//
// This is the least form of the archive layer: it mounts nothing (every mount fails), so every
// question is answered as for a path that no archive holds and the game runs from loose files.
// The zip layer replaces the definitions behind this interface.
//
// Contract: devices handed out belong to the caller. Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>

class CFileDevice;
class CFileListSink;
class CFileSearchSpec;

class CZipArchiveList {
public:
    bool Mount(const char* archivePath, bool newRoot, bool writable, const char* mountPath, bool deferred,
               UINT streamFlags);
    bool UnmountAll();

    CFileDevice*  OpenMember(const char* path, UINT openFlags);           // null when no archive holds it
    void          Search(CFileListSink& list, const CFileSearchSpec& spec); // adds through AddIfNew
    bool          CanWrite(const char* path, bool* answer);               // true when an archive answered
    bool          IsNewerThan(const char* path, const char* otherPath);
    std::uint64_t GetFileTime(const char* path, int kind);                // 0 when not handled
};

CZipArchiveList& GetZipArchiveList();

// A device that writes a new member named `memberName` at the end of the archive file; null when
// the archive cannot be opened.
CFileDevice* CreateZipAppendDevice(const char* archivePath, const char* memberName);
