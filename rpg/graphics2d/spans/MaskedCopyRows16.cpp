#include "rpg/graphics2d/spans/MaskedCopyRows16.h"

#include "rpg/graphics2d/spans/CopyRunBytes.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <algorithm>
#include <cassert>
#include <cstring>

#define RPG_MASKED_COPY_TARGET gnu::target("avx512bw,avx512vl")

namespace {

// A run of up to 64 pixels (a run's longest is 63) as two 32-pixel halves: the lanes of the
// first `count` pixels.
struct RunLanes {
    __mmask32 m_low;
    __mmask32 m_high;
};

[[gnu::always_inline, RPG_MASKED_COPY_TARGET]] inline RunLanes LanesOf(std::uint32_t count)
{
    assert(count <= RunLengthMaxRun);
    const std::uint64_t lanes = (std::uint64_t{1} << count) - 1;
    return {static_cast<__mmask32>(lanes), static_cast<__mmask32>(lanes >> 32)};
}

// The pixels of a run: copied from source, or (repeat) `value` in every pixel. Runs of up to eight
// pixels, most runs of small sprites, go through an eight-pixel vector, whose masked moves cost
// less than a 32-pixel one's; the upper half is taken only by runs longer than 32 pixels, a branch
// that follows a sprite's outline from row to row.
[[gnu::always_inline, RPG_MASKED_COPY_TARGET]] inline void CopyLanes(std::uint8_t* dest, const std::uint8_t* source,
                                                                     RunLanes lanes)
{
    if ((lanes.m_low >> 8) == 0) {
        const auto low = static_cast<__mmask8>(lanes.m_low);
        _mm_mask_storeu_epi16(dest, low, _mm_maskz_loadu_epi16(low, source));
        return;
    }
    _mm512_mask_storeu_epi16(dest, lanes.m_low, _mm512_maskz_loadu_epi16(lanes.m_low, source));
    if (lanes.m_high != 0)
        _mm512_mask_storeu_epi16(dest + 64, lanes.m_high, _mm512_maskz_loadu_epi16(lanes.m_high, source + 64));
}

[[gnu::always_inline, RPG_MASKED_COPY_TARGET]] inline void FillLanes(std::uint8_t* dest, std::uint16_t value,
                                                                     RunLanes lanes)
{
    if ((lanes.m_low >> 8) == 0) {
        _mm_mask_storeu_epi16(dest, static_cast<__mmask8>(lanes.m_low), _mm_set1_epi16(static_cast<short>(value)));
        return;
    }
    const __m512i pixels = _mm512_set1_epi16(static_cast<short>(value));
    _mm512_mask_storeu_epi16(dest, lanes.m_low, pixels);
    if (lanes.m_high != 0)
        _mm512_mask_storeu_epi16(dest + 64, lanes.m_high, pixels);
}

// The runs of the row at `offset` (its first control byte); the visible columns are [left, right),
// dest the destination pixel of column left. Returns at the row's end, at the right edge, or at a
// run whose bytes pass the block's end. WalkRunLengthRow's walk, written out here: a run function
// built for AVX-512 cannot be inlined into that walk, which is built without it.
template <bool Clipped>
[[gnu::always_inline, RPG_MASKED_COPY_TARGET]] inline void CopyRow(const std::uint8_t* block, std::uint32_t size,
                                                                   std::uint32_t offset, std::uint32_t left,
                                                                   std::uint32_t right, std::uint8_t* dest)
{
    constexpr std::uint32_t FullRun = RunLengthLiteralBit | RunLengthMaxRun, FullRunBytes = 2 * RunLengthMaxRun;
    std::uint32_t           pos = 0;
    while (pos < right && offset < size) {
        const std::uint32_t control = block[offset++];
        if ((control & RunLengthSkipBit) != 0) {
            pos += control & RunLengthSkipMask;
            continue;
        }
        // Long stretches of pixels are mostly full runs. Taken on a branch of their own, their
        // next control byte's place does not wait for this one's count, so the processor reads
        // ahead.
        if (control == FullRun && (!Clipped || pos >= left) && RunLengthMaxRun <= right - pos &&
            FullRunBytes <= size - offset) {
            CopyRunBytes(dest + 2 * std::size_t{pos - left}, block + offset, FullRunBytes);
            pos += RunLengthMaxRun;
            offset += FullRunBytes;
            continue;
        }
        const std::uint32_t count   = control & RunLengthCountMask;
        const bool          literal = (control & RunLengthLiteralBit) != 0;
        const std::uint32_t payload = literal ? 2 * count : 2;
        if (payload > size - offset)
            return;
        // The run's visible part: columns [start, end).
        const std::uint32_t start = Clipped ? std::max(pos, left) : pos;
        const std::uint32_t end   = std::min(pos + count, right);
        if (!Clipped || start < end) {
            const RunLanes      lanes = LanesOf(end - start);
            std::uint8_t* const to    = dest + 2 * std::size_t{start - left};
            if (literal) {
                CopyLanes(to, block + offset + 2 * std::size_t{start - pos}, lanes);
            } else {
                std::uint16_t value;
                std::memcpy(&value, block + offset, 2);
                FillLanes(to, value, lanes);
            }
        }
        pos += count;
        offset += payload;
    }
}

// Whether a run reaching column `reach` (at most width) ends its row: the control byte after it,
// `trail`, is a gap that reaches the row's end. Only a control byte with the skip bit can pass.
[[gnu::always_inline]] inline bool GapReachesRowEnd(std::uint32_t reach, std::uint32_t trail, std::uint32_t width)
{
    return reach + trail >= width + RunLengthSkipBit;
}

// A row of one literal run between two gaps, the common row of a sprite's outline, drawn with two
// checks of its three control bytes and a copy of the run's bytes: true when the row is such a
// row and drawn (whole: no column is clipped), false to leave it to CopyRow. Offset lies in the
// block.
[[gnu::always_inline, RPG_MASKED_COPY_TARGET]] inline bool CopyGapRunGapRow(const std::uint8_t* block,
                                                                            std::uint32_t size, std::uint32_t offset,
                                                                            std::uint32_t width, std::uint8_t* dest)
{
    // The first two control bytes: a gap (the skip bit), then a literal run (the literal bit, not
    // the skip bit).
    constexpr std::uint32_t HeadKind =
        RunLengthSkipBit | (RunLengthSkipBit | RunLengthLiteralBit) << 8;
    constexpr std::uint32_t HeadIsGapRun = RunLengthSkipBit | RunLengthLiteralBit << 8;
    if (size - offset < 2)
        return false;
    // Widened at once: kept in 16 bits, its fields took 16-bit operations and extra moves.
    std::uint16_t headBytes;
    std::memcpy(&headBytes, block + offset, 2);
    const std::uint32_t head = headBytes;
    const std::uint32_t pos = head & RunLengthSkipMask, count = (head >> 8) & RunLengthCountMask;
    const std::uint32_t reach = pos + count;
    // The control byte after the run lies in the block (offset + 2 + 2 x count < size), and the
    // run inside the row.
    if ((head & HeadKind) != HeadIsGapRun || 2 * count >= size - offset - 2 || reach > width)
        return false;
    if (!GapReachesRowEnd(reach, block[offset + 2 + 2 * count], width))
        return false;
    if (count != 0)
        CopyRunBytes(dest + 2 * std::size_t{pos}, block + offset + 2, 2 * count);
    return true;
}

// A row of a full run and one more literal run, after an optional gap and before a gap that
// reaches the row's end (or ending at it): the widest rows of a sprite more than a run wide.
// True when the row is such a row and drawn (whole: no column is clipped), false to leave it to
// CopyRow. Offset lies in the block.
[[gnu::always_inline, RPG_MASKED_COPY_TARGET]] inline bool CopyFullRunAndRunRow(const std::uint8_t* block,
                                                                                std::uint32_t size,
                                                                                std::uint32_t offset,
                                                                                std::uint32_t width,
                                                                                std::uint8_t* dest)
{
    constexpr std::uint32_t FullRun = RunLengthLiteralBit | RunLengthMaxRun, FullRunBytes = 2 * RunLengthMaxRun;
    std::uint32_t           pos = 0;
    if ((block[offset] & RunLengthSkipBit) != 0)
        pos = block[offset++] & RunLengthSkipMask;
    // The full run, its pixels and the next control byte lie in the block.
    if (FullRunBytes + 2 > size - offset || block[offset] != FullRun)
        return false;
    const std::uint32_t second = block[offset + 1 + FullRunBytes];
    const std::uint32_t count = second & RunLengthCountMask, reach = pos + RunLengthMaxRun + count;
    const std::uint32_t end = offset + FullRunBytes + 2 + 2 * count;  // past the second run's pixels
    if ((second & (RunLengthSkipBit | RunLengthLiteralBit)) != RunLengthLiteralBit || reach > width || end > size)
        return false;
    // At the row's end, or a gap that reaches it.
    if (reach < width && (end == size || !GapReachesRowEnd(reach, block[end], width)))
        return false;
    std::uint8_t* const to = dest + 2 * std::size_t{pos};
    CopyRunBytes(to, block + offset + 1, FullRunBytes);
    if (count != 0)
        CopyRunBytes(to + FullRunBytes, block + offset + FullRunBytes + 2, 2 * count);
    return true;
}

// CopyRow of a whole row, out of line: the row loop that calls it keeps its registers.
[[gnu::noinline, RPG_MASKED_COPY_TARGET]] void CopyWholeRow(const std::uint8_t* block, std::uint32_t size,
                                                           std::uint32_t offset, std::uint32_t width,
                                                           std::uint8_t* dest)
{
    CopyRow<false>(block, size, offset, 0, width, dest);
}

// A whole row that is not one run between two gaps: the second shape, else the walk. Out of line,
// so that the row loop keeps its registers for the first shape, the rows of most sprites and of
// every slice's top.
[[gnu::noinline, RPG_MASKED_COPY_TARGET]] void CopyOtherShapedRow(const std::uint8_t* block, std::uint32_t size,
                                                                 std::uint32_t offset, std::uint32_t width,
                                                                 std::uint8_t* dest)
{
    if (!CopyFullRunAndRunRow(block, size, offset, width, dest))
        CopyWholeRow(block, size, offset, width, dest);
}

// How CopyRows draws its rows: clipped at the rectangle's sides; whole, rows of the two shapes
// above recognised first; or whole, every row walked at once.
enum class RowWalk { Clipped, Shaped, Walked };

// The widest sprite whose rows may have one of those shapes: two gaps and two runs at most. No
// row of a wider sprite has either, and trying them slows its long rows by up to a tenth.
constexpr std::uint32_t ShapedRowsWidest = 2 * (RunLengthSkipMask + RunLengthMaxRun);

template <RowWalk Walk>
[[gnu::noinline, RPG_MASKED_COPY_TARGET]] void CopyRows(const RunLengthStream& colours, const RunLengthSpanRect& rect)
{
    const std::uint8_t* const  block = colours.m_pBlock;
    const std::uint32_t        size  = RunLengthBlockSize(block);
    const RunLengthSpanRow     first = rect.m_first;
    const std::uint32_t        right = std::min(first.m_right, first.m_width);
    const std::uint32_t* const rows  = colours.m_pRows + first.m_y;
    // A copy: the rows' stores (which may alias anything) leave its fields in registers.
    const SpanRowAddresser<std::uint8_t> to = rect.m_to;
    const std::int32_t                   count = rect.m_rows;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::uint32_t offset = rows[k];
        // Offset in [RunLengthBlockHeader, size): one compare, the caller having checked that size
        // passes the header.
        if (offset - RunLengthBlockHeader >= size - RunLengthBlockHeader)
            continue;
        std::uint8_t* const dest = to.RowStartOf<2>(k);
        if constexpr (Walk == RowWalk::Clipped)
            CopyRow<true>(block, size, offset, first.m_left, right, dest);
        else if (Walk == RowWalk::Walked)
            CopyWholeRow(block, size, offset, first.m_width, dest);
        else if (!CopyGapRunGapRow(block, size, offset, first.m_width, dest))
            CopyOtherShapedRow(block, size, offset, first.m_width, dest);
    }
}

}  // namespace

void CopyRunLengthRowsMasked16(const RunLengthStream& colours, const RunLengthSpanRect& rect)
{
    assert(rect.m_first.m_valueBytes == 2 && rect.m_first.m_destBytes == 2);
    if (RunLengthBlockSize(colours.m_pBlock) <= RunLengthBlockHeader || colours.m_pRows == nullptr)
        return;
    const RunLengthSpanRow& first = rect.m_first;
    if (first.m_left != 0 || first.m_right < first.m_width)
        CopyRows<RowWalk::Clipped>(colours, rect);
    else if (first.m_width <= ShapedRowsWidest)
        CopyRows<RowWalk::Shaped>(colours, rect);
    else
        CopyRows<RowWalk::Walked>(colours, rect);
}

#endif
