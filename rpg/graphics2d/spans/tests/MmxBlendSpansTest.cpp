/*
 * Checks the six Mmx span tables against a per-pixel reference that decides, from a pixel's index
 * and the run length, which of two blend rules applies. One test sweeps the tables through
 * CheckEntry with random data, one compares the group rule alone with its reference, and one pins
 * hand-worked pixels. The opacity tables read shared blend state, so the known-run test sets the
 * opacity before it calls them.
 */
#include "rpg/graphics2d/spans/MmxBlendSpans.h"

#include "rpg/graphics2d/spans/SpanTables.h"
#include "rpg/graphics2d/spans/tests/SpanTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace spantest;

namespace {

constexpr std::uint32_t kLongestRun = 63;  // a run's length field has six bits

// Which effective alpha the groups of four and the remaining pixels take.
enum class Weight { Alpha, Opacity, AlphaOpacity };

// Expected result for pixel i of a run of n, written over the destination pixel at d. The rule
// depends on the whole run's length, so i alone is not enough.
template <Weight W>
void GroupedPixel(std::uint8_t* d, std::uint32_t v, std::uint32_t alpha, std::uint32_t opacity, std::uint32_t i,
                  std::uint32_t n)
{
    // Integer division drops the remainder: for n = 6 the bound is 4, so pixels 0 to 3 are grouped
    // and 4 and 5 are not; for n = 3 it is 0.
    const bool inGroup = i < n / 4 * 4;
    std::uint32_t a = alpha;
    if (W == Weight::Opacity)
        a = opacity;
    else if (W == Weight::AlphaOpacity)
        a = inGroup ? alpha * opacity >> 8 : ScaleByOpacity(alpha, opacity);
    std::uint16_t pixel;
    // Copied bytewise because spans accept destinations of any alignment.
    std::memcpy(&pixel, d, 2);
    pixel = inGroup ? RoundingBlend565(pixel, v & 0xFFFF, a) : FloorBlend565(pixel, v & 0xFFFF, a);
    std::memcpy(d, &pixel, 2);
}

// The repeat twin of the alpha-opacity table scales its one alpha through the opacity row for
// groups and remainder alike.
void GroupedRepeatAlphaOpacityPixel(std::uint8_t* d, std::uint32_t v, std::uint32_t alpha, std::uint32_t opacity,
                                    std::uint32_t i, std::uint32_t n)
{
    // The alpha arrives already scaled, so the Alpha weight keeps it from being scaled a second
    // time, by the literal twin's shift, in the groups.
    GroupedPixel<Weight::Alpha>(d, v, ScaleByOpacity(alpha, opacity), opacity, i, n);
}

// The two flags mark literal tables and tables that take alpha; the last member is the rule each
// entry is held to.
const TableCase kMmxTables[] = {
    {"MmxAlphaLiteral16", 2, &SpanTables.m_mmxAlpha16.m_literal, true, true, GroupedPixel<Weight::Alpha>},
    {"MmxAlphaRepeat16", 2, &SpanTables.m_mmxAlpha16.m_repeat, false, true, GroupedPixel<Weight::Alpha>},
    {"MmxOpacityLiteral16", 2, &SpanTables.m_mmxOpacity16.m_literal, true, false, GroupedPixel<Weight::Opacity>},
    {"MmxOpacityRepeat16", 2, &SpanTables.m_mmxOpacity16.m_repeat, false, false, GroupedPixel<Weight::Opacity>},
    {"MmxAlphaOpacityLiteral16", 2, &SpanTables.m_mmxAlphaOpacity16.m_literal, true, true,
     GroupedPixel<Weight::AlphaOpacity>},
    {"MmxAlphaOpacityRepeat16", 2, &SpanTables.m_mmxAlphaOpacity16.m_repeat, false, true,
     GroupedRepeatAlphaOpacityPixel},
};

class MmxBlendSpansTest : public ::testing::Test {
protected:
    ScopedSpanState m_state;
};

TEST_F(MmxBlendSpansTest, EveryEntryMatchesThePerPixelRule)
{
    // A fixed seed makes a failing run repeatable.
    std::mt19937 random(2);
    // Length 0 covers the empty entry, and 17 to 63 the long-run routine with every remainder. The
    // opacities 4 and 5 lie where the two scalings of alpha part: 255 x 4 >> 8 is 3, but 255 x 4 /
    // 255 is 4.
    for (const TableCase& table : kMmxTables)
        for (std::uint32_t n = 0; n <= kLongestRun; ++n)
            for (std::uint32_t opacity : {0u, 4u, 5u, 128u, 200u, 255u})
                for (int trial = 0; trial < 4; ++trial)
                    ASSERT_NO_FATAL_FAILURE(CheckEntry(table, n, opacity, random));
}

// The rounding rule on every source, destination and alpha of a field, against the reference;
// and its ends: alpha 0 to 3 keeps the destination, 252 and above gives the source.
TEST_F(MmxBlendSpansTest, GroupRuleMatchesItsReferenceEverywhere)
{
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha)
        for (std::uint32_t s = 0; s < 64; ++s)
            for (std::uint32_t d = 0; d < 64; ++d) {
                // Green takes all six bits of s, red the low five, and blue runs against red, so
                // neighbouring fields differ: s = 40 gives red 8, green 40, blue 23.
                const auto source = static_cast<std::uint16_t>((s & 31) << 11 | s << 5 | (31 - (s & 31)));
                const auto dest   = static_cast<std::uint16_t>((d & 31) << 11 | d << 5 | (d >> 1));
                const std::uint16_t got = spans::MmxBlendPixel565(dest, source, alpha);
                ASSERT_EQ(got, RoundingBlend565(dest, source, alpha)) << alpha << " " << s << " " << d;
                if (alpha <= 3) {
                    ASSERT_EQ(got, dest);
                }
                if (alpha >= 252) {
                    ASSERT_EQ(got, source);
                }
            }
}

std::vector<std::uint16_t> Pixels(std::uint32_t n, std::uint16_t value)
{
    return std::vector<std::uint16_t>(n, value);
}
std::uint8_t* Bytes(std::vector<std::uint16_t>& pixels)
{
    return reinterpret_cast<std::uint8_t*>(pixels.data());
}

// Known runs: where the groups end and the plain rule takes over.
TEST_F(MmxBlendSpansTest, RunsSplitIntoGroupsAndRemainder)
{
    ScopedSpanState::SetOpacity(255);
    auto white = Pixels(6, 0xFFFF);
    auto dest  = Pixels(6, 0x0000);
    // The count of 0 must be ignored, as entry 6 has its length built in. The last two pixels fall
    // short of white: 31 x 31 / 32 gives 30 and 63 x 63 / 64 gives 62, hence 0xF7DE.
    SpanTables.m_mmxOpacity16.m_literal[6](Bytes(dest), Bytes(white), 0);
    EXPECT_EQ(dest, (std::vector<std::uint16_t>{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xF7DE, 0xF7DE}));
    ScopedSpanState::SetOpacity(0);
    dest = Pixels(6, 0x1234);
    SpanTables.m_mmxOpacity16.m_literal[6](Bytes(dest), Bytes(white), 6);
    EXPECT_EQ(dest, Pixels(6, 0x1234));

    dest = Pixels(5, 0x0000);
    // The set high bits of value and alpha must not matter; the alpha used is 0x80. Half of 31 is
    // 15.5, which the groups round to 16 and the plain rule floors to 15.
    SpanTables.m_mmxAlpha16.m_repeat[5](Bytes(dest), 0xABCDFFFFu, 0xFFFFFF80u, 0);
    EXPECT_EQ(dest, (std::vector<std::uint16_t>{0x8410, 0x8410, 0x8410, 0x8410, 0x7BEF}));

    auto black = Pixels(5, 0x0000);
    const std::vector<std::uint8_t> opaque(5, 255);
    ScopedSpanState::SetOpacity(4);
    dest = Pixels(5, 0xFFFF);
    // Grouped alpha is 3, which changes nothing. The fifth pixel's is 4, and its green moves by
    // floor(-63 / 64) = -1, giving 0xFFDF.
    SpanTables.m_mmxAlphaOpacity16.m_literal[5](Bytes(dest), Bytes(black), opaque.data(), 5);
    EXPECT_EQ(dest, (std::vector<std::uint16_t>{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFDF}));

    // Long runs split by their own length.
    dest = Pixels(18, 0x0000);
    SpanTables.m_mmxAlpha16.m_repeat[18](Bytes(dest), 0xFFFF, 128, 18);
    auto expected = Pixels(16, 0x8410);
    expected.insert(expected.end(), {0x7BEF, 0x7BEF});
    EXPECT_EQ(dest, expected);
    black = Pixels(17, 0x0000);
    const std::vector<std::uint8_t> opaque17(17, 255);
    dest = Pixels(17, 0xFFFF);
    SpanTables.m_mmxAlphaOpacity16.m_literal[17](Bytes(dest), Bytes(black), opaque17.data(), 17);
    expected = Pixels(16, 0xFFFF);
    expected.push_back(0xFFDF);
    EXPECT_EQ(dest, expected);

    // Three pixels are all plain, four all grouped.
    dest = Pixels(4, 0x0000);
    // The fourth pixel lies past the run and must stay 0x0000.
    SpanTables.m_mmxAlpha16.m_repeat[3](Bytes(dest), 0xFFFF, 255, 3);
    EXPECT_EQ(dest, (std::vector<std::uint16_t>{0xF7DE, 0xF7DE, 0xF7DE, 0x0000}));
    dest = Pixels(4, 0x0000);
    SpanTables.m_mmxAlpha16.m_repeat[4](Bytes(dest), 0xFFFF, 255, 4);
    EXPECT_EQ(dest, Pixels(4, 0xFFFF));
}

}  // namespace
