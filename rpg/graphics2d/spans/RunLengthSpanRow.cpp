#include "rpg/graphics2d/spans/RunLengthSpanRow.h"

#include "rpg/graphics2d/spans/CopyRunBytes.h"
#include "rpg/graphics2d/spans/MmxBlendSpans.h"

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
// says the row is visible from column 0 to its width, so no run needs cutting. Bytes, when not 0,
// is the row's value and destination pixel size known in advance (the row's fields say the same).
template <bool Clipped = true, std::uint32_t Bytes = 0, class Draw>
[[gnu::always_inline]] inline void WalkVisibleRuns(const RunLengthStream& colours, const RunLengthSpanRow& row,
                                                   Draw draw)
{
    assert(row.m_left <= row.m_right && row.m_right <= row.m_width);
    assert(Clipped || (row.m_left == 0 && row.m_right == row.m_width));
    assert(Bytes == 0 || (row.m_valueBytes == Bytes && row.m_destBytes == Bytes));
    const std::uint32_t valueBytes = Bytes != 0 ? Bytes : row.m_valueBytes;
    const std::size_t   destBytes  = Bytes != 0 ? Bytes : row.m_destBytes;
    const std::uint32_t right      = std::min(row.m_right, row.m_width);
    std::uint32_t       values     = 0;
    WalkRunLengthRow(colours.m_pBlock, colours.m_pRows, row.m_width, row.m_y, valueBytes,
                     [&](std::uint32_t pos, std::uint32_t count, bool literal, std::uint32_t offset) {
                         assert(pos + count <= row.m_width && "run-length row runs past its width");
                         if constexpr (!Clipped) {
                             // A run past the width (a corrupt row) is cut to it.
                             const std::uint32_t m = std::min(count, row.m_width - pos);
                             draw(m, row.m_dest + pos * destBytes, literal, offset, 0u, values);
                             values += literal ? count : 1;
                             return true;
                         }
                         const std::uint32_t start = std::max(pos, row.m_left);
                         const std::uint32_t end   = std::min(pos + count, right);
                         if (start < end)
                             draw(end - start, row.m_dest + (start - row.m_left) * destBytes, literal, offset,
                                  start - pos, values);
                         values += literal ? count : 1;
                         return pos + count < right;
                     });
}

// True when every row of the rectangle is visible across its whole width.
bool IsUnclipped(const RunLengthSpanRow& row) { return row.m_left == 0 && row.m_right >= row.m_width; }

// How the runs of a row are drawn: a policy draws a literal or repeat run of m visible pixels
// exactly as entry m of its span table does (every entry of a table draws the same pixels for
// the same m). The policies of the tables that loaded sprites and glyphs are drawn with on a
// 16-bit screen run the tables' own span templates inlined into the row loops, so those rows
// make no call per run; every other pair goes through its table.
struct PlainTableRuns {
    static constexpr std::uint32_t Bytes = 0;  // as the row says
    const PlainSpanPair& m_spans;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m) const
    {
        m_spans.m_literal[m](dest, source, m);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t m) const { m_spans.m_repeat[m](dest, value, m); }
};
// The 16-bit copy: literal runs moved with a few fixed-size moves.
struct Copy16Runs {
    static constexpr std::uint32_t Bytes = 2;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m) const
    {
        CopyRunBytes(dest, source, std::size_t{m} * 2);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t m) const
    {
        spans::PlainRepeatSpan<spans::Copy16, spans::Unweighted, spans::RunCountArgument>(dest, value, m);
    }
};
template <class Op, class Weight>
struct PlainInlineRuns {
    static constexpr std::uint32_t Bytes = Op::Bytes;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m) const
    {
        spans::PlainLiteralSpan<Op, Weight, spans::RunCountArgument>(dest, source, m);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t m) const
    {
        spans::PlainRepeatSpan<Op, Weight, spans::RunCountArgument>(dest, value, m);
    }
};
struct MmxOpacityRuns {
    static constexpr std::uint32_t Bytes = 2;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m) const
    {
        spans::MmxOpacityLiteralSpan<spans::RunCountArgument>(dest, source, m);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t m) const
    {
        spans::MmxOpacityRepeatSpan<spans::RunCountArgument>(dest, value, m);
    }
};

struct AlphaTableRuns {
    static constexpr std::uint32_t Bytes = 0;
    const AlphaSpanPair& m_spans;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, const std::uint8_t* alpha, std::uint32_t m) const
    {
        m_spans.m_literal[m](dest, source, alpha, m);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t alpha, std::uint32_t m) const
    {
        m_spans.m_repeat[m](dest, value, alpha, m);
    }
};
template <class Op, class Alpha>
struct PlainAlphaInlineRuns {
    static constexpr std::uint32_t Bytes = Op::Bytes;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, const std::uint8_t* alpha, std::uint32_t m) const
    {
        spans::PlainAlphaLiteralSpan<Op, Alpha, spans::RunCountArgument>(dest, source, alpha, m);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t alpha, std::uint32_t m) const
    {
        spans::PlainAlphaRepeatSpan<Op, Alpha, spans::RunCountArgument>(dest, value, alpha, m);
    }
};
template <class LiteralAlpha, class RepeatAlpha>
struct MmxAlphaInlineRuns {
    static constexpr std::uint32_t Bytes = 2;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, const std::uint8_t* alpha, std::uint32_t m) const
    {
        spans::MmxAlphaLiteralSpan<LiteralAlpha, spans::RunCountArgument>(dest, source, alpha, m);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t alpha, std::uint32_t m) const
    {
        spans::MmxAlphaRepeatSpan<RepeatAlpha, spans::RunCountArgument>(dest, value, alpha, m);
    }
};

template <bool Clipped, class Runs>
[[gnu::always_inline]] inline void DrawPlainRow(const RunLengthStream& colours, const RunLengthSpanRow& row, Runs runs)
{
    constexpr std::uint32_t Bytes      = Runs::Bytes;
    const std::uint32_t     valueBytes = Bytes != 0 ? Bytes : row.m_valueBytes;
    const std::uint8_t*     block      = colours.m_pBlock;
    WalkVisibleRuns<Clipped, Bytes>(colours, row,
                                    [&](std::uint32_t m, std::uint8_t* dest, bool literal, std::uint32_t offset,
                                        std::uint32_t skipped, std::uint32_t) {
                                        if (literal)
                                            runs.Literal(dest, block + offset + skipped * valueBytes, m);
                                        else
                                            runs.Repeat(dest, LoadValue(block + offset, valueBytes), m);
                                    });
}

template <bool Clipped, class Runs>
[[gnu::always_inline]] inline void DrawAlphaRow(const RunLengthStream& colours, const RunLengthStream& alpha,
                                                const RunLengthSpanRow& row, Runs runs)
{
    constexpr std::uint32_t Bytes      = Runs::Bytes;
    const std::uint32_t     valueBytes = Bytes != 0 ? Bytes : row.m_valueBytes;
    const std::uint8_t*     block      = colours.m_pBlock;
    const std::uint32_t     alphaSize  = RunLengthBlockSize(alpha.m_pBlock);
    if (alpha.m_pRows == nullptr)
        return;
    const std::uint32_t rowStart = alpha.m_pRows[row.m_y];
    // A row has at most one value per pixel: when the alpha block holds the width's worth of bytes
    // from the row's start, no run's bytes need checking.
    const bool rowInside = rowStart >= RunLengthBlockHeader && std::uint64_t{rowStart} + row.m_width <= alphaSize;
    WalkVisibleRuns<Clipped, Bytes>(
        colours, row,
        [&](std::uint32_t m, std::uint8_t* dest, bool literal, std::uint32_t offset, std::uint32_t skipped,
            std::uint32_t values) {
            // A repeat run has one alpha byte; the bytes must lie inside the alpha block.
            const std::uint64_t first = std::uint64_t{rowStart} + values + (literal ? skipped : 0);
            const std::uint64_t last  = first + (literal ? m : 1);
            if (!rowInside && (first < RunLengthBlockHeader || last > alphaSize))
                return;
            const std::uint8_t* alphaBytes = alpha.m_pBlock + first;
            if (literal)
                runs.Literal(dest, block + offset + skipped * valueBytes, alphaBytes, m);
            else
                runs.Repeat(dest, LoadValue(block + offset, valueBytes), *alphaBytes, m);
        });
}

}  // namespace

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthSpanRow& row, const PlainSpanPair& spans)
{
    DrawPlainRow<true>(colours, row, PlainTableRuns{spans});
}

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthStream& alpha, const RunLengthSpanRow& row,
                        const AlphaSpanPair& spans)
{
    DrawAlphaRow<true>(colours, alpha, row, AlphaTableRuns{spans});
}

namespace {

// Every row of the rectangle: its main runs (when there is a main stream), then its translucent
// runs (when there is a translucent stream). A row's pixels are touched by that row alone, so
// this draws what the main stream's rows and then the translucent stream's rows would.
template <bool Clipped, class MainRuns, class TranslucentRuns>
[[gnu::flatten]] void DrawRows(const RunLengthStream& main, const RunLengthStream& colours,
                               const RunLengthStream& alpha, const RunLengthSpanRect& rect, MainRuns mainRuns,
                               TranslucentRuns translucentRuns)
{
    const RunLengthStream mainStream = main, colourStream = colours, alphaStream = alpha;
    ForEachRowOf(rect, [&](const RunLengthSpanRow& row) {
        if (mainStream.m_pBlock != nullptr)
            DrawPlainRow<Clipped>(mainStream, row, mainRuns);
        if (colourStream.m_pBlock != nullptr)
            DrawAlphaRow<Clipped>(colourStream, alphaStream, row, translucentRuns);
    });
}

template <class MainRuns, class TranslucentRuns>
void DrawRect(const RunLengthStream& main, const RunLengthStream& colours, const RunLengthStream& alpha,
              const RunLengthSpanRect& rect, MainRuns mainRuns, TranslucentRuns translucentRuns)
{
    if (IsUnclipped(rect.m_first))
        DrawRows<false>(main, colours, alpha, rect, mainRuns, translucentRuns);
    else
        DrawRows<true>(main, colours, alpha, rect, mainRuns, translucentRuns);
}

// The pairs of SelectRunLengthSpans16, main and translucent, drawn inlined; null for others.
template <class Draw>
bool WithInlineRuns16(const PlainSpanPair& main, const AlphaSpanPair& translucent, Draw draw)
{
    using namespace spans;
    const SpanTableSet& t = SpanTables;
    if (&main == &t.m_copy16 && &translucent == &t.m_mmxAlpha16)
        draw(Copy16Runs{}, MmxAlphaInlineRuns<AlphaBytes, Direct>{});
    else if (&main == &t.m_copy16 && &translucent == &t.m_alpha16)
        draw(Copy16Runs{}, PlainAlphaInlineRuns<Blend16, Direct>{});
    else if (&main == &t.m_mmxOpacity16 && &translucent == &t.m_mmxAlphaOpacity16)
        draw(MmxOpacityRuns{}, MmxAlphaInlineRuns<OpacityScaledAlphaBytes, Scaled>{});
    else if (&main == &t.m_opacity16 && &translucent == &t.m_alphaOpacity16)
        draw(PlainInlineRuns<Blend16, Opacity>{}, PlainAlphaInlineRuns<Blend16, Scaled>{});
    else
        return false;
    return true;
}

}  // namespace

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthSpanRect& rect, const PlainSpanPair& spans)
{
    const RunLengthStream none;
    // The 16-bit copy is the pair loaded sprites are drawn with on a 16-bit screen.
    if (&spans == &SpanTables.m_copy16 && rect.m_first.m_valueBytes == 2)
        DrawRect(colours, none, none, rect, Copy16Runs{}, AlphaTableRuns{SpanTables.m_alpha16});
    else
        DrawRect(colours, none, none, rect, PlainTableRuns{spans}, AlphaTableRuns{SpanTables.m_alpha16});
}

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthStream& alpha, const RunLengthSpanRect& rect,
                        const AlphaSpanPair& spans)
{
    const RunLengthStream none;
    DrawRect(none, colours, alpha, rect, PlainTableRuns{SpanTables.m_copy16}, AlphaTableRuns{spans});
}

void DrawRunLengthAlphaSpans(const RunLengthStream& main, const RunLengthStream& colours, const RunLengthStream& alpha,
                             const RunLengthSpanRect& rect, const PlainSpanPair& mainSpans,
                             const AlphaSpanPair& translucentSpans)
{
    const bool inlined = rect.m_first.m_valueBytes == 2 &&
                         WithInlineRuns16(mainSpans, translucentSpans, [&](auto mainRuns, auto translucentRuns) {
                             DrawRect(main, colours, alpha, rect, mainRuns, translucentRuns);
                         });
    if (!inlined)
        DrawRect(main, colours, alpha, rect, PlainTableRuns{mainSpans}, AlphaTableRuns{translucentSpans});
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
