/*
 * Tests how a process exit, a message box and the backend choice behave inside a test program.
 * ExitProcess called within CatchProcessExit unwinds to that call, which returns the code; with no
 * catch around it, the process really ends. Message boxes are answered without a user and leave a
 * record. That record, the forced answer and the chosen backend are global and outlive a single
 * test.
 */
#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ProcessExit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The count of 1 expected below holds only if boxes shown by earlier tests are forgotten
        // first.
        ResetMessageBoxRecord();
    }
};

TEST_F(ProcessExit, IsCaughtWithItsCodeAndUnwindsTheStack)
{
    // The closure takes over the only strong reference and its body copies it, so the weak pointer
    // expires only if both the body's local and the closure are destroyed.
    auto owned = std::make_shared<int>(1);
    std::weak_ptr<int> watch = owned;
    const auto code = CatchProcessExit([held = std::move(owned)] {
        auto local = held;
        MessageBoxA(nullptr, "Can't register my game class", "\"X\" - FATAL ERROR", MB_OK);
        ExitProcess(static_cast<UINT>(-1));
    });
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0xFFFFFFFFu);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(LastMessageBox().caption, "\"X\" - FATAL ERROR");
    EXPECT_EQ(LastMessageBox().text, "Can't register my game class");
    EXPECT_EQ(LastMessageBox().count, 1u);
}

TEST_F(ProcessExit, ReturningBodyGivesNoCode)
{
    EXPECT_FALSE(CatchProcessExit([] {}).has_value());
}

TEST_F(ProcessExit, InnermostCatchWins)
{
    std::optional<UINT> inner;
    const auto outer = CatchProcessExit([&] {
        // The inner catch takes code 3 and returns normally, so the outer body goes on to its own
        // exit with 4.
        inner = CatchProcessExit([] { ExitProcess(3); });
        ExitProcess(4);
    });
    EXPECT_EQ(inner, 3u);
    EXPECT_EQ(outer, 4u);
}

TEST_F(ProcessExit, OtherExceptionsPassThrough)
{
    EXPECT_THROW(CatchProcessExit([] { throw std::runtime_error("x"); }), std::runtime_error);
    // The depth was restored: an exit outside any catch would end the process, so only
    // check that a new catch still works.
    EXPECT_EQ(CatchProcessExit([] { ExitProcess(0); }), 0u);
}

TEST(ProcessExitDeath, EndsTheProcessWithTheCodeWhenNotCaught)
{
    // The exit runs in a child process that the death test makes, so the test program itself
    // survives it.
    EXPECT_EXIT(ExitProcess(7), ::testing::ExitedWithCode(7), "");
}

TEST(MessageBoxAnswers, DefaultButtonFollowsTheType)
{
    struct Case {
        UINT type;
        int  answer;
    } const cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_OK | MB_DEFBUTTON3, IDOK},   // no third button: the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxDefaultAnswer(c.type), c.answer) << std::hex << c.type;
}

TEST(MessageBoxAnswers, HeadlessAnswersDefaultOrForcedAnswer)
{
    EXPECT_EQ(MessageBoxA(nullptr, "Overwrite?", "Setup", MB_YESNO | MB_DEFBUTTON2), IDNO);
    SetMessageBoxAnswer(IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "Overwrite?", "Setup", MB_YESNO | MB_DEFBUTTON2), IDYES);
    // 0 ends the forced answer; left in place, it would also answer the boxes of later tests.
    SetMessageBoxAnswer(0);
    EXPECT_EQ(LastMessageBox().type, UINT(MB_YESNO | MB_DEFBUTTON2));
}

TEST(BackendChoice, StaysWithTheFirstChoice)
{
    ASSERT_TRUE(SelectBackend("headless"));
    EXPECT_STREQ(ActiveBackendName(), "headless");
    EXPECT_FALSE(SelectBackend("sdl"));
    EXPECT_FALSE(SelectBackend("gdi"));
    EXPECT_TRUE(IsHeadlessBackend());
}

} // namespace
