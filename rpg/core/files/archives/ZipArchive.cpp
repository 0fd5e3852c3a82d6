/*
 * Loads a zip's central directory into m_Entries and keeps two index lists over it: m_Rows by file
 * offset, which rewriting needs, and m_NameIndex by folded name, which look-ups and folder scans
 * need. Open reads the directory at once or, when deferred, leaves that to the first EnsureLoaded.
 * OpenMember finds an entry and gives it to a CZipMemberDevice; opening with create first moves
 * the member to the end of the file and marks the archive dirty. ReleaseSharedStream then writes a
 * new directory behind the data.
 */
#include "rpg/core/files/archives/ZipArchive.h"

#include "rpg/core/files/archives/ZipMemberDevice.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/files/lists/FileListSink.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/TextRoutines.h"

#include "platform/win32/system/processes/Process.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kArchiveReadFlags  = kOpenRead | kOpenArchiveFile;
constexpr UINT kArchiveWriteFlags = kOpenRead | kOpenWrite;

// Sorting and searching both go through this fold, so they agree on the order; "\" and "/" count
// as one character and ASCII letters lose their case.
int FoldZipChar(unsigned char c)
{
    if (c == '\\') return '/';
    return ToLowerAscii(c);
}

// The length of the folder part of a path: up to and including its last separator.
std::size_t FolderLength(const char* path) { return static_cast<std::size_t>(GetFileNamePart(path) - path); }

// True when a component of `rest` before its file name begins with "-".
bool LiesInDashFolder(const char* rest)
{
    // "-old/a.txt" and "x/-y/a.txt" answer true, "-a.txt" false, since the last component is the
    // file name.
    for (const char* component = rest;;) {
        const char* end = component;
        while (*end && !IsPathSeparator(*end)) ++end;
        if (!*end) return false;  // the file name itself
        if (*component == '-') return true;
        component = end + 1;
    }
}

// Ends the process after the message box. ParseDirectory and EnsureLoaded count on that: neither
// handles a return from it.
[[noreturn]] void ExitWithZipError(const char* title, const char* format, const char* path)
{
    CStr text;
    text.Format(format, path);
    ShowErrorBox(title, text.GetCString());
    ExitProcess(static_cast<UINT>(-1));
}

} // namespace

// Refuses an empty name, an embedded null, a leading separator, a colon as second character and
// any component that is exactly "..". So "a/../b" is refused while "a..b" and ".../b" pass.
// ParseDirectory judges names as stored, without the mount prefix.
bool IsSafeZipMemberName(const char* name, std::size_t length)
{
    if (length == 0 || std::memchr(name, 0, length)) return false;
    if (IsPathSeparator(name[0]) || (length > 1 && name[1] == ':')) return false;
    for (std::size_t start = 0; start <= length;) {
        std::size_t end = start;
        while (end < length && !IsPathSeparator(name[end])) ++end;
        if (end - start == 2 && name[start] == '.' && name[start + 1] == '.') return false;
        start = end + 1;
    }
    return true;
}

int CompareZipNames(const char* a, const char* b) { return CompareZipNamesN(a, b, SIZE_MAX); }

// Answers less than, equal to or greater than zero, like strncmp. It ends at a null common to both
// names or after n characters, so a name that is a prefix of the other sorts first.
int CompareZipNamesN(const char* a, const char* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = FoldZipChar(static_cast<unsigned char>(a[i]));
        const int cb = FoldZipChar(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
    return 0;
}

std::uint64_t CZipEntry::GetFileTime() const
{
    return DosDateTimeToFileTime(Field16(ZipRecordField::kDate), Field16(ZipRecordField::kTime));
}

// ---- opening and reading the directory --------------------------------------------------------

CZipArchive::CZipArchive() = default;

CZipArchive::~CZipArchive() { Close(); }

// A mount prefix that begins with "/" is dropped and the members keep their stored names. A
// deferred open answers true without touching the file, so a missing or damaged archive shows up
// at first use, where EnsureLoaded ends the program; an immediate open answers false for a
// directory it cannot read.
bool CZipArchive::Open(const char* path, bool writable, const char* mountPrefix, bool deferred, UINT streamFlags)
{
    Close();
    m_bWritable = writable;
    m_nStreamFlags = streamFlags;
    m_path = path;
    m_mountPrefix = (mountPrefix && *mountPrefix != '/') ? mountPrefix : "";
    m_bDeferred = deferred;
    if (deferred) return true;
    // Must be set before ReadDirectory, which closes the stream at its end unless this holds.
    m_bKeepOpen = true;
    return ReadDirectory();
}

// Drops the entries, their names and the stream but keeps m_path, which EnsureLoaded still prints
// after a failed read. With m_bDeferred cleared too, EnsureLoaded answers false from here on until
// the next Open.
void CZipArchive::Close()
{
    m_pStream.reset();
    m_Entries.clear();
    m_Rows.clear();
    m_NameIndex.clear();
    m_pNames.reset();
    m_bLoaded = m_bDeferred = m_bDirty = m_bKeepOpen = false;
    m_nOpenMembers = 0;
    m_nEndSignature = kZipEndSignature;
}

bool CZipArchive::ReadDirectory()
{
    if (!m_pStream) m_pStream = std::make_unique<CFileStream>();
    CFileStream& stream = *m_pStream;
    const auto fail = [this] {
        Close();
        return false;
    };
    if (!OpenFileOn(stream, kArchiveReadFlags)) return fail();

    // The end record must be the last 22 bytes: an archive with a comment, or without an end
    // record there, is not read.
    const int fileSize = stream.GetSize();
    std::uint8_t end[kZipEndRecordBytes];
    if (fileSize < kZipEndRecordBytes || !stream.Seek(fileSize - kZipEndRecordBytes) ||
        stream.Read(end, kZipEndRecordBytes) != kZipEndRecordBytes || !IsZipEndSignature(LoadLe32(end)))
        return fail();
    const std::uint8_t* fields = end + 4;
    const std::uint32_t count = LoadLe16(fields + ZipEndField::kTotalEntries);
    const std::uint32_t directoryOffset = LoadLe32(fields + ZipEndField::kDirectoryOffset);
    const std::uint32_t directoryEnd = static_cast<std::uint32_t>(fileSize - kZipEndRecordBytes);
    // Bounds the count before ParseDirectory reserves room for it. With a directory at 886 in a
    // 1000-byte file, 978 - 886 leaves 92 bytes: two records of 46 fit and a count of 3 is
    // refused.
    if (directoryOffset > directoryEnd ||
        static_cast<std::uint64_t>(count) * kZipCentralBytes > directoryEnd - directoryOffset)
        return fail();

    // The size is what lies between the directory's offset and the end record; the end record's
    // own size field is not used.
    const std::uint32_t size = directoryEnd - directoryOffset;
    std::unique_ptr<std::uint8_t[]> directory(new std::uint8_t[size ? size : 1]);
    if (!stream.Seek(static_cast<int>(directoryOffset)) ||
        stream.Read(directory.get(), static_cast<int>(size)) != static_cast<int>(size) ||
        !ParseDirectory(directory.get(), size, directoryOffset, count) || !ReadLocalHeaders(stream, directoryOffset))
        return fail();

    // WriteEndRecord puts the same signature back, so a rewritten archive keeps the kind it had.
    m_nEndSignature = LoadLe32(end);
    m_bLoaded = true;
    SortRows();
    BuildNameIndex();
    if (!m_bKeepOpen) stream.Close();
    return true;
}

// Walks `count` central records from the start of `data`; every size and offset is checked
// against the bytes at hand and each local header against the directory's offset.
bool CZipArchive::ParseDirectory(const std::uint8_t* data, std::uint32_t size, std::uint32_t directoryOffset,
                                 std::uint32_t count)
{
    const std::size_t prefixLength = static_cast<std::size_t>(m_mountPrefix.GetLength());
    std::size_t nameBytes = 0;
    std::uint32_t at = 0;
    m_Entries.clear();
    m_Entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (size - at < static_cast<std::uint32_t>(kZipCentralBytes) || LoadLe32(data + at) != kZipCentralSignature)
            return false;
        CZipEntry entry{};
        std::memcpy(entry.m_Record, data + at + 4, kZipRecordBytes);
        const std::uint32_t variable =
            std::uint32_t(entry.GetNameLength()) + entry.GetExtraLength() + entry.Field16(ZipRecordField::kCommentLength);
        if (size - at - kZipCentralBytes < variable) return false;
        if (entry.Field16(ZipRecordField::kMethod) != 0)
            ExitWithZipError("Compressed Zip File Found",
                             "%s has been created using an unsupported type of compression.  All zip archives must be "
                             "created with compression set to none or a type of compression supported by the game "
                             "engine.",
                             m_path.GetCString());
        // A stored member's two sizes agree; its local header lies before the directory.
        if (entry.GetSize() != entry.GetCompressedSize() ||
            std::uint64_t(entry.GetLocalOffset()) + kZipLocalHeaderBytes > directoryOffset)
            return false;
        m_Entries.push_back(entry);
        // Prefix, name, terminator and extra field: with the prefix "data/", the name "a.txt" and
        // 4 extra bytes that is 5 + 5 + 1 + 4 = 15.
        nameBytes += prefixLength + entry.GetNameLength() + 1 + entry.GetExtraLength();
        at += kZipCentralBytes + variable;
    }

    // Second pass: the names (prefix + stored name) and extra fields into one block.
    m_pNames.reset(new char[nameBytes ? nameBytes : 1]);
    // The block is sized exactly by the first pass. Entries point into it, so m_pNames must live
    // as long as m_Entries.
    char* out = m_pNames.get();
    at = 0;
    for (CZipEntry& entry : m_Entries) {
        const char* stored = reinterpret_cast<const char*>(data + at + kZipCentralBytes);
        const std::size_t nameLength = entry.GetNameLength();
        entry.m_pszName = out;
        std::memcpy(out, m_mountPrefix.GetCString(), prefixLength);
        std::memcpy(out + prefixLength, stored, nameLength);
        out += prefixLength + nameLength;
        *out++ = 0;
        entry.m_pExtra = reinterpret_cast<const std::uint8_t*>(out);
        std::memcpy(out, stored + nameLength, entry.GetExtraLength());
        out += entry.GetExtraLength();
        // A hidden entry stays in m_Entries, so a rewrite keeps its bytes and its record, but
        // BuildNameIndex leaves it out and look-ups and scans do not meet it.
        entry.m_bHidden = !IsSafeZipMemberName(stored, nameLength);
        at += kZipCentralBytes + entry.GetNameLength() + entry.GetExtraLength() +
              entry.Field16(ZipRecordField::kCommentLength);
    }
    return true;
}

// Takes each member's header length from its local header, whose name and extra field may differ
// in length from the central record's; the member's data must end before the directory.
bool CZipArchive::ReadLocalHeaders(CFileStream& stream, std::uint32_t directoryOffset)
{
    for (CZipEntry& entry : m_Entries) {
        std::uint8_t header[kZipLocalHeaderBytes];
        if (!stream.Seek(static_cast<int>(entry.GetLocalOffset())) ||
            stream.Read(header, kZipLocalHeaderBytes) != kZipLocalHeaderBytes || LoadLe32(header) != kZipLocalSignature)
            return false;
        entry.m_nLocalHeaderBytes = std::uint32_t(kZipLocalHeaderBytes) + LoadLe16(header + kZipLocalNameLength) +
                                    LoadLe16(header + kZipLocalExtraLength);
        // The sum is taken in 64 bits because large 32-bit values could wrap and pass.
        if (std::uint64_t(entry.GetLocalOffset()) + entry.m_nLocalHeaderBytes + entry.GetSize() > directoryOffset)
            return false;
    }
    return true;
}

// MoveEntryToEnd takes the next row for the next member in the file, so it sorts again after
// changing offsets. Records with equal offsets keep their directory order.
void CZipArchive::SortRows()
{
    m_Rows.resize(m_Entries.size());
    for (std::uint32_t i = 0; i < m_Rows.size(); ++i) m_Rows[i] = i;
    std::stable_sort(m_Rows.begin(), m_Rows.end(), [this](std::uint32_t a, std::uint32_t b) {
        return m_Entries[a].GetLocalOffset() < m_Entries[b].GetLocalOffset();
    });
}

// The index holds positions in m_Entries; rewriting a member changes offsets and sizes but no
// name, so it stays valid. Equal names keep their directory order.
void CZipArchive::BuildNameIndex()
{
    m_NameIndex.clear();
    for (std::uint32_t i = 0; i < m_Entries.size(); ++i)
        if (!m_Entries[i].m_bHidden) m_NameIndex.push_back(i);
    std::stable_sort(m_NameIndex.begin(), m_NameIndex.end(), [this](std::uint32_t a, std::uint32_t b) {
        return CompareZipNames(m_Entries[a].m_pszName, m_Entries[b].m_pszName) < 0;
    });
}

// Look-ups call this before FindEntry, so a deferred archive is read once, at its first real use,
// and a failure there ends the program.
bool CZipArchive::EnsureLoaded()
{
    if (m_bLoaded) return true;
    if (!m_bDeferred) return false;  // closed, or its directory could not be read
    if (!ReadDirectory())
        ExitWithZipError("FATAL ERROR IN ZIP", "There is something wrong with %s.  It may be an empty or damaged archive.",
                         m_path.GetCString());
    return true;
}

// ---- look-up ----------------------------------------------------------------------------------

bool CZipArchive::HoldsPath(const char* path) const
{
    if (!path) return false;
    const std::size_t prefixLength = static_cast<std::size_t>(m_mountPrefix.GetLength());
    // The prefix has to lie within the folder part: under "data/", "data/a.txt" is held while
    // "data" is not, its folder part being empty. With an empty prefix every path but null is
    // held.
    return FolderLength(path) >= prefixLength && CompareZipNamesN(path, m_mountPrefix.GetCString(), prefixLength) == 0;
}

// Binary search over m_NameIndex. On a miss `lowerBound` gets the place where the name would
// stand: among a, c, e a search for d probes c, then e, and answers 2. Of several equal names it
// returns whichever it probes first.
CZipEntry* CZipArchive::FindEntry(const char* name, int* lowerBound)
{
    int lo = 0;
    int hi = static_cast<int>(m_NameIndex.size()) - 1;
    while (hi >= lo) {
        const int mid = (lo + hi) / 2;
        CZipEntry& entry = m_Entries[m_NameIndex[mid]];
        const int order = CompareZipNames(entry.m_pszName, name);
        if (order == 0) {
            if (lowerBound) *lowerBound = mid;
            return &entry;
        }
        if (order < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    if (lowerBound) *lowerBound = lo;
    return nullptr;
}

// Finds the first of equal names, as a scan must start there: in the folded order all names that
// begin with a folder's path stand together from this position on.
int CZipArchive::GetNameLowerBound(const char* name) const
{
    const auto at = std::lower_bound(m_NameIndex.begin(), m_NameIndex.end(), name, [this](std::uint32_t i, const char* key) {
        return CompareZipNames(m_Entries[i].m_pszName, key) < 0;
    });
    return static_cast<int>(at - m_NameIndex.begin());
}

// ---- members ----------------------------------------------------------------------------------

CFileDevice* CZipArchive::OpenMember(const char* path, UINT flags)
{
    // HoldsPath comes before EnsureLoaded, so a path outside the mount prefix does not cause a
    // deferred directory to be read.
    if (!path || !*path || !HoldsPath(path) || !EnsureLoaded() || m_Entries.empty()) return nullptr;
    CZipEntry* entry = FindEntry(path, nullptr);
    if (!entry || ((flags & kOpenListedOnly) && !entry->m_bListed)) return nullptr;

    if (flags & kOpenCreate) {
        // Refused while members are open: the move shifts bytes that they read through the shared
        // stream.
        if (!m_bWritable || m_nOpenMembers > 0 || !OpenStreamForWriting()) return nullptr;
        entry = MoveEntryToEnd(entry);
        if (!entry) return nullptr;
        // Clearing waits until after the move, because SharesBytes has to see the bytes the member
        // still occupies.
        for (const int field : {ZipRecordField::kCrc32, ZipRecordField::kCompressedSize, ZipRecordField::kSize})
            entry->SetField32(field, 0);
        entry->SetField16(ZipRecordField::kMethod, 0);
        // WriteLocalHeader writes the name but no extra field, so the length has to say so; the
        // header length below follows from it.
        entry->SetField16(ZipRecordField::kExtraLength, 0);
        entry->m_nLocalHeaderBytes = std::uint32_t(kZipLocalHeaderBytes) + entry->GetNameLength();
        WORD date = 0, time = 0;
        GetCurrentDosDateTime(&date, &time);  // local time, as GetFileTime reads it back
        entry->SetField16(ZipRecordField::kDate, date);
        entry->SetField16(ZipRecordField::kTime, time);
        if (!WriteLocalHeader(*entry)) return nullptr;
        m_bDirty = true;
        // The rewriting device must write through the shared stream: that is the stream whose
        // close writes the new directory.
        flags = (flags | kOpenWrite) & ~kOpenOwnStream;
    } else {
        flags &= ~kOpenWrite;  // members are written only by rewriting them
    }

    CZipMemberDevice* device = new CZipMemberDevice;
    if (!device->Init(*this, *entry, flags)) {
        delete device;
        return nullptr;
    }
    return device;
}

// A stream already open for writing is used as it is; one open for reading is closed and opened
// again. OpenMember has made sure by then that no member is using it.
bool CZipArchive::OpenStreamForWriting()
{
    if (!m_pStream) m_pStream = std::make_unique<CFileStream>();
    if (m_pStream->IsOpen() && (m_pStream->GetOpenFlags() & kOpenWrite)) return true;
    m_pStream->Close();
    return OpenFileOn(*m_pStream, kArchiveWriteFlags);
}

bool CZipArchive::OpenFileOn(CFileStream& stream, UINT flags) const
{
    const UINT all = m_nStreamFlags | flags;
    return (all & kOpenLiteralPath) ? stream.OpenLiteral(m_path.GetCString(), all) : stream.Open(m_path.GetCString(), all);
}

// Each success must be matched by one ReleaseSharedStream. A null answer leaves the count alone
// and needs no release.
CFileStream* CZipArchive::AcquireSharedStream()
{
    if (!m_pStream) m_pStream = std::make_unique<CFileStream>();
    if (!m_pStream->IsOpen() && !OpenFileOn(*m_pStream, kArchiveReadFlags))
        return nullptr;
    ++m_nOpenMembers;
    return m_pStream.get();
}

// The count drops first, because WriteDirectory closes the stream only when no other member is
// open. After such a close the next AcquireSharedStream opens the file again for reading, also in
// an archive that keeps its stream open.
bool CZipArchive::ReleaseSharedStream()
{
    --m_nOpenMembers;
    bool ok = true;
    if (m_bDirty && m_pStream->IsOpen() && (m_pStream->GetOpenFlags() & kOpenWrite)) ok = WriteDirectory();
    if (m_nOpenMembers == 0 && !m_bKeepOpen) m_pStream->Close();
    return ok;
}

// Where the members' data ends: the end of the last member, or of one that reaches further in
// an archive whose members overlap.
std::uint32_t CZipArchive::GetDataEnd() const
{
    std::uint32_t end = 0;
    for (const CZipEntry& entry : m_Entries) end = std::max(end, entry.GetDataEnd());
    return end;
}

bool CZipArchive::SharesBytes(const CZipEntry& entry) const
{
    // Ranges are half open: members at 0 to 100 and 100 to 150 touch but share nothing.
    for (const CZipEntry& other : m_Entries)
        if (&other != &entry && other.GetLocalOffset() < entry.GetDataEnd() && entry.GetLocalOffset() < other.GetDataEnd())
            return true;
    return false;
}

// Makes the member the last one in the file, closing the gap it leaves. A member whose bytes
// another record also covers (a damaged or hand-made archive) keeps them for that record: it is
// appended behind the data instead, leaving its old bytes in place.
CZipEntry* CZipArchive::MoveEntryToEnd(CZipEntry* entry)
{
    if (SharesBytes(*entry)) {
        entry->SetField32(ZipRecordField::kLocalOffset, GetDataEnd());
        SortRows();
        return entry;
    }
    const std::uint32_t index = static_cast<std::uint32_t>(entry - m_Entries.data());
    const auto row = std::find(m_Rows.begin(), m_Rows.end(), index);
    if (row + 1 == m_Rows.end()) return entry;

    CZipEntry& next = m_Entries[*(row + 1)];
    // The distance runs to the next member's start and so swallows any gap. With members at 0, 100
    // and 250 and an end of 300, moving the first gives 100: CopyWithin shifts 200 bytes, the
    // others land at 0 and 150, and the moved member goes to 200.
    const std::uint32_t delta = next.GetLocalOffset() - entry->GetLocalOffset();
    const std::uint32_t end = GetDataEnd();
    if (!m_pStream->CopyWithin(static_cast<int>(entry->GetLocalOffset()), static_cast<int>(next.GetLocalOffset()),
                               static_cast<int>(end - next.GetLocalOffset())))
        return nullptr;
    for (auto later = row + 1; later != m_Rows.end(); ++later) {
        CZipEntry& moved = m_Entries[*later];
        moved.SetField32(ZipRecordField::kLocalOffset, moved.GetLocalOffset() - delta);
    }
    entry->SetField32(ZipRecordField::kLocalOffset, end - delta);
    SortRows();
    return entry;
}

bool CZipArchive::WriteLocalHeader(const CZipEntry& entry)
{
    // The local header's fields are the central record's from "version needed" to "extra length".
    std::uint8_t header[kZipLocalHeaderBytes];
    StoreLe32(header, kZipLocalSignature);
    std::memcpy(header + 4, entry.m_Record + ZipRecordField::kVersionNeeded, kZipLocalHeaderBytes - 4);
    const int nameLength = entry.GetNameLength();
    // m_pszName carries the mount prefix, which is not part of the name in the file.
    const char* stored = entry.m_pszName + m_mountPrefix.GetLength();
    return m_pStream->Seek(static_cast<int>(entry.GetLocalOffset())) &&
           m_pStream->Write(header, kZipLocalHeaderBytes) == kZipLocalHeaderBytes &&
           m_pStream->Write(stored, nameLength) == nameLength;
}

// Writes the central directory behind the last member's data and the end record after it. The
// comments of the records are not kept, so they are written without.
bool CZipArchive::WriteDirectory()
{
    // The new member's size must be in its entry by now, or the directory would land on its data.
    const std::uint32_t directoryOffset = GetDataEnd();
    std::vector<std::uint8_t> directory;
    for (const std::uint32_t index : m_Rows) {
        const CZipEntry& entry = m_Entries[index];
        std::uint8_t record[kZipCentralBytes];
        StoreLe32(record, kZipCentralSignature);
        std::memcpy(record + 4, entry.m_Record, kZipRecordBytes);
        StoreLe16(record + 4 + ZipRecordField::kCommentLength, 0);
        const char* stored = entry.m_pszName + m_mountPrefix.GetLength();
        directory.insert(directory.end(), record, record + kZipCentralBytes);
        directory.insert(directory.end(), stored, stored + entry.GetNameLength());
        directory.insert(directory.end(), entry.m_pExtra, entry.m_pExtra + entry.GetExtraLength());
    }
    const int size = static_cast<int>(directory.size());
    const bool written = m_pStream->Seek(static_cast<int>(directoryOffset)) &&
                         m_pStream->Write(directory.data(), size) == size && WriteEndRecord(directoryOffset);
    m_bDirty = false;
    // Readers that opened while the member was rewritten keep the stream until they close.
    const bool closed = m_nOpenMembers > 0 || m_pStream->Close();
    return written && closed;
}

bool CZipArchive::WriteEndRecord(std::uint32_t directoryOffset)
{
    const int position = m_pStream->GetPosition();
    const std::uint32_t count = GetEntryCount();
    std::uint8_t end[kZipEndRecordBytes] = {};
    std::uint8_t* fields = end + 4;
    StoreLe32(end, m_nEndSignature);
    StoreLe16(fields + ZipEndField::kEntriesOnDisk, count);
    StoreLe16(fields + ZipEndField::kTotalEntries, count);
    StoreLe32(fields + ZipEndField::kDirectorySize, static_cast<std::uint32_t>(position) - directoryOffset);
    StoreLe32(fields + ZipEndField::kDirectoryOffset, directoryOffset);
    // The cut removes what an earlier, longer file still held behind the new end record, which
    // readers look for in the last 22 bytes.
    return position >= 0 && m_pStream->Write(end, kZipEndRecordBytes) == kZipEndRecordBytes &&
           m_pStream->SetSize(position + kZipEndRecordBytes);
}

// ---- folder scans -----------------------------------------------------------------------------

void CZipArchive::Search(CFileListSink& list, const CFileSearchSpec& spec)
{
    if (spec.GetExtensionCount() == 0) return;
    const char* folder = spec.GetFolder();
    // Comparing over the shorter of the two lets a search start above the mount as well as inside
    // it: with the prefix "data/maps/", both "data/" and "data/maps/town/" go on, while "music/"
    // stops before a deferred directory is read.
    const std::size_t shorter = std::min(std::strlen(folder), static_cast<std::size_t>(m_mountPrefix.GetLength()));
    if (CompareZipNamesN(folder, m_mountPrefix.GetCString(), shorter) != 0 || !EnsureLoaded()) return;
    for (int i = 0; i < spec.GetExtensionCount(); ++i) {
        if (spec.IsListingFolders())
            SearchFolders(list, spec);
        else
            SearchFiles(list, spec, spec.GetExtension(i));
    }
}

void CZipArchive::SearchFiles(CFileListSink& list, const CFileSearchSpec& spec, const CStr& extension)
{
    const char* folder = spec.GetFolder();
    const std::size_t folderLength = std::strlen(folder);
    CStr filter;
    if (extension.IsNotEmpty()) {
        filter = ".";
        filter.Append(extension);
    }
    const std::size_t filterLength = static_cast<std::size_t>(filter.GetLength());
    for (std::size_t k = static_cast<std::size_t>(GetNameLowerBound(folder)); k < m_NameIndex.size(); ++k) {
        CZipEntry& entry = m_Entries[m_NameIndex[k]];
        const char* name = entry.m_pszName;
        if (CompareZipNamesN(name, folder, folderLength) != 0) break;
        const std::size_t length = std::strlen(name);
        // `length - 1` is valid because empty names are hidden and so not indexed.
        if (IsPathSeparator(name[length - 1])) continue;  // a folder entry of another tool, not a file
        if (filterLength && (length < filterLength || CompareZipNames(name + length - filterLength, filter.GetCString()) != 0))
            continue;
        if (spec.GetMode() == CFileSearchSpec::kModeSkipDash && LiesInDashFolder(name + folderLength)) continue;
        const char* listed = spec.IsNamesOnly() ? GetFileNamePart(name) : name;
        // OpenMember reads this mark for kOpenListedOnly. A name the list did not take clears it.
        entry.m_bListed = list.AddIfNew(listed, entry.GetSize(), entry.GetFileTime()) ? 1 : 0;
    }
}

// Folders are derived from the member names; no folder records are needed. For the folder "data/"
// the member "data/maps/town/a.txt" yields "data/maps" and "data/maps/town", or "maps" and "town"
// when names alone are wanted. kModeFolderOnly stops after the first level.
void CZipArchive::SearchFolders(CFileListSink& list, const CFileSearchSpec& spec)
{
    const char* folder = spec.GetFolder();
    const std::size_t folderLength = std::strlen(folder);
    const char* prefix = spec.GetPrefix();
    const std::size_t prefixLength = std::strlen(prefix);
    CStr added, last;
    for (std::size_t k = static_cast<std::size_t>(GetNameLowerBound(folder)); k < m_NameIndex.size(); ++k) {
        const char* name = m_Entries[m_NameIndex[k]].m_pszName;
        if (CompareZipNamesN(name, folder, folderLength) != 0) break;
        const char* rest = name + folderLength;
        const char* restEnd = GetFileNamePart(rest);  // the folder part of the rest ends here
        for (const char* component = rest; component < restEnd;) {
            const char* end = component;
            while (!IsPathSeparator(*end)) ++end;
            const std::size_t length = static_cast<std::size_t>(end - component);
            if (length >= prefixLength && CompareZipNamesN(component, prefix, prefixLength) == 0) {
                if (spec.IsNamesOnly())
                    added.AssignChars(component, static_cast<int>(length));
                else
                    added.AssignChars(name, static_cast<int>(end - name));
                if (added.CompareNoCase(last) != 0) {
                    list.AddIfNew(added.GetCString(), 0, 0);
                    last = added;
                }
            }
            if (spec.GetMode() == CFileSearchSpec::kModeFolderOnly) break;
            // Comes after the listing, so the dash folder itself is reported but nothing below it.
            if (spec.GetMode() == CFileSearchSpec::kModeSkipDash && *component == '-') break;
            component = end + 1;
        }
    }
}

// ---- writability and times --------------------------------------------------------------------

bool CZipArchive::CanWrite(const char* path, bool* answer)
{
    // False means the path is not a member here and leaves `answer` untouched; true means `answer`
    // has been set.
    if (!HoldsPath(path) || !EnsureLoaded() || !FindEntry(path, nullptr)) return false;
    *answer = m_bWritable && ::CanWrite(m_path.GetCString(), m_nStreamFlags);
    return true;
}

bool CZipArchive::IsNewerThan(const char* path, const char* otherPath)
{
    // Compares the archive file's own time, not the member's, and so needs no directory.
    return HoldsPath(path) && ::IsNewerThan(m_path.GetCString(), m_nStreamFlags, otherPath, 0);
}

std::uint64_t CZipArchive::GetFileTime(const char* path, int)
{
    if (!HoldsPath(path) || !EnsureLoaded()) return 0;
    // A path under the prefix that names no member gets the time of the archive file below.
    if (const CZipEntry* entry = FindEntry(path, nullptr)) return entry->GetFileTime();
    return GetPathFileTime(m_path.GetCString(), m_nStreamFlags, kFileTimeLastWrite);
}
