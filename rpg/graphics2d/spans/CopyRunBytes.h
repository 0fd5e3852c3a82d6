#pragma once
// CopyRunBytes: the copy of a short run of pixels, inlined where it is used.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace copyrun {

// Moves sizeof(V) bytes through a vector V: one move where the code is built for vectors that
// wide (a plain memcpy of 32 bytes would be cut into 16-byte moves even there).
template <class V>
[[gnu::always_inline]] inline void MoveThrough(std::uint8_t* dest, const std::uint8_t* source)
{
    V v;
    std::memcpy(&v, source, sizeof v);
    std::memcpy(dest, &v, sizeof v);
}

using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Bytes32 = std::uint8_t __attribute__((vector_size(32)));

}  // namespace copyrun

// Copies bytes (at least 1): up to 128 (a 16-bit run's longest) with a few fixed-size moves, the
// last ones overlapping where the length falls between powers of two (on the runs of sprites this
// beats a call per run), more with one memcpy call. The compiler is kept from knowing that call's
// length: seeing it bounded by a run's bytes, it may put a string move in its place, several
// times slower on copies this short than the library's. Source and destination do not overlap.
[[gnu::always_inline]] inline void CopyRunBytes(std::uint8_t* dest, const std::uint8_t* source, std::size_t bytes)
{
    using copyrun::Bytes16;
    using copyrun::Bytes32;
    using copyrun::MoveThrough;
    if (bytes > 128) {
        asm("" : "+r"(bytes));  // the length as unknown
        std::memcpy(dest, source, bytes);
    } else if (bytes >= 64) {
        MoveThrough<Bytes32>(dest, source);
        MoveThrough<Bytes32>(dest + 32, source + 32);
        MoveThrough<Bytes32>(dest + bytes - 64, source + bytes - 64);
        MoveThrough<Bytes32>(dest + bytes - 32, source + bytes - 32);
    } else if (bytes >= 32) {
        MoveThrough<Bytes32>(dest, source);
        MoveThrough<Bytes32>(dest + bytes - 32, source + bytes - 32);
    } else if (bytes >= 16) {
        MoveThrough<Bytes16>(dest, source);
        MoveThrough<Bytes16>(dest + bytes - 16, source + bytes - 16);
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
