#pragma once
// Little-endian fixed-width fields, whatever the host's byte order: the one place where the
// engine and the game decode and encode the fields of their files, saves and packets.
//
// coreLoad*/coreStore* read and write a field at a byte address; the caller has checked that
// the bytes lie inside its buffer. Floats travel as their IEEE-754 bit pattern, unchecked: a
// reader that cannot take NaN or infinities tests the value it gets.
//
// coreLittleEndianReader reads fields one after another from a Stream. Contract: a short read,
// a seek outside the stream, a float that is NaN or infinite (no field of the files it reads may
// hold one) or any read after a failure sets the failed flag and yields zeros,
// so a caller reads a whole header and tests Failed() once. Remaining() and Holds() bound counts
// read from the file before anything is allocated for them. The reader does not own the stream.
// One thread at a time.

#include <cstdint>
#include <cstring>

class Stream;

inline std::uint16_t coreLoadU16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

inline std::uint32_t coreLoadU32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

inline std::uint64_t coreLoadU64(const std::uint8_t* at)
{
    return static_cast<std::uint64_t>(coreLoadU32(at)) | static_cast<std::uint64_t>(coreLoadU32(at + 4)) << 32;
}

inline std::int16_t coreLoadS16(const std::uint8_t* at) { return static_cast<std::int16_t>(coreLoadU16(at)); }
inline std::int32_t coreLoadS32(const std::uint8_t* at) { return static_cast<std::int32_t>(coreLoadU32(at)); }

inline float coreLoadF32(const std::uint8_t* at)
{
    const std::uint32_t bits = coreLoadU32(at);
    float               value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void coreStoreU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void coreStoreU32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void coreStoreU64(std::uint8_t* at, std::uint64_t value)
{
    coreStoreU32(at, static_cast<std::uint32_t>(value));
    coreStoreU32(at + 4, static_cast<std::uint32_t>(value >> 32));
}

inline void coreStoreS32(std::uint8_t* at, std::int32_t value) { coreStoreU32(at, static_cast<std::uint32_t>(value)); }

inline void coreStoreF32(std::uint8_t* at, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    coreStoreU32(at, bits);
}

class coreLittleEndianReader {
public:
    explicit coreLittleEndianReader(Stream* stream);

    std::uint8_t  U8();
    std::int8_t   S8() { return static_cast<std::int8_t>(U8()); }
    std::uint16_t U16();
    std::uint32_t U32();
    std::int32_t  S32() { return static_cast<std::int32_t>(U32()); }
    float         F32();
    bool          Bytes(void* out, int count);
    bool          Skip(int count);
    bool          Seek(std::int64_t position);   // from the start of the stream
    std::uint32_t Remaining() const;              // bytes after the current position
    bool          Holds(std::int64_t count) const { return !m_failed && count >= 0 && count <= Remaining(); }
    bool          Failed() const { return m_failed; }

private:
    Stream* m_stream;  // borrowed
    int     m_size;
    bool    m_failed = false;
};
