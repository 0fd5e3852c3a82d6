#pragma once
// The two 16-bit blend rules, the single-pixel one (BlendPixel565) and the four-pixel group one
// (MmxBlendPixel565), on eight pixels at once: each lane gives exactly the pixel the scalar rule
// gives for the same destination, source and alpha (low byte). Every intermediate value of both
// rules fits a 16-bit lane, so the lanes are 16 bits wide. Written with the compiler's vector
// types, which compile to the target's vector instructions or to plain code. BlendLanes565 and
// BlendEitherLanes565 take eight lanes or sixteen (the latter for code built for AVX2).

#include <cstdint>
#include <cstring>

namespace spans {

using U16x8 = std::uint16_t __attribute__((vector_size(16)));
using I16x8 = std::int16_t __attribute__((vector_size(16)));
using U16x16 = std::uint16_t __attribute__((vector_size(32)));
using I16x16 = std::int16_t __attribute__((vector_size(32)));
using U16x32 = std::uint16_t __attribute__((vector_size(64)));
using I16x32 = std::int16_t __attribute__((vector_size(64)));

// The signed lanes of the same count as U.
template <class U>
struct SignedLanes;
template <>
struct SignedLanes<U16x8> {
    using Type = I16x8;
};
template <>
struct SignedLanes<U16x16> {
    using Type = I16x16;
};
template <>
struct SignedLanes<U16x32> {
    using Type = I16x32;
};

// Lanes loaded from and stored to memory of any alignment.
template <class U>
[[gnu::always_inline]] inline U LoadLanes(const void* from)
{
    U lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}
template <class U>
[[gnu::always_inline]] inline void StoreLanes(void* to, U lanes)
{
    std::memcpy(to, &lanes, sizeof lanes);
}

// BlendPixel565: each 5-bit field moves by floor((s - d) x (a >> 3) / 32), green by
// floor((s - d) x (a >> 2) / 64), the shifts of signed lanes rounding towards minus infinity.
template <class U>
[[gnu::always_inline]] inline U BlendLanes565(U dest, U source, U alpha)
{
    using I = typename SignedLanes<U>::Type;
    const I w5 = (I)((alpha & 0xFF) >> 3);
    const I w6 = (I)((alpha & 0xFF) >> 2);
    const I dr = (I)(dest >> 11), dg = (I)((dest >> 5) & 63), db = (I)(dest & 31);
    const I sr = (I)(source >> 11), sg = (I)((source >> 5) & 63), sb = (I)(source & 31);
    const U r = (U)(dr + (((sr - dr) * w5) >> 5));
    const U g = (U)(dg + (((sg - dg) * w6) >> 6));
    const U b = (U)(db + (((sb - db) * w5) >> 5));
    return (r << 11) | (g << 5) | b;
}

// MmxBlendPixel565: each field the weighted sum of source and destination rounded to its width.
inline U16x8 MmxBlendLanes565(U16x8 dest, U16x8 source, U16x8 alpha)
{
    const U16x8 a5 = (alpha & 0xFF) >> 3;
    const U16x8 a6 = (alpha & 0xFF) >> 2;
    auto field5 = [a5](U16x8 s, U16x8 d) {
        const U16x8 u = s * a5 + d * (0x1F - a5) + 0x10;
        return (u + (u >> 5)) >> 5;
    };
    const U16x8 r = field5((source & 0xF800) >> 11, (dest & 0xF800) >> 11);
    const U16x8 b = field5(source & 0x001F, dest & 0x001F);
    const U16x8 t = ((source >> 1) & 0x03F0) * a6 + ((dest >> 1) & 0x03F0) * (0x3F - a6) + 0x200;
    const U16x8 g = ((t + (t >> 6)) >> 5) & 0x07E0;
    return (r << 11) | g | b;
}

// Per lane the group rule where isGroup is all ones and the single-pixel rule where it is 0, as
// MmxBlendLanes565 and BlendLanes565 give them, both as one sum per field, y = d x keep + s x w
// (+ a rounding term), whose weights the lane's rule chooses:
// - single: y = 32d + (s - d) x w, and the field is floor(y / 32) (green: 64 and 64);
// - group: y = 31d + (s - d) x w + 16, and the field is floor((y + floor(y / 32)) / 32), which is
//   floor(33y / 1024): y x 33 then a shift (green: y = 63d + (s - d) x w + 32, the field
//   floor((y + floor(y / 64)) / 64)).
// So the lanes differ only in keep (one less on group lanes), the rounding term and the factor
// 32 or 33. Every sum and product fits a 16-bit lane: y is at most 992 (green 4032), 66y at most
// 64482.
template <class U>
[[gnu::always_inline]] inline U BlendEitherLanes565(U dest, U source, U alpha, U isGroup)
{
    const U w5 = (alpha & 0xFF) >> 3, w6 = (alpha & 0xFF) >> 2;
    const U keep5 = (32 - w5) + isGroup, keep6 = (64 - w6) + isGroup;  // isGroup is 0 or -1
    const U round5 = isGroup & 16, round6 = isGroup & 32;
    const U factor = 32 - isGroup;
    const U dr = dest >> 11, dg = (dest >> 5) & 63, db = dest & 31;
    const U sr = source >> 11, sg = (source >> 5) & 63, sb = source & 31;
    const U yr = dr * keep5 + sr * w5 + round5;
    const U yg = dg * keep6 + sg * w6 + round6;
    const U yb = db * keep5 + sb * w5 + round5;
    // Red lands in place as floor(66y / 2048) x 2048, green as floor(z / 64) x 32.
    const U zg = yg + ((yg >> 6) & isGroup);
    return ((yr * (factor + factor)) & 0xF800) | ((zg >> 1) & 0x07E0) | ((yb * factor) >> 10);
}

// True for the alphas (128 to 131) whose weights are exactly half: 16 of 32, and 32 of 64 for green.
inline bool IsHalfAlpha(std::uint32_t alpha) { return (alpha & 0xFF) >> 2 == 32; }

// BlendEitherLanes565 at an alpha IsHalfAlpha accepts, on the packed pixels: each field is the
// average of destination and source, rounded down by the single-pixel rule and towards the source
// by the group rule.
template <class U>
[[gnu::always_inline]] inline U BlendEitherHalfLanes565(U dest, U source, U isGroup)
{
    const U differ = dest ^ source;
    // Each field's floor((d + s) / 2): the fields' low bits are cleared before the shift.
    const U below = (dest & source) + ((differ & 0xF7DE) >> 1);
    // Each field's floor((s + max - d) / 2), whose top bit is set where s > d.
    const U towards     = (source & ~dest) + ((~differ & 0xF7DE) >> 1);
    const U sourceAbove = ((towards & 0x8010) >> 4) | ((towards & 0x0400) >> 5);
    // The group rule rounds an odd sum up where s > d.
    return below + (sourceAbove & differ & isGroup & 0x0821);
}

}  // namespace spans
