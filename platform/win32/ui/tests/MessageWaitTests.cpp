// MsgWaitForMultipleObjects on the headless back end, whose clock only moves when told.

#include "platform/win32/headless/Headless.h"
#include "platform/win32/internal/DeviceInput.h"
#include "platform/win32/internal/WindowState.h"
#include "platform/win32/system/Clock.h"
#include "platform/win32/system/LastError.h"
#include "platform/win32/ui/Messages.h"
#include "platform/win32/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

LRESULT Default(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// A validated window and an empty queue: nothing that could end a wait.
class MessageWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWindows();
        ResetMessageQueue();
        ResetDeviceInput();
        LoadHeadlessScript("", nullptr);
        WNDCLASSA c{};
        c.lpfnWndProc = Default;
        c.lpszClassName = "Waiting";
        ASSERT_NE(RegisterClassA(&c), 0);
        window = CreateWindowExA(0, "Waiting", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        Drain();
    }
    void TearDown() override { ResetWindows(); }

    void Drain()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    static LONGLONG Now()
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return now.QuadPart;
    }

    HWND window = nullptr;
};

TEST_F(MessageWait, QueuedInputOfAKindAskedForEndsTheWaitAtOnce)
{
    struct Case {
        const char* what;
        UINT        message;   // posted; WM_PAINT: the window is invalidated instead
        DWORD       mask;
        bool        wakes;
    } const cases[] = {
        {"key", WM_KEYDOWN, QS_KEY, true},
        {"character", WM_CHAR, QS_INPUT, true},
        {"button", WM_LBUTTONDOWN, QS_MOUSEBUTTON, true},
        {"move", WM_MOUSEMOVE, QS_MOUSE, true},
        {"posted", WM_USER, QS_POSTMESSAGE, true},
        {"paint", WM_PAINT, QS_PAINT, true},
        {"quit", WM_QUIT, QS_ALLINPUT, true},
        {"move, keys asked for", WM_MOUSEMOVE, QS_KEY, false},
        {"posted, input asked for", WM_USER, QS_INPUT, false},
        {"paint, input asked for", WM_PAINT, QS_INPUT, false},
    };
    for (const Case& c : cases) {
        if (c.message == WM_PAINT)
            InvalidateRect(window, nullptr, FALSE);
        else if (c.message == WM_QUIT)
            PostQuitMessage(0);
        else
            PostMessageA(window, c.message, 0, 0);
        const LONGLONG before = Now();
        EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 40, c.mask), c.wakes ? WAIT_OBJECT_0 : WAIT_TIMEOUT)
            << c.what;
        EXPECT_EQ(Now() - before, c.wakes ? 0 : 40000) << c.what;
        Drain();
    }
}

TEST_F(MessageWait, ScriptedInputDueInThisPassEndsTheWaitAtOnce)
{
    LoadHeadlessScript("1 keydown A\n", nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 40, QS_ALLINPUT), WAIT_TIMEOUT);   // pass 0: nothing
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));   // pass 1 begins
    const LONGLONG before = Now();
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 40, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_EQ(Now() - before, 0);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, WPARAM('A'));
}

// A script that waits for a file holds its later events, which keep their distance from the
// wait once the file is there; meanwhile the passes do not count.
TEST_F(MessageWait, AScriptedWaitForAFileHoldsTheEventsAfterIt)
{
    const std::filesystem::path go =
        std::filesystem::temp_directory_path() / ("headless-go-" + std::to_string(::getpid()));
    std::filesystem::remove(go);
    ASSERT_TRUE(LoadHeadlessScript("1 waitfile " + go.string() + "\n3 keydown A\n", nullptr));
    MSG msg;
    for (int pass = 0; pass < 6; ++pass)
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "pass " << pass;
    EXPECT_EQ(HeadlessPassCount(), 1u) << "the waiting passes do not count";

    std::ofstream(go) << "\n";
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));   // pass 1: the wait ends
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));   // pass 2
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));    // pass 3
    EXPECT_EQ(msg.message, UINT(WM_KEYDOWN));
    EXPECT_EQ(msg.wParam, WPARAM('A'));
    std::filesystem::remove(go);
}

TEST_F(MessageWait, WithoutInputTheClockMovesToTheTimeOutWithinThePass)
{
    MSG msg;
    struct Case {
        DWORD    milliseconds;
        LONGLONG waited;   // what the clock moved by the wait
    } const cases[] = {
        {0, 0},
        {12, 12000},
        {40, 40000},                                          // longer than a pass
        {INFINITE, LONGLONG(kHeadlessPassMicroseconds)},     // ends with the pass
    };
    for (const Case& c : cases) {
        const unsigned long passes = HeadlessPassCount();
        const LONGLONG start = Now();
        EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, c.milliseconds, QS_ALLINPUT), WAIT_TIMEOUT);
        EXPECT_EQ(Now() - start, c.waited) << c.milliseconds;
        EXPECT_EQ(HeadlessPassCount(), passes);
        // The pass ends when the queue is found empty; the wait was part of its step.
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(Now() - start, std::max(c.waited, LONGLONG(kHeadlessPassMicroseconds))) << c.milliseconds;
    }
}

// A sleep moves the clock by its length; while the script waits for a file another process
// drives the session, so the sleep also lasts that long in real time, as the passes do.
TEST_F(MessageWait, ASleepLastsInRealTimeWhileTheScriptWaitsForAFile)
{
    const std::filesystem::path go =
        std::filesystem::temp_directory_path() / ("headless-sleep-" + std::to_string(::getpid()));
    std::filesystem::remove(go);
    ASSERT_TRUE(LoadHeadlessScript("1 waitfile " + go.string() + "\n", nullptr));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));   // pass 0
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));   // pass 1 waits for the file
    constexpr DWORD kSleep = 120;
    const LONGLONG start = Now();
    const auto     realStart = std::chrono::steady_clock::now();
    Sleep(kSleep);
    EXPECT_EQ(Now() - start, LONGLONG(kSleep) * 1000);
    EXPECT_GE(std::chrono::steady_clock::now() - realStart, std::chrono::milliseconds(kSleep));
}

// A program that still runs when its script's bound comes has outrun the script: the session ends
// it there with its own code, counted in passes, however long they took.
TEST_F(MessageWait, AProgramStillRunningAtTheScriptsBoundEndsThere)
{
    ASSERT_TRUE(LoadHeadlessScript("1 keydown A\n3 bound\n", nullptr));
    const auto passes = [] {
        MSG msg;
        for (int pass = 0; pass < 10; ++pass) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            std::fprintf(stderr, "pass %lu done\n", HeadlessPassCount());
        }
    };
    EXPECT_EXIT(passes(), ::testing::ExitedWithCode(int(kHeadlessScriptBoundExitCode)),
                "pass 3 done\nPLATFORM_SCRIPT: the program still runs at pass 3, the session's bound\n$");
}

TEST_F(MessageWait, HandlesAreNotWaitedOn)
{
    HANDLE none = nullptr;
    SetLastError(0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &none, FALSE, 10, QS_ALLINPUT), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

} // namespace
