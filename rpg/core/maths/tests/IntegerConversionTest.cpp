// Float-to-integer conversions of values from data, saves and peers, and the finite-and-in-range
// checks of their readers: every float gives a defined answer.
#include "rpg/core/maths/FiniteRange.h"
#include "rpg/core/maths/IntegerConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

namespace {

constexpr float         kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float         kInf = std::numeric_limits<float>::infinity();
constexpr std::int32_t  kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t  kMin = std::numeric_limits<std::int32_t>::min();

TEST(IntegerConversion, EveryFloatGivesADefinedIntegerInEachRounding)
{
    // The ties show where the roundings part: 2.5 goes to 2 under half-to-even but to 3 under
    // half-away, while 3.5 goes to 4 under both, and -0.4 leaves 0 only when rounded down. Values
    // beyond 32 bits, infinities included, stop at the nearer limit.
    const struct {
        float        value;
        std::int32_t truncated, nearestEven, nearestAway, down, up;
    } cases[] = {
        {2.5f, 2, 2, 3, 2, 3},
        {3.5f, 3, 4, 4, 3, 4},
        {-2.5f, -2, -2, -3, -3, -2},
        {-0.4f, 0, 0, 0, -1, 0},
        {1e10f, kMax, kMax, kMax, kMax, kMax},
        {-1e10f, kMin, kMin, kMin, kMin, kMin},
        {2147483520.0f, 2147483520, 2147483520, 2147483520, 2147483520, 2147483520},  // the largest float below 2^31
        {kInf, kMax, kMax, kMax, kMax, kMax},
        {-kInf, kMin, kMin, kMin, kMin, kMin},
        {kNaN, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TruncateToInt32(c.value), c.truncated) << c.value;
        EXPECT_EQ(RoundToInt32(c.value), c.nearestEven) << c.value;
        EXPECT_EQ(RoundHalfAwayToInt32(c.value), c.nearestAway) << c.value;
        EXPECT_EQ(RoundDownToInt32(c.value), c.down) << c.value;
        EXPECT_EQ(RoundUpToInt32(c.value), c.up) << c.value;
    }
}

TEST(IntegerConversion, SumsMadeInSixtyFourBitsSaturateOnTheWayBack)
{
    // kMax + 1000 is 2147484647, which 32 bits cannot hold, and its negative lies 999 below kMin,
    // so both ends have to saturate; -7 fits and comes back unchanged. Widening kMax first keeps
    // the addition itself from overflowing.
    const std::int64_t big = std::int64_t{kMax} + 1000;
    for (const auto& [sum, expected] : {std::pair{big, kMax}, {-big, kMin}, {std::int64_t{-7}, -7}})
        EXPECT_EQ(SaturateToInt32(sum), expected) << sum;
}

TEST(FiniteRange, OnlyFiniteNumbersInsideTheRangeAreTakenAndTheRestIsHeldWithinIt)
{
    // Both bounds are inclusive, so -10 and 10 pass. An infinity fails the check yet is held at
    // the end it lies beyond, as 10.5 is; only NaN, which has no nearer end, takes the fallback of
    // 3.
    const struct {
        float value;
        bool  within;
        float held;  // within [-10, 10], NaN reading as 3
    } cases[] = {
        {5.0f, true, 5.0f},   {-10.0f, true, -10.0f}, {10.0f, true, 10.0f},  {10.5f, false, 10.0f},
        {-1e30f, false, -10.0f}, {kInf, false, 10.0f}, {-kInf, false, -10.0f}, {kNaN, false, 3.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFiniteWithin(c.value, -10.0f, 10.0f), c.within) << c.value;
        EXPECT_EQ(ClampFinite(c.value, -10.0f, 10.0f, 3.0f), c.held) << c.value;
    }
}

}  // namespace
