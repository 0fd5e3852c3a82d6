#pragma once
// The four-pixel 16-bit blend spans, the twins of the plain alpha and opacity spans for
// processors with MMX. A run of n pixels blends its first 4 x (n div 4) pixels in groups of four
// by the rounding rule of MmxBlendPixel565 and its last n mod 4 pixels by BlendPixel565, so the
// split, and with it every pixel, depends on the run's length.
//
// The groups are computed in portable code, lane by lane in 16-bit arithmetic; no register state
// is shared with floating point, so nothing has to be released after a span.

#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/spans/PlainSpans.h"
#include "rpg/graphics2d/spans/SpanTables.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace spans {

inline constexpr std::uint32_t GroupPixels = 4;

// The 5-6-5 cross-fade of the four-pixel groups: each field is the weighted sum of source and
// destination rounded to its width, so at alpha 252 and above it gives the source exactly and at
// 0 to 3 the destination. Every intermediate value fits 16 bits (at most 65016).
inline std::uint16_t MmxBlendPixel565(std::uint16_t dest, std::uint16_t source, std::uint32_t alpha)
{
    const auto a5 = static_cast<std::uint16_t>((alpha & 0xFF) >> 3);
    const auto a6 = static_cast<std::uint16_t>((alpha & 0xFF) >> 2);
    auto field5 = [a5](std::uint16_t s, std::uint16_t d) {
        const auto u = static_cast<std::uint16_t>(s * a5 + d * (0x1F - a5) + 0x10);
        return static_cast<std::uint16_t>((u + (u >> 5)) >> 5);
    };
    const std::uint16_t r = field5((source & 0xF800) >> 11, (dest & 0xF800) >> 11);
    const std::uint16_t b = field5(source & 0x001F, dest & 0x001F);
    // Green stays 16 times its value, so the result lands in place.
    const auto t = static_cast<std::uint16_t>(((source >> 1) & 0x03F0) * a6 + ((dest >> 1) & 0x03F0) * (0x3F - a6) +
                                              0x200);
    const auto g = static_cast<std::uint16_t>(((t + (t >> 6)) >> 5) & 0x07E0);
    return static_cast<std::uint16_t>((r << 11) | g | b);
}

// Effective alpha of the pixels of a literal run with alpha bytes: Group for the four-pixel
// groups, Single for the rest. Each is made once per span, so the run's loops read no globals.
struct AlphaBytes {
    std::uint32_t Group(std::uint8_t alpha) const { return alpha; }
    std::uint32_t Single(std::uint8_t alpha) const { return alpha; }
};
// The groups scale their alpha bytes by the opacity byte as (alpha x o) >> 8, the rest look them
// up in CurrentBlendRow as the plain spans do.
struct OpacityScaledAlphaBytes {
    const std::uint32_t* m_row     = CurrentBlendRow;  // borrowed: a static table
    std::uint32_t        m_opacity = CurrentBlendRow[255] & 0xFF;

    std::uint32_t Group(std::uint8_t alpha) const { return (alpha * m_opacity) >> 8; }
    std::uint32_t Single(std::uint8_t alpha) const { return m_row[alpha]; }
};

inline std::uint16_t LoadPixel16(const std::uint8_t* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// dest pixel i = rule(dest pixel i, sourceAt(i), alphaAt(i)) for i in [first, last). The loop has
// no branch and a size_t index, and its body is inlined whole (the span tables instantiate it too
// often for the compiler's own choice), so the compiler can blend several pixels per step.
template <class Rule, class SourceAt, class AlphaAt>
[[gnu::flatten]] inline void BlendPixelRange(std::uint8_t* dest, std::size_t first, std::size_t last, Rule rule,
                                             SourceAt sourceAt, AlphaAt alphaAt)
{
    for (std::size_t i = first; i < last; ++i) {
        const std::uint16_t r = rule(LoadPixel16(dest + 2 * i), sourceAt(i), alphaAt(i));
        std::memcpy(dest + 2 * i, &r, 2);
    }
}

// Blends n pixels: groups of four by MmxBlendPixel565 with groupAlphaAt(i), then the remainder
// by BlendPixel565 with singleAlphaAt(i); sourceAt(i) is source pixel i. Inlined into each span,
// so a span of a fixed length compiles to straight-line code for that length.
template <class SourceAt, class GroupAlphaAt, class SingleAlphaAt>
[[gnu::always_inline]] inline void BlendGroupsThenPixels(std::uint8_t* dest, std::uint32_t n, SourceAt sourceAt,
                                                        GroupAlphaAt groupAlphaAt, SingleAlphaAt singleAlphaAt)
{
    const std::size_t grouped = n - n % GroupPixels;
    BlendPixelRange(
        dest, 0, grouped,
        [](std::uint16_t d, std::uint16_t s, std::uint32_t a) { return MmxBlendPixel565(d, s, a); }, sourceAt,
        groupAlphaAt);
    BlendPixelRange(
        dest, grouped, n, [](std::uint16_t d, std::uint16_t s, std::uint32_t a) { return BlendPixel565(d, s, a); },
        sourceAt, singleAlphaAt);
}

template <class Alpha, std::uint32_t N>
void MmxAlphaLiteralSpan(std::uint8_t* dest, const std::uint8_t* source, const std::uint8_t* alpha,
                         std::uint32_t count)
{
    const Alpha weights;
    BlendGroupsThenPixels(
        dest, RunPixels<N>(count), [source](std::size_t i) { return LoadPixel16(source + 2 * i); },
        [alpha, weights](std::size_t i) { return weights.Group(alpha[i]); },
        [alpha, weights](std::size_t i) { return weights.Single(alpha[i]); });
}

// Runs whose pixels share one effective alpha a.
template <class SourceAt>
[[gnu::always_inline]] inline void MmxBlendOneAlpha(std::uint8_t* dest, std::uint32_t n, SourceAt sourceAt,
                                                   std::uint32_t a)
{
    const auto alphaAt = [a](std::size_t) { return a; };
    BlendGroupsThenPixels(dest, n, sourceAt, alphaAt, alphaAt);
}

template <std::uint32_t N>
void MmxOpacityLiteralSpan(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count)
{
    MmxBlendOneAlpha(
        dest, RunPixels<N>(count), [source](std::size_t i) { return LoadPixel16(source + 2 * i); },
        CurrentBlendRow[255]);
}

// Repeat runs: one colour and one effective alpha (Direct, Scaled or Opacity's) for the run.
template <std::uint32_t N>
void MmxBlendRepeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t a, std::uint32_t count)
{
    const auto colour = static_cast<std::uint16_t>(value);
    MmxBlendOneAlpha(dest, RunPixels<N>(count), [colour](std::size_t) { return colour; }, a);
}

template <class Alpha, std::uint32_t N>
void MmxAlphaRepeatSpan(std::uint8_t* dest, std::uint32_t value, std::uint32_t alpha, std::uint32_t count)
{
    MmxBlendRepeat<N>(dest, value, Alpha::Of(alpha), count);
}

template <std::uint32_t N>
void MmxOpacityRepeatSpan(std::uint8_t* dest, std::uint32_t value, std::uint32_t count)
{
    MmxBlendRepeat<N>(dest, value, CurrentBlendRow[255], count);
}

// The families of the four-pixel tables (see SpanTableMaker.h).
template <class Alpha>
struct MmxAlphaLiteralFamily {
    using Span                  = AlphaLiteralSpan;
    static constexpr Span Empty = &EmptyAlphaSpan<const std::uint8_t*, const std::uint8_t*>;
    template <std::uint32_t N>
    static constexpr Span Member = &MmxAlphaLiteralSpan<Alpha, N>;
};
template <class Alpha>
struct MmxAlphaRepeatFamily {
    using Span                  = AlphaRepeatSpan;
    static constexpr Span Empty = &EmptyAlphaSpan<std::uint32_t, std::uint32_t>;
    template <std::uint32_t N>
    static constexpr Span Member = &MmxAlphaRepeatSpan<Alpha, N>;
};
struct MmxOpacityLiteralFamily {
    using Span                  = LiteralSpan;
    static constexpr Span Empty = &EmptySpan<const std::uint8_t*>;
    template <std::uint32_t N>
    static constexpr Span Member = &MmxOpacityLiteralSpan<N>;
};
struct MmxOpacityRepeatFamily {
    using Span                  = RepeatSpan;
    static constexpr Span Empty = &EmptySpan<std::uint32_t>;
    template <std::uint32_t N>
    static constexpr Span Member = &MmxOpacityRepeatSpan<N>;
};

}  // namespace spans
