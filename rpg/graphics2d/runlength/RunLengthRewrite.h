#pragma once
// Rewrites the values of a run-length stream in place into a narrower pixel format, one stream at
// a time: colour streams keep their control bytes; the alpha rewrite drops them and leaves one
// alpha byte per value (literal runs n, repeat runs 1), its row table pointing at each row's
// first alpha byte. Values never grow, so the writing runs behind the reading in the same block;
// the block's size word and row table are updated to the new layout.
//
// Bad input: the whole stream is checked first (row offsets inside the block, ascending and not
// overlapping, every run and value inside the block, rows adding up to the width); a stream that
// fails is left unchanged and the rewrite answers false.

#include <cstdint>

enum class RunLengthRewrite {
    ToIndex,  // blue, green, red -> nearest screen-palette index (1 byte)
    To16,     // blue, green, red -> the screen's 16-bit pixel (2 bytes)
    To24,     // blue, green, red kept (3 bytes)
    ToAlpha   // the alpha byte alone, control bytes dropped
};

// Whether a stream of inBytes-wide values checks out as described above.
bool CheckRunLengthStream(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                          std::uint32_t height, std::uint32_t inBytes);
// Whether an alpha stream (no control bytes) holds, for each row, one byte per value of the colour
// stream it follows (which must check out itself), its rows ascending inside its block.
bool CheckRunLengthAlphaStream(const std::uint8_t* alphaBlock, const std::uint32_t* alphaRows,
                               const std::uint8_t* colourBlock, const std::uint32_t* colourRows, std::uint32_t width,
                               std::uint32_t height, std::uint32_t colourBytes);
// Rewrites a stream of inBytes-wide values (3 or 4; 4 for ToAlpha and To24).
bool RewriteRunLengthStream(std::uint8_t* block, std::uint32_t* rows, std::uint32_t width, std::uint32_t height,
                            std::uint32_t inBytes, RunLengthRewrite rewrite);
