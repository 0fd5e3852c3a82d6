/*
 * Wraps a C stdio stream as a device for blocks, lines and checksums. Read and Write go through
 * PrepareAccess, which uses m_lastAccess to notice a change of direction; the calls that move the
 * position reset that state. OpenFile takes ownership of the stream it opens, while a stream given
 * to WrapFileHandle is only borrowed, so Close lets go of it without closing it.
 */
#include "rpg/core/FileDevice.h"

#include "rpg/core/Crc32.h"
#include "rpg/core/MemoryDevicePath.h"

#include "platform/win32/WindowsPath.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {

constexpr int kMinLineChunk  = 80;
constexpr int kCrcChunkBytes = 65536;

int FindLineEnd(const char* text, int count)
{
    for (int i = 0; i < count; ++i)
        if (text[i] == '\r' || text[i] == '\n') return i;
    return -1;
}

// Where the next line starts, given the line end at `at` and the characters behind it:
// CR LF and LF CR pairs end one line; CR CR LF and CR LF LF are taken as one line end too;
// a doubled CR or LF leaves an empty line behind it.
int NextLineStart(const char* text, int count, int at)
{
    const char c = text[at];
    const char d = at + 1 < count ? text[at + 1] : 0;
    const char e = at + 2 < count ? text[at + 2] : 0;
    if (d != '\r' && d != '\n') return at + 1;
    // Must come before the doubled-character test: for CR CR LF at 10 the next line starts at 13,
    // while the test below would answer 11 and leave an empty line.
    if (c == '\r' && e == '\n') return at + 3;
    if (d == c) return at + 1;
    return at + 2;
}

} // namespace

CFileDevice::~CFileDevice()
{
    CFileDevice::Close();
    ForgetDevicePath(this);
}

void CFileDevice::PrepareAccess(LastAccess access)
{
    // C requires a positioning call between reading and writing on one stream; a seek by 0
    // satisfies it without moving.
    if (m_lastAccess != LastAccess::None && m_lastAccess != access) std::fseek(m_pFile, 0, SEEK_CUR);
    m_lastAccess = access;
}

int CFileDevice::Write(const void* buffer, int count)
{
    if (!m_pFile || count <= 0) return 0;
    PrepareAccess(LastAccess::Write);
    return static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(count), m_pFile));
}

int CFileDevice::Read(void* buffer, int count)
{
    if (!m_pFile || count <= 0) return 0;
    PrepareAccess(LastAccess::Read);
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), m_pFile));
}

bool CFileDevice::Skip(int delta)
{
    if (!m_pFile) return false;
    m_lastAccess = LastAccess::None;
    return std::fseek(m_pFile, delta, SEEK_CUR) == 0;
}

bool CFileDevice::Seek(int position)
{
    if (!m_pFile) return false;
    m_lastAccess = LastAccess::None;
    return std::fseek(m_pFile, position, SEEK_SET) == 0;
}

int CFileDevice::Tell() { return m_pFile ? static_cast<int>(std::ftell(m_pFile)) : -1; }

int CFileDevice::GetSize()
{
    if (!m_pFile) return 0;
    // Measures by seeking to the end, then restores the position so that a caller in the middle of
    // reading is not disturbed.
    const long position = std::ftell(m_pFile);
    std::fseek(m_pFile, 0, SEEK_END);
    const long size = std::ftell(m_pFile);
    std::fseek(m_pFile, position, SEEK_SET);
    m_lastAccess = LastAccess::None;
    return size < 0 ? 0 : static_cast<int>(size);
}

bool CFileDevice::SetSize(int size)
{
    if (!m_pFile || m_diskPath.IsEmpty() || size < 0) return false;
    // The resize works on the path, not the stream, so buffered bytes must reach the file first;
    // flushed later, they could land beyond the new end.
    std::fflush(m_pFile);
    std::error_code error;
    std::filesystem::resize_file(m_diskPath.GetCString(), static_cast<std::uintmax_t>(size), error);
    return !error;
}

bool CFileDevice::Close()
{
    bool ok = true;
    // fclose writes out what is still buffered, so its result is the last chance to report a
    // failed write.
    if (m_pFile && m_bOwned) ok = std::fclose(m_pFile) == 0;
    m_pFile = nullptr;
    m_bOwned = false;
    m_lastAccess = LastAccess::None;
    m_diskPath.Empty();
    return ok;
}

bool CFileDevice::ReadLine(CStr& line)
{
    if (line.IsWide()) line.Empty(); // lines are 8-bit text
    line.Clear();
    int chunk = line.GetFreeCapacity();
    if (chunk < kMinLineChunk) chunk = kMinLineChunk;
    const int start = Tell();
    if (start < 0) return false;
    for (;;) {
        char* buffer = line.GetBufferDiscard(chunk);
        // One character of the chunk is kept for the terminating zero: a chunk of 80 reads at most
        // 79.
        const int wanted = chunk - 1;
        const int got = Read(buffer, wanted);
        // Nothing left to read: the line comes back empty and the position is where it was.
        if (got <= 0) {
            line.ReleaseBuffer(0);
            Seek(start);
            return false;
        }
        buffer[got] = 0;
        const bool dataEnded = got < wanted;
        const int at = FindLineEnd(buffer, got);
        // Two characters behind the line end decide where the next line starts; when the chunk
        // cut them off, read a larger chunk instead of splitting a CR LF pair.
        if (at >= 0 && (dataEnded || at + 2 < got)) {
            const int next = NextLineStart(buffer, got, at);
            line.ReleaseBuffer(at);
            Seek(start + next);
            return true;
        }
        if (dataEnded) { // the last line has no line end
            line.ReleaseBuffer(got);
            Seek(start + got);
            return true;
        }
        // Go back to the start of the line, so the doubled chunk holds it whole: 79 characters,
        // then 159, then 319.
        Seek(start);
        chunk *= 2;
    }
}

bool CFileDevice::OpenFile(const char* path, const char* mode)
{
    // Closing comes first, so a failed open leaves the device closed rather than on its former
    // file.
    Close();
    const std::string resolved = ResolveWindowsPath(path);
    std::FILE* file = std::fopen(resolved.c_str(), mode);
    if (!file) return false;
    m_pFile = file;
    m_bOwned = true;
    m_diskPath = resolved.c_str();
    return true;
}

// Checksums the whole device from its start and leaves the position where reading stopped. A size
// of 150000 is read as 65536, 65536 and 18928 bytes; a read that yields nothing ends the loop, and
// the result covers the bytes read so far.
std::uint32_t CFileDevice::ComputeCrc32(CFileDevice* device)
{
    std::uint32_t crc = Crc32Begin();
    if (!device->Seek(0)) return Crc32End(crc);
    const int size = device->GetSize();
    std::unique_ptr<std::uint8_t[]> chunk(new std::uint8_t[kCrcChunkBytes]);
    for (int done = 0; done < size;) {
        const int wanted = size - done < kCrcChunkBytes ? size - done : kCrcChunkBytes;
        const int got = device->Read(chunk.get(), wanted);
        if (got <= 0) break;
        crc = Crc32Update(crc, chunk.get(), static_cast<size_t>(got));
        done += got;
    }
    return Crc32End(crc);
}

// The caller receives the new device and still has to close the stream itself.
CFileDevice* WrapFileHandle(std::FILE* file)
{
    CFileDevice* device = new CFileDevice;
    device->m_pFile = file;
    device->m_bOwned = false;
    return device;
}
