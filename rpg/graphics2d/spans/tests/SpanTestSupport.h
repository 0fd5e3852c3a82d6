#pragma once
// Per-pixel references of the span tables and a harness that checks every entry of a table
// against them on random rows with guard bytes around each buffer.

#include "rpg/graphics2d/spans/SpanTables.h"

#include <cstdint>
#include <random>
#include <vector>

namespace spantest {

// The reference of one pixel: the new destination bytes from the old ones, the source value
// (a literal's pixel or the repeat value, upper bits included), the pixel's or the run's alpha
// byte, the opacity byte, the pixel's index i in a run of n.
using ReferencePixel = void (*)(std::uint8_t* dest, std::uint32_t value, std::uint32_t alpha, std::uint32_t opacity,
                                std::uint32_t i, std::uint32_t n);

// Independent forms of the blend rules.
std::uint16_t FloorBlend565(std::uint32_t dest, std::uint32_t source, std::uint32_t alpha);
std::uint16_t RoundingBlend565(std::uint32_t dest, std::uint32_t source, std::uint32_t alpha);
std::uint8_t  TruncBlendByte(std::uint32_t dest, std::uint32_t source, std::uint32_t alpha);
std::uint32_t ScaleByOpacity(std::uint32_t alpha, std::uint32_t opacity);  // floor(alpha x o / 255)

// One table under test: which table, its pixel size, and its per-pixel reference.
struct TableCase {
    const char*      m_name;
    std::uint32_t    m_bytes;
    const void*      m_table;   // a SpanTable of the shape given by m_literal and m_alpha
    bool             m_literal;
    bool             m_alpha;
    ReferencePixel   m_reference;
};

// Sets the opacity row, fills the 8-bit blend tables with random bytes for the test's lifetime.
class ScopedSpanState {
public:
    ScopedSpanState();
    ~ScopedSpanState();
    static void SetOpacity(std::uint32_t opacity);
};

// Draws one run of n pixels through entry n of the case's table onto random bytes with guard
// bands and compares destination, guards, source and alpha with the reference; the count
// argument is random for members 1 to 16 and n for longer runs. Fails the current test with a
// message naming table, length and trial.
void CheckEntry(const TableCase& table, std::uint32_t n, std::uint32_t opacity, std::mt19937& random);

}  // namespace spantest
