#include "rpg/graphics2d/spans/RunLengthSpanRow.h"

#include "rpg/graphics2d/spans/BlendLanes565.h"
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

// Calls draw(m, destination, literal, valueOffset, hidden, values, room) for the visible part of
// each run of the row: m visible pixels, the first `hidden` pixels of the run cut off on the left,
// `values` the number of values of the row before the run (its alpha bytes' index), `room` the
// pixels from the destination to the end of the row's visible columns. Clipped false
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
                         // The walk starts every run inside the row (pos < width); a run of a
                         // damaged frame may still reach past it, and is cut below.
                         if constexpr (!Clipped) {
                             // A run past the width (a corrupt row) is cut to it.
                             const std::uint32_t m = std::min(count, row.m_width - pos);
                             draw(m, row.m_dest + pos * destBytes, literal, offset, 0u, values, row.m_width - pos);
                             values += literal ? count : 1;
                             return true;
                         }
                         const std::uint32_t start = std::max(pos, row.m_left);
                         const std::uint32_t end   = std::min(pos + count, right);
                         if (start < end)
                             draw(end - start, row.m_dest + (start - row.m_left) * destBytes, literal, offset,
                                  start - pos, values, right - start);
                         values += literal ? count : 1;
                         return pos + count < right;
                     });
}

// True when every row of the rectangle is visible across its whole width.
bool IsUnclipped(const RunLengthSpanRow& row) { return row.m_left == 0 && row.m_right >= row.m_width; }

// How the runs of a row are drawn: a policy draws a literal or repeat run of m visible pixels
// exactly as entry m of its span table does (every entry of a table draws the same pixels for
// the same m). The policies of the tables that loaded sprites and glyphs are drawn with on a
// 16-bit screen are inlined into the row loops, so those rows make no call per run: they run the
// tables' own span templates, or the same per-pixel rules eight pixels at a time
// (BlendLanes565.h); every other pair goes through its table.
struct PlainTableRuns {
    static constexpr std::uint32_t Bytes = 0;  // as the row says
    const PlainSpanPair& m_spans;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m) const
    {
        m_spans.m_literal[m](dest, source, m);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t m) const { m_spans.m_repeat[m](dest, value, m); }
};
// Policies that take the room around a run (UsesRoom) get, with each run, the pixels from the
// destination to the end of the row's visible columns and the bytes of the stream from the
// source to the end of its block. Where eight pixels of room and sixteen bytes of source remain,
// a short run or the last few pixels of a run go as a whole eight-pixel vector that writes the
// destination's own pixels back past the run: no branch on the length.
inline constexpr std::uint32_t kLanes = 8;

// Eight destination pixels from dest: lanes below `count` from `from`, the others kept.
inline spans::U16x8 KeepPast(spans::U16x8 from, spans::U16x8 dest, std::uint32_t count)
{
    using spans::U16x8;
    constexpr spans::I16x8 kLane = {0, 1, 2, 3, 4, 5, 6, 7};
    const U16x8 take = (U16x8)(kLane < static_cast<std::int16_t>(count));
    return (from & take) | (dest & ~take);
}

inline spans::U16x8 LoadLanes(const std::uint8_t* p)
{
    spans::U16x8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StoreLanes(std::uint8_t* p, spans::U16x8 v) { std::memcpy(p, &v, sizeof v); }

// The 16-bit copy: literal runs moved with a few fixed-size moves, short ones as one vector.
struct Copy16Runs {
    static constexpr std::uint32_t Bytes = 2;
    static constexpr bool          UsesRoom = true;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m, std::uint32_t room,
                 std::uint32_t sourceBytes) const
    {
        if (m <= kLanes && room >= kLanes && sourceBytes >= 2 * kLanes)
            StoreLanes(dest, KeepPast(LoadLanes(source), LoadLanes(dest), m));
        else
            CopyRunBytes(dest, source, std::size_t{m} * 2);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t m, std::uint32_t) const
    {
        spans::PlainRepeatSpan<spans::Copy16, spans::Unweighted, spans::RunCountArgument>(dest, value, m);
    }
};

// The 16-bit blends by the opacity byte: every pixel by the single-pixel rule, or (Groups, the
// four-pixel tables) a run's first 4 x (m div 4) pixels by the group rule, eight pixels a step.
// Always inlined into the row loop: most runs of sprites and glyphs are a few pixels long, and a
// call per run would cost more than its blend (the vector constants reloaded on every call).
template <bool Groups>
struct OpacityLanes16 {
    static constexpr std::uint32_t Bytes = 2;
    static constexpr bool          UsesRoom = true;
    spans::U16x8                   m_alpha = spans::U16x8{} + static_cast<std::uint16_t>(CurrentBlendRow[255] & 0xFF);

    [[gnu::always_inline]] void Literal(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m,
                                        std::uint32_t room, std::uint32_t sourceBytes) const
    {
        Blend(dest, m, room, sourceBytes / 2, [source](std::uint32_t i) { return LoadLanes(source + 2 * i); },
              [source](std::uint32_t i) { return spans::LoadPixel16(source + 2 * i); });
    }
    [[gnu::always_inline]] void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t m,
                                       std::uint32_t room) const
    {
        const auto colour = static_cast<std::uint16_t>(value);
        Blend(dest, m, room, kLanes + m, [colour](std::uint32_t) { return spans::U16x8{} + colour; },
              [colour](std::uint32_t) { return colour; });
    }

private:
    // sourcePixels: the source pixels readable from the run's first.
    template <class SourceLanes, class SourcePixel>
    [[gnu::always_inline]] void Blend(std::uint8_t* dest, std::uint32_t m, std::uint32_t room,
                                      std::uint32_t sourcePixels, SourceLanes sourceLanes,
                                      SourcePixel sourcePixel) const
    {
        using spans::U16x8;
        constexpr spans::I16x8 kLane = {0, 1, 2, 3, 4, 5, 6, 7};
        const std::uint32_t grouped = Groups ? m - m % spans::GroupPixels : 0;
        auto lanes = [&](std::uint32_t i, U16x8 d) {
            const U16x8 s = sourceLanes(i);
            if constexpr (!Groups)
                return spans::BlendLanes565(d, s, m_alpha);
            const U16x8 isGroup = (U16x8)(kLane < static_cast<std::int16_t>(std::min<std::uint32_t>(grouped - std::min(grouped, i), kLanes)));
            return spans::BlendEitherLanes565(d, s, m_alpha, isGroup);
        };
        std::uint32_t i = 0;
        for (; i + kLanes <= m; i += kLanes)
            StoreLanes(dest + 2 * i, lanes(i, LoadLanes(dest + 2 * i)));
        if (i == m)
            return;
        if (room - i >= kLanes && sourcePixels - i >= kLanes) {
            const U16x8 d = LoadLanes(dest + 2 * i);
            StoreLanes(dest + 2 * i, KeepPast(lanes(i, d), d, m - i));
            return;
        }
        const std::uint16_t a = m_alpha[0];
        for (; i < m; ++i) {
            const std::uint16_t d = spans::LoadPixel16(dest + 2 * i), s = sourcePixel(i);
            const std::uint16_t out = Groups && i < grouped ? spans::MmxBlendPixel565(d, s, a) : BlendPixel565(d, s, a);
            std::memcpy(dest + 2 * i, &out, 2);
        }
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
    const std::uint32_t     size       = RunLengthBlockSize(block);
    WalkVisibleRuns<Clipped, Bytes>(
        colours, row,
        [&](std::uint32_t m, std::uint8_t* dest, bool literal, std::uint32_t offset, std::uint32_t skipped,
            std::uint32_t, std::uint32_t room) {
            const std::uint32_t from = offset + skipped * valueBytes;
            if constexpr (requires { Runs::UsesRoom; }) {
                if (literal)
                    runs.Literal(dest, block + from, m, room, size - from);
                else
                    runs.Repeat(dest, LoadValue(block + offset, valueBytes), m, room);
            } else if (literal) {
                runs.Literal(dest, block + from, m);
            } else {
                runs.Repeat(dest, LoadValue(block + offset, valueBytes), m);
            }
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
            std::uint32_t values, std::uint32_t) {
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
        draw(OpacityLanes16<true>{}, MmxAlphaInlineRuns<OpacityScaledAlphaBytes, Scaled>{});
    else if (&main == &t.m_opacity16 && &translucent == &t.m_alphaOpacity16)
        draw(OpacityLanes16<false>{}, PlainAlphaInlineRuns<Blend16, Scaled>{});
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
