/*
 * Decodes little-endian values from a stream: the value readers all go through Bytes and Skip
 * through SeekTo, and once either fails m_ok stays false.
 */
#include "racing/zel/src/gfx/texture/FileReader.h"

#include "racing/zel/src/file/Stream.h"

#include <cstring>

gfxFileReader::gfxFileReader(Stream* stream) : m_stream(stream), m_size(stream->Size()) {}

bool gfxFileReader::Bytes(void* buffer, int count)
{
    // A short read clears the whole buffer, including bytes that did arrive, so callers see zeros
    // and not half a value.
    if (!m_ok || count < 0 || m_stream->Read(buffer, count) != count) {
        m_ok = false;
        std::memset(buffer, 0, count > 0 ? std::size_t(count) : 0);
    }
    return m_ok;
}

std::uint8_t gfxFileReader::U8()
{
    std::uint8_t value = 0;
    Bytes(&value, 1);
    return value;
}

std::uint16_t gfxFileReader::U16()
{
    std::uint8_t b[2] = {};
    Bytes(b, 2);
    return std::uint16_t(b[0] | b[1] << 8);
}

std::uint32_t gfxFileReader::U32()
{
    std::uint8_t b[4] = {};
    Bytes(b, 4);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

bool gfxFileReader::Skip(int count) { return SeekTo(m_stream->Tell() + count); }

bool gfxFileReader::SeekTo(int position)
{
    // A position equal to the size is allowed: it is the end of the file, where nothing more can
    // be read.
    if (!m_ok || position < 0 || position > m_size || m_stream->Seek(position) < 0)
        m_ok = false;
    return m_ok;
}

bool gfxFileReader::Holds(std::int64_t count) { return m_ok && count >= 0 && m_stream->Tell() + count <= m_size; }
