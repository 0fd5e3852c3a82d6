// Message box text laid out for the screen.

#include "platform/win32/ui/MessageBoxText.h"

#include <gtest/gtest.h>

namespace {

// A line may fill the width exactly. At 9 columns "one two" stops at 7 because "three" would make
// 13, while "four five" is just 9 and stays whole.
TEST(MessageBoxText, WrapsToTheColumnsAndKeepsTheTextsOwnBreaks)
{
    const struct {
        const char* text;
        int         columns, lines;
        const char* fitted;
        bool        cut;
    } cases[] = {
        {"Short.", 20, 10, "Short.", false},
        {"one two three four five", 9, 10, "one two\nthree\nfour five", false},
        {"line one\r\nline two", 20, 10, "line one\nline two", false},
        // A path breaks after a separator, a word without one anywhere.
        {"Not found: data\\Data\\Rules.txt", 16, 10, "Not found:\ndata\\Data\\\nRules.txt", false},
        {"abcdefghij", 4, 10, "abcd\nefgh\nij", false},
        {"a\nb\nc\nd\ne", 5, 3, "a\nb\n(more on standard error)", true},
        {"", 5, 3, "", false},
    };
    for (const auto& test : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails.
        bool cut = !test.cut;
        EXPECT_EQ(FitMessageBoxText(test.text, test.columns, test.lines, &cut), test.fitted) << test.text;
        EXPECT_EQ(cut, test.cut) << test.text;
    }
}

TEST(MessageBoxText, NoLineIsLongerThanTheColumns)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += (i % 7 == 0 ? "a/very/long/path/with/folders " : "word ");
    // The path has 29 characters, so 23 columns force breaks inside it. The line limit is generous
    // because cut text ends in a note of 24 characters, which would itself break the rule.
    const std::string fitted = FitMessageBoxText(text, 23, 1000);
    std::size_t start = 0;
    for (std::size_t end = fitted.find('\n'); start <= fitted.size(); end = fitted.find('\n', start)) {
        const std::size_t stop = end == std::string::npos ? fitted.size() : end;
        EXPECT_LE(stop - start, 23u) << fitted.substr(start, stop - start);
        // The last line has no newline after it; it is measured up to the end of the text before
        // the loop stops.
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

} // namespace
