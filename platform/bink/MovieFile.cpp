/*
 * Reads a movie container straight from a caller's stream, keeping only the header and the track
 * positions in memory. Open validates the fixed header, then walks the track headers to check that
 * the announced sizes add up to the file's length. ReadFrame and ReadTrack then seek to computed
 * offsets, so they can be called in any order.
 */
#include "platform/bink/MovieFile.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr char kMagic[4] = {'V', 'M', 'O', 'V'};

std::uint32_t ReadU16(const unsigned char* bytes) { return bytes[0] | bytes[1] << 8; }
std::uint32_t ReadU32(const unsigned char* bytes)
{
    // Little-endian whatever the host. The top byte is widened to unsigned first, since shifting a
    // value of 0x80 or more by 24 would not fit an int.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t(bytes[3]) << 24;
}

// The file's size in bytes, or -1 when it cannot be measured.
long long FileSize(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

bool SeekTo(std::FILE* file, std::uint64_t offset)
{
    // Where long has 32 bits, a larger offset would be cut by the cast and land elsewhere, so it
    // is refused.
    return offset <= static_cast<std::uint64_t>(std::numeric_limits<long>::max()) &&
           std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

} // namespace

bool binkMovieFile::Open(std::FILE* file)
{
    // Cleared first, so a failed Open does not leave the previous movie readable.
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
    header.trackCount = ReadU16(bytes + 10);
    header.frameCount = ReadU32(bytes + 12);
    // Later code leans on these limits: ReadFrame's row buffer holds kMaxWidth pixels, m_tracks
    // holds kMaxTracks entries, and the players divide by or multiply with the frame rate.
    if (header.width == 0 || header.width > kMaxWidth || header.height == 0 || header.height > kMaxHeight)
        return false;
    if (header.frameRate == 0 || header.frameRate > kMaxFrameRate || header.trackCount > kMaxTracks) return false;
    // ReadTrackHeaders works from m_header and m_file, so both are set before it runs and undone
    // if it fails.
    m_header = header;
    const long long size = FileSize(file);
    m_file = file;
    if (size < 0 || !ReadTrackHeaders(static_cast<std::uint64_t>(size))) {
        m_file = nullptr;
        m_header = binkMovieHeader();
        return false;
    }
    return true;
}

// Walks the track headers after the frames; the last track must end where the file does.
bool binkMovieFile::ReadTrackHeaders(std::uint64_t fileSize)
{
    // For 64 x 32 pixels and 10 frames this is 16 + 8192 * 10 = 81936. At the largest frame size
    // and count it stays near 2^53, well within 64 bits.
    std::uint64_t offset = kHeaderSize + GetFrameBytes() * m_header.frameCount;
    for (std::uint32_t i = 0; i < m_header.trackCount; ++i) {
        unsigned char bytes[kTrackHeaderSize];
        if (offset + kTrackHeaderSize > fileSize || !SeekTo(m_file, offset) ||
            std::fread(bytes, 1, sizeof bytes, m_file) != sizeof bytes)
            return false;
        binkMovieTrack& track = m_tracks[i];
        track.sampleRate = ReadU32(bytes);
        track.sampleCount = ReadU32(bytes + 4);
        track.offset = offset + kTrackHeaderSize;
        if (track.sampleRate < kMinSampleRate || track.sampleRate > kMaxSampleRate) return false;
        offset = track.offset + std::uint64_t(track.sampleCount) * 2;
    }
    // Also catches missing frame data and trailing bytes when there are no tracks.
    return offset == fileSize;
}

bool binkMovieFile::ReadFrame(std::uint32_t index, std::uint32_t* pixels)
{
    if (!m_file || index >= m_header.frameCount) return false;
    if (!SeekTo(m_file, kHeaderSize + GetFrameBytes() * index)) return false;
    unsigned char bytes[4 * kMaxWidth];
    const std::size_t row = m_header.width * 4u;
    for (std::uint32_t y = 0; y < m_header.height; ++y) {
        // A short read leaves the rows before it already overwritten in `pixels`.
        if (std::fread(bytes, 1, row, m_file) != row) return false;
        for (std::uint32_t x = 0; x < m_header.width; ++x)
            pixels[y * m_header.width + x] = ReadU32(bytes + 4 * x);
    }
    return true;
}

bool binkMovieFile::ReadTrack(std::uint32_t index, std::int16_t* samples)
{
    if (!m_file || index >= m_header.trackCount || !SeekTo(m_file, m_tracks[index].offset)) return false;
    unsigned char bytes[2 * 1024];
    for (std::uint32_t done = 0; done < m_tracks[index].sampleCount;) {
        // Reads in blocks that fit the stack buffer: 2500 samples come as 1024, 1024 and 452.
        const std::uint32_t count = std::min<std::uint32_t>(1024, m_tracks[index].sampleCount - done);
        if (std::fread(bytes, 1, count * 2u, m_file) != count * 2u) return false;
        for (std::uint32_t i = 0; i < count; ++i)
            samples[done + i] = static_cast<std::int16_t>(ReadU16(bytes + 2 * i));
        done += count;
    }
    return true;
}
