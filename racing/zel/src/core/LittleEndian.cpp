/*
 * Reads fields through Bytes, which zeroes the output on failure, so the typed readers can ignore
 * its result and still decode defined values. The failed flag is never cleared, and both reads and
 * seeks stop at it.
 */
#include "racing/zel/src/core/LittleEndian.h"

#include <cmath>

#include "racing/zel/src/file/Stream.h"

coreLittleEndianReader::coreLittleEndianReader(Stream* stream) : m_stream(stream), m_size(stream->Size()) {}

bool coreLittleEndianReader::Bytes(void* out, int count)
{
    if (m_failed || count < 0 || m_stream->Read(out, count) != count) {
        m_failed = true;
        // The whole output is cleared, including bytes that a short read did deliver.
        std::memset(out, 0, count > 0 ? static_cast<std::size_t>(count) : 0);
        return false;
    }
    return true;
}

std::uint8_t coreLittleEndianReader::U8()
{
    std::uint8_t b = 0;
    Bytes(&b, 1);
    return b;
}

std::uint16_t coreLittleEndianReader::U16()
{
    std::uint8_t b[2];
    Bytes(b, 2);
    return coreLoadU16(b);
}

std::uint32_t coreLittleEndianReader::U32()
{
    std::uint8_t b[4];
    Bytes(b, 4);
    return coreLoadU32(b);
}

float coreLittleEndianReader::F32()
{
    std::uint8_t b[4];
    Bytes(b, 4);
    const float value = coreLoadF32(b);
    if (std::isfinite(value))
        return value;
    m_failed = true;
    return 0.0f;
}

// The sum is made in 64 bits, so a huge count from a file cannot overflow before Seek checks it.
bool coreLittleEndianReader::Skip(int count) { return Seek(static_cast<std::int64_t>(m_stream->Tell()) + count); }

bool coreLittleEndianReader::Seek(std::int64_t position)
{
    // A position equal to the size is allowed: it is the end of the stream. The range check also
    // makes the cast to int lossless.
    if (m_failed || position < 0 || position > m_size || m_stream->Seek(static_cast<int>(position)) < 0)
        m_failed = true;
    return !m_failed;
}

std::uint32_t coreLittleEndianReader::Remaining() const
{
    const int left = m_size - m_stream->Tell();
    return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}
