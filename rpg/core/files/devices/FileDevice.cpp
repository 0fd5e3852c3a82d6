#include "rpg/core/files/devices/FileDevice.h"

#include "rpg/core/files/archives/Crc32.h"
#include "rpg/core/files/devices/MemoryDevicePath.h"

#include "platform/win32/files/confined/CrtFiles.h"
#include "platform/win32/files/paths/WindowsPath.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kMinLineChunk  = 80;
constexpr int kCrcChunkBytes = 65536;
constexpr int kCacheBytes    = 16384;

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

bool CFileDevice::PlaceFile(LastAccess access)
{
    const bool switching = m_lastAccess != LastAccess::None && m_lastAccess != access;
    if (switching || m_nFilePosition != m_nPosition) {
        if (std::fseek(m_pFile, m_nPosition, SEEK_SET) != 0) {
            m_nFilePosition = -1;
            return false;
        }
        m_nFilePosition = m_nPosition;
    }
    m_lastAccess = access;
    return true;
}

bool CFileDevice::FillCache()
{
    if (!m_pCache) m_pCache = new std::uint8_t[kCacheBytes];
    m_nCacheLength = 0;
    if (!PlaceFile(LastAccess::Read)) return false;
    const int got = static_cast<int>(std::fread(m_pCache, 1, kCacheBytes, m_pFile));
    m_nFilePosition += got;
    m_nCacheStart = m_nPosition;
    m_nCacheLength = got;
    return got > 0;
}

int CFileDevice::Write(const void* buffer, int count)
{
    if (!m_pFile || count <= 0) return 0;
    DropCache();
    if (!m_bAppend && !PlaceFile(LastAccess::Write)) return 0;
    m_lastAccess = LastAccess::Write;
    const int written = static_cast<int>(std::fwrite(buffer, 1, static_cast<size_t>(count), m_pFile));
    if (m_bAppend) { // the C stream wrote at the end, wherever the device stood
        m_nPosition = static_cast<int>(std::ftell(m_pFile));
        m_nFilePosition = m_nPosition;
    } else {
        m_nPosition += written;
        m_nFilePosition = m_nPosition;
    }
    return written;
}

int CFileDevice::Read(void* buffer, int count)
{
    if (!m_pFile || count <= 0) return 0;
    std::uint8_t* out = static_cast<std::uint8_t*>(buffer);
    int done = 0;
    while (done < count) {
        const int offset = m_nPosition - m_nCacheStart;
        if (offset >= 0 && offset < m_nCacheLength) {
            const int n = std::min(count - done, m_nCacheLength - offset);
            std::memcpy(out + done, m_pCache + offset, static_cast<size_t>(n));
            m_nPosition += n;
            done += n;
        } else if (count - done >= kCacheBytes) { // large reads go straight through
            if (!PlaceFile(LastAccess::Read)) break;
            const int got = static_cast<int>(std::fread(out + done, 1, static_cast<size_t>(count - done), m_pFile));
            m_nFilePosition += got;
            m_nPosition += got;
            done += got;
            break;
        } else if (!FillCache()) {
            break;
        }
    }
    return done;
}

bool CFileDevice::Skip(int delta) { return Seek(m_nPosition + delta); }

bool CFileDevice::Seek(int position)
{
    if (!m_pFile || position < 0) return false;
    m_nPosition = position;
    return true;
}

int CFileDevice::Tell() { return m_pFile ? m_nPosition : -1; }

int CFileDevice::GetSize()
{
    if (!m_pFile || std::fseek(m_pFile, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(m_pFile);
    m_nFilePosition = static_cast<int>(size);
    m_lastAccess = LastAccess::None;
    return size < 0 ? 0 : static_cast<int>(size);
}

bool CFileDevice::SetSize(int size)
{
    if (!m_pFile || !m_bOwned || size < 0) return false;
    DropCache();
    m_nFilePosition = -1;
    return ChangeFileSize(m_pFile, size);
}

bool CFileDevice::Close()
{
    bool ok = true;
    if (m_pFile && m_bOwned)
        ok = std::fclose(m_pFile) == 0;
    else if (m_pFile) // a borrowed stream is left where the device stood
        std::fseek(m_pFile, m_nPosition, SEEK_SET);
    m_pFile = nullptr;
    m_bOwned = m_bAppend = false;
    m_lastAccess = LastAccess::None;
    m_nPosition = 0;
    m_nFilePosition = -1;
    delete[] m_pCache;
    m_pCache = nullptr;
    m_nCacheLength = 0;
    return ok;
}

bool CFileDevice::ReadLine(CStr& line)
{
    if (line.IsWide()) line.Empty(); // lines are 8-bit text
    line.Clear();
    return ReadLineByChunks(line);
}

// Reads chunks through the byte operations and seeks to the start of the next line.
bool CFileDevice::ReadLineByChunks(CStr& line)
{
    int chunk = line.GetFreeCapacity();
    if (chunk < kMinLineChunk) chunk = kMinLineChunk;
    const int start = Tell();
    if (start < 0) return false;
    for (;;) {
        char* buffer = line.GetBufferDiscard(chunk);
        const int wanted = chunk - 1;
        const int got = Read(buffer, wanted);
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
        Seek(start);
        chunk *= 2;
    }
}

bool CFileDevice::OpenFile(const char* path, const char* mode)
{
    Close();
    // A write never goes through a link planted at the name.
    return TakeFile(OpenFileWithoutLinks(ResolveWindowsPath(path).c_str(), mode), mode);
}

bool CFileDevice::OpenFileInside(const char* folder, const char* path, const char* mode, bool makeFolders)
{
    Close();
    return TakeFile(::OpenFileInside(folder, path, mode, makeFolders), mode);
}

bool CFileDevice::TakeFile(std::FILE* file, const char* mode)
{
    if (!file) return false;
    m_pFile = file;
    m_bOwned = true;
    m_bAppend = mode[0] == 'a';
    m_nPosition = 0;
    m_nFilePosition = 0;
    if (m_bAppend) m_nPosition = GetSize();
    return true;
}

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

CFileDevice* WrapFileHandle(std::FILE* file)
{
    CFileDevice* device = new CFileDevice;
    device->m_pFile = file;
    device->m_bOwned = false;
    if (file) {
        device->m_nPosition = static_cast<int>(std::ftell(file));
        device->m_nFilePosition = device->m_nPosition;
    }
    return device;
}
