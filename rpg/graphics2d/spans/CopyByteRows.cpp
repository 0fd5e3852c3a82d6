#include "rpg/graphics2d/spans/CopyByteRows.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define RPG_WIDE_ROW_COPY 1
#else
#define RPG_WIDE_ROW_COPY 0
#endif

namespace {

// Runs longer than this (whole frames of equal pitch, copied in one go) go to memcpy.
constexpr std::size_t kInlineCopyBytes = 8192;

// 64 bytes at a time through 16-byte moves (elsewhere by memcpy): a library call per row copied
// the terrain's rows 3-10% slower.
void CopyNarrow(std::uint8_t* d, const std::uint8_t* s, std::size_t bytes)
{
    std::size_t done = 0;
#if defined(__SSE2__)
    // Explicit moves: compilers turn a loop of 64-byte memcpy calls back into one library call.
    for (; done + 64 <= bytes; done += 64) {
        const auto* from = reinterpret_cast<const __m128i*>(s + done);
        auto*       to   = reinterpret_cast<__m128i*>(d + done);
        const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1);
        const __m128i c = _mm_loadu_si128(from + 2), e = _mm_loadu_si128(from + 3);
        _mm_storeu_si128(to, a);
        _mm_storeu_si128(to + 1, b);
        _mm_storeu_si128(to + 2, c);
        _mm_storeu_si128(to + 3, e);
    }
#endif
    if (done < bytes)
        std::memcpy(d + done, s + done, bytes - done);
}

#if RPG_WIDE_ROW_COPY
// At least 32 bytes: the first and last 32 by unaligned moves, everything between them by moves
// whose stores start on 32-byte boundaries of the destination (overlapping the ends).
[[gnu::target("avx2"), gnu::always_inline]] inline void CopyWide(std::uint8_t* d, const std::uint8_t* s,
                                                                   std::size_t bytes)
{
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + bytes - 32));
    std::size_t done = 32 - (reinterpret_cast<std::uintptr_t>(d) & 31);
    for (; done + 64 <= bytes; done += 64) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + done));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + done + 32));
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + done), a);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + done + 32), b);
    }
    if (done + 32 <= bytes)
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + done),
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + done)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + bytes - 32), last);
}

[[gnu::target("avx2")]] void CopyRowsWide(std::uint8_t* d, std::size_t destPitch, const std::uint8_t* s,
                                          std::size_t sourcePitch, std::size_t bytes, std::uint32_t rows)
{
    for (std::uint32_t k = 0; k < rows; ++k, d += destPitch, s += sourcePitch)
        CopyWide(d, s, bytes);
}

bool ProcessorHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

// Chosen once at start-up; tests change it through UseWideRowCopy.
bool s_wide = ProcessorHasAvx2();
#endif

}  // namespace

void CopyByteRows(std::uint8_t* dest, std::size_t destPitch, const std::uint8_t* source, std::size_t sourcePitch,
                  std::size_t bytes, std::uint32_t rows)
{
    if (rows > 1 && destPitch == bytes && sourcePitch == bytes) {
        bytes *= rows;
        rows = 1;
    }
    if (bytes > kInlineCopyBytes) {
        for (std::uint32_t k = 0; k < rows; ++k, dest += destPitch, source += sourcePitch)
            std::memcpy(dest, source, bytes);
        return;
    }
#if RPG_WIDE_ROW_COPY
    if (s_wide && bytes >= 32) {
        CopyRowsWide(dest, destPitch, source, sourcePitch, bytes, rows);
        return;
    }
#endif
    for (std::uint32_t k = 0; k < rows; ++k, dest += destPitch, source += sourcePitch)
        CopyNarrow(dest, source, bytes);
}

bool UseWideRowCopy(bool wide)
{
#if RPG_WIDE_ROW_COPY
    s_wide = wide && ProcessorHasAvx2();
    return s_wide;
#else
    (void)wide;
    return false;
#endif
}
