/*
 * Extends an archive in three stages that share one stream: Open saves the end fields and the
 * other members' records, then overwrites the old directory with a provisional local header; the
 * caller writes data through the device; Close measures and sums that data, rewrites the header
 * and appends the directory and end record. Between Open and Close the file has no directory, so
 * Close, or the destructor that calls it, must run for the archive to be readable again.
 */
#include "rpg/core/files/archives/ZipAppendDevice.h"

#include "rpg/core/files/archives/Crc32.h"
#include "rpg/core/files/archives/ZipArchive.h"
#include "rpg/core/files/archives/ZipArchiveList.h"
#include "rpg/core/files/devices/OsFileServices.h"

#include <cstring>
#include <memory>

namespace {

constexpr UINT          kAppendOpenFlags     = kOpenWrite | kOpenRead | kOpenLiteralPath;
constexpr std::uint16_t kAppendVersionMadeBy = 42;
constexpr std::uint16_t kAppendVersionNeeded = 10;
constexpr int           kCrcChunkBytes       = 65536;
// The end record counts entries in 16 bits; KeepOtherMembers stays below this so that Close can
// add one more.
constexpr std::uint32_t kMaxEntries          = 0xFFFF;

} // namespace

CZipAppendDevice::~CZipAppendDevice() { CZipAppendDevice::Close(); }

bool CZipAppendDevice::Open(const char* archivePath, const char* memberName)
{
    const std::size_t nameLength = std::strlen(memberName);
    if (nameLength > kMaxNameLength || !IsSafeZipMemberName(memberName, nameLength)) return false;
    m_memberName = memberName;
    if (!m_stream.Open(archivePath, kAppendOpenFlags)) return false;
    // Closes the stream itself and not the device, whose Close would write a directory and end
    // record.
    const auto fail = [this] {
        m_stream.Close();
        m_Directory.clear();
        return false;
    };

    const int fileSize = m_stream.GetSize();
    std::uint8_t end[kZipEndRecordBytes];
    if (fileSize < kZipEndRecordBytes || !m_stream.Seek(fileSize - kZipEndRecordBytes) ||
        m_stream.Read(end, kZipEndRecordBytes) != kZipEndRecordBytes || !IsZipEndSignature(LoadLe32(end)))
        return fail();
    std::memcpy(m_End, end + 4, kZipEndFieldBytes);
    const std::uint32_t directoryOffset = LoadLe32(m_End + ZipEndField::kDirectoryOffset);
    const std::uint32_t directorySize = LoadLe32(m_End + ZipEndField::kDirectorySize);
    const std::uint32_t directoryEnd = static_cast<std::uint32_t>(fileSize - kZipEndRecordBytes);
    // Comparing the offset first keeps the subtraction from wrapping. In a 1000-byte file the end
    // record starts at 978, so an offset of 900 allows at most 78 bytes.
    if (directoryOffset > directoryEnd || directorySize > directoryEnd - directoryOffset) return fail();

    std::unique_ptr<std::uint8_t[]> directory(new std::uint8_t[directorySize ? directorySize : 1]);
    if (!m_stream.Seek(static_cast<int>(directoryOffset)) ||
        m_stream.Read(directory.get(), static_cast<int>(directorySize)) != static_cast<int>(directorySize) ||
        !KeepOtherMembers(directory.get(), directorySize))
        return fail();

    // The new member starts where the directory stood; the file is cut behind its header, so
    // that the member's size is the file's size from its data on.
    m_nLocalOffset = directoryOffset;
    // CRC, sizes and time are unknown yet. Close overwrites this header in place, which works
    // because the name, and so the length, is the same both times.
    if (!WriteLocalHeader(0, 0, 0, 0)) return fail();
    m_nDataStart = m_stream.GetPosition();
    if (!m_stream.SetSize(m_nDataStart)) return fail();
    return true;
}

// Copies the records of the saved directory into m_Directory, less any of the new member's name.
bool CZipAppendDevice::KeepOtherMembers(const std::uint8_t* directory, std::uint32_t size)
{
    const std::size_t nameLength = static_cast<std::size_t>(m_memberName.GetLength());
    m_Directory.reserve(size);
    m_nKeptEntries = 0;
    for (std::uint32_t at = 0; at < size;) {
        const std::uint8_t* record = directory + at;
        // `at` stays below `size` here, so the subtraction cannot wrap; a truncated or foreign
        // record refuses the whole archive.
        if (size - at < static_cast<std::uint32_t>(kZipCentralBytes) || LoadLe32(record) != kZipCentralSignature)
            return false;
        const std::uint32_t storedLength = LoadLe16(record + 4 + ZipRecordField::kNameLength);
        const std::uint32_t length = kZipCentralBytes + storedLength + LoadLe16(record + 4 + ZipRecordField::kExtraLength) +
                                     LoadLe16(record + 4 + ZipRecordField::kCommentLength);
        if (size - at < length) return false;
        const char* stored = reinterpret_cast<const char*>(record + kZipCentralBytes);
        // The comparison ignores ASCII case and takes both separators as equal, so "Data\A.txt"
        // replaces "data/a.txt".
        const bool sameName = storedLength == nameLength &&
                              CompareZipNamesN(stored, m_memberName.GetCString(), nameLength) == 0 &&
                              !std::memchr(stored, 0, nameLength);
        if (!sameName) {
            m_Directory.insert(m_Directory.end(), record, record + length);
            ++m_nKeptEntries;
        }
        at += length;
    }
    return m_nKeptEntries < kMaxEntries;
}

// Flags, method and extra length stay zero: the data is stored as it is, which is also why one
// size fills both size fields.
bool CZipAppendDevice::WriteLocalHeader(std::uint32_t crc, std::uint32_t size, std::uint16_t date, std::uint16_t time)
{
    std::uint8_t header[kZipLocalHeaderBytes] = {};
    StoreLe32(header, kZipLocalSignature);
    StoreLe16(header + 4, kAppendVersionNeeded);
    StoreLe16(header + 10, time);
    StoreLe16(header + 12, date);
    StoreLe32(header + 14, crc);
    StoreLe32(header + 18, size);
    StoreLe32(header + 22, size);
    StoreLe16(header + 26, static_cast<std::uint32_t>(m_memberName.GetLength()));
    const int nameLength = m_memberName.GetLength();
    return m_stream.Seek(static_cast<int>(m_nLocalOffset)) &&
           m_stream.Write(header, kZipLocalHeaderBytes) == kZipLocalHeaderBytes &&
           m_stream.Write(m_memberName.GetCString(), nameLength) == nameLength;
}

// Reads the data back in one pass at the end, since the caller may have sought and overwritten
// parts of it. 150000 bytes are read as 65536, 65536 and 18928.
std::uint32_t CZipAppendDevice::ComputeDataCrc32(std::uint32_t size)
{
    std::uint32_t crc = Crc32Begin();
    std::unique_ptr<std::uint8_t[]> chunk(new std::uint8_t[kCrcChunkBytes]);
    m_stream.Seek(m_nDataStart);
    for (std::uint32_t done = 0; done < size;) {
        const int wanted = size - done < kCrcChunkBytes ? static_cast<int>(size - done) : kCrcChunkBytes;
        const int got = m_stream.Read(chunk.get(), wanted);
        if (got <= 0) break;
        crc = Crc32Update(crc, chunk.get(), static_cast<std::size_t>(got));
        done += static_cast<std::uint32_t>(got);
    }
    return Crc32End(crc);
}

int CZipAppendDevice::Write(const void* buffer, int count) { return m_stream.Write(buffer, count); }

int CZipAppendDevice::Read(void* buffer, int count) { return m_stream.Read(buffer, count); }

bool CZipAppendDevice::Skip(int delta) { return Seek(Tell() + delta); }

// Position 0 is the first data byte, m_nDataStart in the file; negative positions would reach the
// header and are refused.
bool CZipAppendDevice::Seek(int position) { return position >= 0 && m_stream.Seek(m_nDataStart + position); }

int CZipAppendDevice::Tell() { return m_stream.IsOpen() ? m_stream.GetPosition() - m_nDataStart : -1; }

int CZipAppendDevice::GetSize() { return m_stream.IsOpen() ? m_stream.GetSize() - m_nDataStart : 0; }

bool CZipAppendDevice::SetSize(int size) { return size >= 0 && m_stream.SetSize(m_nDataStart + size); }

// A second call finds the stream closed and answers true, so the destructor may follow an explicit
// Close.
bool CZipAppendDevice::Close()
{
    if (!m_stream.IsOpen()) return true;
    const int fileSize = m_stream.GetSize();
    // The stream holds nothing behind the data yet, so its length gives the member's size.
    const std::uint32_t size = static_cast<std::uint32_t>(fileSize - m_nDataStart);
    const std::uint32_t crc = ComputeDataCrc32(size);
    WORD date = 0, time = 0;
    GetCurrentDosDateTime(&date, &time);
    bool ok = WriteLocalHeader(crc, size, date, time);

    const std::uint32_t nameLength = static_cast<std::uint32_t>(m_memberName.GetLength());
    std::uint8_t record[kZipCentralBytes] = {};
    std::uint8_t* fields = record + 4;
    StoreLe32(record, kZipCentralSignature);
    StoreLe16(fields + ZipRecordField::kVersionMadeBy, kAppendVersionMadeBy);
    StoreLe16(fields + ZipRecordField::kVersionNeeded, kAppendVersionNeeded);
    StoreLe16(fields + ZipRecordField::kTime, time);
    StoreLe16(fields + ZipRecordField::kDate, date);
    StoreLe32(fields + ZipRecordField::kCrc32, crc);
    StoreLe32(fields + ZipRecordField::kCompressedSize, size);
    StoreLe32(fields + ZipRecordField::kSize, size);
    StoreLe16(fields + ZipRecordField::kNameLength, nameLength);
    StoreLe32(fields + ZipRecordField::kLocalOffset, m_nLocalOffset);

    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(fileSize);
    const std::uint32_t directorySize = static_cast<std::uint32_t>(m_Directory.size()) + kZipCentralBytes + nameLength;
    std::uint8_t end[kZipEndRecordBytes];
    StoreLe32(end, kZipEndSignatureQV);
    // The saved fields go in first, which keeps the disk numbers; the counts, size, offset and
    // comment length are then replaced.
    std::memcpy(end + 4, m_End, kZipEndFieldBytes);
    StoreLe16(end + 4 + ZipEndField::kEntriesOnDisk, m_nKeptEntries + 1);
    StoreLe16(end + 4 + ZipEndField::kTotalEntries, m_nKeptEntries + 1);
    StoreLe32(end + 4 + ZipEndField::kDirectorySize, directorySize);
    StoreLe32(end + 4 + ZipEndField::kDirectoryOffset, directoryOffset);
    // Open looks for the end record in the last 22 bytes, so no comment may follow it.
    StoreLe16(end + 4 + ZipEndField::kCommentLength, 0);

    const int kept = static_cast<int>(m_Directory.size());
    // The seek returns to the end of the data, since WriteLocalHeader moved the position to the
    // front of the member.
    ok = ok && m_stream.Seek(fileSize) && m_stream.Write(m_Directory.data(), kept) == kept &&
         m_stream.Write(record, kZipCentralBytes) == kZipCentralBytes &&
         m_stream.Write(m_memberName.GetCString(), static_cast<int>(nameLength)) == static_cast<int>(nameLength) &&
         m_stream.Write(end, kZipEndRecordBytes) == kZipEndRecordBytes;
    // Close comes first in the expression so that the stream is closed even after a failed write.
    ok = m_stream.Close() && ok;
    m_Directory.clear();
    return ok;
}

// Hands the opened device to the caller, who owns it; a refused one is deleted and answered as
// null.
CFileDevice* CreateZipAppendDevice(const char* archivePath, const char* memberName)
{
    CZipAppendDevice* device = new CZipAppendDevice;
    if (device->Open(archivePath, memberName)) return device;
    delete device;
    return nullptr;
}
