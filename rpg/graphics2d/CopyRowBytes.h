#pragma once
// CopyRowBytes: the copy of one row of pixels (the normal blit's copies of equal depths, the
// terrain's cached tiles into the frame). Rows up to 8 KiB are moved inline; where the processor
// has AVX2 they are moved 32 bytes at a time with the stores aligned to the destination, which
// copied the 1,664-byte rows of a 16-bit view from the terrain's cached tiles about 6% faster
// than 16-byte moves. Longer runs (whole frames of equal pitch) go to memcpy, which streams them
// faster. Source and destination do not overlap.

#include <cstddef>
#include <cstdint>

void CopyRowBytes(std::uint8_t* dest, const std::uint8_t* source, std::size_t bytes);

// Tests reach both builds: the 32-byte moves are used when `wide` and the processor has AVX2;
// answers whether they are used now.
bool UseWideRowCopy(bool wide);
