#pragma once
// zipFile: a mounted archive, and the zip device that reads its members.
//
// Archives are standard zip files (stored or deflated members, no archive comment) or the
// optimized archive ("QWIB" with plain names, "Qwib" with packed names; directory at 2048).
// Each archive's directory is kept sorted by name (without regard to case, "/" and "\" equal);
// its names are packed into a zipNameHeap while mounting and then decoded once into a
// zipNameIndex, which answers look-ups. Zip folder records are members like any other; names
// that would leave the archive's root are never found or listed. Mounting with MountDefault makes the zip device the
// read-only default, after which read-only opens look only in the archives, newest first.
// Every count, offset and size read from an archive is checked against the archive before use;
// a directory that fails a check is rejected with a warning. The first open of a standard
// zip's member after its mount reads it whole and checks it against its directory's CRC-32
// (the optimized archive records none); a member that fails that check, compressed data that
// does not inflate and a deflated member whose data ends before its size are damaged: the
// report names the member, then the fatal report "Fatal disc error" ends the program (its read
// or open fails only where a test catches the exit). At most 16 members are open at once.
// Archives are owned by the global list (CloseAll destroys them). Main thread only.

#include "racing/zel/src/file/FileDevice.h"
#include "racing/zel/src/file/ZipNameIndex.h"
#include "racing/zel/src/file/ZipNames.h"

#include <cstdint>
#include <vector>

class Stream;

struct zipEntry {
    std::uint32_t name;         // offset of the packed name in the name heap while mounting
    std::uint32_t dataOffset;   // of the member's data in the archive
    std::uint32_t size;         // uncompressed
    std::uint32_t storedSize;   // equal to size for a stored member
};
static_assert(sizeof(zipEntry) == 16);

class zipFile {
public:
    static constexpr int kOpenMembers = 16;

    zipFile();
    ~zipFile();
    zipFile(const zipFile&) = delete;
    zipFile& operator=(const zipFile&) = delete;

    bool Mount(const char* fileName, const FileDevice* device, bool makeDefault);
    bool MountDefault(const char* fileName);
    bool Init(const char* fileName);
    bool MountMemory(const char* name, const void* bytes, std::uint32_t size);

    // The member's index in the directory, or -1.
    int             Find(const char* name) const;
    int             MemberCount() const { return m_count; }
    const zipEntry& Entry(int index) const { return m_directory[index]; }
    // Member `index`'s name (lower case, "/" separators), or null when it is hidden.
    const char*     MemberName(int index) const { return m_index.Name(index); }
    // The member's CRC-32 from a standard zip's directory; false for the optimized archive's.
    bool            Crc(int index, std::uint32_t& crc) const;
    // Whether member `index` has been read whole and matched its CRC-32 since the mount.
    bool            Checked(int index) const { return m_checked[index]; }
    void            SetChecked(int index) { m_checked[index] = true; }

    static void              CloseAll();
    static const FileDevice& GetDevice();
    static zipFile*          First();
    zipFile*                 Next() const { return m_next; }
    static void              SetLogOpens(bool on);
    // The device that was the read-only default before the first default mount (or null).
    static const FileDevice* BaseDevice();

    // Used by the zip device.
    int  ReadRaw(std::uint32_t offset, void* buffer, int count);
    int  OverlappedHandle() const { return m_overlapped; }

private:
    bool ReadDirectory(Stream* stream, std::uint32_t archiveSize, const char* name);
    bool ReadOptimized(Stream* stream, std::uint32_t archiveSize, const char* name, bool packed);
    bool ReadZip(Stream* stream, std::uint32_t archiveSize, const char* name);
    bool SortAndPack(char** names, const char* archiveName);
    bool IndexNames(const zipNameHeap& heap, const char* archiveName);

    zipFile*          m_next = nullptr;  // borrowed: the program-wide list
    int               m_handle = -1;
    const std::uint8_t* m_memory = nullptr;  // borrowed
    std::uint32_t     m_memorySize = 0;
    int               m_overlapped = -1;
    zipNameIndex      m_index;
    zipEntry*         m_directory = nullptr;  // owned
    std::uint32_t*    m_crcs = nullptr;       // owned: in directory order; null for the optimized archive
    std::vector<bool> m_checked;              // in directory order, beside m_crcs
    int               m_count = 0;
    std::int64_t      m_rawPosition = -1;
    const FileDevice* m_device = nullptr;  // borrowed: devices live for the run
};
