#pragma once
// The standard reflected CRC-32 of zip files (polynomial 0xEDB88320).
// Begin, update over any number of blocks, end: Crc32End(Crc32Update(Crc32Begin(), data, n)).

#include <cstddef>
#include <cstdint>

constexpr std::uint32_t Crc32Begin() { return 0xFFFFFFFFu; }
std::uint32_t           Crc32Update(std::uint32_t crc, const void* bytes, std::size_t count);
constexpr std::uint32_t Crc32End(std::uint32_t crc) { return ~crc; }
