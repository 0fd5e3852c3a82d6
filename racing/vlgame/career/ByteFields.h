/*
 * Builds and splits numbers byte by byte with shifts, so neither the host's byte order nor the
 * pointer's alignment matters. The 32-bit pair does the work for the signed, float and 64-bit
 * versions; the 16-bit pair stands alone. No length is checked: the caller must have the field's
 * full width at the pointer.
 */
#pragma once
// Little-endian fields inside the byte images of saved records, whatever the host's order.

#include <cstdint>
#include <cstring>

inline std::uint32_t vlLoadU32(const std::uint8_t* at)
{
    // Widened to unsigned before the shift, since a top byte of 0x80 or more would reach the sign
    // bit of a plain int.
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

inline void vlStoreU32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::int32_t vlLoadS32(const std::uint8_t* at) { return static_cast<std::int32_t>(vlLoadU32(at)); }
inline void         vlStoreS32(std::uint8_t* at, std::int32_t value) { vlStoreU32(at, static_cast<std::uint32_t>(value)); }

inline float vlLoadF32(const std::uint8_t* at)
{
    const std::uint32_t bits = vlLoadU32(at);
    float               value;
    // Moves the bits without a numeric conversion: 0x3F800000 loads as 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void vlStoreF32(std::uint8_t* at, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    vlStoreU32(at, bits);
}

inline std::uint16_t vlLoadU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

inline void vlStoreU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline std::uint64_t vlLoadU64(const std::uint8_t* at)
{
    return static_cast<std::uint64_t>(vlLoadU32(at)) | static_cast<std::uint64_t>(vlLoadU32(at + 4)) << 32;
}

inline void vlStoreU64(std::uint8_t* at, std::uint64_t value)
{
    vlStoreU32(at, static_cast<std::uint32_t>(value));
    vlStoreU32(at + 4, static_cast<std::uint32_t>(value >> 32));
}
