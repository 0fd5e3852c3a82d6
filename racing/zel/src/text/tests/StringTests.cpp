/*
 * Checks the growth, copying, hashing and size limits of the 8-bit String and the growth and
 * widening of the 16-bit WString, plus the table of map sizes. The tests are independent and need
 * no files or fixture.
 */
#include "racing/zel/src/text/String.h"
#include "racing/zel/src/text/WString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(String, GrowsInStepsOfSixteen)
{
    String s;
    EXPECT_EQ(s.Append("abcde", 5), 5);
    EXPECT_EQ(s.Capacity(), 16);
    // A copy, so that `s` stays at 5 characters for the case that needs one byte more.
    String fits = s;
    EXPECT_EQ(fits.Append("0123456789", 10), 10);   // 16 bytes with the terminator: still fits
    EXPECT_EQ(fits.Capacity(), 16);
    EXPECT_EQ(s.Append("0123456789a", 11), 11);     // 17 bytes needed
    EXPECT_EQ(s.Capacity(), 32);
    EXPECT_STREQ(s.c_str(), "abcde0123456789a");
    EXPECT_EQ(s.Length(), 16);
}

TEST(String, AppendCopiesExactlyNBytes)
{
    String s;
    s.Append("ab\0cd", 5);
    EXPECT_EQ(s.Length(), 5);
    // The comparison is given a length because a C string compare would stop at the embedded zero.
    EXPECT_EQ(std::string(s.c_str(), 5), std::string("ab\0cd", 5));
}

TEST(String, AppendsPastTheSixteenBitCapacityAreRefused)
{
    String s;
    const std::string chunk(40000, 'x');
    EXPECT_EQ(s.Append(chunk.data(), 40000), 40000);
    // 80001 bytes would be needed, more than 16 bits can count. The refusal answers 0 and keeps
    // the old text.
    EXPECT_EQ(s.Append(chunk.data(), 40000), 0);
    EXPECT_EQ(s.Length(), 40000);
}

TEST(String, HashMatchesThePjwHashOverSignedBytes)
{
    EXPECT_EQ(String().Hash(), 0u);
    EXPECT_EQ(StringHash(""), 0u);
    EXPECT_EQ(StringHash("a"), 97u);
    EXPECT_EQ(StringHash("ab"), 97u * 16 + 98);
    // A byte above 0x7F counts as negative.
    EXPECT_EQ(StringHash("\xff"), 0x0FFFFFFFu ^ 0xF0u);
    EXPECT_EQ(String("wheel").Hash(), StringHash("wheel"));
}

TEST(String, CopiesAreDeepAndCompareByText)
{
    String a("left");
    String b = a;
    b.Append("!", 1);
    EXPECT_STREQ(a.c_str(), "left");
    EXPECT_FALSE(a == b);
    String c(std::move(b));
    EXPECT_STREQ(c.c_str(), "left!");
    a = c;
    EXPECT_TRUE(a == c);
}

TEST(MapSizes, StepThroughTheTable)
{
    EXPECT_EQ(NextMapSize(11), 29u);
    EXPECT_EQ(NextMapSize(38351), 65167u);
    // The last size has no successor, and 12 is not in the table; both answer 0.
    EXPECT_EQ(NextMapSize(65167), 0u);
    EXPECT_EQ(NextMapSize(12), 0u);
}

TEST(WString, GrowsInStepsOfEightUnits)
{
    WString w;
    const std::uint16_t units[7] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(w.Append(units, 7), 7);
    EXPECT_EQ(w.Capacity(), 8);
    EXPECT_EQ(w.Data()[7], 0);
    // 7 units and the terminator fill the 8 exactly, so one more unit forces growth.
    w.Append(units, 1);
    EXPECT_EQ(w.Capacity(), 16);
}

TEST(WString, NarrowBytesWidenAsSigned)
{
    WString w;
    w.AppendNarrow("A\x80\xff", 3);
    EXPECT_EQ(w.Data()[0], 0x0041);
    EXPECT_EQ(w.Data()[1], 0xFF80);
    EXPECT_EQ(w.Data()[2], 0xFFFF);
    EXPECT_EQ(w.Data()[3], 0);
    WString copy = w;
    EXPECT_EQ(copy.Length(), 3);
}

} // namespace
