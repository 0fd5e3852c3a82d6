#pragma once
// Little-endian reads of fixed-width fields from a Stream, for the font and string-table files.
//
// Contract: a short read sets the reader's failed flag and yields zeros; so does a float that is
// NaN or infinite, which no field of these files may hold. The caller checks Failed() once after
// a group of reads. Remaining() bounds counts read from the file before anything is allocated
// for them.

#include <cstdint>

class Stream;

class txtLittleEndianReader {
public:
    explicit txtLittleEndianReader(Stream* stream);

    std::uint8_t  U8();
    std::int8_t   S8() { return static_cast<std::int8_t>(U8()); }
    std::uint16_t U16();
    std::uint32_t U32();
    std::int32_t  S32() { return static_cast<std::int32_t>(U32()); }
    float         F32();
    bool          Bytes(void* out, int count);
    bool          Seek(std::uint32_t offset);
    std::uint32_t Remaining() const;
    bool          Failed() const { return m_failed; }

private:
    Stream* m_stream;  // borrowed
    int     m_size;
    bool    m_failed = false;
};
