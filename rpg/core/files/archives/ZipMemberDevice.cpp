/*
 * Reads and rewrites one member through an absolute offset in the archive file, which callers see
 * as a position counted from the member's first byte. Init binds the archive, the entry and a
 * stream; Read and Write seek that stream on every call, because other devices may have moved a
 * shared one. Size changes go straight into the archive's entry, and Close adds the checksum and
 * local header before it lets the stream go.
 */
#include "rpg/core/files/archives/ZipMemberDevice.h"

#include "rpg/core/files/archives/ZipArchive.h"
#include "rpg/core/files/devices/FileStream.h"

#include <algorithm>

CZipMemberDevice::~CZipMemberDevice() { CZipMemberDevice::Close(); }

bool CZipMemberDevice::Init(CZipArchive& archive, CZipEntry& entry, UINT flags)
{
    m_nFlags = flags;
    m_pArchive = &archive;
    m_pEntry = &entry;
    m_nPosition = static_cast<int>(entry.GetDataOffset());
    if (flags & kOpenOwnStream) {
        m_pOwnStream = std::make_unique<CFileStream>();
        m_pStream = m_pOwnStream.get();
        return archive.OpenFileOn(*m_pOwnStream, kOpenRead | kOpenArchiveFile);
    }
    // A null shared stream still returns true. Read and Write then give 0, and Close releases
    // nothing, because m_bSharedStream stays false.
    m_pStream = archive.AcquireSharedStream();
    m_bSharedStream = m_pStream != nullptr;
    return true;
}

std::int64_t CZipMemberDevice::GetDataStart() const { return m_pEntry->GetDataOffset(); }

int CZipMemberDevice::Read(void* buffer, int count)
{
    if (!m_pStream || !m_pEntry || count <= 0) return 0;
    // With data at offset 100, size 50 and position 140, a request for 20 bytes is cut to the 10
    // that are left.
    const std::int64_t left = GetDataStart() + m_pEntry->GetSize() - m_nPosition;
    count = static_cast<int>(std::min<std::int64_t>(count, left));
    if (count <= 0 || !m_pStream->Seek(m_nPosition)) return 0;
    const int got = m_pStream->Read(buffer, count);
    m_nPosition += got;
    return got;
}

int CZipMemberDevice::Write(const void* buffer, int count)
{
    if (!m_pStream || !m_pEntry || !(m_nFlags & kOpenWrite) || count <= 0 || !m_pStream->Seek(m_nPosition)) return 0;
    const int written = m_pStream->Write(buffer, count);
    m_nPosition += written;
    const int end = Tell();
    // Overwriting the start of a member leaves its size alone; only a write that ends past the old
    // size raises it. Both size fields get the same value because the bytes are stored
    // uncompressed.
    if (end > static_cast<int>(m_pEntry->GetSize())) {
        m_pEntry->SetField32(ZipRecordField::kSize, static_cast<std::uint32_t>(end));
        m_pEntry->SetField32(ZipRecordField::kCompressedSize, static_cast<std::uint32_t>(end));
    }
    return written;
}

bool CZipMemberDevice::Skip(int delta)
{
    if (!m_pEntry) return false;
    // Added in 64 bits, so a large delta cannot wrap around and pass the range check.
    const std::int64_t target = std::int64_t(m_nPosition) + delta;
    const std::int64_t start = GetDataStart();
    if (target < start || target >= start + m_pEntry->GetSize()) return false;
    m_nPosition = static_cast<int>(target);
    return true;
}

bool CZipMemberDevice::Seek(int position)
{
    if (!m_pEntry || position < 0 || static_cast<std::uint32_t>(position) > m_pEntry->GetSize()) return false;
    m_nPosition = static_cast<int>(GetDataStart() + position);
    return true;
}

int CZipMemberDevice::Tell() { return m_pEntry ? static_cast<int>(m_nPosition - GetDataStart()) : -1; }

int CZipMemberDevice::GetSize() { return m_pEntry ? static_cast<int>(m_pEntry->GetSize()) : -1; }

// Only a rewriting device may change the member's size: the size decides what the archive's
// directory records, and a reader must not move the member's end into its neighbour.
bool CZipMemberDevice::SetSize(int size)
{
    if (!m_pEntry || !(m_nFlags & kOpenWrite) || size < 0) return false;
    m_pEntry->SetField32(ZipRecordField::kSize, static_cast<std::uint32_t>(size));
    m_pEntry->SetField32(ZipRecordField::kCompressedSize, static_cast<std::uint32_t>(size));
    if (Tell() > size) Seek(size);
    return true;
}

bool CZipMemberDevice::FinishRewrite()
{
    // The checksum is taken through this device, so the entry and stream must still be set here.
    m_pEntry->SetField32(ZipRecordField::kCrc32, ComputeCrc32(this));
    return m_pArchive->WriteLocalHeader(*m_pEntry);
}

bool CZipMemberDevice::Close()
{
    if (!m_pEntry) return true;
    bool ok = true;
    if ((m_nFlags & kOpenWrite) && m_pStream) ok = FinishRewrite();
    if (m_pOwnStream) {
        m_pOwnStream.reset();
    } else if (m_bSharedStream) {
        // The release comes first in the expression so that it also runs when FinishRewrite
        // failed.
        ok = m_pArchive->ReleaseSharedStream() && ok;
    }
    // A null entry marks the device closed: a second Close, such as the destructor's, returns true
    // at once.
    m_pEntry = nullptr;
    m_pStream = nullptr;
    m_pArchive = nullptr;
    m_bSharedStream = false;
    return ok;
}
