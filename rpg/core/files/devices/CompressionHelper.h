#pragma once
// Compression over zlib
//
// The buffer form (compress into a new buffer, uncompress into a new buffer of known size) and
// the stream form: a block of byte 1, the 32-bit compressed size, the 32-bit original size
// (little-endian) and the compressed bytes (a zlib stream as compress2 makes it).
//
// Contract: buffers handed out come from the global operator new; the caller frees them with the
// global operator delete. Stateless.
// Reading a block checks its sizes against the bytes the stream still holds and checks the
// uncompression, so a short, lying or damaged block gives null, never an overrun, a huge
// allocation or bytes that were never uncompressed.

#include <cstdint>

class CFileStream;

// Compresses into `out` (allocated with size * 101 / 100 + 12 bytes, handed out even on
// failure); the compressed size, or 0 on failure.
std::uint32_t CompressBuffer(std::uint8_t*& out, const void* source, std::uint32_t size, int level);
// Uncompresses into `out` (allocated with exactly `originalSize` bytes, handed out even on
// failure); true when exactly that many bytes came out.
bool UncompressBuffer(std::uint8_t*& out, std::uint32_t originalSize, const void* source, std::uint32_t sourceSize);

// Writes one block (with compressed size 0 and no data when compression failed); true when the
// data was compressed and the whole block was written.
bool WriteCompressedBlock(CFileStream& stream, const void* source, std::uint32_t size, int level);
// Reads one block: the uncompressed bytes, or null when the first byte is not 1 (only that byte
// is consumed then) or the block is damaged.
std::uint8_t* ReadCompressedBlock(CFileStream& stream, std::uint32_t* originalSize);
