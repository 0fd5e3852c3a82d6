/*
 * Serves the members of mounted archives as read-only files behind a FileDevice, so that Stream
 * can open them like files on disk. Mounting reads an archive's directory through a temporary
 * Stream, sorts and indexes the names where needed, and leaves the archive in a global list. An
 * open searches that list, claims a slot of a fixed table of open members and gives the slot
 * number out as the handle. Reads go from the slot to the archive's ReadRaw, through zlib for
 * deflated members, and then past a running CRC-32. The list, the table and each archive's raw
 * file position are plain shared state without a lock.
 */
#include "racing/zel/src/file/ZipFile.h"

#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/LocalDevice.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"

#include "platform/win32/files/Files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>
#include <zlib.h>

namespace {

// The signatures as coreLoadU32 gives them: 0x06054B50 lies in the file as the bytes 50 4B 05 06,
// "PK" and two numbers.
constexpr std::uint32_t kEndOfDirectory  = 0x06054B50;
constexpr std::uint32_t kCentralHeader   = 0x02014B50;
constexpr std::uint32_t kLocalHeader     = 0x04034B50;
// The three sizes cover the fixed part of each zip record; names, extra fields and comments of
// varying length follow it.
constexpr int           kEndRecordSize   = 22;
constexpr int           kCentralSize     = 46;
constexpr int           kLocalSize       = 30;
constexpr int           kOptimizedStart  = 2048;
constexpr int           kPiece           = 4096;

// Head of the list linked through m_next, newest archive first. Constructors and destructors keep
// it up to date.
zipFile*          g_archives = nullptr;
// The read-only default device from before the zip device took its place; null while no default
// mount has replaced it.
const FileDevice* g_baseDevice = nullptr;
bool              g_logOpens = false;

// State of one open member. A slot is free while archive is null. position counts bytes given out,
// consumed counts stored bytes fetched from the archive; for a deflated member the two run apart.
// zlib holds pointers to inflate and into input, so an entry in use must not be copied or moved.
struct OpenMember {
    zipFile*      archive = nullptr;
    zipEntry      entry{};
    int           index = -1;
    std::uint32_t position = 0;
    std::uint32_t consumed = 0;
    // The CRC-32 of the bytes read in order from the start, while they have been.
    bool          checking = false;
    std::uint32_t expectedCrc = 0;
    std::uint32_t crc = 0;
    std::uint32_t checked = 0;
    z_stream      inflate{};
    bool          inflating = false;
    std::uint8_t  input[kPiece];
};
OpenMember g_members[zipFile::kOpenMembers];

// zlib takes its memory from the engine heap.
voidpf ZipAlloc(voidpf, uInt items, uInt size)
{
    // Blocks from here go back through ZipFree, so both functions must stay on the same heap.
    return memAllocate(std::size_t(items) * size, "zipfile.cpp", __LINE__);
}
void ZipFree(voidpf, voidpf address) { memFree(address); }

// An entry carries no method field, so unequal sizes are what marks a deflated member. ReadZip
// keeps to this by giving a stored member the same value for both sizes.
bool IsDeflated(const zipEntry& e) { return e.size != e.storedSize; }

// A member that is not what the directory says it is means the disc cannot be trusted: after
// the report that names the member, the fatal box ends the program.
void DiscError() { coreFatalf("Fatal disc error"); }

// Sets up zlib for a new member; on success ZipClose must later release it, which inflating
// records.
bool StartInflate(OpenMember& m)
{
    m.inflate = z_stream{};
    m.inflate.zalloc = ZipAlloc;
    m.inflate.zfree = ZipFree;
    // Negative window bits select raw deflate data: zip members have no zlib header or trailer,
    // and with positive bits inflate would reject their first bytes.
    if (inflateInit2(&m.inflate, -MAX_WBITS) != Z_OK)
        return false;
    m.inflating = true;
    return true;
}

// ---- the zip device -------------------------------------------------------------------------

bool CheckedOnce(int slot);
int  ZipClose(int handle);

// Finds the member in the newest archive that has it, so a later mount hides equal names in
// earlier ones. The answer is a slot number, or -1 for an unknown name, a full table or a member
// that fails its check. After a match, failure does not fall through to older archives.
int ZipOpen(const char* name, bool readOnly)
{
    if (!readOnly) {
        coreErrorf("zipFile::zipOpen: This shouldn't happen.");
        return -1;
    }
    for (zipFile* archive = g_archives; archive; archive = archive->Next()) {
        const int index = archive->Find(name);
        if (index < 0)
            continue;
        int slot = 0;
        while (slot < zipFile::kOpenMembers && g_members[slot].archive)
            ++slot;
        if (slot == zipFile::kOpenMembers)
            return -1;
        OpenMember& m = g_members[slot];
        // The entry is copied into the slot, so reads need the archive just for its raw bytes,
        // names and check marks.
        m.entry = archive->Entry(index);
        m.index = index;
        m.position = m.consumed = 0;
        // Checking is on where the archive knows a CRC-32 for the member, as one read by ReadZip
        // does; members of optimized archives have none and are not checked.
        m.checking = archive->Crc(index, m.expectedCrc);
        m.crc = m.checked = 0;
        m.inflating = false;
        if (IsDeflated(m.entry) && !StartInflate(m)) {
            coreErrorf("zipFile::Open(%s) - inflateInit failed.", name);
            return -1;
        }
        // This claims the slot. It comes after StartInflate, so that a failure there leaves the
        // slot free, and before CheckedOnce, whose reads go through MemberOf and would be refused
        // without it.
        m.archive = archive;
        if (!CheckedOnce(slot))
            return -1;
        if (g_logOpens)
            coreDisplayf("::OPEN::(%s)", name);
        return slot;
    }
    return -1;
}

int ZipCreate(const char*)
{
    coreErrorf("Cannot create on zip file");
    return -1;
}

int ZipWrite(int, const void*, int)
{
    coreErrorf("Cannot write on zip file");
    return -1;
}

// Turns a handle into its slot, or null when it is out of range or the slot is closed. Slots are
// reused, so a stale handle may reach a member opened later.
OpenMember* MemberOf(int handle)
{
    if (handle < 0 || handle >= zipFile::kOpenMembers || !g_members[handle].archive)
        return nullptr;
    return &g_members[handle];
}

// Adds bytes just read at `from` to the member's check; false once a member read whole in order
// turns out not to be the member its directory describes.
bool Checked(OpenMember& m, std::uint32_t from, const void* bytes, int count)
{
    // Bytes count towards the CRC when they continue exactly where the last checked ones ended.
    // After a seek, reads elsewhere pass unchecked and leave the running value alone. A failed
    // read (count below 0) also passes here, and ZipRead hands its -1 on.
    if (!m.checking || from != m.checked || count <= 0)
        return true;
    m.crc = std::uint32_t(crc32(m.crc, static_cast<const Bytef*>(bytes), uInt(count)));
    m.checked += std::uint32_t(count);
    // The CRC is compared once the last byte is in: a member of 10000 bytes read in pieces of 4096
    // passes at 4096 and 8192 and is judged at 10000.
    if (m.checked < m.entry.size || m.crc == m.expectedCrc)
        return true;
    // Switched off before the report, so that a caller that catches the fatal exit does not run
    // into the same check again.
    m.checking = false;
    coreErrorf("zipFile: member '%s' is damaged (its CRC-32 is %08X, not %08X).", m.archive->MemberName(m.index),
               m.crc, m.expectedCrc);
    DiscError();
    return false;
}

// Reads from the current position and answers the bytes delivered, 0 at the end, or -1 on failure.
// A stored member is one raw read; a deflated one is fed to zlib piece by piece until the request
// is filled.
int ZipRead(int handle, void* buffer, int count)
{
    OpenMember* m = MemberOf(handle);
    if (!m || count < 0)
        return -1;
    // Cuts the request to what remains: at position 9000 of 10000, a request for 4096 becomes
    // 1000. The subtraction is unsigned and relies on position never passing the size, which this
    // cut and the clamp in ZipSeek keep true.
    count = static_cast<int>(std::min<std::uint32_t>(count, m->entry.size - m->position));
    if (count == 0)
        return 0;
    const std::uint32_t from = m->position;
    if (!IsDeflated(m->entry)) {
        const int read = m->archive->ReadRaw(m->entry.dataOffset + m->position, buffer, count);
        if (read > 0)
            m->position += read;
        return Checked(*m, from, buffer, read) ? read : -1;
    }
    z_stream& z = m->inflate;
    z.next_out = static_cast<Bytef*>(buffer);
    z.avail_out = static_cast<uInt>(count);
    while (z.avail_out > 0) {
        // With all its input taken, the stream may still hold output for this read.
        const std::uint32_t left = m->entry.storedSize - m->consumed;
        // New input is fetched when the last piece is used up. Unused input stays in the slot
        // between calls, so a small read continues in the middle of a piece.
        if (z.avail_in == 0 && left > 0) {
            const int piece = static_cast<int>(std::min<std::uint32_t>(kPiece, left));
            // ReadRaw may answer short for an archive in memory; a partial piece counts as failure
            // here.
            if (m->archive->ReadRaw(m->entry.dataOffset + m->consumed, m->input, piece) != piece)
                return -1;
            m->consumed += piece;
            z.next_in = m->input;
            z.avail_in = static_cast<uInt>(piece);
        }
        const int status = ::inflate(&z, Z_SYNC_FLUSH);
        // The end of the deflate data is no error by itself; if it comes before the request is
        // filled, the test of produced below reports it.
        if (status == Z_STREAM_END)
            break;
        // Z_BUF_ERROR means that zlib could make no progress for now, so the loop goes round again
        // for more input instead of giving up.
        if (status != Z_OK && status != Z_BUF_ERROR) {
            coreErrorf("zipFile: member '%s' is damaged (its data does not inflate: %s).",
                       m->archive->MemberName(m->index), z.msg ? z.msg : "no reason given");
            DiscError();
            return -1;
        }
        if (status == Z_BUF_ERROR && z.avail_in == 0 && m->consumed >= m->entry.storedSize)
            break;   // the data ended before the member's size: a short member
    }
    // zlib counts avail_out down as it writes, so the difference is what this call delivered.
    // Since count was already cut to the member's size, any shortfall means that the data is too
    // short.
    const int produced = count - static_cast<int>(z.avail_out);
    m->position += produced;
    if (produced < count) {
        coreErrorf("zipFile: member '%s' is damaged (its data ends %u bytes before its size).",
                   m->archive->MemberName(m->index), unsigned(m->entry.size - m->position));
        DiscError();
        return -1;
    }
    return Checked(*m, from, buffer, produced) ? produced : -1;
}

// Moves the position and answers the new one, or -1 for a bad handle or origin. A stored member
// just takes the new number; deflated data has no random access, so a forward seek inflates and
// discards.
int ZipSeek(int handle, int offset, int origin)
{
    OpenMember* m = MemberOf(handle);
    if (!m)
        return -1;
    std::int64_t target;
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = std::int64_t(m->position) + offset; break;
    case 2: target = std::int64_t(m->entry.size) + offset; break;
    default: return -1;
    }
    // A target outside the member lands on its start or end instead of failing; the 64-bit sum
    // above cannot overflow before this cut.
    target = std::clamp<std::int64_t>(target, 0, m->entry.size);
    if (!IsDeflated(m->entry)) {
        m->position = static_cast<std::uint32_t>(target);
        return static_cast<int>(target);
    }
    // Going back means starting over. From 9000 to 5000, the stream is reset and 4096 and then 904
    // bytes are inflated again, so repeated backward seeks in a large member are slow.
    if (target < m->position) {
        inflateReset(&m->inflate);
        // Input left from the old place must be dropped, because the next read fetches from the
        // start of the member's data again.
        m->inflate.avail_in = 0;
        m->position = m->consumed = 0;
    }
    std::uint8_t scratch[kPiece];
    while (m->position < target) {
        const int piece = static_cast<int>(std::min<std::int64_t>(kPiece, target - m->position));
        if (ZipRead(handle, scratch, piece) <= 0)
            break;
    }
    // When a read fails on the way, this is the position reached, not the target, so callers must
    // compare.
    return static_cast<int>(m->position);
}

// A member is read whole once per mount, the first time it is opened, so that it is checked
// against its CRC-32 before anyone reads it in any order; it is then back at its start. A member
// that fails is closed again, also when a test catches the fatal exit.
bool CheckedOnce(int slot)
{
    OpenMember& m = g_members[slot];
    if (!m.checking || m.archive->Checked(m.index))
        return true;
    // The guard closes the slot from its destructor, so the early return and an exception thrown
    // by the fatal report both give it back.
    struct CloseUnlessChecked {
        int  slot;
        bool checked = false;
        ~CloseUnlessChecked()
        {
            if (!checked)
                ZipClose(slot);
        }
    } guard{slot};
    // The data itself is thrown away; the reads are made for the checks inside ZipRead. An empty
    // member skips the loop and counts as checked.
    std::uint8_t scratch[kPiece];
    while (m.position < m.entry.size)
        if (ZipRead(slot, scratch, kPiece) <= 0)
            return false;
    // The mark belongs to the archive, so later opens of this member skip the whole pass. They
    // keep checking on, and a read in order from the start is verified again.
    m.archive->SetChecked(m.index);
    m.checking = false;
    // The open succeeds only if the member is really back at its start; for a deflated one this
    // resets the inflater.
    guard.checked = ZipSeek(slot, 0, 0) == 0;
    return guard.checked;
}

int ZipClose(int handle)
{
    OpenMember* m = MemberOf(handle);
    if (!m)
        return -1;
    // Releases zlib's memory while the stream still knows its state; clearing archive afterwards
    // makes the slot free for the next open.
    if (m->inflating)
        inflateEnd(&m->inflate);
    m->inflating = false;
    m->archive = nullptr;
    return 0;
}

int ZipSize(int handle)
{
    OpenMember* m = MemberOf(handle);
    return m ? static_cast<int>(m->entry.size) : -1;
}

// Reports each member whose name starts with the folder, with that prefix cut off, and answers how
// many there were. Subfolders are included: for "a", the member "a/b/c.txt" is reported as
// "b/c.txt". An empty folder matches all names, and a name present in two archives is reported
// twice.
int ZipFindFiles(const char* folder, fiFindCallback callback, void* user)
{
    char prefix[zipNameHeap::kMaxName + 2];
    zipNameHeap::Normalize(folder, prefix, zipNameHeap::kMaxName);
    std::size_t length = std::strlen(prefix);
    // The closing slash keeps "car" from matching "cars/x"; the buffer has room for it beyond the
    // size given to Normalize.
    if (length && prefix[length - 1] != '/') {
        prefix[length++] = '/';
        prefix[length] = '\0';
    }
    int matches = 0;
    for (zipFile* archive = g_archives; archive; archive = archive->Next()) {
        for (int i = 0; i < archive->MemberCount(); ++i) {
            const char* name = archive->MemberName(i);
            if (name && std::strncmp(name, prefix, length) == 0) {
                callback(name + length, 0, user);
                ++matches;
            }
        }
    }
    return matches;
}

// Describes where a member lies in its archive, for a caller that reads it through the overlapped
// handle itself. No slot is taken, nothing is inflated and no CRC is checked; differing sizes in
// the answer tell the caller that the data is deflated.
bool ZipPaging(const char* name, fiPagingInfo* out)
{
    for (zipFile* archive = g_archives; archive; archive = archive->Next()) {
        const int index = archive->Find(name);
        if (index < 0)
            continue;
        const zipEntry& e = archive->Entry(index);
        // Positions are given in sectors of 2048 bytes, so data at 6144 is sector 3, and data at
        // 6200 cannot be expressed and is refused.
        if (e.dataOffset % 2048 != 0) {
            coreErrorf("zipFile::zipPaging(%s) - file not on 2k boundary", name);
            return false;
        }
        out->firstSector = e.dataOffset / 2048;
        out->size = e.size;
        out->storedSize = e.storedSize;
        out->handle = archive->OverlappedHandle();
        if (g_logOpens)
            coreDisplayf("::OPEN::(%s)", name);
        return true;
    }
    return false;
}

// Filled by position, so the order must follow the members of FileDevice.
const FileDevice kZipDevice = {ZipOpen, ZipCreate, ZipRead, ZipWrite,   ZipSeek,
                               ZipClose, ZipFindFiles, ZipSize, nullptr, ZipPaging};

// Name order of the directory: without regard to case, "/" and "\" equal.
int CompareNames(const char* a, const char* b)
{
    char left[zipNameHeap::kMaxName + 1], right[zipNameHeap::kMaxName + 1];
    zipNameHeap::Normalize(a, left, sizeof left);
    zipNameHeap::Normalize(b, right, sizeof right);
    return std::strcmp(left, right);
}

} // namespace

// ---- mounting -------------------------------------------------------------------------------

zipFile::zipFile()
{
    // Linked in at the head on construction, before anything is mounted; this is what lets the
    // newest archive win a look-up.
    m_next = g_archives;
    g_archives = this;
}

// Open members go first, since their slots point to this archive and would otherwise outlive it. A
// block given to MountMemory is not freed here; it stays the caller's.
zipFile::~zipFile()
{
    for (OpenMember& m : g_members)   // members of this archive cannot be read any more
        if (m.archive == this)
            ZipClose(static_cast<int>(&m - g_members));
    delete[] m_directory;
    delete[] m_crcs;
    if (m_handle >= 0 && m_device)
        m_device->Close(m_handle);
    if (m_overlapped > 0)
        fiWin32LowLevelFunctions().Close(m_overlapped);
    for (zipFile** link = &g_archives; *link; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
}

zipFile* zipFile::First() { return g_archives; }
void zipFile::SetLogOpens(bool on) { g_logOpens = on; }
const FileDevice& zipFile::GetDevice() { return kZipDevice; }
const FileDevice* zipFile::BaseDevice() { return g_baseDevice; }

// Each delete unlinks the head in the destructor, which is what moves the loop on. It follows that
// every archive in the list must have been made with new.
void zipFile::CloseAll()
{
    while (g_archives)
        delete g_archives;
    // With no archive left, read-only opens go back to the device they used before.
    if (g_baseDevice) {
        // The old device is put back only while the zip device is still the default, so a device
        // set by someone else meanwhile is kept.
        if (Stream::GetReadOnlyDevice() == &kZipDevice)
            Stream::SetReadOnlyDevice(g_baseDevice);
        g_baseDevice = nullptr;
    }
}

// Also makes the zip device the default for read-only opens, so plain Stream::Open calls find the
// members.
bool zipFile::MountDefault(const char* fileName) { return Mount(fileName, nullptr, true); }
// Reads the archive from the local device and leaves the default device alone.
bool zipFile::Init(const char* fileName) { return Mount(fileName, &fiLocalDevice(), false); }

bool zipFile::Mount(const char* fileName, const FileDevice* device, bool makeDefault)
{
    // Remembered at the first default mount only; at a second one the current default would be the
    // zip device itself, and the way back would be lost.
    if (!g_baseDevice && makeDefault) {
        g_baseDevice = Stream::GetReadOnlyDevice();
        Stream::SetReadOnlyDevice(&kZipDevice);
    }
    // The caller's device comes first, then the one beneath the zip device, then the local one.
    m_device = device ? device : g_baseDevice ? g_baseDevice : &fiLocalDevice();
    Stream* stream = Stream::OpenOn(fileName, m_device, true);
    if (!stream) {
        coreWarningf("%s: No such file, or it cannot be opened.", fileName);
        return false;
    }
    const int size = stream->Size();
    if (size == 0)
        coreWarningf("%s: The file is empty.", fileName);
    const bool ok = size > 0 && ReadDirectory(stream, static_cast<std::uint32_t>(size), fileName);
    stream->Close();
    if (!ok)
        return false;
    // The stream's handle went with its Close, so the archive opens its own for the member reads.
    // The raw position of -1 means unknown and makes the first read seek.
    m_handle = m_device->Open(fileName, true);
    m_rawPosition = -1;
    // A second handle for ZipPaging. Unbuffered access needs sector-aligned offsets and sizes,
    // hence the boundary rule there. A failure here leaves -1 and does not fail the mount.
    HANDLE overlapped = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED | FILE_FLAG_NO_BUFFERING, nullptr);
    m_overlapped = overlapped == INVALID_HANDLE_VALUE ? -1 : static_cast<int>(reinterpret_cast<std::intptr_t>(overlapped));
    return m_handle >= 0;
}

// The directory is read through a stream that does not own the block, but members are later copied
// straight from it, so the block must stay valid and unchanged as long as the archive.
bool zipFile::MountMemory(const char* name, const void* bytes, std::uint32_t size)
{
    Stream* stream = Stream::OpenMemory(const_cast<void*>(bytes), static_cast<int>(size), false);
    if (!stream)
        return false;
    const bool ok = ReadDirectory(stream, size, name);
    stream->Close();
    if (ok) {
        m_memory = static_cast<const std::uint8_t*>(bytes);
        m_memorySize = size;
    }
    return ok;
}

// The first four bytes choose the format. ReadOptimized carries on right behind them, while
// ReadZip seeks for itself; a file too short for them goes to ReadZip, which refuses it.
bool zipFile::ReadDirectory(Stream* stream, std::uint32_t archiveSize, const char* name)
{
    char magic[4] = {};
    const bool full = stream->Read(magic, 4) == 4;
    if (full && (std::memcmp(magic, "QWIB", 4) == 0 || std::memcmp(magic, "Qwib", 4) == 0))
        return ReadOptimized(stream, archiveSize, name, magic[1] == 'w');
    return ReadZip(stream, archiveSize, name);
}

// Layout: magic, three 32-bit numbers, then at 2048 the directory of 16 bytes per entry, and the
// name heap right behind it. A packed heap is adopted as it is; plain names are sorted and packed
// first.
bool zipFile::ReadOptimized(Stream* stream, std::uint32_t archiveSize, const char* name, bool packed)
{
    coreDisplayf("'%s' is optimized archive.", name);
    std::uint8_t header[12];
    if (stream->Read(header, 12) != 12)
        return false;
    const std::uint32_t count = coreLoadU32(header), directorySize = coreLoadU32(header + 4), heapSize = coreLoadU32(header + 8);
    const std::uint64_t end = std::uint64_t(kOptimizedStart) + directorySize + heapSize;
    // With 100 entries the directory must be exactly 1600 bytes, and with a heap of 3000 the file
    // at least 6648. The limit on count keeps 16 times count within an int, which the casts below
    // need.
    if (directorySize != std::uint64_t(count) * 16 || end > archiveSize || count > 0x7FFFFFF) {
        coreWarningf("%s: Optimized archive directory does not fit the file.", name);
        return false;
    }
    auto directory = std::make_unique<std::uint8_t[]>(directorySize ? directorySize : 1);
    auto* heap = new ("zipfile.cpp", __LINE__) std::uint8_t[heapSize ? heapSize : 1];
    std::unique_ptr<std::uint8_t[]> heapOwner(heap);
    if (stream->Seek(kOptimizedStart) < 0 || stream->Read(directory.get(), static_cast<int>(directorySize)) !=
                                                 static_cast<int>(directorySize) ||
        stream->Read(heap, static_cast<int>(heapSize)) != static_cast<int>(heapSize))
        return false;
    coreDisplayf("%s: %d files in central directory (%d bytes + %d string heap = %d total).", name,
                 static_cast<int>(count), static_cast<int>(directorySize), static_cast<int>(heapSize),
                 static_cast<int>(directorySize + heapSize));

    m_count = static_cast<int>(count);
    m_directory = new ("zipfile.cpp", __LINE__) zipEntry[count ? count : 1];
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = directory.get() + 16 * i;
        zipEntry& entry = m_directory[i];
        entry = {coreLoadU32(e), coreLoadU32(e + 4), coreLoadU32(e + 8), coreLoadU32(e + 12)};
        // The name offset is tested for its start only; where the name ends is tested below for
        // plain names, and by the decoding in IndexNames for packed ones.
        const bool fits = entry.name < heapSize && std::uint64_t(entry.dataOffset) + entry.storedSize <= archiveSize;
        if (!fits) {
            coreWarningf("%s: Optimized archive entry %d lies outside the file.", name, static_cast<int>(i));
            return false;
        }
    }
    if (packed) {
        zipNameHeap names;
        // Ownership passes to the name heap here, so heapOwner must let go or the block would be
        // freed twice.
        names.Adopt(heapOwner.release(), heapSize);
        return IndexNames(names, name);
    }
    // Plain names: each must end inside the heap.
    std::vector<char*> names(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        char* text = reinterpret_cast<char*>(heap) + m_directory[i].name;
        // memchr goes first: it proves that a terminator lies inside the heap, without which
        // strlen could run past the block.
        if (!std::memchr(text, 0, heapSize - m_directory[i].name) || std::strlen(text) > zipNameHeap::kMaxName) {
            coreWarningf("%s: Optimized archive entry %d has a broken name.", name, static_cast<int>(i));
            return false;
        }
        names[i] = text;
    }
    return SortAndPack(names.data(), name);
}

// Works in two passes: the central directory in one sweep for names, sizes and CRCs, then each
// local header for the place of the data. The end record must be the last 22 bytes of the file, so
// an archive with a trailing comment is refused.
bool zipFile::ReadZip(Stream* stream, std::uint32_t archiveSize, const char* name)
{
    std::uint8_t end[kEndRecordSize];
    if (archiveSize < kEndRecordSize || stream->Seek(static_cast<int>(archiveSize - kEndRecordSize)) < 0 ||
        stream->Read(end, kEndRecordSize) != kEndRecordSize || coreLoadU32(end) != kEndOfDirectory) {
        coreWarningf("%s: Central directory signature not found (zipfile comments not supported).", name);
        return false;
    }
    if (coreLoadU16(end + 4) != coreLoadU16(end + 6)) {
        coreWarningf("%s: Multi-part zipfiles not supported.", name);
        return false;
    }
    const std::uint32_t count = coreLoadU16(end + 8);
    const std::uint32_t directorySize = coreLoadU32(end + 12), directoryOffset = coreLoadU32(end + 16);
    // The sums are made in 64 bits so that large values cannot wrap round and pass. Ten entries
    // need at least 460 bytes of directory.
    if (std::uint64_t(directoryOffset) + directorySize > archiveSize ||
        std::uint64_t(count) * kCentralSize > directorySize) {
        coreWarningf("%s: Central directory does not fit the file.", name);
        return false;
    }
    if (stream->Seek(static_cast<int>(directoryOffset)) < 0)
        return false;

    m_directory = new ("zipfile.cpp", __LINE__) zipEntry[count ? count : 1];
    m_crcs = new ("zipfile.cpp", __LINE__) std::uint32_t[count ? count : 1];
    m_checked.assign(count, false);
    std::vector<std::unique_ptr<char[]>> owned;
    std::vector<char*> names;
    std::vector<std::uint32_t> localOffsets;
    int heapBytes = 0;
    std::uint32_t read = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t h[kCentralSize];
        if (read + kCentralSize > directorySize || stream->Read(h, kCentralSize) != kCentralSize ||
            coreLoadU32(h) != kCentralHeader) {
            coreWarningf("%s: Central directory ends before its %d entries.", name, static_cast<int>(count));
            return false;
        }
        const int method = coreLoadU16(h + 10);
        if (method != 0 && method != 8) {
            coreWarningf("%s: Compression method besides store or deflate encountered.", name);
            return false;
        }
        const std::uint32_t storedSize = coreLoadU32(h + 20), size = coreLoadU32(h + 24);
        const int nameLength = coreLoadU16(h + 28), extraLength = coreLoadU16(h + 30), commentLength = coreLoadU16(h + 32);
        const std::uint32_t localOffset = coreLoadU32(h + 42);
        // Counts the whole entry, variable parts included, and is tested before the name is read,
        // so no entry can reach beyond the directory.
        read += kCentralSize + nameLength + extraLength + commentLength;
        if (read > directorySize) {
            coreWarningf("%s: Central directory entry runs past the directory.", name);
            return false;
        }
        auto text = std::make_unique<char[]>(nameLength + 1);
        if (stream->Read(text.get(), nameLength) != nameLength)
            return false;
        text[nameLength] = '\0';
        if (extraLength)
            coreDisplayf("extraLen=%d", extraLength);
        if (commentLength)
            coreDisplayf("cmtLen=%d", commentLength);
        // Steps over the extra field and comment to the next header; it must happen before an
        // unusable name is skipped, or the following entry would be read from the wrong place.
        if (stream->Seek(stream->Tell() + extraLength + commentLength) < 0)
            return false;
        // Names the directory cannot hold are not members.
        if (nameLength == 0 || nameLength > zipNameHeap::kMaxName || std::strlen(text.get()) != std::size_t(nameLength))
            continue;
        // Kept members are numbered without gaps: if entry 0 is skipped, entry 1 goes to place 0.
        // Directory, CRCs, names and local offsets share this number.
        const int n = static_cast<int>(names.size());
        m_directory[n] = {0, 0, size, method == 0 ? size : storedSize};
        m_crcs[n] = coreLoadU32(h + 16);
        // Two sizes on a stored member contradict each other, and IsDeflated could not represent
        // them.
        if (method == 0 && storedSize != size) {
            coreWarningf("%s: Stored member '%s' has two sizes.", name, text.get());
            return false;
        }
        localOffsets.push_back(localOffset);
        names.push_back(text.get());
        // Moving the pointer leaves the text where it is, so the raw pointers in names stay valid
        // while owned grows.
        owned.push_back(std::move(text));
        heapBytes += nameLength + 1;
    }

    // The data starts after the local header, whose name and extra field may differ in length
    // from the central directory's.
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::uint8_t local[kLocalSize];
        if (std::uint64_t(localOffsets[i]) + kLocalSize > archiveSize || stream->Seek(static_cast<int>(localOffsets[i])) < 0 ||
            stream->Read(local, kLocalSize) != kLocalSize || coreLoadU32(local) != kLocalHeader) {
            coreWarningf("%s: Local header of '%s' not found.", name, names[i]);
            return false;
        }
        // For a local header at 1000 with a name of 9 bytes and an extra field of 4, the data
        // starts at 1000 + 30 + 9 + 4 = 1043.
        const std::uint64_t data = std::uint64_t(localOffsets[i]) + kLocalSize + coreLoadU16(local + 26) + coreLoadU16(local + 28);
        if (data + m_directory[i].storedSize > archiveSize) {
            coreWarningf("%s: Member '%s' runs past the end of the file.", name, names[i]);
            return false;
        }
        m_directory[i].dataOffset = static_cast<std::uint32_t>(data);
    }
    // May be less than the count in the end record, because skipped names do not become members.
    m_count = static_cast<int>(names.size());
    coreDisplayf("%s: %d files in central directory (%d bytes + %d(%d) string heap).", name, m_count,
                 static_cast<int>(m_count * sizeof(zipEntry)), heapBytes,
                 static_cast<int>(directorySize) - kCentralSize * static_cast<int>(count) + static_cast<int>(count));
    return SortAndPack(names.data(), name);
}

// Puts the entries into CompareNames order, packs the names in that order and builds the index.
// The sort works on numbers, so names, entries and CRCs are all moved by one order: "b", "A", "c"
// gives 1, 0, 2. Equal names keep their order from the archive.
bool zipFile::SortAndPack(char** names, const char* archiveName)
{
    std::vector<int> order(m_count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return CompareNames(names[a], names[b]) < 0; });
    std::vector<zipEntry> sorted(m_count);
    std::vector<std::uint32_t> sortedCrcs(m_crcs ? m_count : 0);
    std::vector<const char*> sortedNames(m_count);
    for (int i = 0; i < m_count; ++i) {
        sorted[i] = m_directory[order[i]];
        sortedNames[i] = names[order[i]];
        if (m_crcs)
            sortedCrcs[i] = m_crcs[order[i]];
    }
    // Without CRCs the source is empty and nothing is copied, so the null m_crcs is not written
    // to.
    std::copy(sortedCrcs.begin(), sortedCrcs.end(), m_crcs);
    std::vector<std::uint32_t> offsets(m_count);
    zipNameHeap heap;
    heap.Build(sortedNames.data(), m_count, offsets.data());
    for (int i = 0; i < m_count; ++i) {
        m_directory[i] = sorted[i];
        // Replaces the old name offset, which referred to the unpacked heap or was still 0.
        m_directory[i].name = offsets[i];
    }
    return IndexNames(heap, archiveName);
}

// The last step for both formats: hands the name offsets, in directory order, to the index that
// Find uses. Names that do not decode fail the mount.
bool zipFile::IndexNames(const zipNameHeap& heap, const char* archiveName)
{
    std::vector<std::uint32_t> offsets(m_count);
    for (int i = 0; i < m_count; ++i)
        offsets[i] = m_directory[i].name;
    if (!m_index.Build(heap, offsets.data(), m_count)) {
        coreWarningf("%s: Member names do not decode.", archiveName);
        return false;
    }
    return true;
}

// ---- look-up and raw reads ------------------------------------------------------------------

int zipFile::Find(const char* name) const
{
    if (!name)
        return -1;
    // Leading slashes are dropped, so "/a/b" finds the member "a/b".
    while (*name == '/' || *name == '\\')
        ++name;
    char wanted[zipNameHeap::kMaxName + 1];
    zipNameHeap::Normalize(name, wanted, sizeof wanted);
    return m_index.Find(wanted);
}

bool zipFile::Crc(int index, std::uint32_t& crc) const
{
    // Only ReadZip fills m_crcs, so for an optimized archive this answers false and leaves crc
    // untouched.
    if (!m_crcs || index < 0 || index >= m_count)
        return false;
    crc = m_crcs[index];
    return true;
}

// Reads stored bytes at an offset in the archive. In memory a read past the end is cut short, down
// to 0; from a file anything but the full count is fatal.
int zipFile::ReadRaw(std::uint32_t offset, void* buffer, int count)
{
    if (m_memory) {
        if (std::uint64_t(offset) + count > m_memorySize)
            count = offset < m_memorySize ? static_cast<int>(m_memorySize - offset) : 0;
        std::memcpy(buffer, m_memory + offset, count);
        return count;
    }
    // All members share one file handle, so its position is remembered and a seek is made just
    // when it differs. After 4096 bytes at 10000 it stands at 14096, and a read there goes on
    // without a seek.
    if (m_rawPosition != offset) {
        m_device->Seek(m_handle, static_cast<int>(offset), 0);
        m_rawPosition = offset;
    }
    const int read = m_device->Read(m_handle, buffer, count);
    if (read != count) {
        // After a failed read the real position is unknown; forgetting it before the fatal report
        // makes any later read seek first.
        m_rawPosition = -1;
        coreErrorf("Error reading zipfile from host, was fileserver reset?");
        coreFatalf("Error reading zipfile from host, was fileserver reset?");
        return -1;
    }
    m_rawPosition = std::int64_t(offset) + read;
    return read;
}
