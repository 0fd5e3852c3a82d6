#include "rpg/core/maths/R250Random.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(R250Random, SeedGivesTheKnownSequence)
{
    CR250Random r(12345);
    const std::uint32_t first[] = {0x379b2804u, 0x2ca56ef7u, 0x9286a67du, 0xcb7c94fbu};
    for (std::uint32_t expected : first)
        EXPECT_EQ(r.Next(), expected);
    for (int i = 4; i < 249; ++i)
        r.Next();
    EXPECT_EQ(r.Next(), 0x0c047eb9u);  // word 250: the register has turned once
    for (int i = 250; i < 999; ++i)
        r.Next();
    EXPECT_EQ(r.Next(), 0xb6370fa2u);
    EXPECT_EQ(r.GetCalls(), 1000u);

    CR250Random plasma(945391);
    const std::uint32_t draws[] = {384, 108, 750, 237, 232};
    for (std::uint32_t expected : draws)
        EXPECT_EQ(plasma.Random(1000), expected);
}

TEST(R250Random, SameSeedSameSequenceAndCopyContinues)
{
    CR250Random a(77), b(1);
    b.Seed(77);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(a.Next(), b.Next());

    CR250Random copy(5);
    copy.CopyFrom(a);
    EXPECT_EQ(copy.GetCalls(), 0u);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(copy.Next(), a.Next());

    // A generator made without a seed seeds itself first, also when it is copied.
    CR250Random unseeded, follower(1);
    follower.CopyFrom(unseeded);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(follower.Next(), unseeded.Next());
}

TEST(R250Random, RangesAndEmptyRanges)
{
    CR250Random r(9);
    EXPECT_EQ(r.Random(0), 0u);
    EXPECT_EQ(r.GetCalls(), 0u);  // no word drawn

    for (int i = 0; i < 1000; ++i) {
        ASSERT_LT(r.Random(10), 10u);
        ASSERT_EQ(r.RandomRange(5, 5), 5);
        std::int32_t v = r.RandomRange(-3, 3);
        ASSERT_TRUE(v >= -3 && v <= 3);
        float f = r.RandomFloat(2.0f, 4.0f);
        ASSERT_TRUE(f >= 2.0f && f < 4.0f);
    }

    // The full 32-bit range takes the raw word.
    CR250Random twin(9);
    twin.CopyFrom(r);
    EXPECT_EQ(r.RandomRange(INT_MIN, INT_MAX), static_cast<std::int32_t>(twin.Next() + 0x80000000u));
}

TEST(R250Random, Chances)
{
    CR250Random r(3);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_FALSE(r.Chance(0.0f));
        ASSERT_TRUE(r.Chance(1.0f));
        ASSERT_FALSE(r.Chance(-2.0f));
        ASSERT_TRUE(r.Chance(5.0f));
        ASSERT_FALSE(r.ChanceOver(0.5f, 0.0f));  // no time, no chance
        hits += r.ChanceOver(0.5f, 2.0f);        // 1 − 0.25
    }
    EXPECT_NEAR(hits / 2000.0, 0.75, 0.05);
    EXPECT_EQ(r.GetCalls(), 2000u * 6);          // every call draws one word

    // Over one unit, a chance per unit is the plain chance on the same word.
    CR250Random a(11), b(11);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(a.ChanceOver(0.3f, 1.0f), b.Chance(0.3f));
}

}  // namespace
