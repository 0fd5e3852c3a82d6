/*
 * Converts runs of pixels with plain loops, one pixel at a time, and fills the span tables with
 * them. A caller picks an entry by run length and passes the count again, which is what the loop
 * obeys. The expanding loops are templates on the bytes of a destination pixel, so 24-bit and
 * 32-bit output share them through PutExpanded. The palette is read as each span is drawn, so a
 * changed palette shows from the next span on.
 */
#include "rpg/graphics2d/spans/ConversionSpans.h"

#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include <cstring>

namespace {

void PaletteLiteral16(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        StorePixel16(dest + 2 * i, Palette565Pixels[source[i]]);
}

void PaletteRepeat16(std::uint8_t* dest, std::uint32_t value, std::uint32_t count)
{
    // The mask keeps the index to one byte, as a literal run's source bytes are; one lookup serves
    // the whole run.
    const std::uint32_t pixel = Palette565Pixels[value & 0xFF];
    for (std::uint32_t i = 0; i < count; ++i)
        StorePixel16(dest + 2 * i, pixel);
}

// Bytes = 3 or 4; the fourth byte takes `fourth`.
template <std::uint32_t Bytes>
void PutExpanded(std::uint8_t* dest, std::uint32_t pixel, std::uint32_t fourth)
{
    // A 24-bit pixel has no fourth byte: writing one would touch the next pixel, or pass the end
    // of the run at its last pixel.
    ExpandPixel565(pixel, dest);
    if constexpr (Bytes == 4)
        dest[3] = static_cast<std::uint8_t>(fourth);
}

template <std::uint32_t Bytes>
void ExpandLiteral(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count)
{
    // Source and destination advance at different rates: pixel 5 is read at byte 10 and written at
    // byte 15 or 20.
    for (std::uint32_t i = 0; i < count; ++i)
        PutExpanded<Bytes>(dest + Bytes * i, LoadPixel16(source + 2 * i), 255);
}

template <std::uint32_t Bytes>
void ExpandRepeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        PutExpanded<Bytes>(dest + Bytes * i, value, 255);
}

template <std::uint32_t Bytes>
void ExpandAlphaLiteral(std::uint8_t* dest, const std::uint8_t* source, const std::uint8_t* alpha, std::uint32_t count)
{
    // The alpha has one byte per pixel, and is not read at all for 24-bit output.
    for (std::uint32_t i = 0; i < count; ++i)
        PutExpanded<Bytes>(dest + Bytes * i, LoadPixel16(source + 2 * i), Bytes == 4 ? alpha[i] : 0);
}

template <std::uint32_t Bytes>
void ExpandAlphaRepeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t alpha, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        PutExpanded<Bytes>(dest + Bytes * i, value, alpha & 0xFF);
}

template <class Span>
constexpr SpanTable<Span> UniformTable(Span span)
{
    // The braces matter: before C++20 a constexpr function may not leave a local uninitialised.
    SpanTable<Span> table{};
    for (std::uint32_t n = 0; n < SpanTableSize; ++n)
        table[n] = span;
    return table;
}

}  // namespace

// A const object at namespace scope is local to its source file unless declared extern first, so
// these definitions rely on the header included above.
const PlainSpanPair PaletteSpans16{UniformTable<LiteralSpan>(PaletteLiteral16), UniformTable<RepeatSpan>(PaletteRepeat16)};
const PlainSpanPair Expand565Spans24{UniformTable<LiteralSpan>(ExpandLiteral<3>),
                                     UniformTable<RepeatSpan>(ExpandRepeat<3>)};
const AlphaSpanPair Expand565AlphaSpans24{UniformTable<AlphaLiteralSpan>(ExpandAlphaLiteral<3>),
                                          UniformTable<AlphaRepeatSpan>(ExpandAlphaRepeat<3>)};
const PlainSpanPair Expand565Spans32{UniformTable<LiteralSpan>(ExpandLiteral<4>),
                                     UniformTable<RepeatSpan>(ExpandRepeat<4>)};
const AlphaSpanPair Expand565AlphaSpans32{UniformTable<AlphaLiteralSpan>(ExpandAlphaLiteral<4>),
                                          UniformTable<AlphaRepeatSpan>(ExpandAlphaRepeat<4>)};
