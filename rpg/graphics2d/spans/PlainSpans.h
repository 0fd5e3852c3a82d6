#pragma once
// The per-pixel operations of the plain span tables and the span templates that apply them over
// a run: one template per argument shape, instantiated once per length 1 to 16 (the length a
// compile-time constant) and once for the count argument (RunCountArgument).

#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/Palette.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace spans {

// N of a span template that takes its length from the count argument.
inline constexpr std::uint32_t RunCountArgument = 0;

template <std::uint32_t N>
constexpr std::uint32_t RunPixels(std::uint32_t count)
{
    return N == RunCountArgument ? count : N;
}

// Pixel operations: Load reads a source pixel as a value, Put writes the new destination pixel
// from the value and the effective alpha (ignored by copies and table blends). Copies of literal
// runs move the run's bytes at once.
struct Copy8 {
    static constexpr bool          Copies = true;
    static constexpr std::uint32_t Bytes = 1;
    static std::uint32_t Load(const std::uint8_t* p) { return *p; }
    static void          Put(std::uint8_t* d, std::uint32_t v, std::uint32_t) { *d = static_cast<std::uint8_t>(v); }
};

// One look-up in a 256 x 256 blend table: [destination][source] when DestFirst, else
// [source][destination].
template <const CPalette* Table, bool DestFirst>
struct Mix8 {
    static constexpr bool          Copies = false;
    static constexpr std::uint32_t Bytes = 1;
    static std::uint32_t Load(const std::uint8_t* p) { return *p; }
    static void          Put(std::uint8_t* d, std::uint32_t v, std::uint32_t)
    {
        const std::uint32_t s = v & 0xFF;
        *d = Table->GetData()[DestFirst ? (*d << 8) | s : (s << 8) | *d];
    }
};

struct Copy16 {
    static constexpr bool          Copies = true;
    static constexpr std::uint32_t Bytes = 2;
    static std::uint32_t Load(const std::uint8_t* p)
    {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    static void Put(std::uint8_t* d, std::uint32_t v, std::uint32_t)
    {
        const auto pixel = static_cast<std::uint16_t>(v);
        std::memcpy(d, &pixel, 2);
    }
};

struct Blend16 {
    static constexpr bool          Copies = false;
    static constexpr std::uint32_t Bytes = 2;
    static std::uint32_t Load(const std::uint8_t* p) { return Copy16::Load(p); }
    static void          Put(std::uint8_t* d, std::uint32_t v, std::uint32_t a)
    {
        Copy16::Put(d, BlendPixel565(Copy16::Load(d), v, a), 0);
    }
};

// 24-bit values hold byte 0 in bits 0-7, byte 1 in bits 8-15, byte 2 in bits 16-23.
struct Copy24 {
    static constexpr bool          Copies = true;
    static constexpr std::uint32_t Bytes = 3;
    static std::uint32_t Load(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16); }
    static void          Put(std::uint8_t* d, std::uint32_t v, std::uint32_t)
    {
        d[0] = static_cast<std::uint8_t>(v);
        d[1] = static_cast<std::uint8_t>(v >> 8);
        d[2] = static_cast<std::uint8_t>(v >> 16);
    }
};

// d + trunc((s - d) x a / 256) on each byte: both directions stop short of the source.
inline std::uint8_t BlendByte(std::uint32_t d, std::uint32_t s, std::uint32_t a)
{
    const std::int32_t step = (static_cast<std::int32_t>(s & 0xFF) - static_cast<std::int32_t>(d)) *
                              static_cast<std::int32_t>(a);
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(d) + step / 256);
}

struct Blend24 {
    static constexpr bool          Copies = false;
    static constexpr std::uint32_t Bytes = 3;
    static std::uint32_t Load(const std::uint8_t* p) { return Copy24::Load(p); }
    static void          Put(std::uint8_t* d, std::uint32_t v, std::uint32_t a)
    {
        d[0] = BlendByte(d[0], v, a);
        d[1] = BlendByte(d[1], v >> 8, a);
        d[2] = BlendByte(d[2], v >> 16, a);
    }
};

// Effective alpha of a table: from its alpha byte (Direct) or through CurrentBlendRow (Scaled);
// tables without alpha weigh every pixel by the opacity byte (Opacity) or not at all (Unweighted).
struct Direct {
    static std::uint32_t Of(std::uint32_t alpha) { return alpha & 0xFF; }
};
struct Scaled {
    static std::uint32_t Of(std::uint32_t alpha) { return CurrentBlendRow[alpha & 0xFF]; }
};
struct Unweighted {
    static std::uint32_t Weight() { return 0; }
};
struct Opacity {
    static std::uint32_t Weight() { return CurrentBlendRow[255]; }
};

template <class Count>
void EmptySpan(std::uint8_t*, Count, std::uint32_t)
{
}
template <class Value, class Alpha>
void EmptyAlphaSpan(std::uint8_t*, Value, Alpha, std::uint32_t)
{
}

template <class Op, class Weight, std::uint32_t N>
void PlainLiteralSpan(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t count)
{
    const std::uint32_t n = RunPixels<N>(count);
    if constexpr (Op::Copies) {
        std::memcpy(dest, source, std::size_t{n} * Op::Bytes);
        return;
    }
    const std::uint32_t a = Weight::Weight();
    for (std::uint32_t i = 0; i < n; ++i)
        Op::Put(dest + i * Op::Bytes, Op::Load(source + i * Op::Bytes), a);
}

template <class Op, class Weight, std::uint32_t N>
void PlainRepeatSpan(std::uint8_t* dest, std::uint32_t value, std::uint32_t count)
{
    const std::uint32_t n = RunPixels<N>(count);
    const std::uint32_t a = Weight::Weight();
    for (std::uint32_t i = 0; i < n; ++i)
        Op::Put(dest + i * Op::Bytes, value, a);
}

template <class Op, class Alpha, std::uint32_t N>
void PlainAlphaLiteralSpan(std::uint8_t* dest, const std::uint8_t* source, const std::uint8_t* alpha,
                           std::uint32_t count)
{
    const std::uint32_t n = RunPixels<N>(count);
    for (std::uint32_t i = 0; i < n; ++i)
        Op::Put(dest + i * Op::Bytes, Op::Load(source + i * Op::Bytes), Alpha::Of(alpha[i]));
}

template <class Op, class Alpha, std::uint32_t N>
void PlainAlphaRepeatSpan(std::uint8_t* dest, std::uint32_t value, std::uint32_t alpha, std::uint32_t count)
{
    const std::uint32_t n = RunPixels<N>(count);
    const std::uint32_t a = Alpha::Of(alpha);
    for (std::uint32_t i = 0; i < n; ++i)
        Op::Put(dest + i * Op::Bytes, value, a);
}

}  // namespace spans
