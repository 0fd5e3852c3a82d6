#include "platform/bink/MovieFile.h"

#include <cstring>
#include <limits>

namespace {

constexpr char kMagic[4] = {'V', 'M', 'O', 'V'};

std::uint32_t ReadU16(const unsigned char* bytes) { return bytes[0] | bytes[1] << 8; }
std::uint32_t ReadU32(const unsigned char* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24;
}

// The file's size in bytes, or -1 when it cannot be measured.
long long FileSize(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

} // namespace

bool binkMovieFile::Open(std::FILE* file)
{
    m_file = nullptr;
    m_header = binkMovieHeader();
    unsigned char bytes[kHeaderSize];
    if (!file || std::fseek(file, 0, SEEK_SET) != 0 || std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return false;
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0) return false;
    binkMovieHeader header;
    header.width = ReadU16(bytes + 4);
    header.height = ReadU16(bytes + 6);
    header.frameRate = ReadU16(bytes + 8);
    header.frameCount = ReadU32(bytes + 12);
    if (ReadU16(bytes + 10) != 0) return false;   // reserved
    if (header.width == 0 || header.width > kMaxWidth || header.height == 0 || header.height > kMaxHeight)
        return false;
    if (header.frameRate == 0 || header.frameRate > kMaxFrameRate) return false;
    m_header = header;
    const unsigned long long expected = kHeaderSize + GetFrameBytes() * header.frameCount;
    const long long size = FileSize(file);
    if (size < 0 || static_cast<unsigned long long>(size) != expected) {
        m_header = binkMovieHeader();
        return false;
    }
    m_file = file;
    return true;
}

bool binkMovieFile::ReadFrame(std::uint32_t index, std::uint32_t* pixels)
{
    if (!m_file || index >= m_header.frameCount) return false;
    const unsigned long long offset = kHeaderSize + GetFrameBytes() * index;
    if (offset > static_cast<unsigned long long>(std::numeric_limits<long>::max())) return false;
    if (std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    unsigned char bytes[4 * kMaxWidth];
    const std::size_t row = m_header.width * 4u;
    for (std::uint32_t y = 0; y < m_header.height; ++y) {
        if (std::fread(bytes, 1, row, m_file) != row) return false;
        for (std::uint32_t x = 0; x < m_header.width; ++x)
            pixels[y * m_header.width + x] = ReadU32(bytes + 4 * x);
    }
    return true;
}
