/*
 * Checks command-line splitting and quoting, and the rounding of MulDiv, against fixed expected
 * results. Splitting is tested alone on hand-written lines; quoting is then tested by splitting
 * its output again, so the round trip leans on the rules the first test pins down. The tests share
 * no state.
 */
#include "platform/win32/system/MulDiv.h"
#include "platform/win32/system/processes/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsAsTheCRuntimeDoes)
{
    struct Case {
        const char* line;
        Args        args;
    } const cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  \"C:\\Program Files\\Game\\QURN.exe\"  /x\t/y ", {"C:\\Program Files\\Game\\QURN.exe", "/x", "/y"}},
        {"p \"a b\" c", {"p", "a b", "c"}},
        {"p a\\\\b", {"p", "a\\\\b"}},                   // backslashes not before a quote stay
        {"p a\\\"b", {"p", "a\"b"}},                     // \" is a literal quote
        {"p a\\\\\"b c\"", {"p", "a\\b c"}},             // \\" is a backslash and a quote that groups
        {"p \"a\"\"b\"", {"p", "a\"b"}},                 // "" inside quotes
        {"p \"unterminated text", {"p", "unterminated text"}},
        {"p \"\"", {"p", ""}},
        {"\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},         // the program keeps its backslashes
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

TEST(CommandLine, QuotingRoundTrips)
{
    // An empty argument vanishes unless it is quoted, and backslashes change meaning only in front
    // of a quote, so the list mixes both with a tab and with text a shell would expand.
    const Args args = {"plain", "with space", "", "quote\"inside", "trailing\\", "both \\\" and\\\\", "tab\there", "$(rm -rf /)"};
    // The first word is split by its own rule (a backslash before its closing quote stays
    // literal), hence a separate quoting function.
    const std::string line = QuoteProgramName("/opt/my game/QURN") + " " + JoinCommandLine(args);
    Args expected = {"/opt/my game/QURN"};
    expected.insert(expected.end(), args.begin(), args.end());
    EXPECT_EQ(SplitCommandLine(line), expected);
    EXPECT_EQ(JoinCommandLine({"/SkipMovies", "/ScreenBitDepth", "32"}), "/SkipMovies /ScreenBitDepth 32");
    EXPECT_EQ(QuoteCommandLineArgument("a b"), "\"a b\"");
}

TEST(MulDivRounding, MatchesWindows)
{
    // Ties go away from zero: 7 * 1 / 2 is 3.5 and gives 4. 0x40000000 * 4 / 2 is 2^31, one more
    // than an int holds, so it gives -1.
    struct Case {
        int a, b, c, result;
    } const cases[] = {
        {10, 3, 4, 8},            // 7.5 rounds up
        {-10, 3, 4, -8},          // -7.5 rounds away from zero
        {10, -3, -4, 8},
        {7, 1, 2, 4},
        {5, 1, 3, 2},             // 1.67
        {1, 1, 0, -1},            // division by zero
        {0x7FFFFFFF, 2, 1, -1},   // overflow
        {0x40000000, 4, 2, -1},
        {-0x40000000, 4, 2, static_cast<int>(0x80000000)},   // exactly INT_MIN fits
        {100000, 100000, 100000, 100000},                    // 64-bit intermediate
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << " " << c.b << " " << c.c;
}

} // namespace
