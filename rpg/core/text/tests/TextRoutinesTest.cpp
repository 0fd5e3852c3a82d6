/*
 * Checks the free routines for C strings: trimming, searching, comparing, hashing, hex conversion,
 * 16-bit text and paths. Routines that edit in place get writable local arrays, while searches
 * answer pointers into their input, so results are compared with the text plus an offset. The
 * tests share no state and can run in any order.
 */
#include "rpg/core/text/TextRoutines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(TextRoutines, RemovePrefixAndSuffixIgnoreCase)
{
    char path[] = "Data/Maps/a.txt";
    EXPECT_TRUE(StrRemovePrefixNoCase(path, "data/"));
    EXPECT_STREQ(path, "Maps/a.txt");
    EXPECT_FALSE(StrRemovePrefixNoCase(path, "Levels/"));
    // An empty prefix counts as removed, whereas an empty suffix, tested below, is refused.
    EXPECT_TRUE(StrRemovePrefixNoCase(path, ""));
    EXPECT_STREQ(path, "Maps/a.txt");

    char name[] = "a.txt";
    EXPECT_FALSE(StrRemoveSuffixNoCase(name, ""));
    // The suffix is one character longer than the text, so it must be refused before any position
    // ahead of the array is read.
    EXPECT_FALSE(StrRemoveSuffixNoCase(name, "xa.txt"));
    EXPECT_TRUE(StrRemoveSuffixNoCase(name, ".TXT"));
    EXPECT_STREQ(name, "a");
}

TEST(TextRoutines, WhitespaceTestsAndSkips)
{
    EXPECT_TRUE(IsWhitespaceChar('\t'));
    // The terminator counts as whitespace, so a skipping loop needs its own test for the end of
    // the text; the skip over blanks alone below relies on it.
    EXPECT_TRUE(IsWhitespaceChar(0));
    EXPECT_FALSE(IsWhitespaceChar('x'));
    EXPECT_TRUE(StrIsBlank(""));
    EXPECT_TRUE(StrIsBlank(" \t\r\n"));
    EXPECT_FALSE(StrIsBlank("  x "));

    const char* text = " \t key value";
    EXPECT_STREQ(SkipWhitespace(text), "key value");
    EXPECT_STREQ(SkipToWhitespace(SkipWhitespace(text)), " value");
    EXPECT_STREQ(SkipWhitespace("   "), "");
}

TEST(TextRoutines, InPlaceEdits)
{
    char text[] = "a-B_c-D";
    // The set is case-sensitive and the characters kept close up in their order.
    StrKeepOnly(text, "aBcD");
    EXPECT_STREQ(text, "aBcD");
    StrToLower(text);
    EXPECT_STREQ(text, "abcd");
    char path[] = "a\\b\\c";
    StrReplaceChar(path, '\\', '/');
    EXPECT_STREQ(path, "a/b/c");

    char* copy = StrDup("copy");
    EXPECT_STREQ(copy, "copy");
    // The copy comes from new[], so the caller must release it with delete[].
    delete[] copy;
    EXPECT_EQ(StrDup(nullptr), nullptr);
}

TEST(TextRoutines, Searches)
{
    const char* text = "Fire Ball";
    EXPECT_EQ(StrFindNoCase(text, "BALL"), text + 5);
    EXPECT_EQ(StrFindNoCase(text, "balls"), nullptr);
    // Empty text finds nothing, not even an empty pattern.
    EXPECT_EQ(StrFindNoCase("", ""), nullptr);
    EXPECT_EQ(StrFindNoCase("", "x"), nullptr);

    EXPECT_EQ(StrFindCharN(text, 9, 'B'), text + 5);
    // The count of 5 covers indexes 0 to 4, and the 'B' is at 5.
    EXPECT_EQ(StrFindCharN(text, 5, 'B'), nullptr);
    EXPECT_EQ(StrFindCharN(text, 0, 'F'), nullptr);
    // The search also ends at the terminator, so a count beyond the text reads no further.
    EXPECT_EQ(StrFindCharN("ab", 100, 'z'), nullptr);
}

TEST(TextRoutines, CompareLooseAndItsHash)
{
    struct Case { const char* a; const char* b; int sign; };
    // Case is ignored, a run of blanks counts as one, and blanks at either end count for nothing.
    const Case cases[] = {
        {"  Fire   Ball ", "fire ball", 0},
        {"fire\tball", "FIRE \r\n BALL", 0},
        {"ab", "a b", 1},   // 'B' against a blank
        {"a b", "ab", -1},
        {"abc", "abd", -1},
        {"abc", "ab", -1},  // a longer left side gives -1
        {"ab", "abc", 1},
        {"", "   ", 0},
    };
    for (const Case& c : cases) {
        int r = StrCompareLoose(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
        // Texts that compare equal must hash alike, or a hashed look-up would miss them. Different
        // hashes for unequal texts are expected of these rows and are no general promise.
        EXPECT_EQ(HashLoose(c.a, -1) == HashLoose(c.b, -1), c.sign == 0) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
    // Folding is to upper case: the second characters are 'B' (66) and a blank (32), giving 34.
    EXPECT_EQ(StrCompareLoose("ab", "a b"), 'B' - 32);
    // A length of 3 hides "XYZ"; -1 means the text runs to its terminator.
    EXPECT_EQ(StrCompareLoose("abcXYZ", 3, "ABC", -1), 0);
    EXPECT_EQ(HashLoose("abcXYZ", 3), HashLoose("ABC", -1));
}

TEST(TextRoutines, HexRoundTrip)
{
    const unsigned char bytes[] = {0x0A, 0xF0};
    // Two digits for each of the two bytes, plus the terminator.
    char hex[5];
    BytesToHex(hex, bytes, 2);
    EXPECT_STREQ(hex, "0AF0");

    // The third byte is a guard that shows no conversion writes past its output.
    unsigned char back[3] = {0, 0, 0x55};
    HexToBytes(back, "0af0", 2);
    EXPECT_EQ(back[0], 0x0A);
    EXPECT_EQ(back[1], 0xF0);
    HexToBytes(back, "12345", 3); // an odd digit is ignored
    EXPECT_EQ(back[0], 0x12);
    EXPECT_EQ(back[1], 0x34);
    EXPECT_EQ(back[2], 0x55);
    HexToBytes(back, "FFFF", 1); // the limit bounds the output
    EXPECT_EQ(back[1], 0x34);
}

TEST(TextRoutines, WideCopyAndLength)
{
    char16_t out[6] = {9, 9, 9, 9, 9, 9};
    // The two characters are followed by zeros up to the count of five; the sixth unit must stay
    // untouched.
    WideCopyN(out, u"ab", 5);
    EXPECT_EQ(std::u16string(out, 5), std::u16string(u"ab\0\0\0", 5));
    EXPECT_EQ(out[5], 9);

    WideCopy(out, u"xyz");
    EXPECT_EQ(WideLength(out), 3u);

    char narrow[4] = {'-', '-', '-', '-'};
    // A code above 0xFF keeps its low byte, so 0x25BC becomes 0xBC; CStr's Narrow puts '*'
    // instead.
    WideToNarrowN(narrow, u"A\u25BC", 3);
    EXPECT_EQ(narrow[0], 'A');
    EXPECT_EQ(static_cast<unsigned char>(narrow[1]), 0xBC);
    EXPECT_EQ(narrow[2], '-'); // no terminator written
}

TEST(TextRoutines, WideCompares)
{
    EXPECT_EQ(WideCompare(u"abc", u"abc"), 0);
    EXPECT_EQ(WideCompare(u"abc", u"abd"), -1);
    // The result is the difference of the first unequal units, not just a sign.
    EXPECT_EQ(WideCompare(u"\u25BC", u"a"), 0x25BC - 'a');
    EXPECT_EQ(WideNarrowCompare(u"\u00E9", "\xE9"), 0); // 8-bit bytes are codes 0..255
    EXPECT_EQ(WideCompareN(u"abX", u"abY", 2), 0);
    EXPECT_EQ(WideNarrowCompareN(u"abX", "abY", 3), 'X' - 'Y');
    EXPECT_EQ(WideCompareN(u"a", u"b", 0), 0);
    EXPECT_EQ(WideCompareNoCase(u"ABC", u"abc"), 0);
    EXPECT_GT(WideNarrowCompareNoCase(u"_", "a"), 0); // folding to upper puts '_' after letters
}

TEST(TextRoutines, WideFinds)
{
    const char16_t* text = u"Fire Ball";
    EXPECT_EQ(WideFind(text, u"Ball"), text + 5);
    EXPECT_EQ(WideFind(text, u"ball"), nullptr);
    EXPECT_EQ(WideFind(text, u""), text);
    EXPECT_EQ(WideFindNarrow(text, "Ball"), text + 5);
    EXPECT_EQ(WideFindNoCase(text, u"BALL"), text + 5);
    EXPECT_EQ(WideFindNarrowNoCase(text, "ball"), text + 5);
    EXPECT_EQ(WideFindNarrowNoCase(text, "balls"), nullptr);
}

TEST(TextRoutines, PathComposition)
{
    char out[64];
    // An empty folder adds no separator, a folder ending in one keeps it, and any other gets '/'.
    JoinPath(out, "", "x");
    EXPECT_STREQ(out, "x");
    JoinPath(out, "a\\", "x");
    EXPECT_STREQ(out, "a\\x");
    JoinPath(out, "a", "x");
    EXPECT_STREQ(out, "a/x");

    char buffer[64] = "Data";
    AppendPathText(buffer, "Maps");
    EXPECT_STREQ(buffer, "Data/Maps");
    AppendPathTextBackslash(buffer, "a.txt");
    EXPECT_STREQ(buffer, "Data/Maps\\a.txt");
    // With the buffer emptied, appending must not start the path with a separator.
    buffer[0] = 0;
    AppendPathText(buffer, "x");
    EXPECT_STREQ(buffer, "x");
}

TEST(TextRoutines, PathParts)
{
    const char* path = "a\\b/c.txt";
    // Both '\\' and '/' separate folders, and the last of either kind decides.
    EXPECT_EQ(GetFileNamePart(path), path + 4);
    // Null gives a fixed message, so the result can be printed without a test.
    EXPECT_STREQ(GetFileNamePart(static_cast<const char*>(nullptr)), "In Path Name Null!");
    EXPECT_STREQ(GetFileNamePart("plain"), "plain");

    const char* dotted = "a.b/c";
    // The dot belongs to a folder, so there is no extension and the result points at the
    // terminator, index 5.
    EXPECT_EQ(GetExtensionPointer(dotted), dotted + 5);
    EXPECT_STREQ(GetExtensionPointer("x/y.tar.gz"), ".gz");

    char folder[] = "a/b\\c.txt";
    StripFileName(folder);
    // The trailing separator stays, so a file name can be appended directly.
    EXPECT_STREQ(folder, "a/b\\");
    char bare[] = "c.txt";
    StripFileName(bare);
    EXPECT_STREQ(bare, "");

    // The array is larger than its text because a missing extension is appended in place.
    char town[16] = "Town";
    ReplaceFileExtension(town, ".kiv");
    EXPECT_STREQ(town, "Town.kiv");
    std::strcpy(town, "Town.map");
    ReplaceFileExtension(town, ".kiv");
    EXPECT_STREQ(town, "Town.kiv");
}

} // namespace
