#pragma once
// The records of the data archives' zip format, as the archive layer reads and writes them.
//
// Only three records matter: the local header in front of each member's data, the central
// record of each member, and the end record, which must be the last 22 bytes of the file and
// carries the standard signature ("PK", 5, 6) or the variant the game closes appended archives
// with ("QV", 5, 6). All integers are little-endian. A central record is kept in memory as the
// 42 bytes behind its signature, so it is written back exactly as read.

#include <cstdint>

constexpr std::uint32_t kZipLocalSignature   = 0x04034B50; // "PK", 3, 4
constexpr std::uint32_t kZipCentralSignature = 0x02014B50; // "PK", 1, 2
constexpr std::uint32_t kZipEndSignature     = 0x06054B50; // "PK", 5, 6
constexpr std::uint32_t kZipEndSignatureQV   = 0x06055651; // "QV", 5, 6

constexpr int kZipLocalHeaderBytes = 30; // signature included
constexpr int kZipCentralBytes     = 46; // signature included
constexpr int kZipRecordBytes      = 42; // a central record behind its signature
constexpr int kZipEndRecordBytes   = 22; // signature included
constexpr int kZipEndFieldBytes    = 18; // an end record behind its signature

// Offsets of the lengths inside a local header (signature included).
constexpr int kZipLocalNameLength  = 26;
constexpr int kZipLocalExtraLength = 28;

inline bool IsZipEndSignature(std::uint32_t signature)
{
    return signature == kZipEndSignature || signature == kZipEndSignatureQV;
}

// Offsets of the fields inside the 42 bytes of a central record.
namespace ZipRecordField {
constexpr int kVersionMadeBy  = 0;
constexpr int kVersionNeeded  = 2;
constexpr int kFlags          = 4;
constexpr int kMethod         = 6;
constexpr int kTime           = 8;
constexpr int kDate           = 10;
constexpr int kCrc32          = 12;
constexpr int kCompressedSize = 16;
constexpr int kSize           = 20;
constexpr int kNameLength     = 24;
constexpr int kExtraLength    = 26;
constexpr int kCommentLength  = 28;
constexpr int kDiskStart      = 30;
constexpr int kInternalAttrs  = 32;
constexpr int kExternalAttrs  = 34;
constexpr int kLocalOffset    = 38;
} // namespace ZipRecordField

// Offsets of the fields inside the 18 bytes of an end record.
namespace ZipEndField {
constexpr int kDisk             = 0;
constexpr int kDirectoryDisk    = 2;
constexpr int kEntriesOnDisk    = 4;
constexpr int kTotalEntries     = 6;
constexpr int kDirectorySize    = 8;
constexpr int kDirectoryOffset  = 12;
constexpr int kCommentLength    = 16;
} // namespace ZipEndField

inline std::uint16_t LoadLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t LoadLe32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void StoreLe16(std::uint8_t* p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void StoreLe32(std::uint8_t* p, std::uint32_t value)
{
    StoreLe16(p, value);
    StoreLe16(p + 2, value >> 16);
}
