#include "rpg/core/files/devices/FileStream.h"

#include "rpg/core/files/devices/CompressionHelper.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileDevice.h"
#include "rpg/core/files/devices/MemoryDevicePath.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/text/TextRoutines.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <new>

namespace {

constexpr int kSmallReadBytes    = 2000;
constexpr int kMoveChunkBytes    = 65536;
constexpr int kCopyChunkBytes    = 524288;
constexpr int kCompressionLevel  = 6;
constexpr std::uint8_t kCompressedBlockKind = 1;

bool HasAll(UINT flags, UINT wanted) { return (flags & wanted) == wanted; }

} // namespace

CFileStream::~CFileStream() { CFileStream::Close(); }

// ---- opening and closing --------------------------------------------------------------------

void CFileStream::ResetCounters()
{
    m_nSmallReads = 0;
    m_nMappedBytes = 0;
    m_bMapInPlace = false;
    m_nLines = 0;
}

bool CFileStream::DestroyDevice()
{
    if (!m_pDevice) return true;
    const bool ok = m_pDevice->Close();
    delete m_pDevice;
    m_pDevice = nullptr;
    m_pMemory = nullptr;
    return ok;
}

void CFileStream::TakeDevice(CFileDevice* device, UINT flags)
{
    DestroyDevice();
    m_pDevice = device;
    // A plain memory buffer's line reads and position are called without the virtual dispatch;
    // a class derived from it keeps its own.
    m_pMemory = device && typeid(*device) == typeid(CFileBuf) ? static_cast<CFileBuf*>(device) : nullptr;
    m_nOpenFlags = flags;
}

bool CFileStream::Open(const char* path, UINT flags)
{
    return OpenAs(path, flags & ~(kOpenLiteralPath | kOpenAbsolute));
}

bool CFileStream::OpenLiteral(const char* path, UINT flags)
{
    const bool absolute = path && path[0] && (path[0] == '\\' || path[0] == '/' || path[1] == ':');
    return OpenAs(path, flags | kOpenLiteralPath | (absolute ? kOpenAbsolute : 0));
}

bool CFileStream::OpenAs(const char* path, UINT flags)
{
    m_path = path;
    ResetCounters();
    if (!path || !*path) {
        DestroyDevice();
        return false;
    }

    if (CFileDevice* named = TakeDevicePath(path)) {
        TakeDevice(named, flags);
        return true;
    }

    if (HasAll(flags, kOpenCompressed | kOpenWrite)) {
        // The file itself is written at Close.
        m_memoryPath = path;
        TakeDevice(new CFileBuf, flags);
        return true;
    }

    if (HasAll(flags, kOpenCompressed | kOpenRead)) return OpenCompressedRead(path, flags);

    if (flags & kOpenIntoMemory) {
        DestroyDevice();
        CFileBuf* buffer = LoadIntoMemory(path, flags & ~kOpenIntoMemory);
        if (!buffer) return false;
        TakeDevice(buffer, flags);
        return true;
    }

    DestroyDevice();
    CFileDevice* device = OpenDevice(path, flags);
    if (!device) return false;
    TakeDevice(device, flags);
    return true;
}

bool CFileStream::OpenCompressedRead(const char* path, UINT flags)
{
    if (!OpenAs(path, flags & ~(kOpenCompressed | kOpenIntoMemory))) return false;
    std::uint32_t size = 0;
    std::uint8_t* data = ReadCompressedBlock(*this, &size);
    if (!data) {
        // A file that does not start with a block is read as it is; one whose block is
        // damaged is refused rather than handed out half-read.
        std::uint8_t kind = 0;
        const bool claimsBlock = Seek(0) && ReadByte(kind) && kind == kCompressedBlockKind;
        if (claimsBlock || !Seek(0)) {
            DestroyDevice();
            return false;
        }
        ResetCounters();
        return true;
    }
    TakeDevice(new CFileBuf(data, static_cast<int>(size), true), flags);
    ResetCounters();
    return true;
}

bool CFileStream::Attach(CFileDevice* device, UINT flags)
{
    DestroyDevice();
    if (!device) return false;
    TakeDevice(device, flags);
    return true;
}

bool CFileStream::StoreCompressed()
{
    // The block is made in memory and the file replaced whole: a write cut short leaves the old file.
    auto* block = new CFileBuf;
    CFileStream packed;
    packed.Attach(block, kOpenCreate | kOpenWrite);
    auto* buffer = static_cast<CFileBuf*>(m_pDevice);
    const bool compressed = WriteCompressedBlock(packed, buffer->GetData(), static_cast<std::uint32_t>(buffer->GetSize()),
                                                 kCompressionLevel);
    return compressed && ReplaceWholeFile(m_memoryPath.GetCString(), block->GetData(), block->GetSize(),
                                        m_nOpenFlags & ~kOpenCompressed);
}

bool CFileStream::Close()
{
    if (!m_pDevice) return true;
    bool ok = true;
    if (HasAll(m_nOpenFlags, kOpenCompressed | kOpenWrite) && m_pDevice->IsMemoryDevice()) ok = StoreCompressed();
    return DestroyDevice() && ok;
}

// ---- bytes ----------------------------------------------------------------------------------

int CFileStream::Write(const void* buffer, int count) { return m_pDevice ? m_pDevice->Write(buffer, count) : 0; }

int CFileStream::WriteChar(char character) { return Write(&character, 1); }

CFileStream& CFileStream::WriteByte(std::uint8_t value)
{
    Write(&value, 1);
    return *this;
}

CFileStream& CFileStream::WriteDword(std::uint32_t value)
{
    const std::uint8_t bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                   std::uint8_t(value >> 24)};
    Write(bytes, 4);
    return *this;
}

CFileStream& CFileStream::WriteQword(std::uint64_t value)
{
    return WriteDword(static_cast<std::uint32_t>(value)).WriteDword(static_cast<std::uint32_t>(value >> 32));
}

int CFileStream::Read(void* buffer, int count)
{
    if (!m_pDevice) return 0;
    if (count < kSmallReadBytes) ++m_nSmallReads;
    return m_pDevice->Read(buffer, count);
}

bool CFileStream::ReadByte(std::uint8_t& value)
{
    std::uint8_t byte;
    if (Read(&byte, 1) != 1) return false;
    value = byte;
    return true;
}

bool CFileStream::ReadDword(std::uint32_t& value)
{
    std::uint8_t b[4];
    if (Read(b, 4) != 4) return false;
    value = b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
    return true;
}

bool CFileStream::ReadQword(std::uint64_t& value)
{
    std::uint8_t b[8];
    if (Read(b, 8) != 8) return false;
    value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | b[i];
    return true;
}

bool CFileStream::Skip(int delta) { return m_pDevice && m_pDevice->Skip(delta); }
bool CFileStream::Seek(int position) { return m_pDevice && m_pDevice->Seek(position); }
int  CFileStream::GetSize() { return m_pDevice ? m_pDevice->GetSize() : 0; }
bool CFileStream::SetSize(int size) { return m_pDevice && m_pDevice->SetSize(size); }

const std::uint8_t* CFileStream::MapBytes(int count)
{
    const std::uint8_t* bytes = m_pDevice ? m_pDevice->MapBytes(count) : nullptr;
    if (bytes) m_nMappedBytes += count;
    return bytes;
}

void* CFileStream::DetachData() { return m_pDevice ? m_pDevice->DetachData() : nullptr; }

// ---- counted strings ------------------------------------------------------------------------

void CFileStream::WriteCountedString(const char* text)
{
    const std::uint32_t length = static_cast<std::uint32_t>(std::strlen(text));
    WriteDword(length);
    Write(text, static_cast<int>(length));
}

bool CFileStream::ReadCountedString(char*& block)
{
    delete[] block;
    block = nullptr;
    if (!m_pDevice) return false;
    std::uint32_t length = 0;
    if (!ReadDword(length)) return false;
    const std::int64_t remaining = static_cast<std::int64_t>(GetSize()) - GetPosition();
    if (length > remaining) {
        errno = ERANGE;
        return false;
    }
    block = new char[length + 1];
    const int got = Read(block, static_cast<int>(length));
    block[got > 0 ? got : 0] = 0;
    return true;
}

bool CFileStream::ReadCountedStringInto(char* buffer, int bufferSize)
{
    errno = 0;
    std::uint32_t length = 0;
    if (!ReadDword(length)) return false;
    const std::int64_t remaining = static_cast<std::int64_t>(GetSize()) - GetPosition();
    if (length > remaining || static_cast<std::int64_t>(length) + 1 > bufferSize) {
        errno = ERANGE;
        return false;
    }
    const int got = Read(buffer, static_cast<int>(length));
    buffer[got > 0 ? got : 0] = 0;
    return true;
}

// ---- text lines -----------------------------------------------------------------------------

void CFileStream::WriteText(const char* text) { Write(text, static_cast<int>(std::strlen(text))); }

void CFileStream::WriteText(const CStr& text)
{
    if (!text.IsWide()) {
        Write(text.GetCString(), text.GetLength());
        return;
    }
    const CStr escaped = text.ToEscapedNarrow();
    Write(escaped.GetCString(), escaped.GetLength());
}

void CFileStream::WriteTabs(int count)
{
    static const char kTabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    constexpr int kTabCount = sizeof(kTabs) - 1;
    for (; count > 0; count -= kTabCount) Write(kTabs, count < kTabCount ? count : kTabCount);
}

void CFileStream::WriteLine(const char* text)
{
    if (text) WriteText(text);
    Write("\r\n", 2);
    if (m_bIndentOn) WriteTabs(m_nIndentLevel);
    ++m_nLines;
}

void CFileStream::WriteLine(const CStr& text)
{
    WriteText(text);
    Write("\r\n", 2);
    if (m_bIndentOn) WriteTabs(m_nIndentLevel);
    ++m_nLines;
}

void CFileStream::Indent()
{
    if (!m_bIndentOn) return;
    ++m_nIndentLevel;
    WriteTabs(1);
}

void CFileStream::Unindent()
{
    if (!m_bIndentOn || m_nIndentLevel <= 0) return;
    --m_nIndentLevel;
    Skip(-1);
}

bool CFileStream::ReadLineInto(char* buffer, int size)
{
    static CStr s_line; // keeps its capacity from line to line
    if (!ReadLine(s_line)) return false;
    const int length = s_line.GetLength();
    if (length + 1 > size) return false;
    std::memcpy(buffer, s_line.GetCString(), static_cast<size_t>(length) + 1);
    return true;
}

bool CFileStream::ReadNonBlankLine(CStr& line)
{
    do {
        if (!ReadLine(line)) return false;
    } while (StrIsBlank(line.GetCString()));
    return true;
}

// ---- whole-stream operations ----------------------------------------------------------------

bool CFileStream::CopyWithin(int destination, int source, int count)
{
    if (destination == source || count == 0) return true;
    if (!m_pDevice || destination > source) return false;
    std::unique_ptr<std::uint8_t[]> chunk(new std::uint8_t[kMoveChunkBytes]);
    for (int done = 0; done < count;) {
        const int wanted = count - done < kMoveChunkBytes ? count - done : kMoveChunkBytes;
        if (!Seek(source + done) || Read(chunk.get(), wanted) != wanted) return false;
        if (!Seek(destination + done) || Write(chunk.get(), wanted) != wanted) return false;
        done += wanted;
    }
    return true;
}

bool CFileStream::CopyTo(CFileStream& destination, ProgressCallback progress)
{
    if (!m_pDevice || !destination.m_pDevice) return false;
    Seek(0);
    destination.Seek(0);
    if (progress) progress(0.0f);
    const int total = GetSize();
    std::unique_ptr<std::uint8_t[]> chunk(new std::uint8_t[kCopyChunkBytes]);
    for (int done = 0; done < total;) {
        if (progress) progress(static_cast<float>(done) / static_cast<float>(total));
        const int wanted = total - done < kCopyChunkBytes ? total - done : kCopyChunkBytes;
        const int got = Read(chunk.get(), wanted);
        if (got <= 0 || destination.Write(chunk.get(), got) != got) return false;
        done += got;
    }
    if (progress) progress(1.0f);
    return true;
}

bool CFileStream::ContentEquals(CFileStream& other)
{
    const int size = GetSize();
    if (!m_pDevice || !other.m_pDevice || size != other.GetSize()) return false;
    Seek(0);
    other.Seek(0);
    std::unique_ptr<std::uint8_t[]> mine(new std::uint8_t[kMoveChunkBytes]);
    std::unique_ptr<std::uint8_t[]> theirs(new std::uint8_t[kMoveChunkBytes]);
    for (int done = 0; done < size;) {
        const int wanted = size - done < kMoveChunkBytes ? size - done : kMoveChunkBytes;
        if (Read(mine.get(), wanted) != wanted || other.Read(theirs.get(), wanted) != wanted) return false;
        if (std::memcmp(mine.get(), theirs.get(), static_cast<size_t>(wanted)) != 0) return false;
        done += wanted;
    }
    return true;
}

// ---- whole files ----------------------------------------------------------------------------

CFileBuf* LoadFileIntoMemoryStream(const char* path, UINT flags)
{
    return CFileStream::LoadIntoMemory(path, flags & ~(kOpenLiteralPath | kOpenAbsolute));
}

CFileBuf* CFileStream::LoadIntoMemory(const char* path, UINT flags)
{
    CFileStream stream;
    if (!stream.OpenAs(path, flags)) return nullptr;
    const int size = stream.GetSize();
    std::uint8_t* data = static_cast<std::uint8_t*>(::operator new(static_cast<size_t>(size)));
    if (stream.Read(data, size) != size) {
        ::operator delete(data);
        return nullptr;
    }
    return new CFileBuf(data, size, true);
}

bool ReadFileExact(const char* path, void* buffer, int size)
{
    CFileStream stream;
    return stream.Open(path, kOpenRead) && stream.GetSize() == size && stream.Read(buffer, size) == size;
}

bool WriteWholeFile(const char* path, const void* data, int size)
{
    CFileStream stream;
    if (!stream.Open(path, kOpenCreate | kOpenWrite)) return false;
    const bool written = stream.Write(data, size) == size;
    return stream.Close() && written;
}

bool CopyPath(const char* source, UINT sourceFlags, const char* destination, UINT destinationFlags,
              CFileStream::ProgressCallback progress)
{
    CFileStream from, to;
    if (!from.Open(source, sourceFlags | kOpenRead)) return false;
    if (!to.Open(destination, destinationFlags | kOpenCreate | kOpenWrite)) return false;
    const bool copied = from.CopyTo(to, progress);
    return to.Close() && copied;
}
