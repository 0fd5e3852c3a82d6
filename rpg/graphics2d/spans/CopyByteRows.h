#pragma once
// CopyByteRows: the copy of a rectangle of pixels between frames of one depth (the normal blit's
// copies, the terrain's cached tiles into the frame). Rows lying back to back on both sides are
// copied as one run. Rows up to 8 KiB are moved inline, in one loop over all rows; where the
// processor has AVX2, 32 bytes at a time with the stores aligned to the destination, which copied
// the 1,664-byte rows of a 16-bit view from the terrain's cached tiles a few per cent faster
// than 16-byte moves and a call per row. Longer runs (whole frames) go to memcpy, which streams
// them faster. Source and destination do not overlap.

#include <cstddef>
#include <cstdint>

// `rows` rows of `bytes` bytes: row k from source + k x sourcePitch to dest + k x destPitch.
void CopyByteRows(std::uint8_t* dest, std::size_t destPitch, const std::uint8_t* source, std::size_t sourcePitch,
                  std::size_t bytes, std::uint32_t rows);

// Tests reach both builds: the 32-byte moves are used when `wide` and the processor has AVX2;
// answers whether they are used now.
bool UseWideRowCopy(bool wide);
