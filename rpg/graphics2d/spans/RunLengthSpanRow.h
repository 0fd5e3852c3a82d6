#pragma once
// Hands the runs of one run-length row to span tables, as the run-length drawing routines of the
// blit types do: each drawn run is cut to the visible columns [left, right) and its visible part,
// m pixels, goes to entry m of the pair's literal or repeat table, with the first visible source
// pixel (literal) or the run's value (repeat) and, for alpha pairs, the matching alpha byte(s).
// Runs cut to nothing are not passed on.
//
// Bad input: rows whose runs do not add up to the width are refused when frames load; here such
// a row trips an assertion in debug builds, and in any build nothing is written outside columns
// [left, right) of the destination row, nor read outside the streams' blocks.

#include "rpg/graphics2d/runlength/RunLengthStream.h"
#include "rpg/graphics2d/spans/SpanRows.h"
#include "rpg/graphics2d/spans/SpanTables.h"

#include <cstdint>

// Where and how one row is drawn: row y of a stream of valueBytes-wide values and width pixels;
// columns [left, right) visible (right <= width); dest is the destination pixel of column left,
// destBytes apart.
struct RunLengthSpanRow {
    std::uint32_t m_width;
    std::uint32_t m_y;
    std::uint32_t m_valueBytes;
    std::uint32_t m_left;
    std::uint32_t m_right;
    std::uint8_t* m_dest;  // borrowed: the target's
    std::uint32_t m_destBytes;
};

// Consecutive rows: row k (0 <= k < m_rows) is stream row m_first.m_y + k, drawn at
// m_to.RowStart(k); the other fields are m_first's (its m_dest is not used).
struct RunLengthSpanRect {
    RunLengthSpanRow               m_first;
    std::int32_t                   m_rows;
    SpanRowAddresser<std::uint8_t> m_to;
};

// Calls draw(row) for each row of the rectangle, top to bottom.
template <class DrawRow>
void ForEachRowOf(const RunLengthSpanRect& rect, DrawRow draw)
{
    RunLengthSpanRow row = rect.m_first;
    for (std::int32_t k = 0; k < rect.m_rows; ++k, ++row.m_y) {
        row.m_dest = rect.m_to.RowStart(k);
        draw(row);
    }
}

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthSpanRow& row, const PlainSpanPair& spans);
// The alpha stream holds one byte per value of the colour stream.
void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthStream& alpha, const RunLengthSpanRow& row,
                        const AlphaSpanPair& spans);
// The same over every row of a rectangle, in one call.
void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthSpanRect& rect, const PlainSpanPair& spans);
void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthStream& alpha, const RunLengthSpanRect& rect,
                        const AlphaSpanPair& spans);
// An alpha frame over every row of a rectangle: each row's runs of the main stream through
// mainSpans, then that row's runs of the translucent stream (colours, with its alpha stream)
// through translucentSpans, so the translucent pixels land on top. A stream with a null block is
// passed over. The pairs of SelectRunLengthSpans16 are drawn without a call per run.
void DrawRunLengthAlphaSpans(const RunLengthStream& main, const RunLengthStream& colours, const RunLengthStream& alpha,
                             const RunLengthSpanRect& rect, const PlainSpanPair& mainSpans,
                             const AlphaSpanPair& translucentSpans);

// The 16-bit row loops of the inlined pairs come in three builds drawing the same pixels: with
// eight-pixel vectors; with sixteen-pixel ones (AVX2); and the same with the copy's runs
// written through masked stores (AVX-512 BW and VL). The last one the processor runs is chosen at
// start-up.
enum class RunLengthRowLoops { Lanes8, Lanes16, Lanes16MaskedStores };
// Tests reach each build: chooses `loops`, or the last one before it that the processor runs;
// returns the one chosen.
RunLengthRowLoops UseRunLengthRowLoops(RunLengthRowLoops loops);

// The tables of a 16-bit alpha run-length frame drawn onto a 16-bit frame: at opacity exactly 1
// the main stream is copied, below it blended by the opacity; the translucent stream is blended
// by its alpha (and the opacity). The four-pixel twins serve a blit type that found MMX.
struct RunLengthSpans16 {
    const PlainSpanPair* m_main;  // borrowed: a static table
    const AlphaSpanPair* m_translucent;  // borrowed: a static table
};
RunLengthSpans16 SelectRunLengthSpans16(bool useMmx, bool opaque);
// The same for 24-bit frames onto 24-bit rows.
struct RunLengthSpans24 {
    const PlainSpanPair* m_main;  // borrowed: a static table
    const AlphaSpanPair* m_translucent;  // borrowed: a static table
};
RunLengthSpans24 SelectRunLengthSpans24(bool opaque);
// The pair of layer j (0 the main stream, then planes 4, 3, 2, 1 as 1 to 4) of an 8-bit banded
// frame at opacity level 0..5: pair j + level of the ladder; null when that passes the last.
const PlainSpanPair* SelectBandedSpans8(std::uint32_t layer, std::uint32_t opacityLevel);
