#include "rpg/graphics2d/spans/RunLengthSpanRow.h"

#include "rpg/graphics2d/Frame.h"

#include "rpg/graphics2d/spans/tests/SpanTestSupport.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

using namespace spantest;

namespace {

constexpr std::uint32_t kGuard = 16;

// One pixel of a row as the stream says: drawn or not, its value and alpha, and the run it is in.
struct RowPixel {
    bool          m_drawn = false;
    std::uint32_t m_value = 0;
    std::uint32_t m_alpha = 0;
    std::uint32_t m_runStart = 0;
    std::uint32_t m_runEnd = 0;
    bool          m_literal = false;
};

// A one-row colour stream and its alpha stream, each in a buffer of exactly its block's size.
struct TestRow {
    std::vector<std::uint8_t>  m_block{0, 0, 0, 0};
    std::vector<std::uint32_t> m_rows{RunLengthBlockHeader};
    std::vector<std::uint8_t>  m_alphaBlock{0, 0, 0, 0};
    std::vector<std::uint32_t> m_alphaRows{RunLengthBlockHeader};
    std::vector<RowPixel>      m_pixels;

    RunLengthStream Colours() { return {m_block.data(), m_rows.data()}; }
    RunLengthStream Alpha() { return {m_alphaBlock.data(), m_alphaRows.data()}; }
};

void SealBlock(std::vector<std::uint8_t>& block)
{
    const auto size = static_cast<std::uint32_t>(block.size());
    std::memcpy(block.data(), &size, 4);
}

// Random skips, literal and repeat runs of every length up to `longest`, adding up to the width.
TestRow MakeRow(std::uint32_t width, std::uint32_t valueBytes, std::mt19937& random,
                std::uint32_t longest = RunLengthMaxSkip)
{
    TestRow row;
    row.m_pixels.resize(width);
    for (std::uint32_t pos = 0; pos < width;) {
        const std::uint32_t kind  = random() % 3;
        const std::uint32_t limit = std::min(kind == 0 ? RunLengthMaxSkip : RunLengthMaxRun, longest);
        // One run in four as long as the limit allows: long stretches are mostly of full runs.
        const std::uint32_t length = random() % 4 == 0 ? limit : 1 + random() % limit;
        const std::uint32_t count  = std::min<std::uint32_t>(width - pos, length);
        if (kind == 0) {
            row.m_block.push_back(static_cast<std::uint8_t>(RunLengthSkipBit | count));
            pos += count;
            continue;
        }
        const bool literal = kind == 1;
        row.m_block.push_back(static_cast<std::uint8_t>((literal ? RunLengthLiteralBit : 0) | count));
        for (std::uint32_t i = 0, value = 0, alpha = 0; i < count; ++i) {
            if (i == 0 || literal) {
                value = random() & (valueBytes == 3 ? 0xFFFFFF : (1u << (8 * valueBytes)) - 1);
                alpha = random() & 0xFF;
                for (std::uint32_t k = 0; k < valueBytes; ++k)
                    row.m_block.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
                row.m_alphaBlock.push_back(static_cast<std::uint8_t>(alpha));
            }
            row.m_pixels[pos + i] = {true, value, alpha, pos, pos + count, literal};
        }
        pos += count;
    }
    SealBlock(row.m_block);
    SealBlock(row.m_alphaBlock);
    return row;
}

// The new pixel of a drawn column: from the old bytes, the stream's pixel, whether it lies in a
// group of four of its visible run, and the opacity byte.
using RowReference = void (*)(std::uint8_t* d, const RowPixel& p, bool inGroup, std::uint32_t opacity);

void Put16(std::uint8_t* d, std::uint16_t v) { std::memcpy(d, &v, 2); }
std::uint16_t Get16(const std::uint8_t* d)
{
    std::uint16_t v;
    std::memcpy(&v, d, 2);
    return v;
}

// Draws one row clipped to [left, right) and compares the destination, guards included, with
// the reference applied to every visible drawn column.
void CheckRow(TestRow& row, std::uint32_t valueBytes, std::uint32_t left, std::uint32_t right, std::uint32_t opacity,
              const PlainSpanPair* plain, const AlphaSpanPair* alpha, RowReference reference, std::mt19937& random)
{
    const auto width = static_cast<std::uint32_t>(row.m_pixels.size());
    std::vector<std::uint8_t> dest(kGuard + (right - left) * valueBytes + kGuard);
    for (auto& b : dest)
        b = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> expected = dest;
    for (std::uint32_t x = left; x < right; ++x) {
        const RowPixel& p = row.m_pixels[x];
        if (!p.m_drawn)
            continue;
        const std::uint32_t start = std::max(p.m_runStart, left);
        const std::uint32_t m     = std::min(p.m_runEnd, right) - start;
        reference(expected.data() + kGuard + (x - left) * valueBytes, p, x - start < m / 4 * 4, opacity);
    }
    ScopedSpanState::SetOpacity(opacity);
    const RunLengthSpanRow where{width, 0, valueBytes, left, right, dest.data() + kGuard, valueBytes};
    if (alpha != nullptr)
        DrawRunLengthSpans(row.Colours(), row.Alpha(), where, *alpha);
    else
        DrawRunLengthSpans(row.Colours(), where, *plain);
    ASSERT_EQ(dest, expected) << "width " << width << " columns " << left << ".." << right << " opacity " << opacity;
}

struct RowCase {
    const char*   m_name;
    std::uint32_t m_valueBytes;
    bool          m_mmx;
    bool          m_opaque;
    bool          m_translucent;
    RowReference  m_reference;
};

void Copy(std::uint8_t* d, const RowPixel& p, bool, std::uint32_t)
{
    std::memcpy(d, &p.m_value, 2);  // 16-bit only
}
void Copy24(std::uint8_t* d, const RowPixel& p, bool, std::uint32_t)
{
    for (std::uint32_t k = 0; k < 3; ++k)
        d[k] = static_cast<std::uint8_t>(p.m_value >> (8 * k));
}
void Opacity16(std::uint8_t* d, const RowPixel& p, bool, std::uint32_t o)
{
    Put16(d, FloorBlend565(Get16(d), p.m_value, o));
}
void MmxOpacity16(std::uint8_t* d, const RowPixel& p, bool group, std::uint32_t o)
{
    Put16(d, group ? RoundingBlend565(Get16(d), p.m_value, o) : FloorBlend565(Get16(d), p.m_value, o));
}
void Alpha16(std::uint8_t* d, const RowPixel& p, bool, std::uint32_t)
{
    Put16(d, FloorBlend565(Get16(d), p.m_value, p.m_alpha));
}
void MmxAlpha16(std::uint8_t* d, const RowPixel& p, bool group, std::uint32_t)
{
    Put16(d, group ? RoundingBlend565(Get16(d), p.m_value, p.m_alpha) : FloorBlend565(Get16(d), p.m_value, p.m_alpha));
}
void AlphaOpacity16(std::uint8_t* d, const RowPixel& p, bool, std::uint32_t o)
{
    Put16(d, FloorBlend565(Get16(d), p.m_value, ScaleByOpacity(p.m_alpha, o)));
}
// Groups of literal runs scale their alpha bytes by (alpha x o) >> 8; repeat runs scale their
// one alpha as the plain pixels do.
void MmxAlphaOpacity16(std::uint8_t* d, const RowPixel& p, bool group, std::uint32_t o)
{
    const std::uint32_t scaled = ScaleByOpacity(p.m_alpha, o);
    Put16(d, group ? RoundingBlend565(Get16(d), p.m_value, p.m_literal ? p.m_alpha * o >> 8 : scaled)
                   : FloorBlend565(Get16(d), p.m_value, scaled));
}
template <bool Opaque, bool WithAlpha>
void Blend24(std::uint8_t* d, const RowPixel& p, bool, std::uint32_t o)
{
    const std::uint32_t a = WithAlpha ? (Opaque ? p.m_alpha : ScaleByOpacity(p.m_alpha, o)) : o;
    for (std::uint32_t k = 0; k < 3; ++k)
        d[k] = TruncBlendByte(d[k], p.m_value >> (8 * k), a);
}

const RowCase kRowCases[] = {
    {"16 main opaque", 2, false, true, false, Copy},
    {"16 main opaque mmx", 2, true, true, false, Copy},
    {"16 main faded", 2, false, false, false, Opacity16},
    {"16 main faded mmx", 2, true, false, false, MmxOpacity16},
    {"16 translucent opaque", 2, false, true, true, Alpha16},
    {"16 translucent opaque mmx", 2, true, true, true, MmxAlpha16},
    {"16 translucent faded", 2, false, false, true, AlphaOpacity16},
    {"16 translucent faded mmx", 2, true, false, true, MmxAlphaOpacity16},
    {"24 main opaque", 3, false, true, false, Copy24},
    {"24 main faded", 3, false, false, false, Blend24<false, false>},
    {"24 translucent opaque", 3, false, true, true, Blend24<true, true>},
    {"24 translucent faded", 3, false, false, true, Blend24<false, true>},
};

class RunLengthSpanRowTest : public ::testing::Test {
protected:
    ScopedSpanState m_state;
};

// Random rows with runs of every length, clipped anywhere, through the tables a blit type picks
// with and without MMX: every visible pixel as the per-pixel rules say, the groups of four
// counted from each run's first visible pixel, nothing outside the visible columns touched.
TEST_F(RunLengthSpanRowTest, RowsDrawThroughTheChosenTables)
{
    std::mt19937 random(3);
    for (const RowCase& c : kRowCases) {
        SCOPED_TRACE(c.m_name);
        ScopedMMX mmx(c.m_mmx);
        const PlainSpanPair* plain = nullptr;
        const AlphaSpanPair* alpha = nullptr;
        if (c.m_valueBytes == 2) {
            const RunLengthSpans16 spans = SelectRunLengthSpans16(CCpuFeatures::HasMMX(), c.m_opaque);
            plain = spans.m_main;
            alpha = spans.m_translucent;
        } else {
            const RunLengthSpans24 spans = SelectRunLengthSpans24(c.m_opaque);
            plain = spans.m_main;
            alpha = spans.m_translucent;
        }
        for (int trial = 0; trial < 60; ++trial) {
            const std::uint32_t width = 1 + random() % 300;
            TestRow row = MakeRow(width, c.m_valueBytes, random);
            const std::uint32_t left  = trial % 3 == 0 ? 0 : random() % width;
            const std::uint32_t right = trial % 3 == 0 ? width : left + random() % (width - left + 1);
            const std::uint32_t opacity = c.m_opaque ? 255 : random() % 256;
            ASSERT_NO_FATAL_FAILURE(CheckRow(row, c.m_valueBytes, left, right, opacity, c.m_translucent ? nullptr : plain,
                                             c.m_translucent ? alpha : nullptr, c.m_reference, random));
        }
    }
}

// Every build of the row loops; a build the processor lacks is drawn by the one before it.
constexpr RunLengthRowLoops kRowLoops[] = {RunLengthRowLoops::Lanes8, RunLengthRowLoops::Lanes16,
                                           RunLengthRowLoops::Lanes16MaskedStores};

const char* RowLoopsName(RunLengthRowLoops loops)
{
    switch (loops) {
    case RunLengthRowLoops::Lanes8:
        return "8 lanes";
    case RunLengthRowLoops::Lanes16:
        return "16 lanes";
    case RunLengthRowLoops::Lanes16MaskedStores:
        return "16 lanes, masked stores";
    }
    return "?";
}

// Random rows of one width stacked into one stream: row y's block follows row y - 1's.
TestRow MakeRows(std::uint32_t width, std::uint32_t height, std::uint32_t valueBytes, std::mt19937& random,
                 std::uint32_t longest = RunLengthMaxSkip)
{
    TestRow rows;
    rows.m_rows.clear();
    for (std::uint32_t y = 0; y < height; ++y) {
        const TestRow row = MakeRow(width, valueBytes, random, longest);
        rows.m_rows.push_back(static_cast<std::uint32_t>(rows.m_block.size()));
        rows.m_block.insert(rows.m_block.end(), row.m_block.begin() + RunLengthBlockHeader, row.m_block.end());
    }
    SealBlock(rows.m_block);
    return rows;
}

// Whole rectangles, unclipped and clipped, through the copy pairs (the 16-bit one copies its
// literal runs inline) and blending pairs, alone and (a translucent pair given) as the main pair
// of an alpha frame, which the 16-bit pairs draw inline, in each build of the row loops the
// processor runs: the same pixels as drawing each row on its own through the table, nothing
// outside the rectangle touched. Rows are up to 600 pixels wide, half of them of runs and gaps of
// 1 to 8 pixels as sprites have, the others of runs of every length; every sixth rectangle,
// whole, is 1040 to 1199 pixels of runs and gaps of 1 or 2, wider than a faded row's strip holds.
TEST_F(RunLengthSpanRowTest, RectanglesDrawAsTheirRowsDo)
{
    struct Case {
        const char*          m_name;
        std::uint32_t        m_valueBytes;
        const PlainSpanPair* m_spans;
        const AlphaSpanPair* m_translucent;
    };
    const Case cases[] = {
        {"8 copy", 1, &SpanTables.m_ladder8[0], nullptr},
        {"16 copy", 2, &SpanTables.m_copy16, nullptr},
        {"24 copy", 3, &SpanTables.m_copy24, nullptr},
        {"16 faded", 2, &SpanTables.m_opacity16, nullptr},
        {"16 copy, alpha frame", 2, &SpanTables.m_copy16, &SpanTables.m_alpha16},
        {"16 faded, alpha frame", 2, &SpanTables.m_opacity16, &SpanTables.m_alphaOpacity16},
        {"16 faded by groups, alpha frame", 2, &SpanTables.m_mmxOpacity16, &SpanTables.m_mmxAlphaOpacity16},
    };
    std::mt19937 random(5);
    for (const RunLengthRowLoops loops : kRowLoops) {
        for (const Case& c : cases) {
            const RunLengthRowLoops chosen = UseRunLengthRowLoops(loops);
            SCOPED_TRACE(::testing::Message() << c.m_name << ", " << RowLoopsName(chosen));
            for (int trial = 0; trial < 40; ++trial) {
                ScopedSpanState::SetOpacity(trial % 4 == 0 ? 128 : random() % 256);
                const std::uint32_t width  = trial % 6 == 0 ? 1040 + random() % 160 : 1 + random() % 600;
                const std::uint32_t height = 1 + random() % 8;
                const std::uint32_t longest = trial % 6 == 0 ? 2 : trial % 2 == 0 ? 8 : RunLengthMaxSkip;
                TestRow             rows    = MakeRows(width, height, c.m_valueBytes, random, longest);
                const bool          whole = trial % 3 == 0;
                const std::uint32_t left  = whole ? 0 : random() % width;
                const std::uint32_t right = whole ? width : left + 1 + random() % (width - left);
                const std::uint32_t top   = random() % height;
                const auto          drawn = static_cast<std::int32_t>(height - top);

                CFrame dest;
                dest.Create(width + 2, height + 2, c.m_valueBytes * 8);
                const std::size_t bytes = std::size_t{dest.GetPitch()} * dest.GetHeight() * c.m_valueBytes;
                for (std::size_t i = 0; i < bytes; ++i)
                    dest.GetPixels()[i] = static_cast<std::uint8_t>(random());
                std::vector<std::uint8_t> expected(dest.GetPixels(), dest.GetPixels() + bytes);
                const RECT to = {1, 1, static_cast<LONG>(1 + right - left), 1 + drawn};
                const SpanRowAddresser<std::uint8_t> rowsOfDest(&dest, dest.GetPixels(), &to);
                const RunLengthSpanRow first{width, top, c.m_valueBytes, left, right, nullptr, c.m_valueBytes};
                for (std::int32_t k = 0; k < drawn; ++k) {
                    RunLengthSpanRow row = first;
                    row.m_y += static_cast<std::uint32_t>(k);
                    row.m_dest = expected.data() + (rowsOfDest.RowStart(k) - dest.GetPixels());
                    DrawRunLengthSpans(rows.Colours(), row, *c.m_spans);
                }
                const RunLengthSpanRect rect{first, drawn, rowsOfDest};
                if (c.m_translucent != nullptr)
                    DrawRunLengthAlphaSpans(rows.Colours(), RunLengthStream{}, RunLengthStream{}, rect, *c.m_spans,
                                            *c.m_translucent);
                else
                    DrawRunLengthSpans(rows.Colours(), rect, *c.m_spans);
                ASSERT_EQ(std::vector<std::uint8_t>(dest.GetPixels(), dest.GetPixels() + bytes), expected)
                    << "width " << width << " columns " << left << ".." << right << " from row " << top;
            }
        }
    }
    UseRunLengthRowLoops(RunLengthRowLoops::Lanes16MaskedStores);  // the start-up choice on this processor
}

// A row as its runs: a gap (Skip), a literal run or a repeat run of `length` pixels.
struct TestRun {
    enum Kind { Skip, Literal, Repeat } m_kind;
    std::uint32_t                       m_length;
};

// Rows of 16-bit runs stacked into one stream, random pixel values, the last `cut` bytes of the
// block cut off (a damaged frame).
TestRow MakeRowsOf(const std::vector<std::vector<TestRun>>& rowRuns, std::size_t cut, std::mt19937& random)
{
    TestRow rows;
    rows.m_rows.clear();
    for (const std::vector<TestRun>& runs : rowRuns) {
        rows.m_rows.push_back(static_cast<std::uint32_t>(rows.m_block.size()));
        for (const TestRun& run : runs) {
            const std::uint8_t kind = run.m_kind == TestRun::Skip      ? RunLengthSkipBit
                                      : run.m_kind == TestRun::Literal ? RunLengthLiteralBit
                                                                       : 0;
            rows.m_block.push_back(static_cast<std::uint8_t>(kind | run.m_length));
            const std::uint32_t values = run.m_kind == TestRun::Skip      ? 0
                                         : run.m_kind == TestRun::Literal ? run.m_length
                                                                          : 1;
            for (std::uint32_t i = 0; i < 2 * values; ++i)
                rows.m_block.push_back(static_cast<std::uint8_t>(random()));
        }
    }
    rows.m_block.resize(rows.m_block.size() - cut);
    rows.m_block.shrink_to_fit();  // a read past the block's end is a read past the buffer
    SealBlock(rows.m_block);
    return rows;
}

// The rows of sprites' outlines, which the 16-bit copy with masked stores draws on a path of their
// own (one literal run between two gaps), and the rows next to that path: each stream drawn as a
// rectangle, whole and clipped, in every build of the row loops, draws what its rows drawn one by
// one through the table draw, and nothing outside the rectangle. The damaged streams end inside
// their last row: nothing past the block is read (the sanitizers' builds see every byte).
TEST_F(RunLengthSpanRowTest, SpriteOutlineRowsCopyAsTheirRowsDo)
{
    using enum TestRun::Kind;
    struct Case {
        const char*                       m_name;
        std::uint32_t                     m_width;
        std::vector<std::vector<TestRun>> m_rows;
        std::size_t                       m_cut;
    };
    const Case cases[] = {
        {"gap, run, gap to the end", 64,
         {{{Skip, 20}, {Literal, 24}, {Skip, 20}}, {{Skip, 30}, {Literal, 2}, {Skip, 32}}}, 0},
        {"runs of 33 to 63 pixels", 64,
         {{{Skip, 1}, {Literal, 33}, {Skip, 30}}, {{Skip, 0}, {Literal, 63}, {Skip, 1}}}, 0},
        {"full runs back to back", 140, {{{Literal, 63}, {Literal, 63}, {Skip, 14}}}, 0},
        {"full run and a run, the whole width", 64,
         {{{Literal, 63}, {Literal, 1}}, {{Skip, 10}, {Literal, 40}, {Skip, 14}}}, 0},
        {"gap, full run, run, gap to the end", 100, {{{Skip, 5}, {Literal, 63}, {Literal, 20}, {Skip, 12}}}, 0},
        {"full run and a run past the width", 70, {{{Literal, 63}, {Literal, 20}}}, 0},
        {"full run and a run, gap short of the end", 100,
         {{{Literal, 63}, {Literal, 10}, {Skip, 5}, {Literal, 10}, {Skip, 12}}}, 0},
        {"full run and an empty run, gap to the end", 80, {{{Literal, 63}, {Literal, 0}, {Skip, 17}}}, 0},
        {"full run, then a repeat", 80, {{{Literal, 63}, {Repeat, 17}}}, 0},
        {"full run and a run short of the end, the block's end after it", 80, {{{Literal, 63}, {Literal, 10}}}, 0},
        {"second run's pixels cut off", 64, {{{Skip, 0}, {Literal, 63}, {Literal, 1}}}, 1},
        {"full run past the width", 100, {{{Skip, 40}, {Literal, 63}}}, 0},
        {"gap past the width", 64, {{{Skip, 10}, {Literal, 20}, {Skip, 127}}}, 0},
        {"gap short of the end, more runs", 64, {{{Skip, 5}, {Literal, 10}, {Skip, 5}, {Literal, 10}, {Skip, 34}}}, 0},
        {"run to the end, the next row's gap after it", 64,
         {{{Skip, 4}, {Literal, 60}}, {{Skip, 40}, {Literal, 4}, {Skip, 20}}}, 0},
        {"repeat between gaps", 64, {{{Skip, 10}, {Repeat, 40}, {Skip, 14}}}, 0},
        {"run at the left edge", 64, {{{Literal, 10}, {Skip, 54}}}, 0},
        {"empty run", 64, {{{Skip, 10}, {Literal, 0}, {Skip, 54}}}, 0},
        {"empty row", 64, {{{Skip, 64}}, {{Skip, 127}}}, 0},
        {"run past the width", 64, {{{Skip, 50}, {Literal, 20}, {Skip, 10}}}, 0},
        {"gap after the run cut off", 64, {{{Skip, 50}, {Literal, 10}, {Skip, 4}}}, 1},
        {"run's pixels cut off", 64, {{{Skip, 10}, {Literal, 40}, {Skip, 14}}}, 21},
        {"second control byte cut off", 64, {{{Skip, 10}, {Literal, 40}}}, 81},
        {"full run's pixels cut off", 64, {{{Literal, 63}, {Skip, 1}}}, 51},
    };
    std::mt19937 random(17);
    for (const RunLengthRowLoops loops : kRowLoops) {
        const RunLengthRowLoops chosen = UseRunLengthRowLoops(loops);
        for (const Case& c : cases) {
            for (const bool clipped : {false, true}) {
                SCOPED_TRACE(::testing::Message()
                             << c.m_name << (clipped ? ", clipped, " : ", ") << RowLoopsName(chosen));
                TestRow rows = MakeRowsOf(c.m_rows, c.m_cut, random);
                const std::uint32_t left = clipped ? 3 : 0, right = clipped ? c.m_width - 5 : c.m_width;
                const auto          height = static_cast<std::int32_t>(c.m_rows.size());
                CFrame dest;
                dest.Create(c.m_width + 2, height + 2, 16);
                const std::size_t bytes = std::size_t{dest.GetPitch()} * dest.GetHeight() * 2;
                for (std::size_t i = 0; i < bytes; ++i)
                    dest.GetPixels()[i] = static_cast<std::uint8_t>(random());
                std::vector<std::uint8_t> expected(dest.GetPixels(), dest.GetPixels() + bytes);
                const RECT to = {1, 1, static_cast<LONG>(1 + right - left), 1 + height};
                const SpanRowAddresser<std::uint8_t> rowsOfDest(&dest, dest.GetPixels(), &to);
                const RunLengthSpanRow first{c.m_width, 0, 2, left, right, nullptr, 2};
                for (std::int32_t k = 0; k < height; ++k) {
                    RunLengthSpanRow row = first;
                    row.m_y = static_cast<std::uint32_t>(k);
                    row.m_dest = expected.data() + (rowsOfDest.RowStart(k) - dest.GetPixels());
                    DrawRunLengthSpans(rows.Colours(), row, SpanTables.m_copy16);
                }
                DrawRunLengthSpans(rows.Colours(), RunLengthSpanRect{first, height, rowsOfDest}, SpanTables.m_copy16);
                ASSERT_EQ(std::vector<std::uint8_t>(dest.GetPixels(), dest.GetPixels() + bytes), expected);
            }
        }
    }
    UseRunLengthRowLoops(RunLengthRowLoops::Lanes16MaskedStores);  // the start-up choice on this processor
}

// Copied and faded 16-bit rectangles (faded with and without the group rule), unclipped and
// clipped, at every opacity step the blend rules tell apart, a row with a translucent stream drawn
// over the first: the row loops of sixteen-pixel vectors (AVX2), and those with masked stores
// (AVX-512), draw byte for byte what the eight-pixel ones draw. Runs of 1 to 63 pixels give whole
// vectors, tails and masked runs of every length, and tails drawn pixel by pixel at the visible
// columns' end.
TEST_F(RunLengthSpanRowTest, WideRowLoopsDrawAsTheEightPixelOnes)
{
    if (UseRunLengthRowLoops(RunLengthRowLoops::Lanes16) == RunLengthRowLoops::Lanes8)
        GTEST_SKIP() << "the processor lacks AVX2";
    struct Case {
        const char*          m_name;
        const PlainSpanPair* m_main;
        const AlphaSpanPair* m_translucent;
    };
    const Case cases[] = {
        {"copy", &SpanTables.m_copy16, &SpanTables.m_mmxAlpha16},
        {"single-pixel rule", &SpanTables.m_opacity16, &SpanTables.m_alphaOpacity16},
        {"group rule", &SpanTables.m_mmxOpacity16, &SpanTables.m_mmxAlphaOpacity16},
    };
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // The rules use the opacity's top five and six bits: every fourth opacity is a new step.
        for (std::uint32_t opacity = 0; opacity < 256; opacity += 4) {
            ScopedSpanState::SetOpacity(opacity);
            const std::uint32_t width = 1 + random() % 200, height = 1 + random() % 4;
            TestRow rows = MakeRows(width, height, 2, random);
            TestRow top  = MakeRow(width, 2, random);  // drawn again over the first row, translucent
            const bool          clipped = opacity % 8 != 0;
            const std::uint32_t left    = clipped ? random() % width : 0;
            const std::uint32_t right   = clipped ? left + 1 + random() % (width - left) : width;

            CFrame dest;
            dest.Create(width + 2, height + 2, 16);
            const std::size_t bytes = std::size_t{dest.GetPitch()} * dest.GetHeight() * 2;
            for (std::size_t i = 0; i < bytes; ++i)
                dest.GetPixels()[i] = static_cast<std::uint8_t>(random());
            const std::vector<std::uint8_t> before(dest.GetPixels(), dest.GetPixels() + bytes);
            const RECT to = {1, 1, static_cast<LONG>(1 + right - left), static_cast<LONG>(1 + height)};
            const RunLengthSpanRect rect{{width, 0, 2, left, right, nullptr, 2},
                                         static_cast<std::int32_t>(height),
                                         SpanRowAddresser<std::uint8_t>(&dest, dest.GetPixels(), &to)};
            auto drawWith = [&](RunLengthRowLoops loops) {
                std::copy(before.begin(), before.end(), dest.GetPixels());
                UseRunLengthRowLoops(loops);
                DrawRunLengthAlphaSpans(rows.Colours(), RunLengthStream{}, RunLengthStream{}, rect, *c.m_main,
                                        *c.m_translucent);
                DrawRunLengthAlphaSpans(top.Colours(), top.Colours(), top.Alpha(),
                                        RunLengthSpanRect{rect.m_first, 1, rect.m_to}, *c.m_main, *c.m_translucent);
                return std::vector<std::uint8_t>(dest.GetPixels(), dest.GetPixels() + bytes);
            };
            const std::vector<std::uint8_t> narrow = drawWith(RunLengthRowLoops::Lanes8);
            for (const RunLengthRowLoops loops : {RunLengthRowLoops::Lanes16, RunLengthRowLoops::Lanes16MaskedStores})
                ASSERT_EQ(drawWith(loops), narrow) << RowLoopsName(UseRunLengthRowLoops(loops)) << ", opacity "
                                                   << opacity << " width " << width << " columns " << left << ".."
                                                   << right;
        }
    }
    UseRunLengthRowLoops(RunLengthRowLoops::Lanes16MaskedStores);  // the start-up choice on this processor
}

TEST_F(RunLengthSpanRowTest, BandedLayersStepDownTheLadderWithTheOpacityLevel)
{
    struct Case {
        std::uint32_t layer, level;
        const PlainSpanPair* expected;
    };
    const Case cases[] = {
        {0, 0, &SpanTables.m_ladder8[0]}, {4, 0, &SpanTables.m_ladder8[4]}, {0, 2, &SpanTables.m_ladder8[2]},
        {1, 2, &SpanTables.m_ladder8[3]}, {2, 2, &SpanTables.m_ladder8[4]}, {3, 2, nullptr},
        {4, 2, nullptr},                  {0, 5, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectBandedSpans8(c.layer, c.level), c.expected) << c.layer << " at level " << c.level;
}

// A row whose last run passes the width (a damaged frame): the run is cut at the visible columns
// and nothing past the row is written.
TEST_F(RunLengthSpanRowTest, RunPastTheWidthWritesNothingPastTheRow)
{
    TestRow row;
    row.m_block.push_back(static_cast<std::uint8_t>(RunLengthLiteralBit | 10));
    for (int i = 0; i < 10; ++i)
        row.m_block.push_back(static_cast<std::uint8_t>(0xA0 + i));
    SealBlock(row.m_block);
    std::vector<std::uint8_t> dest(6 + kGuard, 0);
    const RunLengthSpanRow where{6, 0, 1, 0, 6, dest.data(), 1};
    DrawRunLengthSpans(row.Colours(), where, SpanTables.m_ladder8[0]);
    EXPECT_EQ(dest, (std::vector<std::uint8_t>{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                               0, 0, 0, 0}));
}

}  // namespace
