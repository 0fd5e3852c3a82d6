#pragma once
// CFileDevice
//
// The stream device interface, and the device over a C runtime file on disk. A CFileStream owns
// one device and forwards byte operations to it; CFileBuf (memory) and the archive member
// devices derive from this class and override what differs. The line reader here works through
// the virtual byte operations, so archive member devices share it.
//
// Contract: the device closes its file on Close and on destruction only when it owns it
// (WrapFileHandle devices do not). Positions and sizes are 32-bit. A device belongs to one
// thread at a time. Devices live in the pooled allocator. Reads and writes report what they
// moved; no operation shows a message. Reads of a disk file go through a read-ahead block, so
// seeks and line reads cost no system call while they stay within it.

#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <cstdio>

class CFileDevice : public CPooledObject {
public:
    CFileDevice() = default;
    virtual ~CFileDevice();
    CFileDevice(const CFileDevice&) = delete;
    CFileDevice& operator=(const CFileDevice&) = delete;

    virtual bool          IsMemoryDevice() const { return false; }
    virtual int           Write(const void* buffer, int count);     // bytes written
    virtual int           Read(void* buffer, int count);            // bytes read
    virtual bool          Skip(int delta);
    virtual bool          Seek(int position);
    virtual int           Tell();                                   // -1 without a file
    virtual int           GetSize();                                // 0 without a file
    virtual bool          SetSize(int size);                        // changes the length of the data
    virtual bool          Close();                                  // false when buffered data could not be written
    virtual bool          CanMapBytes() const { return false; }
    virtual const std::uint8_t* MapBytes(int) { return nullptr; }
    virtual void*         DetachData() { return nullptr; }
    virtual bool          ReadLine(CStr& line);                     // false at the end of the data

    // Opens a disk file with a C runtime mode ("rb", "r+b", "wb", "ab"); the device owns it.
    // The path is matched on disk as Windows would (either separator, any letter case). Writing
    // never follows a link at the name, and a missing file is created exclusively.
    bool OpenFile(const char* path, const char* mode);
    // As OpenFile, for a path relative to `folder` that must stay inside it: a path that leaves
    // it, or a link inside it that points out, fails as a missing file. With makeFolders a
    // created file's missing folders are made first (inside the folder).
    bool OpenFileInside(const char* folder, const char* path, const char* mode, bool makeFolders);

    // The CRC-32 of the whole content, read from the start through the device.
    static std::uint32_t ComputeCrc32(CFileDevice* device);

private:
    friend CFileDevice* WrapFileHandle(std::FILE* file);

    enum class LastAccess : std::uint8_t { None, Read, Write };

    bool TakeFile(std::FILE* file, const char* mode); // false for null
    bool PlaceFile(LastAccess access); // moves the C stream to the device's position if it is elsewhere
    bool FillCache();
    void DropCache() { m_nCacheLength = 0; }
    bool ReadLineByChunks(CStr& line);

    std::FILE*    m_pFile         = nullptr;  // owned when m_bOwned
    bool          m_bOwned        = false;
    bool          m_bAppend       = false;
    LastAccess    m_lastAccess    = LastAccess::None; // C streams need a seek between reads and writes
    int           m_nPosition     = 0;                // where the device stands
    int           m_nFilePosition = -1;               // where the C stream stands, -1 when unknown
    // Read-ahead: seeking and reading lines go through this block instead of the C stream,
    // whose every seek is a system call.
    std::uint8_t* m_pCache        = nullptr;  // owned
    int           m_nCacheStart   = 0;
    int           m_nCacheLength  = 0;
};

// A device over an open C runtime file that it does not own: closing it leaves the file open.
CFileDevice* WrapFileHandle(std::FILE* file);
