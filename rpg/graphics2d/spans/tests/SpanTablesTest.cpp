/*
 * Checks the run-drawing functions of SpanTables, which are picked by run length, against rules
 * written out one pixel at a time. Small reference functions give the expected pixel, kPlainTables
 * pairs each table with its reference, and the first test passes these pairs to CheckEntry with
 * random data. The other tests call chosen entries directly and compare with fixed numbers, so a
 * mistake shared by a table and its reference can still show. Opacity is not an argument of the
 * entries but shared state, so it has to be set through ScopedSpanState::SetOpacity before an
 * entry that uses it is called.
 */
#include "rpg/graphics2d/spans/SpanTables.h"

#include "rpg/graphics2d/palettes/ScreenPalette.h"
#include "rpg/graphics2d/spans/tests/SpanTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace spantest;

namespace {

constexpr std::uint32_t kLongestRun = 63;  // a run's length field has six bits

// Keeps the low 16 bits of v. Pixels go through memcpy because a byte pointer need not be aligned
// for a 16-bit access.
void Store16(std::uint8_t* d, std::uint32_t v)
{
    const auto pixel = static_cast<std::uint16_t>(v);
    std::memcpy(d, &pixel, 2);
}
std::uint32_t Load16(const std::uint8_t* d)
{
    std::uint16_t pixel;
    std::memcpy(&pixel, d, 2);
    return pixel;
}

// Writes the low byte first: 0xABCDEF with three bytes becomes EF, CD, AB. The unnamed parameters
// keep the signature equal to the blending references, so that all fit the same column of
// kPlainTables.
template <std::uint32_t Bytes>
void CopyPixel(std::uint8_t* d, std::uint32_t v, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)
{
    for (std::uint32_t k = 0; k < Bytes; ++k)
        d[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// One 256 x 256 table serves two mixes, depending on which pixel picks the row. With destination
// 0x34 and source 0x12, DestFirst reads entry 0x3412, otherwise entry 0x1234.
template <const CPalette* Table, bool DestFirst>
void MixPixel(std::uint8_t* d, std::uint32_t v, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)
{
    const std::uint32_t s = v & 0xFF;
    *d = Table->GetData()[DestFirst ? *d * 256 + s : s * 256 + *d];
}

// Effective alpha of a plain table from the pixel's alpha byte and the opacity byte.
enum class Weight { Alpha, Opacity, AlphaOpacity };
template <Weight W>
std::uint32_t Effective(std::uint32_t alpha, std::uint32_t opacity)
{
    // W is fixed for each instantiation, so the unused argument is simply ignored. AlphaOpacity
    // takes the default branch, which also gives every path a return value.
    switch (W) {
    case Weight::Alpha: return alpha;
    case Weight::Opacity: return opacity;
    default: return ScaleByOpacity(alpha, opacity);
    }
}

template <Weight W>
void Blend16Pixel(std::uint8_t* d, std::uint32_t v, std::uint32_t alpha, std::uint32_t opacity, std::uint32_t,
                  std::uint32_t)
{
    Store16(d, FloorBlend565(Load16(d), v & 0xFFFF, Effective<W>(alpha, opacity)));
}

template <Weight W>
void Blend24Pixel(std::uint8_t* d, std::uint32_t v, std::uint32_t alpha, std::uint32_t opacity, std::uint32_t,
                  std::uint32_t)
{
    for (std::uint32_t k = 0; k < 3; ++k)
        d[k] = TruncBlendByte(d[k], v >> (8 * k), Effective<W>(alpha, opacity));
}

// The first flag is true for literal tables, which read a value per pixel, and false for repeat
// tables; the second is true where the entry also takes alpha. Ladder steps 1 and 4 share
// Blend20Table, and steps 2 and 3 share Blend40Table, with the index order swapped. A wrong order
// here would therefore test the opposite mix.
const TableCase kPlainTables[] = {
    {"CopyLiteral8", 1, &SpanTables.m_ladder8[0].m_literal, true, false, CopyPixel<1>},
    {"CopyRepeat8", 1, &SpanTables.m_ladder8[0].m_repeat, false, false, CopyPixel<1>},
    {"Blend80Literal8", 1, &SpanTables.m_ladder8[1].m_literal, true, false, MixPixel<&Blend20Table, true>},
    {"Blend80Repeat8", 1, &SpanTables.m_ladder8[1].m_repeat, false, false, MixPixel<&Blend20Table, true>},
    {"Blend60Literal8", 1, &SpanTables.m_ladder8[2].m_literal, true, false, MixPixel<&Blend40Table, true>},
    {"Blend60Repeat8", 1, &SpanTables.m_ladder8[2].m_repeat, false, false, MixPixel<&Blend40Table, true>},
    {"Blend40Literal8", 1, &SpanTables.m_ladder8[3].m_literal, true, false, MixPixel<&Blend40Table, false>},
    {"Blend40Repeat8", 1, &SpanTables.m_ladder8[3].m_repeat, false, false, MixPixel<&Blend40Table, false>},
    {"Blend20Literal8", 1, &SpanTables.m_ladder8[4].m_literal, true, false, MixPixel<&Blend20Table, false>},
    {"Blend20Repeat8", 1, &SpanTables.m_ladder8[4].m_repeat, false, false, MixPixel<&Blend20Table, false>},
    {"CopyLiteral16", 2, &SpanTables.m_copy16.m_literal, true, false, CopyPixel<2>},
    {"CopyRepeat16", 2, &SpanTables.m_copy16.m_repeat, false, false, CopyPixel<2>},
    {"AlphaLiteral16", 2, &SpanTables.m_alpha16.m_literal, true, true, Blend16Pixel<Weight::Alpha>},
    {"AlphaRepeat16", 2, &SpanTables.m_alpha16.m_repeat, false, true, Blend16Pixel<Weight::Alpha>},
    {"OpacityLiteral16", 2, &SpanTables.m_opacity16.m_literal, true, false, Blend16Pixel<Weight::Opacity>},
    {"OpacityRepeat16", 2, &SpanTables.m_opacity16.m_repeat, false, false, Blend16Pixel<Weight::Opacity>},
    {"AlphaOpacityLiteral16", 2, &SpanTables.m_alphaOpacity16.m_literal, true, true,
     Blend16Pixel<Weight::AlphaOpacity>},
    {"AlphaOpacityRepeat16", 2, &SpanTables.m_alphaOpacity16.m_repeat, false, true,
     Blend16Pixel<Weight::AlphaOpacity>},
    {"CopyLiteral24", 3, &SpanTables.m_copy24.m_literal, true, false, CopyPixel<3>},
    {"CopyRepeat24", 3, &SpanTables.m_copy24.m_repeat, false, false, CopyPixel<3>},
    {"AlphaLiteral24", 3, &SpanTables.m_alpha24.m_literal, true, true, Blend24Pixel<Weight::Alpha>},
    {"AlphaRepeat24", 3, &SpanTables.m_alpha24.m_repeat, false, true, Blend24Pixel<Weight::Alpha>},
    {"OpacityLiteral24", 3, &SpanTables.m_opacity24.m_literal, true, false, Blend24Pixel<Weight::Opacity>},
    {"OpacityRepeat24", 3, &SpanTables.m_opacity24.m_repeat, false, false, Blend24Pixel<Weight::Opacity>},
    {"AlphaOpacityLiteral24", 3, &SpanTables.m_alphaOpacity24.m_literal, true, true,
     Blend24Pixel<Weight::AlphaOpacity>},
    {"AlphaOpacityRepeat24", 3, &SpanTables.m_alphaOpacity24.m_repeat, false, true,
     Blend24Pixel<Weight::AlphaOpacity>},
};

class SpanTablesTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so this object lives around each test body
    // and the opacity changes made in it.
    ScopedSpanState m_state;
};

// Every entry of every plain table, at opacity bytes from the ends and the middle, against the
// per-pixel rules; guard bytes around the destination stay, the source is not changed.
TEST_F(SpanTablesTest, EveryEntryMatchesThePerPixelRule)
{
    // The fixed seed makes a failure repeatable. Length 0 is included, as an entry exists for it
    // too, and the first fatal failure ends the test.
    std::mt19937 random(1);
    for (const TableCase& table : kPlainTables)
        for (std::uint32_t n = 0; n <= kLongestRun; ++n)
            for (std::uint32_t opacity : {0u, 1u, 4u, 128u, 200u, 254u, 255u})
                for (int trial = 0; trial < 3; ++trial)
                    ASSERT_NO_FATAL_FAILURE(CheckEntry(table, n, opacity, random));
}

// Known pixels of the blend rules, which the references above must agree with too.
TEST_F(SpanTablesTest, BlendRulesGiveTheKnownPixels)
{
    struct Case {
        std::uint32_t alpha, source, dest, expected;
    };
    // Differences are rounded down, not toward zero. Alpha 255 turns black into 30, 62, 30
    // (0xF7DE), one short of white in each channel, yet takes white fully to black. Alpha 5 is 0
    // in its top five bits but 1 in its top six, so only green moves, from 63 to 62, giving
    // 0xFFDF; alpha 3 is 0 in both and changes nothing.
    const Case cases16[] = {
        {255, 0xFFFF, 0x0000, 0xF7DE}, {255, 0x0000, 0xFFFF, 0x0000}, {128, 0xFFFF, 0x0000, 0x7BEF},
        {3, 0x0000, 0xFFFF, 0xFFFF},   {5, 0x0000, 0xFFFF, 0xFFDF},   {5, 0xFFFF, 0x0000, 0x0000},
    };
    for (const Case& c : cases16) {
        std::uint8_t source[2], dest[2];
        Store16(source, c.source);
        Store16(dest, c.dest);
        // The entry gets the address of a 32-bit alpha and reads its first byte, which is the low
        // one on a little-endian processor.
        SpanTables.m_alpha16.m_literal[1](dest, source, reinterpret_cast<const std::uint8_t*>(&c.alpha), 1);
        EXPECT_EQ(Load16(dest), c.expected) << "alpha " << c.alpha << " source " << c.source;
    }
    // Opacity byte 255 below opacity 1 still blends; alpha 255 at opacity byte 128 is alpha 128.
    std::uint8_t white[2], dest[2];
    Store16(white, 0xFFFF);
    ScopedSpanState::SetOpacity(255);
    Store16(dest, 0);
    SpanTables.m_opacity16.m_literal[1](dest, white, 1);
    EXPECT_EQ(Load16(dest), 0xF7DEu);
    ScopedSpanState::SetOpacity(128);
    // The previous blend left 0xF7DE here, so the destination has to be black again.
    Store16(dest, 0);
    const std::uint8_t opaque = 255;
    SpanTables.m_alphaOpacity16.m_literal[1](dest, white, &opaque, 1);
    EXPECT_EQ(Load16(dest), 0x7BEFu);

    // These bytes round toward zero, unlike the 16-bit channels: alpha 255 takes 255 only down to
    // 1, and alpha 2 moves it by 510 / 256, cut to 1, giving 254. Alpha 0x180 gives the same 127
    // as 0x80, so only its low byte counts.
    const Case cases24[] = {
        {255, 255, 0, 254}, {255, 0, 255, 1}, {128, 255, 0, 127}, {128, 0, 255, 128},
        {1, 255, 0, 0},     {2, 0, 255, 254}, {0x180, 255, 0, 127},
    };
    for (const Case& c : cases24) {
        std::uint8_t pixel[3] = {static_cast<std::uint8_t>(c.dest), static_cast<std::uint8_t>(c.dest),
                                 static_cast<std::uint8_t>(c.dest)};
        // The multiplication repeats the source byte in all three channels: 255 becomes 0xFFFFFF.
        SpanTables.m_alpha24.m_repeat[1](pixel, c.source * 0x010101u, c.alpha, 1);
        for (std::uint8_t byte : pixel)
            EXPECT_EQ(byte, c.expected) << "alpha " << c.alpha << " source " << c.source;
    }
    // Three different bytes, so that a swapped channel shows as well as a changed one. Opacity 0
    // must leave them as they are.
    std::uint8_t pixel[3] = {9, 8, 7};
    ScopedSpanState::SetOpacity(0);
    SpanTables.m_opacity24.m_repeat[1](pixel, 0xFFFFFF, 1);
    EXPECT_EQ(pixel[0] + pixel[1] * 256 + pixel[2] * 65536, 9 + 8 * 256 + 7 * 65536);
}

// Repeat values keep only their pixel's low bits; the 24-bit value's bytes go in memory order.
TEST_F(SpanTablesTest, RepeatValuesKeepOnlyThePixelBits)
{
    std::uint8_t row8[4] = {};
    // The table index alone sets the length: entry 3 writes three pixels although the last
    // argument is 0. The fourth byte shows that it stops there.
    SpanTables.m_ladder8[0].m_repeat[3](row8, 0xABCDEF12u, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(row8, row8 + 4), (std::vector<std::uint8_t>{0x12, 0x12, 0x12, 0}));
    std::uint8_t row16[6] = {};
    SpanTables.m_copy16.m_repeat[2](row16, 0xABCD1234u, 0);
    EXPECT_EQ(Load16(row16), 0x1234u);
    EXPECT_EQ(Load16(row16 + 2), 0x1234u);
    EXPECT_EQ(Load16(row16 + 4), 0u);
    // Two pixels of three bytes and one byte more, which must stay 0.
    std::uint8_t row24[7] = {};
    SpanTables.m_copy24.m_repeat[2](row24, 0x00ABCDEFu, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(row24, row24 + 7),
              (std::vector<std::uint8_t>{0xEF, 0xCD, 0xAB, 0xEF, 0xCD, 0xAB, 0}));
}

}  // namespace
