#pragma once
// Open flags of file streams
//
// The flag word that CFileStream::Open takes, and that the virtual file system, the disk open
// and the archive layer test. Values are those stored by callers; they never change.

#include "platform/win32/Win32Types.h"

constexpr UINT kOpenCreate        = 0x0001; // with write: create or truncate (or rewrite an archive member)
constexpr UINT kOpenWrite         = 0x0002; // without create or append: update an existing file
constexpr UINT kOpenRead          = 0x0004;
constexpr UINT kOpenOwnStream     = 0x0010; // an archive member device gets its own file stream
constexpr UINT kOpenLiteralPath   = 0x0020; // not placed under the root folder; archives not asked
constexpr UINT kOpenNoDisk        = 0x0040; // only archives are asked
constexpr UINT kOpenAbsolute      = 0x0080; // set with kOpenLiteralPath for absolute paths
constexpr UINT kOpenMakeFolders   = 0x0100; // create a missing folder chain and retry the create
constexpr UINT kOpenIntoMemory    = 0x0200; // read the whole file into a CFileBuf
constexpr UINT kOpenArchiveFile   = 0x0400; // the archive layer opening an archive file
constexpr UINT kOpenCompressed    = 0x0800; // write compressed at Close / uncompress on read
constexpr UINT kOpenClearReadOnly = 0x1000; // clear the read-only attribute before a disk write
constexpr UINT kOpenAppend        = 0x2000; // disk write appends (created when missing)
constexpr UINT kOpenListedOnly    = 0x8000; // archive members only if the last folder scan listed them
