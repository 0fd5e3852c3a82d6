/*
 * Pins down the run-length byte format from three sides: encoding a row, querying a finished
 * stream and rewriting one in place. A control byte holds its kind in the high bits and a pixel
 * count below: 0x80 skips up to 127 transparent pixels, 0x40 precedes up to 63 literal values, and
 * a smaller byte repeats the single value after it. The encoder tests see bare row packets, while
 * the others build whole blocks that start with a four-byte size and find rows through a separate
 * offset table. The encoder's repeat threshold is shared state, so changes to it are scoped.
 */
#include "rpg/graphics2d/runlength/RunLengthEncode.h"
#include "rpg/graphics2d/runlength/RunLengthRewrite.h"
#include "rpg/graphics2d/runlength/RunLengthStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the packets of one row with no size word in front, so expected bytes start at the first
// control byte.
Bytes EncodeRow8(const Bytes& row)
{
    Bytes block;
    EncodeRunLengthRow(row.data(), static_cast<std::uint32_t>(row.size()), RunLengthMember::Index8, block);
    return block;
}

// The caller must make the count in the control byte fit the values, as nothing here checks it.
// The count is in pixels: 0x43 goes with 12 bytes when values are 4 bytes wide.
Bytes Packet(std::uint8_t control, const Bytes& values)
{
    Bytes out{control};
    out.insert(out.end(), values.begin(), values.end());
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Values cycle with period 200, so neighbours differ, and from the default start none is 0, which
// would be encoded as a skip. Distinct(100) runs from 1 to 100, so what follows its first 63
// pixels equals Distinct(37, 64).
Bytes Distinct(std::uint32_t count, std::uint8_t first = 1)
{
    Bytes out;
    for (std::uint32_t i = 0; i < count; ++i)
        out.push_back(static_cast<std::uint8_t>(first + i % 200));
    return out;
}

// Changes the repeat threshold for one scope and restores it on exit, even when a failed ASSERT
// returns early. GoldenRows relies on this when it runs later in the same process, because it
// asserts a threshold of 8.
class ScopedMinRepeat {
public:
    explicit ScopedMinRepeat(std::uint32_t value) : m_previous(GetRunLengthMinRepeat()) { SetRunLengthMinRepeat(value); }
    ~ScopedMinRepeat() { SetRunLengthMinRepeat(m_previous); }

private:
    std::uint32_t m_previous;
};

}  // namespace

TEST(RunLengthEncode, GoldenRows)
{
    ASSERT_EQ(GetRunLengthMinRepeat(), 8u);
    // 300 transparent pixels split into 127 + 127 + 46, giving 0xFF, 0xFF, 0xAE. Of 70 equal
    // pixels, 63 fill a repeat and the remaining 7 are too few for another, so they follow as
    // literals under 0x47. After {1, 2}, exactly 8 equal pixels end the literal run yet do not
    // qualify as a repeat, so they open a second literal run that also takes in the 6.
    const struct {
        const char* name;
        Bytes       row;
        Bytes       encoded;
    } cases[] = {
        {"wide transparent row", Bytes(300, 0), {0xFF, 0xFF, 0xAE}},
        {"20 equal", Bytes(20, 7), {0x14, 7}},
        {"8 equal stay literal", Bytes(8, 7), Packet(0x48, Bytes(8, 7))},
        {"100 distinct", Distinct(100), Concat({Packet(0x40 | 63, Distinct(63)), Packet(0x40 | 37, Distinct(37, 64))})},
        {"3 distinct then 9 equal", Concat({Bytes{1, 2, 3}, Bytes(9, 5)}), Concat({Packet(0x43, {1, 2, 3}), Bytes{0x09, 5}})},
        {"exactly T equal after distinct", Concat({Bytes{1, 2}, Bytes(8, 5), Bytes{6}}),
         Concat({Packet(0x42, {1, 2}), Packet(0x49, Concat({Bytes(8, 5), Bytes{6}}))})},
        {"gap between runs", Bytes{0, 0, 4, 4, 0, 9}, Concat({Bytes{0x82}, Packet(0x42, {4, 4}), Bytes{0x81}, Packet(0x41, {9})})},
        {"70 equal split at 63", Bytes(70, 3), Bytes{63, 3, 0x47, 3, 3, 3, 3, 3, 3, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeRow8(c.row), c.encoded) << c.name;
}

TEST(RunLengthEncode, MinimumRepeatOf64WritesLiteralsOnly)
{
    // A repeat run holds at most 63 pixels, so a threshold of 64 rules repeats out.
    ScopedMinRepeat literalsOnly(64);
    EXPECT_EQ(EncodeRow8(Bytes(20, 7)), Packet(0x54, Bytes(20, 7)));
    // A literal run also ends in front of 64 equal pixels, so the first pixels go one at a time.
    Bytes single;
    for (int i = 0; i < 6; ++i)
        single = Concat({single, Packet(0x41, {7})});
    // After each of the first six pixels at least 64 equal ones remain (69 down to 64), which ends
    // the literal run. After the seventh only 63 remain, so that run fills up to 63 and one pixel
    // is left over: 6 + 63 + 1 = 70.
    EXPECT_EQ(EncodeRow8(Bytes(70, 7)), Concat({single, Packet(0x40 | 63, Bytes(63, 7)), Packet(0x41, {7})}));
}

TEST(RunLengthEncode, ThirtyTwoBitMembersCompareTheirOwnKeys)
{
    // Four pixels: two equal in 5-6-5 but differing in the low bits, alpha 200 and 207 (same top
    // five bits), then alpha 208.
    const Bytes row = {8, 8, 8, 200, 9, 9, 9, 207, 9, 9, 9, 208, 0, 0, 0, 0};
    ScopedMinRepeat t(1);
    // In 5-6-5, 8 and 9 both reduce to 1 (five bits) and 2 (six bits), so three pixels merge and
    // take the first one's bytes. With alpha in the key, 200 and 207 both give 25 but 208 gives
    // 26, so the third pixel stands alone.
    const struct {
        RunLengthMember member;
        Bytes           encoded;
    } cases[] = {
        {RunLengthMember::Packed565, Concat({Bytes{0x03, 8, 8, 8, 200}, Bytes{0x81}})},
        {RunLengthMember::Packed565Alpha, Concat({Bytes{0x02, 8, 8, 8, 200}, Bytes{0x41, 9, 9, 9, 208, 0x81}})},
        {RunLengthMember::LiteralOnly, Concat({Packet(0x43, Bytes(row.begin(), row.begin() + 12)), Bytes{0x81}})},
    };
    for (const auto& c : cases) {
        Bytes block;
        EncodeRunLengthRow(row.data(), 4, c.member, block);
        EXPECT_EQ(block, c.encoded) << static_cast<int>(c.member);
    }
}

TEST(RunLengthEncode, SixteenBitValuesAreTwoBytes)
{
    const std::uint16_t row[] = {0, 0x1234, 0x1234, 0};
    Bytes               block;
    EncodeRunLengthRow(reinterpret_cast<const std::uint8_t*>(row), 4, RunLengthMember::Pixel16, block);
    // 0x42 counts two pixels, so four bytes follow, low byte first.
    EXPECT_EQ(block, (Bytes{0x81, 0x42, 0x34, 0x12, 0x34, 0x12, 0x81}));
}

TEST(RunLengthStreamQueries, HitTestsAndValues)
{
    // Row 0: literal 1, 2, 3; skip 2; repeat 9 x 4; skip 1 (width 10). Row 1: a 63-pixel literal
    // run then a skip (width 70).
    Bytes block = {0, 0, 0, 0, 0x43, 1, 2, 3, 0x82, 0x04, 9, 0x81};
    // Row offsets count from the start of the block, size word included, so this is 12.
    const auto row1 = static_cast<std::uint32_t>(block.size());
    block.push_back(0x40 | 63);
    const Bytes literal = Distinct(63);
    block.insert(block.end(), literal.begin(), literal.end());
    block.push_back(0x87);
    const auto size = static_cast<std::uint32_t>(block.size());
    std::memcpy(block.data(), &size, 4);
    const std::uint32_t rows[] = {4, row1};

    const std::uint32_t expected[10] = {1, 2, 3, 0, 0, 9, 9, 9, 9, 0};
    for (std::uint32_t x = 0; x < 10; ++x) {
        EXPECT_EQ(GetRunLengthPixel8(block.data(), rows, 10, x, 0), expected[x]) << x;
        EXPECT_EQ(IsRunLengthPixelSet8(block.data(), rows, 10, x, 0), expected[x] != 0 ? -1 : 0) << x;
    }
    // The width goes with each query, so one table can serve rows of different widths. Column 62
    // is the last literal pixel and 63 the first skipped one.
    EXPECT_EQ(IsRunLengthPixelSet8(block.data(), rows, 70, 62, 1), -1);
    EXPECT_EQ(IsRunLengthPixelSet8(block.data(), rows, 70, 63, 1), 0);
    EXPECT_EQ(IsRunLengthPixelSet8(nullptr, rows, 10, 0, 0), 0);
    std::uint32_t left = 0, right = 0;
    EXPECT_TRUE(GetRunLengthRowExtent(block.data(), rows, 10, 0, 1, &left, &right));
    EXPECT_EQ(left, 0u);
    // The right edge is exclusive: the last drawn column is 8.
    EXPECT_EQ(right, 9u);
}

TEST(RunLengthStreamQueries, CorruptStreamsReadNothingOutsideTheirBlock)
{
    // A repeat run whose value lies past the block end, a literal run longer than the block, a
    // row offset outside the block, and a size word larger than nothing.
    const struct {
        const char*   name;
        Bytes         block;
        std::uint32_t row;
    } cases[] = {
        {"repeat value cut off", {0, 0, 0, 0, 0x05}, 4},
        {"literal longer than block", {0, 0, 0, 0, 0x4A, 1, 2}, 4},
        {"row outside block", {0, 0, 0, 0, 0x41, 1}, 4000},
        {"row inside the size word", {0, 0, 0, 0, 0x41, 1}, 1},
    };
    for (const auto& c : cases) {
        // Each block is copied into storage of its exact size, so a read past it would be caught.
        Bytes block = c.block;
        const auto size = static_cast<std::uint32_t>(block.size());
        std::memcpy(block.data(), &size, 4);
        const std::uint32_t rows[] = {c.row, c.row};
        for (std::uint32_t x = 0; x < 12; ++x) {
            EXPECT_EQ(IsRunLengthPixelSet24(block.data(), rows, 12, x, 0), 0) << c.name << " " << x;
            // A run that does not fit is rejected whole: in the literal case even x = 0 gives 0,
            // although its byte 1 lies inside the block.
            EXPECT_EQ(GetRunLengthPixel8(block.data(), rows, 12, x, 0), 0u) << c.name;
        }
    }
}

TEST(RunLengthRewrite, RewritesValuesInPlace)
{
    // Two rows of width 4: skip 1, literal 2 of (b, g, r, a), repeat 1; then repeat 4.
    const Bytes source = {0, 0, 0, 0, 0x81, 0x42, 1, 2, 3, 40, 4, 5, 6, 50, 0x01, 7, 8, 9, 60,
                          0x04, 10, 11, 12, 70};
    const struct {
        RunLengthRewrite rewrite;
        Bytes            result;  // after the size word
        std::uint32_t    row1;
    } cases[] = {
        {RunLengthRewrite::To24, {0x81, 0x42, 1, 2, 3, 4, 5, 6, 0x01, 7, 8, 9, 0x04, 10, 11, 12}, 16},
        {RunLengthRewrite::ToAlpha, {40, 50, 60, 70}, 7},
    };
    for (const auto& c : cases) {
        Bytes block = source;
        const auto size = static_cast<std::uint32_t>(block.size());
        std::memcpy(block.data(), &size, 4);
        // Row 0 takes 15 bytes after the size word and stores three values, since a repeat stores
        // its value once. To24 drops three alpha bytes, moving row 1 from 19 to 16. ToAlpha leaves
        // just three alpha bytes, without control bytes, so row 1 starts at 7.
        std::uint32_t rows[] = {4, 19};
        ASSERT_TRUE(RewriteRunLengthStream(block.data(), rows, 4, 2, 4, c.rewrite));
        std::uint32_t newSize;
        std::memcpy(&newSize, block.data(), 4);
        EXPECT_EQ(newSize, 4 + c.result.size());
        // The vector keeps its 24 bytes; only the size word tells where the shorter stream ends.
        EXPECT_EQ(Bytes(block.begin() + 4, block.begin() + newSize), c.result);
        EXPECT_EQ(rows[1], c.row1);
    }
}

TEST(RunLengthRewrite, RefusesStreamsThatDoNotCheckOut)
{
    const struct {
        const char*   name;
        Bytes         block;
        std::uint32_t rows[2];
    } cases[] = {
        {"rows overlap", {0, 0, 0, 0, 0x02, 1, 2, 3, 4}, {4, 4}},
        {"rows out of order", {0, 0, 0, 0, 0x81, 0x81}, {5, 4}},
        {"row short of the width", {0, 0, 0, 0, 0x81}, {4, 5}},
        {"run past the width", {0, 0, 0, 0, 0x83, 0x82}, {4, 5}},
        {"value past the block", {0, 0, 0, 0, 0x81, 0x01, 1, 2}, {4, 5}},
    };
    for (const auto& c : cases) {
        Bytes block = c.block;
        const auto size = static_cast<std::uint32_t>(block.size());
        std::memcpy(block.data(), &size, 4);
        std::uint32_t rows[] = {c.rows[0], c.rows[1]};
        // A refused stream must come back byte for byte, size word included, so a caller can still
        // use it as it was.
        const Bytes   before = block;
        EXPECT_FALSE(RewriteRunLengthStream(block.data(), rows, 2, 2, 4, RunLengthRewrite::To16)) << c.name;
        EXPECT_EQ(block, before) << c.name;
    }
}
