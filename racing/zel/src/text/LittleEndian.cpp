/*
 * Builds integers and floats from single bytes, so the result does not depend on the machine's
 * byte order. The value reads all go through Bytes, and the failed flag stays set: after one
 * failure, later reads and seeks leave the stream alone.
 */
#include "racing/zel/src/text/LittleEndian.h"

#include <cmath>
#include <cstring>

#include "racing/zel/src/file/Stream.h"

txtLittleEndianReader::txtLittleEndianReader(Stream* stream) : m_stream(stream), m_size(stream->Size()) {}

bool txtLittleEndianReader::Bytes(void* out, int count) {
    if (m_failed || count < 0 || m_stream->Read(out, count) != count) {
        m_failed = true;
        // Clears the whole output, even bytes a short read did deliver, so the callers never
        // combine uninitialised bytes.
        std::memset(out, 0, count > 0 ? count : 0);
        return false;
    }
    return true;
}

std::uint8_t txtLittleEndianReader::U8() {
    std::uint8_t b = 0;
    Bytes(&b, 1);
    return b;
}

std::uint16_t txtLittleEndianReader::U16() {
    std::uint8_t b[2];
    Bytes(b, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t txtLittleEndianReader::U32() {
    std::uint8_t b[4];
    Bytes(b, 4);
    // Bytes 78 56 34 12 (hex) give 0x12345678. The top byte is made unsigned before the shift,
    // which could otherwise reach the sign bit of an int.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

float txtLittleEndianReader::F32() {
    const std::uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f))
        return f;
    m_failed = true;
    return 0.0f;
}

bool txtLittleEndianReader::Seek(std::uint32_t offset) {
    if (m_failed || offset > static_cast<std::uint32_t>(m_size) || m_stream->Seek(static_cast<int>(offset)) < 0)
        m_failed = true;
    return !m_failed;
}

std::uint32_t txtLittleEndianReader::Remaining() const {
    const int left = m_size - m_stream->Tell();
    return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}
