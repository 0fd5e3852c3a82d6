#include "rpg/graphics2d/spans/RunLengthSpanRow.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

std::uint32_t LoadValue(const std::uint8_t* p, std::uint32_t bytes)
{
    std::uint32_t value = 0;
    std::memcpy(&value, p, std::min<std::uint32_t>(bytes, 4));  // little-endian pixels
    return value;
}

// Calls draw(m, destination, literal, valueOffset, hidden, values) for the visible part of each
// run of the row: m visible pixels, the first `hidden` pixels of the run cut off on the left,
// `values` the number of values of the row before the run (its alpha bytes' index). Clipped false
// says the row is visible from column 0 to its width, so no run needs cutting.
template <bool Clipped = true, class Draw>
[[gnu::always_inline]] inline void WalkVisibleRuns(const RunLengthStream& colours, const RunLengthSpanRow& row,
                                                   Draw draw)
{
    assert(row.m_left <= row.m_right && row.m_right <= row.m_width);
    assert(Clipped || (row.m_left == 0 && row.m_right == row.m_width));
    const std::uint32_t right  = std::min(row.m_right, row.m_width);
    std::uint32_t       values = 0;
    WalkRunLengthRow(colours.m_pBlock, colours.m_pRows, row.m_width, row.m_y, row.m_valueBytes,
                     [&](std::uint32_t pos, std::uint32_t count, bool literal, std::uint32_t offset) {
                         assert(pos + count <= row.m_width && "run-length row runs past its width");
                         if constexpr (!Clipped) {
                             // A run past the width (a corrupt row) is cut to it.
                             const std::uint32_t m = std::min(count, row.m_width - pos);
                             draw(m, row.m_dest + std::size_t{pos} * row.m_destBytes, literal, offset, 0u, values);
                             values += literal ? count : 1;
                             return true;
                         }
                         const std::uint32_t start = std::max(pos, row.m_left);
                         const std::uint32_t end   = std::min(pos + count, right);
                         if (start < end)
                             draw(end - start, row.m_dest + std::size_t{start - row.m_left} * row.m_destBytes, literal,
                                  offset, start - pos, values);
                         values += literal ? count : 1;
                         return pos + count < right;
                     });
}

// True when every row of the rectangle is visible across its whole width.
bool IsUnclipped(const RunLengthSpanRow& row) { return row.m_left == 0 && row.m_right >= row.m_width; }

// Copies bytes (at least 1) with a few fixed-size moves, the last two of a size overlapping
// where the length falls between powers of two: on the short runs of sprites this beats a
// memmove call per run. Source and destination do not overlap.
[[gnu::always_inline]] inline void CopyRunBytes(std::uint8_t* dest, const std::uint8_t* source, std::size_t bytes)
{
    if (bytes > 64) {
        for (std::size_t done = 0; done + 64 < bytes; done += 64)
            std::memcpy(dest + done, source + done, 64);
        std::memcpy(dest + bytes - 64, source + bytes - 64, 64);
    } else if (bytes >= 32) {
        std::memcpy(dest, source, 32);
        std::memcpy(dest + bytes - 32, source + bytes - 32, 32);
    } else if (bytes >= 16) {
        std::memcpy(dest, source, 16);
        std::memcpy(dest + bytes - 16, source + bytes - 16, 16);
    } else if (bytes >= 8) {
        std::memcpy(dest, source, 8);
        std::memcpy(dest + bytes - 8, source + bytes - 8, 8);
    } else if (bytes >= 4) {
        std::memcpy(dest, source, 4);
        std::memcpy(dest + bytes - 4, source + bytes - 4, 4);
    } else if (bytes >= 2) {
        std::memcpy(dest, source, 2);
        std::memcpy(dest + bytes - 2, source + bytes - 2, 2);
    } else {
        *dest = *source;
    }
}

// How a plain row's literal runs of m pixels are drawn: through the pair's literal table, or,
// for the pair that copies values of Bytes bytes, moved inline. Repeat runs always take the table.
struct TableLiterals {
    const PlainSpanPair& m_spans;
    void Draw(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m) const
    {
        m_spans.m_literal[m](dest, source, m);
    }
};
template <std::uint32_t Bytes>
struct InlineCopyLiterals {
    void Draw(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m) const
    {
        CopyRunBytes(dest, source, std::size_t{m} * Bytes);
    }
};

// The rows' drawing, inlined into the single-row and the whole-rectangle entry points.
template <bool Clipped, class Literals>
[[gnu::always_inline]] inline void DrawPlainRow(const RunLengthStream& colours, const RunLengthSpanRow& row,
                                                const PlainSpanPair& spans, Literals literals)
{
    const std::uint8_t* block = colours.m_pBlock;
    WalkVisibleRuns<Clipped>(colours, row,
                             [&](std::uint32_t m, std::uint8_t* dest, bool literal, std::uint32_t offset,
                                 std::uint32_t skipped, std::uint32_t) {
                                 if (literal)
                                     literals.Draw(dest, block + offset + skipped * row.m_valueBytes, m);
                                 else
                                     spans.m_repeat[m](dest, LoadValue(block + offset, row.m_valueBytes), m);
                             });
}

[[gnu::always_inline]] inline void DrawAlphaRow(const RunLengthStream& colours, const RunLengthStream& alpha,
                                                const RunLengthSpanRow& row, const AlphaSpanPair& spans)
{
    const std::uint8_t* block     = colours.m_pBlock;
    const std::uint32_t alphaSize = RunLengthBlockSize(alpha.m_pBlock);
    if (alpha.m_pRows == nullptr)
        return;
    const std::uint32_t rowStart = alpha.m_pRows[row.m_y];
    WalkVisibleRuns(colours, row,
                    [&](std::uint32_t m, std::uint8_t* dest, bool literal, std::uint32_t offset, std::uint32_t skipped,
                        std::uint32_t values) {
                        // A repeat run has one alpha byte; the bytes must lie inside the alpha block.
                        const std::uint64_t first = std::uint64_t{rowStart} + values + (literal ? skipped : 0);
                        const std::uint64_t last  = first + (literal ? m : 1);
                        if (first < RunLengthBlockHeader || last > alphaSize)
                            return;
                        const std::uint8_t* alphaBytes = alpha.m_pBlock + first;
                        if (literal)
                            spans.m_literal[m](dest, block + offset + skipped * row.m_valueBytes, alphaBytes, m);
                        else
                            spans.m_repeat[m](dest, LoadValue(block + offset, row.m_valueBytes), *alphaBytes, m);
                    });
}

}  // namespace

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthSpanRow& row, const PlainSpanPair& spans)
{
    DrawPlainRow<true>(colours, row, spans, TableLiterals{spans});
}

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthStream& alpha, const RunLengthSpanRow& row,
                        const AlphaSpanPair& spans)
{
    DrawAlphaRow(colours, alpha, row, spans);
}

namespace {

template <class Literals>
void DrawPlainRect(const RunLengthStream& colours, const RunLengthSpanRect& rect, const PlainSpanPair& spans,
                   Literals literals)
{
    const RunLengthStream stream = colours;
    if (IsUnclipped(rect.m_first))
        ForEachRowOf(rect, [&](const RunLengthSpanRow& row) { DrawPlainRow<false>(stream, row, spans, literals); });
    else
        ForEachRowOf(rect, [&](const RunLengthSpanRow& row) { DrawPlainRow<true>(stream, row, spans, literals); });
}

}  // namespace

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthSpanRect& rect, const PlainSpanPair& spans)
{
    // The 16-bit copy is the pair loaded sprites are drawn with on a 16-bit screen.
    if (&spans == &SpanTables.m_copy16 && rect.m_first.m_valueBytes == 2)
        DrawPlainRect(colours, rect, spans, InlineCopyLiterals<2>{});
    else
        DrawPlainRect(colours, rect, spans, TableLiterals{spans});
}

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthStream& alpha, const RunLengthSpanRect& rect,
                        const AlphaSpanPair& spans)
{
    const RunLengthStream colourStream = colours, alphaStream = alpha;
    ForEachRowOf(rect, [&](const RunLengthSpanRow& row) { DrawAlphaRow(colourStream, alphaStream, row, spans); });
}

RunLengthSpans16 SelectRunLengthSpans16(bool useMmx, bool opaque)
{
    if (opaque)
        return {&SpanTables.m_copy16, useMmx ? &SpanTables.m_mmxAlpha16 : &SpanTables.m_alpha16};
    if (useMmx)
        return {&SpanTables.m_mmxOpacity16, &SpanTables.m_mmxAlphaOpacity16};
    return {&SpanTables.m_opacity16, &SpanTables.m_alphaOpacity16};
}

RunLengthSpans24 SelectRunLengthSpans24(bool opaque)
{
    if (opaque)
        return {&SpanTables.m_copy24, &SpanTables.m_alpha24};
    return {&SpanTables.m_opacity24, &SpanTables.m_alphaOpacity24};
}

const PlainSpanPair* SelectBandedSpans8(std::uint32_t layer, std::uint32_t opacityLevel)
{
    const std::uint32_t rung = layer + opacityLevel;
    return rung < SpanTables.m_ladder8.size() ? &SpanTables.m_ladder8[rung] : nullptr;
}
