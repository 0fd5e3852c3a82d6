/*
 * Checks the guards that keep bad numbers out: saturating conversion to int, and range checks that
 * replace a value in place and report it under an owner and field name. The floating-point checks
 * put in a fallback, while the integer one moves to the nearest bound.
 */
#include "racing/zel/src/core/NumberCheck.h"

#include "racing/zel/src/core/tests/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Fractions are cut toward zero and NaN becomes 0. As a float, 2147483648 is one above INT32_MAX
// and saturates, while its negative is exactly INT32_MIN.
TEST(NumberCheck, FloatToIntSaturatesInsteadOfOverflowing)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float        value;
        std::int32_t expected;
    } cases[] = {
        {0.0f, 0},           {2.9f, 2},           {-2.9f, -2},          {std::nanf(""), 0},
        {inf, INT32_MAX},    {-inf, INT32_MIN},   {3e38f, INT32_MAX},   {-3e38f, INT32_MIN},
        {2147483648.0f, INT32_MAX}, {-2147483648.0f, INT32_MIN}, {16777216.0f, 16777216},
    };
    for (const auto& c : cases)
        EXPECT_EQ(coreSaturateToInt(c.value), c.expected) << c.value;
    // Only a double can hold this value; a float would round it to 2147483648.
    EXPECT_EQ(coreSaturateToInt(2147483647.5), INT32_MAX);
    EXPECT_EQ(coreSaturateToInt(-2147483648.0), INT32_MIN);
}

// Both bounds belong to the range, and infinity is kept when the upper bound is itself infinite.
// The fallback 7 lies outside the finite ranges, so a replaced value cannot be mistaken for a
// clamped one.
TEST(NumberCheck, ValuesOutsideTheirRangeAreReportedAndReplaced)
{
    ReportCapture reports;
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value, lo, hi;
        bool  kept;
    } cases[] = {
        {0.5f, 0.0f, 1.0f, true},  {0.0f, 0.0f, 1.0f, true},   {1.0f, 0.0f, 1.0f, true},
        {-0.1f, 0.0f, 1.0f, false}, {std::nanf(""), -1.0f, 1.0f, false}, {inf, 0.0f, inf, true},
        {-inf, -1.0f, 1.0f, false},
    };
    for (const auto& c : cases) {
        float value = c.value;
        reports.Clear();
        EXPECT_EQ(coreCheckFloat(value, 7.0f, c.lo, c.hi, "owner", "Field"), c.kept) << c.value;
        EXPECT_EQ(value, c.kept ? c.value : 7.0f);
        EXPECT_EQ(reports.console.find("owner: Field") != std::string::npos, !c.kept) << c.value;
    }
    float divisor = 0.0f;
    EXPECT_FALSE(coreCheckDivisor(divisor, 2.0f, "owner", "Divisor"));
    EXPECT_EQ(divisor, 2.0f);
    // Without explicit bounds a finite value can still be refused for its size.
    float huge = 1e30f;
    EXPECT_FALSE(coreCheckFloat(huge, 1.0f, "owner", "Huge"));
    EXPECT_EQ(huge, 1.0f);

    // One bad component replaces the whole vector, so the good x changes from 1 to 3 as well.
    struct { float x, y, z; } v{1.0f, std::nanf(""), 2.0f};
    EXPECT_FALSE(coreCheckVector(v, {3.0f, 4.0f, 5.0f}, "owner", "Vector"));
    EXPECT_EQ(v.y, 4.0f);
    EXPECT_EQ(v.x, 3.0f);

    int count = 40;
    coreClampInt(count, 0, 32, "owner", "Count");
    EXPECT_EQ(count, 32);
    count = -3;
    coreClampInt(count, 0, 32, "owner", "Count");
    EXPECT_EQ(count, 0);
}

} // namespace
