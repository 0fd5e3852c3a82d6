#pragma once
// The run-length stream format of sprites, and its readers.
//
// A stream is one block plus one row table. The block starts with its own total size in bytes
// (a 32-bit word, itself included), then the rows back to back; row table entry y is the byte
// offset of row y's first control byte from the block start (row 0 at 4). A row is a series of
// runs whose pixel counts add up to the frame's width. Each run starts with a control byte b:
//   1ccccccc  skip c pixels (1..127), no payload
//   01nnnnnn  literal run of n pixels (1..63), n values follow
//   00nnnnnn  repeat run of n pixels (1..63), one value follows
// A value is as wide as the stored pixels (1, 2, 3 or 4 bytes). An alpha stream has no control
// bytes: one alpha byte per value of the colour stream it follows, its row table pointing at each
// row's first alpha byte.
//
// Bad input: streams come from files, so every reader checks each row offset, control byte and
// value against the block's size word and stops at the row's width; a corrupt stream reads as
// skipped pixels, never outside its block.

#include <cstdint>
#include <cstring>

inline constexpr std::uint8_t RunLengthSkipBit    = 0x80;
inline constexpr std::uint8_t RunLengthLiteralBit = 0x40;
inline constexpr std::uint8_t RunLengthSkipMask   = 0x7F;
inline constexpr std::uint8_t RunLengthCountMask  = 0x3F;
inline constexpr std::uint32_t RunLengthMaxSkip   = 127;
inline constexpr std::uint32_t RunLengthMaxRun    = 63;
inline constexpr std::uint32_t RunLengthBlockHeader = 4;  // the size word

// A stream's storage as a frame or plane holds it: the block on the C heap, the row table made
// by MakeRowOffsetTable.
struct RunLengthStream {
    std::uint8_t*  m_pBlock = nullptr;  // owned
    std::uint32_t* m_pRows  = nullptr;  // owned
};

// The block's size word; 0 for a null block.
inline std::uint32_t RunLengthBlockSize(const std::uint8_t* block)
{
    std::uint32_t size = 0;
    if (block != nullptr)
        std::memcpy(&size, block, 4);
    return size;
}

// Where row y of a stream draws pixel x.
struct RunLengthHit {
    const std::uint8_t* m_pValue;      // borrowed: the stream's; the pixel's value (valueBytes readable)
    std::uint32_t       m_valueIndex;  // values of the row before this one (its alpha byte's index)
};

// Walks row y to pixel x with values of valueBytes; true and *hit filled when a literal or repeat
// run draws the pixel, false when it is skipped, past the row or the stream is null or corrupt.
bool FindRunLengthPixel(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width, std::uint32_t x,
                        std::uint32_t y, std::uint32_t valueBytes, RunLengthHit* hit);

// -1 when the stream draws pixel (x, y), 0 otherwise; values of 1, 2 and 3 bytes.
std::int32_t IsRunLengthPixelSet8(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                                  std::uint32_t x, std::uint32_t y);
std::int32_t IsRunLengthPixelSet16(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                                   std::uint32_t x, std::uint32_t y);
std::int32_t IsRunLengthPixelSet24(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                                   std::uint32_t x, std::uint32_t y);
// The 1-byte value drawn at (x, y); 0 when skipped.
std::uint32_t GetRunLengthPixel8(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                                 std::uint32_t x, std::uint32_t y);

// The drawn extent of row y: left is the skip before the first drawn run, right the position
// just after the last one. False when the row draws nothing (or cannot be read).
bool GetRunLengthRowExtent(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                           std::uint32_t y, std::uint32_t valueBytes, std::uint32_t* left, std::uint32_t* right);

// Calls run(pos, count, literal, valueOffset) for each drawn run of row y, in order, until it
// answers false; valueOffset is the block offset of the run's first value. Stops at the row's
// width or at anything that does not fit the block. Always inlined: the drawing routines call it
// once per row, and inlined into their row loops its stream checks and set-up stay in registers.
//
// FullRunsApart gives full literal runs that fit the row (RunLengthMaxRun values: most runs of a
// long stretch) a branch and a call of run of their own. Elsewhere the next control byte's place
// depends on the count just read, so each run waits for its control byte's load; on that branch
// the place is a constant step, and the processor reads ahead through a long stretch's runs. It
// pays where run is small (a copy), not where a second inlined copy of a large run body crowds the
// row loop.
template <bool FullRunsApart = false, class RunFunction>
[[gnu::always_inline]] inline void WalkRunLengthRow(const std::uint8_t* block, const std::uint32_t* rows,
                                                    std::uint32_t width, std::uint32_t y, std::uint32_t valueBytes,
                                                    RunFunction run)
{
    const std::uint32_t size = RunLengthBlockSize(block);
    if (size <= RunLengthBlockHeader || rows == nullptr)
        return;
    std::uint32_t offset = rows[y];
    if (offset < RunLengthBlockHeader)
        return;
    std::uint32_t pos = 0;
    while (pos < width && offset < size) {
        const std::uint8_t control = block[offset++];
        if (control & RunLengthSkipBit) {
            pos += control & RunLengthSkipMask;
            continue;
        }
        if (FullRunsApart && control == (RunLengthLiteralBit | RunLengthMaxRun) && RunLengthMaxRun <= width - pos) {
            const std::uint32_t payload = RunLengthMaxRun * valueBytes;
            if (payload > size - offset || !run(pos, RunLengthMaxRun, true, offset))
                return;
            pos += RunLengthMaxRun;
            offset += payload;
            continue;
        }
        const std::uint32_t count   = control & RunLengthCountMask;
        const bool          literal = (control & RunLengthLiteralBit) != 0;
        const std::uint32_t payload = literal ? count * valueBytes : valueBytes;
        if (payload > size - offset)
            return;
        if (count != 0 && !run(pos, count, literal, offset))
            return;
        pos += count;
        offset += payload;
    }
}
