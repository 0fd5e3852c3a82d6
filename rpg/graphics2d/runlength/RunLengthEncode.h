#pragma once
// The run-length encoders: one algorithm that turns rows of pixels into the stream format of
// RunLengthStream.h, with members that differ in what counts as transparent, which pixels are
// equal and how wide the stored values are.
//
// Within a row: transparent pixels become skip runs (127 at most each); an opaque stretch is cut
// into repeat runs of more than T equal pixels (T = the minimum repeat) and literal runs of up to
// 63 pixels, a literal run ending in front of T equal pixels. Repeat runs store their first
// pixel's value. The minimum repeat is program-wide; main thread only.

#include "rpg/graphics2d/runlength/RunLengthStream.h"

#include <cstdint>
#include <vector>

class CFrame;

enum class RunLengthMember {
    Index8,         // 8-bit pixels, 0 transparent, equal bytes, 1-byte values
    Pixel16,        // 16-bit pixels, 0 transparent, equal values, 2-byte values
    PaletteIndex,   // 32-bit pixels, alpha 0 transparent, equal nearest screen-palette index, 4-byte values
    Packed565,      // 32-bit pixels, equal 5-6-5 packing, 4-byte values
    LiteralOnly,    // 32-bit pixels, never equal: literal runs only
    Packed565Alpha  // 32-bit pixels, equal 5-6-5 packing and alphas equal in their top five bits
};

void          SetRunLengthMinRepeat(std::uint32_t minimumRepeat);
std::uint32_t GetRunLengthMinRepeat();

// Appends the encoded row of width pixels to block.
void EncodeRunLengthRow(const std::uint8_t* row, std::uint32_t width, RunLengthMember member,
                        std::vector<std::uint8_t>& block);

// Encodes every row of an unpacked frame (of the member's depth) into a new stream.
RunLengthStream EncodeRunLengthStream(const CFrame& frame, RunLengthMember member);
// A copy of a stream of the given number of rows, held as EncodeRunLengthStream holds its streams.
RunLengthStream CopyRunLengthStream(const RunLengthStream& stream, std::uint32_t rows);
// Encodes a 32-bit band frame in place: its pixels become the stream and it gets the banded flag.
bool EncodeRunLengthPlane(CFrame* band, RunLengthMember member);
