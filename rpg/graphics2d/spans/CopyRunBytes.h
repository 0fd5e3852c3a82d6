#pragma once
// CopyRunBytes: the copy of a short run of pixels, inlined where it is used.

#include <cstddef>
#include <cstdint>
#include <cstring>

// Copies bytes (at least 1): up to 128 (a 16-bit run's longest) with a few fixed-size moves, the
// last two of a size overlapping where the length falls between powers of two (on the runs of
// sprites this beats a call per run), more with one memcpy call. The compiler is kept from knowing that call's
// length: seeing it bounded by a run's bytes, it may put a string move in its place, several
// times slower on copies this short than the library's. Source and destination do not overlap.
[[gnu::always_inline]] inline void CopyRunBytes(std::uint8_t* dest, const std::uint8_t* source, std::size_t bytes)
{
    if (bytes > 128) {
        asm("" : "+r"(bytes));  // the length as unknown
        std::memcpy(dest, source, bytes);
    } else if (bytes >= 64) {
        std::memcpy(dest, source, 64);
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
