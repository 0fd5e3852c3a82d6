#pragma once
// The compressed object block of saved games and of maps swapped out to temporary files: the
// 32-bit little-endian values 1001, n (compressed bytes that follow) and m (bytes after
// decompression), then n bytes of a zlib stream (level 6) of m bytes of an object stream.
//
// Readers recognise the block by its first value alone; anything else is an object stream at
// the same position, which the reader goes back to. Sizes are checked against the bytes the
// stream still holds, and the data must inflate to exactly m bytes, so a short, lying or damaged
// block is refused, never an overrun or a huge allocation. Stateless.

#include <cstdint>
#include <vector>

class CFileStream;

constexpr std::uint32_t kCompressedObjectBlockTag = 1001;
constexpr int           kCompressedObjectBlockLevel = 6;

// Writes the block of the bytes; with zlib failing the block has n = 0 and no data. True when
// the bytes were compressed and the whole block reached the stream.
bool WriteCompressedObjectBlock(CFileStream& stream, const void* bytes, std::uint32_t size);

enum class EObjectBlock {
    kAbsent,   // no block here: the stream is back where it was
    kRead,     // the block's m bytes are in `bytes`
    kDamaged,  // a block whose sizes or data are wrong
};
EObjectBlock ReadCompressedObjectBlock(CFileStream& stream, std::vector<std::uint8_t>& bytes);

// The bytes as a block: unchanged when they start with 1001, else compressed into one.
std::vector<std::uint8_t> ToCompressedObjectBlock(const std::uint8_t* bytes, std::uint32_t size);
