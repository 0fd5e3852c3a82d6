/*
 * Checks table-driven pixel-run routines against slow per-pixel arithmetic. CheckEntry fills
 * random buffers, lets the case's reference rewrite a copy of the destination one pixel at a time,
 * runs the table entry on the destination itself and compares the two. The blend functions spell
 * out the rounding rules in plain arithmetic for use by such references. The opacity rows and the
 * 8-bit blend tables are global state, so a ScopedSpanState has to prepare them before entries are
 * checked.
 */
#include "rpg/graphics2d/spans/tests/SpanTestSupport.h"

#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace spantest {

namespace {

// Rounds towards minus infinity where integer division would cut towards zero: -31 / 32 gives -1
// here, not 0. A double holds every 32-bit integer exactly, so the cast loses nothing.
std::int32_t FloorDiv(std::int32_t x, std::int32_t d)
{
    return static_cast<std::int32_t>(std::floor(static_cast<double>(x) / d));
}

// Random bytes before and after the run. They are part of the compared vectors, so a stray write
// next to the run shows up as a difference.
constexpr std::uint32_t kGuard = 24;

std::vector<std::uint8_t> RandomBytes(std::size_t size, std::mt19937& random)
{
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

// Alpha bytes drawn mostly from the edges of the rules (0 to 7, 248 to 255) and some anywhere.
std::uint8_t RandomAlpha(std::mt19937& random)
{
    // The two lowest bits choose the case and the bits from 8 up give the value, so one draw
    // serves both without tying them together.
    const std::uint32_t r = random();
    switch (r % 4) {
    case 0: return static_cast<std::uint8_t>((r >> 8) & 7);
    case 1: return static_cast<std::uint8_t>(248 + ((r >> 8) & 7));
    default: return static_cast<std::uint8_t>(r >> 8);
    }
}

// The first byte lands lowest, so the bytes 34 12 become 0x1234. At most 4 bytes fit the result.
std::uint32_t LoadValue(const std::uint8_t* p, std::uint32_t bytes)
{
    std::uint32_t v = 0;
    for (std::uint32_t k = 0; k < bytes; ++k)
        v |= static_cast<std::uint32_t>(p[k]) << (8 * k);
    return v;
}

}  // namespace

std::uint16_t FloorBlend565(std::uint32_t dest, std::uint32_t source, std::uint32_t alpha)
{
    // The largest weights are 31/32 and 63/64, so alpha 255 is not a copy: red 0 towards 31 gives
    // floor(961 / 32) = 30.
    const std::int32_t a5 = static_cast<std::int32_t>((alpha & 0xFF) >> 3);
    const std::int32_t a6 = static_cast<std::int32_t>((alpha & 0xFF) >> 2);
    const std::int32_t dr = (dest >> 11) & 31, dg = (dest >> 5) & 63, db = dest & 31;
    const std::int32_t sr = (source >> 11) & 31, sg = (source >> 5) & 63, sb = source & 31;
    const std::int32_t r = dr + FloorDiv((sr - dr) * a5, 32);
    const std::int32_t g = dg + FloorDiv((sg - dg) * a6, 64);
    const std::int32_t b = db + FloorDiv((sb - db) * a5, 32);
    return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}

std::uint16_t RoundingBlend565(std::uint32_t dest, std::uint32_t source, std::uint32_t alpha)
{
    const std::uint32_t a5 = (alpha & 0xFF) >> 3;
    const std::uint32_t a6 = (alpha & 0xFF) >> 2;
    auto field5 = [&](std::uint32_t s, std::uint32_t d) {
        // Divides by 31 with rounding, using shifts only. For s = 31, d = 0, a5 = 31: u = 977, 977
        // >> 5 = 30, and 1007 >> 5 = 31, so here full alpha does copy.
        const std::uint32_t u = s * a5 + d * (31 - a5) + 16;
        return (u + (u >> 5)) >> 5;
    };
    // Green divides by 63 in the same way, scaled by 16: 63 over 0 at full alpha gives t = 64016,
    // and (64016 + 1000) >> 10 = 63.
    const std::uint32_t t = 16 * (((source >> 5) & 63) * a6 + ((dest >> 5) & 63) * (63 - a6)) + 512;
    const std::uint32_t r = field5((source >> 11) & 31, (dest >> 11) & 31);
    const std::uint32_t g = (t + (t >> 6)) >> 10;
    const std::uint32_t b = field5(source & 31, dest & 31);
    return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}

std::uint8_t TruncBlendByte(std::uint32_t dest, std::uint32_t source, std::uint32_t alpha)
{
    // The step is cut towards zero, unlike in FloorBlend565: 1 towards 0 at alpha 128 is a step of
    // -0.5, which becomes 0 and leaves 1.
    const double step = (static_cast<double>(source & 0xFF) - static_cast<double>(dest)) * alpha / 256.0;
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(dest) + static_cast<std::int32_t>(std::trunc(step)));
}

std::uint32_t ScaleByOpacity(std::uint32_t alpha, std::uint32_t opacity)
{
    return (alpha & 0xFF) * opacity / 255;
}

ScopedSpanState::ScopedSpanState()
{
    // SetOpacity takes its rows from these tables, so they are built first. The fixed seed repeats
    // the same blend tables each time.
    BuildBlitScaleTables();
    std::mt19937 random(7);
    for (CPalette* table : {&Blend20Table, &Blend40Table}) {
        // The format is set before the loop because the loop writes 65536 bytes into the table's
        // data.
        table->SetFormat(4);
        for (std::uint32_t i = 0; i < 65536; ++i)
            table->GetData()[i] = static_cast<std::uint8_t>(random());
    }
}

// Clears global tables, so two of these objects must not overlap in lifetime.
ScopedSpanState::~ScopedSpanState()
{
    Blend20Table.SetFormat(0);
    Blend40Table.SetFormat(0);
    SetOpacity(255);
}

void ScopedSpanState::SetOpacity(std::uint32_t opacity)
{
    CurrentBlendRow = BlendScaleTable[opacity];
}

void CheckEntry(const TableCase& table, std::uint32_t n, std::uint32_t opacity, std::mt19937& random)
{
    const std::uint32_t bytes = table.m_bytes;
    std::vector<std::uint8_t> dest   = RandomBytes(kGuard + n * bytes + kGuard, random);
    // Exactly the run's source pixels and alpha bytes: a read past them is a sanitizer error.
    std::vector<std::uint8_t> source = RandomBytes(table.m_literal ? n * bytes : 0, random);
    std::vector<std::uint8_t> alpha(table.m_literal && table.m_alpha ? n : 0);
    for (auto& a : alpha)
        a = RandomAlpha(random);
    const std::uint32_t value      = random();
    // The upper 24 bits are noise. The reference gets the low byte alone, so an entry that lets
    // the rest into its result fails.
    const std::uint32_t runAlpha   = RandomAlpha(random) | (random() & 0xFFFFFF00u);
    const std::uint32_t count      = n <= 16 ? random() : n;
    const std::vector<std::uint8_t> sourceBefore = source;

    // Starting from a copy keeps the guards and gives the reference the old pixels it blends with.
    std::vector<std::uint8_t> expected = dest;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t v = table.m_literal ? LoadValue(source.data() + i * bytes, bytes) : value;
        const std::uint32_t a = table.m_literal ? (table.m_alpha ? alpha[i] : 0) : runAlpha & 0xFF;
        table.m_reference(expected.data() + kGuard + i * bytes, v, a, opacity, i, n);
    }

    ScopedSpanState::SetOpacity(opacity);
    std::uint8_t* d = dest.data() + kGuard;
    // m_table is untyped, so the two flags alone pick the signature. Flags that do not match the
    // table would call through the wrong function type.
    if (table.m_literal && table.m_alpha)
        (*static_cast<const SpanTable<AlphaLiteralSpan>*>(table.m_table))[n](d, source.data(), alpha.data(), count);
    else if (table.m_literal)
        (*static_cast<const SpanTable<LiteralSpan>*>(table.m_table))[n](d, source.data(), count);
    else if (table.m_alpha)
        (*static_cast<const SpanTable<AlphaRepeatSpan>*>(table.m_table))[n](d, value, runAlpha, count);
    else
        (*static_cast<const SpanTable<RepeatSpan>*>(table.m_table))[n](d, value, count);

    ASSERT_EQ(dest, expected) << table.m_name << " run of " << n << " at opacity " << opacity;
    ASSERT_EQ(source, sourceBefore) << table.m_name << " changed its source";
}

}  // namespace spantest
