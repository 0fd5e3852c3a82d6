#pragma once
// CZipArchive, CZipEntry
//
// One data archive: a zip file whose members are stored without compression. The archive reads
// the central directory into a table (rows in local-header order, plus a name index for binary
// search), finds members by name, lists members and folders for folder scans, and hands out
// stream devices that read members in place from the archive file. A writable archive can
// rewrite one member at a time: the member moves to the end of the data, is written from
// scratch, and the central directory is written anew when its device closes.
//
// Names: every row name is the archive's mount prefix followed by the stored name. Names
// compare without regard to ASCII case, with `\` taken as `/`, byte-wise otherwise.
//
// Contract:
// - The end record must be the last 22 bytes of the file (no archive comment). The directory is
//   checked against the file before anything is allocated: a count larger than the directory
//   could hold, a directory with fewer records than its count, or a member whose two sizes
//   differ or whose data would lie beyond the directory make the archive unreadable. Stored
//   names that would leave the mount folder ("..", a leading separator, a drive letter) are
//   kept for rewriting but never found or listed.
// - A member stored with compression ends the process (error box "Compressed Zip File Found");
//   so does a deferred archive whose directory turns out unreadable on first use ("FATAL ERROR
//   IN ZIP"). Everything else reports by result.
// - The data offset of a member comes from its local header: 30 + the local name length + the
//   local extra length (other tools write local extra fields that the central record lacks or
//   sizes differently). A local header without its signature, or whose data would reach past the
//   directory, makes the archive unreadable.
// - Member devices point into the archive: the archive must outlive them. Entries keep their
//   addresses while the archive is open. Main thread only.

#include "platform/win32/Win32Types.h"

#include "rpg/core/files/archives/ZipArchiveRecords.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFileDevice;
class CFileListSink;
class CFileSearchSpec;
class CFileStream;

// Name order of the archive layer: ASCII case folded, `\` as `/`, other bytes unsigned.
int CompareZipNames(const char* a, const char* b);
int CompareZipNamesN(const char* a, const char* b, std::size_t n);
// A stored name that is one C string and stays inside the folder the archive is mounted at: not
// empty, no "..", no leading separator, no drive letter.
bool IsSafeZipMemberName(const char* name, std::size_t length);

struct CZipEntry {
    const char*         m_pszName;            // borrowed: mount prefix + stored name (in the archive's name block)
    const std::uint8_t* m_pExtra;             // borrowed: the central record's extra field (in the name block)
    std::uint8_t        m_Record[kZipRecordBytes];
    std::uint32_t       m_nLocalHeaderBytes;  // the local header with its name and extra field
    std::uint8_t        m_bListed;            // the last folder scan listed this member
    std::uint8_t        m_bHidden;            // a stored name that would leave the mount folder

    std::uint16_t Field16(int at) const { return LoadLe16(m_Record + at); }
    std::uint32_t Field32(int at) const { return LoadLe32(m_Record + at); }
    void          SetField16(int at, std::uint32_t value) { StoreLe16(m_Record + at, value); }
    void          SetField32(int at, std::uint32_t value) { StoreLe32(m_Record + at, value); }

    std::uint32_t GetLocalOffset() const    { return Field32(ZipRecordField::kLocalOffset); }
    std::uint32_t GetSize() const           { return Field32(ZipRecordField::kSize); }
    std::uint32_t GetCompressedSize() const { return Field32(ZipRecordField::kCompressedSize); }
    std::uint32_t GetCrc32() const          { return Field32(ZipRecordField::kCrc32); }
    std::uint16_t GetNameLength() const     { return Field16(ZipRecordField::kNameLength); }
    std::uint16_t GetExtraLength() const    { return Field16(ZipRecordField::kExtraLength); }
    std::uint64_t GetFileTime() const;      // the DOS date and time as a file time (local time)
    // Where the member's data starts: right behind its local header.
    std::uint32_t GetDataOffset() const { return GetLocalOffset() + m_nLocalHeaderBytes; }
    std::uint32_t GetDataEnd() const { return GetDataOffset() + GetCompressedSize(); }
};

class CZipArchive {
public:
    CZipArchive();
    ~CZipArchive();
    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;

    // A prefix beginning with "/" is the root (empty). A deferred archive reads its directory on
    // first use; otherwise it reads it now, keeps the file open, and answers whether it could.
    bool Open(const char* path, bool writable, const char* mountPrefix, bool deferred, UINT streamFlags);
    bool ReadDirectory();
    void Close();

    // The row of that name, or null; `lowerBound` receives the first name-index position whose
    // name is not below `name`.
    CZipEntry* FindEntry(const char* name, int* lowerBound);

    // A device over the member, or null. The flags are stream open flags: kOpenListedOnly takes
    // only a member the last scan listed; kOpenCreate rewrites the member from scratch (writable
    // archives, while no other device shares the stream).
    CFileDevice*  OpenMember(const char* path, UINT flags);
    void          Search(CFileListSink& list, const CFileSearchSpec& spec);
    bool          CanWrite(const char* path, bool* answer);  // true when the archive holds the path
    bool          IsNewerThan(const char* path, const char* otherPath);
    std::uint64_t GetFileTime(const char* path, int kind);  // 0 when the path is not the archive's

    bool       SharesBytes(const CZipEntry& entry) const;  // another record's bytes overlap its own
    CZipEntry* MoveEntryToEnd(CZipEntry* entry);
    bool       WriteLocalHeader(const CZipEntry& entry);
    bool       WriteEndRecord(std::uint32_t directoryOffset);

    // ---- the shared file stream, for member devices ----
    CFileStream* AcquireSharedStream();  // opened for reading when closed; null when it cannot be
    // Writes a stale directory (false when that failed); closes the stream when unused.
    bool         ReleaseSharedStream();
    CFileStream* GetSharedStream() const { return m_pStream.get(); }
    // Opens the archive file on a stream: as a game path, or as it stands when the archive was
    // mounted with the literal-path flag (the program's own file and the archives beside it).
    bool         OpenFileOn(CFileStream& stream, UINT flags) const;

    // ---- state ----
    bool          IsLoaded() const       { return m_bLoaded; }
    bool          IsDirty() const        { return m_bDirty; }
    bool          IsWritable() const     { return m_bWritable; }
    const char*   GetPath() const        { return m_path.GetCString(); }
    const char*   GetMountPrefix() const { return m_mountPrefix.GetCString(); }
    UINT          GetStreamFlags() const { return m_nStreamFlags; }
    std::uint32_t GetEndSignature() const { return m_nEndSignature; }
    std::uint32_t GetEntryCount() const  { return static_cast<std::uint32_t>(m_Rows.size()); }
    int           GetOpenMemberCount() const { return m_nOpenMembers; }
    CZipEntry&    GetRow(std::uint32_t i) { return m_Entries[m_Rows[i]]; } // in local-header order
    // True when the folder part of `path` begins with the mount prefix.
    bool          HoldsPath(const char* path) const;

private:
    bool          EnsureLoaded();          // deferred archives: fatal when the directory is damaged
    bool          ParseDirectory(const std::uint8_t* data, std::uint32_t size, std::uint32_t directoryOffset,
                                 std::uint32_t count);
    bool          ReadLocalHeaders(CFileStream& stream, std::uint32_t directoryOffset);
    void          SortRows();
    void          BuildNameIndex();
    bool          OpenStreamForWriting();
    bool          WriteDirectory();
    std::uint32_t GetDataEnd() const;
    void          SearchFiles(CFileListSink& list, const CFileSearchSpec& spec, const CStr& extension);
    void          SearchFolders(CFileListSink& list, const CFileSearchSpec& spec);
    int           GetNameLowerBound(const char* name) const;

    bool                         m_bLoaded   = false;
    bool                         m_bDeferred = false;  // the directory is read on first use
    bool                         m_bDirty    = false;
    bool                         m_bKeepOpen = false;
    std::unique_ptr<CFileStream> m_pStream;
    CStr                         m_path;
    CStr                         m_mountPrefix;
    std::vector<CZipEntry>       m_Entries;    // in directory order; never moved while open
    std::vector<std::uint32_t>   m_Rows;       // entry indices by local-header offset
    std::vector<std::uint32_t>   m_NameIndex;  // entry indices by name (hidden names left out)
    std::unique_ptr<char[]>      m_pNames;     // every row name and extra field, one block
    int                          m_nOpenMembers  = 0;
    UINT                         m_nStreamFlags  = 0;
    std::uint32_t                m_nEndSignature = kZipEndSignature;
    bool                         m_bWritable     = false;
};
