/*
 * Checks the table look-ups and numeric helpers by exact comparison where a result is pinned to
 * one table entry or one float, and by a tolerance against the standard library where a sweep of
 * inputs is tried. The tables are built once before the first test of the suite and are the only
 * state the tests share, so their order does not matter.
 */
#include "rpg/core/maths/MathTables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

class MathTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { BuildMathTables(); }

    // Works from kAngleStep as it is rounded to float, and rounds to float once at the end, so the
    // result can be compared exactly with entry i; a slightly different step could change an
    // entry's last bits.
    static float SinEntry(int i) { return static_cast<float>(std::sin(i * static_cast<long double>(kAngleStep))); }
};

TEST_F(MathTables, SineLooksUpTheEntryBelowTheWrappedAngle)
{
    EXPECT_EQ(TableSin(0.0f), 0.0f);
    EXPECT_EQ(TableCos(0.0f), 1.0f);
    // −π/2 wraps to 3π/2, whose index product comes out just below 3000.
    EXPECT_EQ(TableSin(-kHalfPi), SinEntry(2999));
    // Near its lowest point the sine is almost flat, yet entries 2999 and 3000 still differ by
    // about 0.0000012, many float steps, so the exact comparison above can tell them apart.
    EXPECT_NE(TableSin(-kHalfPi), SinEntry(3000));
    EXPECT_EQ(TableSin(1.0f), SinEntry(636));
    EXPECT_EQ(TableSin(1.0f + 3 * kTwoPi), SinEntry(636));
}

TEST_F(MathTables, TrigonometryStaysWithinOneStepOfTheTruth)
{
    // 0.0137 is about 8.7 table steps, so the samples fall at varying places between entries.
    // Truncation costs at most one step, 0.00157, as the slope of a sine never exceeds 1; the
    // tolerance leaves the rest for rounding in the wrap.
    for (float a = -40.0f; a < 40.0f; a += 0.0137f) {
        float s = 0, c = 0;
        TableSinCos(a, s, c);
        ASSERT_EQ(s, TableSin(a)) << a;
        ASSERT_EQ(c, TableCos(a)) << a;
        ASSERT_NEAR(s, std::sin(a), 0.0025) << a;
        ASSERT_NEAR(c, std::cos(a), 0.0025) << a;
    }
}

TEST_F(MathTables, AnglesThatCannotWrapStayInsideTheTable)
{
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 1e30f, -1e30f};
    for (float a : odd) {
        float s = TableSin(a);
        EXPECT_TRUE(s >= -1.0f && s <= 1.0f) << a;
    }
}

TEST_F(MathTables, Atan2SpecialCasesAndOctants)
{
    struct Case { float y, x, expected; };
    const Case cases[] = {
        {0, 0, kPi}, {0, -1, kPi}, {0, 1, 0}, {1, 0, kHalfPi}, {-1, 0, -kHalfPi},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableAtan2(c.y, c.x), c.expected) << c.y << "," << c.x;

    for (float y = -3.0f; y <= 3.0f; y += 0.25f) {
        for (float x = -3.0f; x <= 3.0f; x += 0.25f) {
            // Steps of 0.25 are exact in binary, so both loops hit 0 exactly and the axes can be
            // skipped. The cases above cover them with exact values, the origin giving π where
            // std::atan2 gives 0.
            if (x == 0.0f || y == 0.0f)
                continue;
            ASSERT_NEAR(TableAtan2(y, x), std::atan2(y, x), 0.001) << y << "," << x;
        }
    }
}

TEST_F(MathTables, Atan2OfNaNIsZeroAndOfInfinitiesStaysInTheTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const float other : {1.0f, -1.0f, 0.0f, inf, nan}) {
        EXPECT_EQ(TableAtan2(nan, other), 0.0f) << other;
        EXPECT_EQ(TableAtan2(other, nan), 0.0f) << other;
    }
    // Two infinities count as equal lengths, so the answer is a diagonal; plain division would
    // make NaN of them.
    EXPECT_NEAR(TableAtan2(inf, inf), kPi / 4, 0.001);
    EXPECT_NEAR(TableAtan2(-inf, inf), -kPi / 4, 0.001);
    EXPECT_NEAR(TableAtan2(inf, -inf), 3 * kPi / 4, 0.001);
    EXPECT_NEAR(TableAtan2(1.0f, inf), 0.0f, 0.001);
    EXPECT_NEAR(TableAtan2(inf, 1.0f), kHalfPi, 0.001);
}

TEST_F(MathTables, FastSqrtKeepsSevenMantissaBits)
{
    EXPECT_EQ(FastSqrt(4.0f), 2.0f);
    EXPECT_EQ(FastSqrt(2.0f), 1.4140625f);
    EXPECT_EQ(FastSqrt(0.0f), 0.0f);
    EXPECT_EQ(FastSqrt(-9.0f), 0.0f);
    for (float x = 1e-6f; x < 1e6f; x *= 1.37f) {
        float r = FastSqrt(x);
        // Both the input's and the result's mantissa are truncated: never above, about 1% below.
        double ratio = r / std::sqrt(static_cast<double>(x));
        ASSERT_TRUE(ratio <= 1.0 && ratio > 0.985) << x << " " << ratio;
        // A float stores 23 mantissa bits; keeping the top seven leaves the low 16 clear.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(r) & 0xFFFF, 0u) << x;
    }
}

TEST_F(MathTables, FloorAndCeiling)
{
    // 2.5 and -2.5 are ties that round-to-nearest takes to 2 and -2, so the ceiling of the first
    // and the floor of the second need the correction by one.
    struct Case { float x; int floor, ceil; };
    const Case cases[] = {
        {-1.5f, -2, -1}, {1.2f, 1, 2}, {2.0f, 2, 2}, {2.5f, 2, 3}, {-2.5f, -3, -2}, {-0.2f, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloorToInt(c.x), c.floor) << c.x;
        EXPECT_EQ(CeilToInt(c.x), c.ceil) << c.x;
        EXPECT_EQ(FloorFloat(c.x), static_cast<float>(c.floor)) << c.x;
        EXPECT_EQ(CeilFloat(c.x), static_cast<float>(c.ceil)) << c.x;
    }
    // The integer forms saturate, and NaN gives 0.
    EXPECT_EQ(FloorToInt(1e30f), INT32_MAX);
    EXPECT_EQ(CeilToInt(-1e30f), INT32_MIN);
    EXPECT_EQ(FloorToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(MathTables, BitIndices)
{
    EXPECT_EQ(HighestBitIndex(0), -1);
    EXPECT_EQ(HighestBitIndex(1), 0);
    EXPECT_EQ(HighestBitIndex(0x80000000u), 31);
    EXPECT_EQ(BitLength(0), 0);
    EXPECT_EQ(BitLength(255), 8);
    EXPECT_EQ(BitLength(256), 9);
}

TEST_F(MathTables, IntersectSegments)
{
    struct Case {
        float x1, y1, x2, y2, x3, y3, x4, y4;
        bool  bounded;
        int   result;
        float x, y;
    };
    const Case cases[] = {
        {0, 0, 2, 2, 0, 2, 2, 0, true, 1, 1, 1},          // crossing segments
        {0, 0, 1, 1, 0, 3, 3, 0, false, 1, 1.5f, 1.5f},   // lines meet beyond the first segment
        {0, 0, 1, 1, 0, 3, 3, 0, true, 0, 0, 0},          // ... which bounded refuses
        {0, 0, 1, 1, 5, 5, 6, 7, true, 0, 0, 0},          // extents apart
        {0, 0, 2, 0, 0, 1, 2, 1, false, 2, 0, 0},         // parallel
        {0, 0, 2, 0, 1, 0, 3, 0, true, 2, 0, 0},          // collinear and overlapping
    };
    for (const Case& c : cases) {
        // Starting from 0 shows that x and y are left alone when no point is found: those rows
        // expect 0, 0.
        float x = 0, y = 0;
        EXPECT_EQ(IntersectSegments(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y, c.bounded), c.result);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
}

TEST_F(MathTables, ClampAngle)
{
    EXPECT_EQ(ClampAngle(1.0f, 0.0f, kTwoPi), 1.0f);
    EXPECT_EQ(ClampAngle(-1.0f, 0.0f, kTwoPi), -1.0f + kTwoPi);
    EXPECT_EQ(ClampAngle(-1.0f, 0.0f, 1.0f), 0.0f);  // a turn up overshoots: the low end
    EXPECT_EQ(ClampAngle(7.0f, 0.0f, kTwoPi), 7.0f - kTwoPi);
    EXPECT_EQ(ClampAngle(5.0f, 0.0f, 1.0f), 1.0f);   // a turn down undershoots: the high end
}

TEST_F(MathTables, InterpolateThreePoints)
{
    struct Case { float x, y; };
    // The two slopes are 10 and 1: 15 gives 100 + 5, 25 runs on along the second line to 115, and
    // -5 runs back along the first to -50.
    const Case cases[] = {{5, 50}, {10, 100}, {15, 105}, {25, 115}, {-5, -50}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(InterpolateThreePoints(0, 0, 10, 100, 20, 110, c.x), c.y) << c.x;
    // A segment of zero width or height gives its starting y.
    EXPECT_EQ(InterpolateThreePoints(10, 7, 10, 100, 20, 110, 3), 7.0f);
    EXPECT_EQ(InterpolateThreePoints(0, 0, 10, 100, 20, 100, 30), 100.0f);
}

}  // namespace
