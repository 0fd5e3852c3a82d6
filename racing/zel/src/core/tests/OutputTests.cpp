/*
 * Checks the report functions, from plain printing up to fatal exit, and the console writer that
 * turns escape sequences into text attributes. ReportCapture collects both outputs, and a number
 * in braces in the console text is an attribute being set. The output mask and the console writer
 * are process-wide, so a test that changes one puts it back for the tests after it.
 */
#include "racing/zel/src/core/Output.h"

#include "ReportCapture.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

namespace {

// Saves the mask when constructed and restores it on leaving the scope, also when a failed ASSERT
// returns early.
struct MaskScope {
    std::uint32_t saved = coreGetOutputMask();
    ~MaskScope() { coreSetOutputMask(saved); }
};

// The debugger output gets the same words without attributes. Only corePrintf adds neither a line
// end nor a return to attribute 7.
TEST(Reports, EachLevelWritesItsPrefixAndSuffix)
{
    struct Case {
        void (*report)(const char*, ...);
        const char* console;
        const char* debug;
    } cases[] = {
        {corePrintf, "abc", "abc"},
        {coreMessagef, "abc{7}\n", "abc\n"},
        {coreDisplayf, "abc{7}\n", "abc\n"},
        {coreWarningf, "{14}Warning: abc{7}\n", "Warning: abc\n"},
        {coreErrorf, "{12}Error: abc{7}\n", "Error: abc\n"},
    };
    for (const Case& c : cases) {
        // A capture for each case starts with empty strings, so the texts can be compared whole.
        ReportCapture capture;
        c.report("%s", "abc");
        EXPECT_EQ(capture.console, c.console);
        EXPECT_EQ(capture.debug, c.debug);
    }
}

TEST(Reports, MaskTenDropsWarningsOnly)
{
    MaskScope mask;
    coreSetOutputMask(10);
    ReportCapture capture;
    coreWarningf("w");
    EXPECT_EQ(capture.console, "");
    coreDisplayf("d");
    coreErrorf("e");
    EXPECT_EQ(capture.debug, "d\nError: e\n");
}

// The cut must spare the line end: 10000 characters shrink to fewer than 4096, still closed by a
// newline.
TEST(Reports, LongMessagesAreCutNotOverrun)
{
    ReportCapture capture;
    const std::string huge(10000, 'x');
    coreDisplayf("%s", huge.c_str());
    EXPECT_LT(capture.debug.size(), 4096u);
    EXPECT_EQ(capture.debug.back(), '\n');
}

TEST(Reports, FatalShowsABoxAndExitsWithOne)
{
    ReportCapture capture;
    // Clears what an earlier test may have left, so the box read below is the one shown here.
    ResetMessageBoxRecord();
    // CatchProcessExit turns the exit into an optional holding the exit code, so the test process
    // lives on; an empty one would mean that no exit happened.
    const auto code = CatchProcessExit([] { coreFatalf("bad %d", 7); });
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 1u);
    EXPECT_EQ(LastMessageBox().caption, "Fatal Error: ");
    EXPECT_EQ(LastMessageBox().text, "bad 7");
    EXPECT_EQ(capture.console, "{12}Fatal Error: bad 7{7}\n");

    // The in-progress flag is released when a test catches the exit, so a second one reports.
    capture.Clear();
    EXPECT_EQ(CatchProcessExit([] { coreFatalf("again"); }), 1u);
    EXPECT_EQ(capture.debug, "Fatal Error: again\n");
}

// A null format means exit code 0 and no report, where a real message exits with 1.
TEST(Reports, FatalWithNullFormatQuitsQuietly)
{
    ReportCapture capture;
    EXPECT_EQ(CatchProcessExit([] { coreFatalf(nullptr); }), 0u);
    EXPECT_EQ(capture.console, "");
    EXPECT_EQ(capture.debug, "");
}

TEST(Reports, FatalIgnoresTheMask)
{
    MaskScope mask;
    coreSetOutputMask(0);
    ReportCapture capture;
    EXPECT_EQ(CatchProcessExit([] { coreFatalf("x"); }), 1u);
    EXPECT_EQ(capture.debug, "Fatal Error: x\n");
}

// The abort happens in a child process, and the empty pattern accepts whatever it prints.
TEST(ReportsDeathTest, AbortEndsAbnormally)
{
    EXPECT_DEATH(coreAbortf("broken %s", "heap"), "");
}

// Colour numbers map to attributes, such as 31 to 12 and 0 to 7. 34 and 38 both give 9, while 99
// writes no attribute at all. A sequence cut off by the end of the text vanishes.
TEST(ConsoleWriter, TurnsEscapesIntoAttributes)
{
    struct Case {
        const char* text;
        const char* console;
    } cases[] = {
        {"\x1b[33mWarning: x\x1b[0m\n", "{14}Warning: x{7}\n"},
        {"a\x1b" "Zb", "ab"},                        // escape and a non-bracket: both dropped
        {"\x1b[31mr\x1b[32mg\x1b[34mb\x1b[38mb", "{12}r{10}g{9}b{9}b"},
        {"\x1b[35m\x1b[36m\x1b[37m\x1b[99mz", "{13}{11}{15}z"},   // unknown numbers leave it
        {"\x1b[999999999999999999m!", "!"},            // huge numbers do not overflow
        {"tail\x1b[", "tail"},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        coreConsoleWrite(c.text);
        EXPECT_EQ(capture.console, c.console) << c.text;
    }
}

// The writer is a plain function pointer without a context argument, so the text has to go to a
// global.
std::string g_forwarded;
void Forward(const char* text) { g_forwarded += text; }

TEST(ConsoleWriter, CanBeReplaced)
{
    ReportCapture capture;
    coreSetConsoleWriter(Forward);
    coreDisplayf("to server");
    // Null brings back coreConsoleWrite, as the last check confirms.
    coreSetConsoleWriter(nullptr);
    // A replacement receives the raw escape sequence, because the translation into attributes
    // happens inside coreConsoleWrite.
    EXPECT_EQ(g_forwarded, "to server\x1b[0m\n");
    EXPECT_EQ(capture.console, "");
    EXPECT_EQ(coreGetConsoleWriter(), &coreConsoleWrite);
}

} // namespace
