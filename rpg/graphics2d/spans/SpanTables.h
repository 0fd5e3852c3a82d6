#pragma once
// SpanTables: the innermost layer of the run-length sprite blitter. A drawing routine cuts each
// run of a run-length row to its visible columns and hands the visible part (1 to 63 pixels) to
// entry n of one table, n being the visible length; the table is chosen by destination depth,
// per-pixel operation and run kind (literal: n source pixels; repeat: one value for n pixels), so
// nothing inside a span tests format, operation, opacity or length.
//
// Every table has 64 entries, all taking the same arguments: entry 0 draws nothing, entries 1 to
// 16 draw exactly their n pixels whatever the count argument says, and entries 17 to 63 hold one
// long-run routine that draws count pixels by the same rule (callers pass count = n). All entries
// are filled at compile time, so every run length finds its span from the start. A span writes only
// its n destination pixels, reads only its n source pixels (or its one value) and, with alpha,
// its n alpha bytes (or its one alpha), and keeps nothing between calls.
//
// Pixels: 8-bit palette indices; 16-bit 5-6-5 (red in bits 11-15); 24-bit three bytes with no
// padding. A repeat value is a 32-bit word of which only the pixel's low 8, 16 or 24 bits count
// (the 24-bit pixel's bytes 0, 1, 2 are the value's low, middle and high byte); of a repeat alpha
// only the low byte counts. Pixels need no alignment.
//
// The opacity tables read CurrentBlendRow (BlitTables.h), which the caller sets before its first
// call; the 8-bit blend tables read Blend20Table and Blend40Table (ScreenPalette.h).

#include <array>
#include <cstdint>

using LiteralSpan      = void (*)(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count);
using RepeatSpan       = void (*)(std::uint8_t* dest, std::uint32_t value, std::uint32_t count);
using AlphaLiteralSpan = void (*)(std::uint8_t* dest, const std::uint8_t* source, const std::uint8_t* alpha,
                                  std::uint32_t count);
using AlphaRepeatSpan  = void (*)(std::uint8_t* dest, std::uint32_t value, std::uint32_t alpha, std::uint32_t count);

inline constexpr std::uint32_t SpanTableSize = 64;  // a run's length field has six bits

template <class Span>
using SpanTable = std::array<Span, SpanTableSize>;

// The literal table and the repeat table of one operation and depth.
template <class Literal, class Repeat>
struct SpanTablePair {
    SpanTable<Literal> m_literal;
    SpanTable<Repeat>  m_repeat;
};

using PlainSpanPair = SpanTablePair<LiteralSpan, RepeatSpan>;
using AlphaSpanPair = SpanTablePair<AlphaLiteralSpan, AlphaRepeatSpan>;

// The 16-bit blends P(a): each 5-bit field moves by floor((s - d) x (a >> 3) / 32), green by
// floor((s - d) x (a >> 2) / 64) (BlendPixel565). The Mmx twins blend a run's whole groups of four
// by the rounding rule of MmxBlendPixel565 (MmxBlendSpans.h) and its last n mod 4 pixels by P(a).
// The 24-bit blends Q(a): each byte d + trunc((s - d) x a / 256).
// Effective alpha: "alpha" tables take the pixel's (or the run's) alpha byte, "opacity" tables
// the opacity byte o (CurrentBlendRow[255]), "alpha-opacity" tables CurrentBlendRow[alpha], that
// is floor(alpha x o / 255); the groups of four of the Mmx alpha-opacity literal twin scale their
// alpha bytes as (alpha x o) >> 8 instead.
struct SpanTableSet {
    // 8-bit, in order: copy, then 80, 60, 40 and 20 per cent of the source through the blend
    // tables. Layer j of a banded frame drawn at opacity level L uses pair j + L.
    std::array<PlainSpanPair, 5> m_ladder8;
    PlainSpanPair m_copy16;
    AlphaSpanPair m_alpha16;
    PlainSpanPair m_opacity16;
    AlphaSpanPair m_alphaOpacity16;
    AlphaSpanPair m_mmxAlpha16;
    PlainSpanPair m_mmxOpacity16;
    AlphaSpanPair m_mmxAlphaOpacity16;
    PlainSpanPair m_copy24;
    AlphaSpanPair m_alpha24;
    PlainSpanPair m_opacity24;
    AlphaSpanPair m_alphaOpacity24;
};

extern const SpanTableSet SpanTables;
