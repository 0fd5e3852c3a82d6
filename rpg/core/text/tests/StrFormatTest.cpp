/*
 * Checks the formatting side of CStr: printf-style text, number and float placeholders, durations,
 * path building and the escape form for wide text. Much of it guards buffer handling rather than
 * wording: when a buffer is reused, when a shared one must be left alone, and what happens when an
 * argument points into the string being changed. Several tests start from a wide string to see
 * whether an operation turns it narrow or keeps it wide. Tables of cases hold the input beside the
 * exact expected text.
 */
#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/text/Str.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string Text(const CStr& s) { return s.GetCString(); }

TEST(StrFormat, FormatSizesItsBufferExactly)
{
    CStr s;
    s.Format("%s-%04d", "id", 42);
    EXPECT_EQ(Text(s), "id-0042");
    // "id-0042" has 7 characters, so the capacity does not count the terminator.
    EXPECT_EQ(s.GetCapacity(), 7);

    const std::string big(5000, 'x'); // far beyond any fixed buffer
    s.Format("[%s]", big.c_str());
    EXPECT_EQ(Text(s), "[" + big + "]");
    for (const std::size_t length : {254u, 255u, 256u, 257u}) { // either side of the short stack buffer
        const std::string edge(length, 'y');
        s.Format("%s!", edge.c_str());
        EXPECT_EQ(Text(s), edge + "!") << length;
    }

    const char* reused = s.GetCString();
    s.Format("%d", 7); // unshared and large enough: formatted in place
    EXPECT_EQ(s.GetCString(), reused);
    EXPECT_EQ(Text(s), "7");

    // Both strings share one buffer here, so formatting s in place would also change the copy; s
    // has to move to a buffer of its own.
    CStr shared(s);
    s.Format("%s", "new");
    EXPECT_EQ(Text(shared), "7");

    CStr wide(u"\u25BC", 1);
    // Format replaces the whole content, so a wide string becomes narrow again.
    wide.Format("%s", "narrow");
    EXPECT_FALSE(wide.IsWide());
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(StrFormat, AppendFormat)
{
    CStr s("a");
    s.AppendFormat("=%d", 10);
    EXPECT_EQ(Text(s), "a=10");
    // The argument is the buffer being extended, so it has to be read before the append disturbs
    // it: "a=10" doubles to "a=10a=10".
    s.AppendFormat("%s", s.GetCString()); // an argument inside the string itself
    EXPECT_EQ(Text(s), "a=10a=10");

    CStr reserved;
    reserved.Reserve(32);
    // Taken after Reserve, so any later growth would show in the count. Even the append that reads
    // from the string itself must manage without a new pooled buffer.
    const std::uint64_t allocations = CPooledAllocator::GetInstance()->GetAllocationCount();
    reserved.AppendFormat("%d", 12);
    reserved.AppendFormat("%s", reserved.GetCString());
    EXPECT_EQ(Text(reserved), "1212");
    EXPECT_EQ(CPooledAllocator::GetInstance()->GetAllocationCount(), allocations); // appended in place

    CStr wide(u"\u25BC", 1);
    // Appending keeps the string wide, and the byte 0xE9 is taken as character code U+00E9.
    wide.AppendFormat("%d\xE9", 5);
    EXPECT_EQ(std::u16string(wide.GetWideCString()), u"\u25BC5\u00E9");
}

TEST(StrFormat, NumberPlaceholders)
{
    struct Case { const char* text; int value; int zeroPad; int width; bool filled; const char* result; };
    // A pair "%%" stands for one percent sign and is no placeholder, and of several placeholders
    // the first alone is filled. With width 2, a zeroPad of 1 turns 5 into "05"; without zeroPad,
    // width 3 pads with blanks to "  5". A text with no placeholder is returned unchanged with the
    // answer false.
    const Case cases[] = {
        {"abc%%%d", 7, 0, 0, true, "abc%7"},
        {"%d:%d", 5, 1, 2, true, "05:%d"},
        {"[%d]", 5, 0, 3, true, "[  5]"},
        {"%u items", 3, 0, 0, true, "3 items"},
        {"%i", -2, 0, 0, true, "-2"},
        {"none", 1, 0, 0, false, "none"},
    };
    for (const Case& c : cases) {
        CStr s(c.text);
        EXPECT_EQ(s.ReplaceNumberPlaceholder(c.value, c.zeroPad, c.width), c.filled) << c.text;
        EXPECT_EQ(Text(s), c.result) << c.text;
    }

    CStr token("Level $N of $N");
    // The token form follows the same rules: value 3 with zero padding to width 3 gives "003", and
    // the second token stays.
    EXPECT_TRUE(token.ReplaceTokenWithNumber("$N", 3, 1, 3));
    EXPECT_EQ(Text(token), "Level 003 of $N");

    CStr appended("x");
    appended.AppendNumber(12, 1, 4);
    EXPECT_EQ(Text(appended), "x0012");
}

TEST(StrFormat, FloatPlaceholders)
{
    CStr s("speed %f");
    EXPECT_TRUE(s.ReplaceFloatPlaceholder(1.5f));
    EXPECT_EQ(Text(s), "speed 1.5");
    CStr g("%g|");
    // The last argument counts significant digits, as 3 decimals would give 3.142; the 4
    // characters of "3.14" are then zero-padded to width 6.
    EXPECT_TRUE(g.ReplaceFloatPlaceholder(3.14159f, 1, 6, 3));
    EXPECT_EQ(Text(g), "003.14|");
    CStr appended("v=");
    appended.AppendFloat(0.25f);
    EXPECT_EQ(Text(appended), "v=0.25");
}

TEST(StrFormat, IntegersAndHex)
{
    CStr s;
    s.SetInt(-12345);
    EXPECT_EQ(Text(s), "-12345");
    // 11 characters hold the longest 32-bit decimal, "-2147483648", so the buffer is sized for any
    // value and not just this one.
    EXPECT_GE(s.GetCapacity(), 11);
    s.SetInt(255, 16);
    EXPECT_EQ(Text(s), "ff");
    CStr wide(u"\u25BC", 1);
    wide.SetInt(0);
    EXPECT_FALSE(wide.IsWide());
    EXPECT_EQ(Text(wide), "0");

    const unsigned char bytes[] = {0x0A, 0xF0, 0x01};
    s.SetHex(bytes, 3);
    EXPECT_EQ(Text(s), "0AF001");
}

TEST(StrFormat, Durations)
{
    struct Case { float seconds; const char* text; };
    // The format changes with the size: 3661 seconds are 1 hour, 1 minute and 1 second, while
    // 90061 are a day more and drop the seconds. The leading number is not padded, the ones after
    // a colon are.
    const Case cases[] = {
        {59, "0:59"}, {65, "1:05"}, {3661, "1:01:01s"}, {86399, "23:59:59s"}, {90061, "1d 1:01m"},
        {3600, "1:00:00s"}, // a whole hour keeps its hour
    };
    for (const Case& c : cases) {
        CStr s;
        s.FormatDuration(c.seconds);
        EXPECT_EQ(Text(s), c.text) << c.seconds;
    }
}

TEST(StrFormat, PathComponents)
{
    struct Case { const char* base; const char* component; const char* result; };
    // Only "/" counts as an existing separator here, so "a\" still gets one, unlike in
    // AppendPathText. An empty base gets none, while an empty or null component still leaves the
    // trailing "/".
    const Case cases[] = {
        {"", "x", "x"}, {"a", "x", "a/x"}, {"a/", "x", "a/x"}, {"a\\", "x", "a\\/x"}, {"a", "", "a/"}, {"a", nullptr, "a/"},
    };
    for (const Case& c : cases) {
        CStr s(c.base);
        s.AppendPathComponent(c.component);
        EXPECT_EQ(Text(s), c.result) << c.base;
    }
    CStr self("a");
    // The component is the string itself and has to be read before the separator changes it.
    self.AppendPathComponent(self);
    EXPECT_EQ(Text(self), "a/a");
}

TEST(StrFormat, PathComposition)
{
    CStr s;
    s.AssignConcat("Data", "x.txt");
    EXPECT_EQ(Text(s), "Data/x.txt");
    s.AssignConcat(nullptr, "x.txt");
    EXPECT_EQ(Text(s), "x.txt");
    s.AssignConcat3("Levels", "Town", ".kiv");
    EXPECT_EQ(Text(s), "Levels/Town.kiv");
    // The last part of the second argument gets a "-" in front, and folders before it stay as they
    // are: "Maps/Town" becomes "Maps/-Town". The four-part form below then treats that part as a
    // folder.
    s.AssignFromThree("IntermediateData/Levels", "Town", ".tga");
    EXPECT_EQ(Text(s), "IntermediateData/Levels/-Town.tga");
    s.AssignFromThree("Cache", "Maps/Town", nullptr);
    EXPECT_EQ(Text(s), "Cache/Maps/-Town");
    s.AssignFromFour("Cache", "Maps/Town", "Paths", ".way");
    EXPECT_EQ(Text(s), "Cache/Maps/-Town/Paths.way");
}

TEST(StrFormat, SplitPath)
{
    struct Case { const char* path; const char* folder; const char* name; };
    const Case cases[] = {
        {"a/b/c.txt", "a/b", "c.txt"}, {"/c.txt", "", "c.txt"}, {"a/", "a", ""}, {"c.txt", "", "c.txt"}, {"a\\b", "a", "b"},
    };
    for (const Case& c : cases) {
        // The old contents show that both outputs are overwritten, even when a part is empty.
        CStr folder("old"), name("old");
        CStr(c.path).SplitPath(&folder, &name);
        EXPECT_EQ(Text(folder), c.folder) << c.path;
        EXPECT_EQ(Text(name), c.name) << c.path;
    }
    CStr path("x/y");
    // The output may be the string being split, and null skips a part that is not wanted.
    path.SplitPath(&path, nullptr);
    EXPECT_EQ(Text(path), "x");
}

TEST(StrFormat, UnicodeEscapeRoundTrip)
{
    const CStr wide(u"A\u25BC", 2);
    const CStr escaped = wide.ToEscapedNarrow();
    // Each unit is written low byte first: 0x0041 becomes "4100" and 0x25BC becomes "BC25".
    EXPECT_EQ(Text(escaped), "UNICODE-HEX<4100BC25>");
    CStr decoded("Name: UNICODE-HEX<4100BC25>!");
    decoded.DecodeUnicodeHex();
    EXPECT_EQ(std::u16string(decoded.GetWideCString()), u"Name: A\u25BC!");

    const CStr narrow("plain");
    // Equal pointers prove that a narrow string is handed back with its buffer shared, not copied.
    EXPECT_EQ(narrow.ToEscapedNarrow().GetCString(), narrow.GetCString()); // shared, unchanged
    // U+00E9 fits in one byte, so this wide text needs no escape and comes out as plain narrow
    // text.
    const CStr latin(u"caf\u00E9", 4);
    EXPECT_EQ(Text(latin.ToEscapedNarrow()), "caf\xE9");

    // Two escapes side by side test that decoding goes on right after the first one's ">".
    CStr two("UNICODE-HEX<BC25>UNICODE-HEX<1E22>");
    two.DecodeUnicodeHex();
    EXPECT_EQ(std::u16string(two.GetWideCString()), u"\u25BC\u221E");
}

TEST(StrFormat, UnterminatedEscapeEnds)
{
    CStr s("x UNICODE-HEX<4100BC25");
    // Without a closing ">" there is nothing to decode, so the string must stay as it is and stay
    // narrow.
    s.DecodeUnicodeHex();
    EXPECT_FALSE(s.IsWide());
    EXPECT_EQ(Text(s), "x UNICODE-HEX<4100BC25");

    // The complete escape is decoded to "A", while the open one after it is kept letter for
    // letter, now as wide text.
    CStr after("UNICODE-HEX<4100>UNICODE-HEX<42");
    after.DecodeUnicodeHex();
    EXPECT_EQ(std::u16string(after.GetWideCString()), u"AUNICODE-HEX<42");
}

} // namespace
