/*
 * Tests thread creation, suspension, priority and injected creation failure through a thread
 * function that only counts its runs. The counter lives on the test's stack, so a thread that runs
 * must be waited for before the test returns. Handles are closed separately from the thread's end.
 */
#include "platform/win32/system/LastError.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/processes/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

DWORD CountRun(void* parameter)
{
    ++*static_cast<std::atomic<int>*>(parameter);
    return 0;
}

TEST(ThreadTest, ASuspendedThreadRunsOnlyOnceResumed)
{
    std::atomic<int> runs = 0;
    HANDLE thread = CreateThread(nullptr, 0, CountRun, &runs, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    // A timeout of 0 only polls: a suspended thread has not ended, so its handle is not signalled.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(SetThreadPriority(thread, GetThreadPriority(GetCurrentThread()) + 1));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL + 1);
    // The answer is the suspend count before the call: 1 here, and 0 once the thread is no longer
    // suspended.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_TRUE(CloseHandle(thread));

    // Closed before it was ever resumed, it never runs.
    thread = CreateThread(nullptr, 0, CountRun, &runs, CREATE_SUSPENDED, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(ResumeThread(thread), 0xFFFFFFFFu);
}

TEST(ThreadTest, AnInjectedFailureFailsTheNextCreationOnly)
{
    std::atomic<int> runs = 0;
    // The failure is used up by one creation, so the second call below succeeds.
    ThreadFailNextCreation(ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(CreateThread(nullptr, 0, CountRun, &runs, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    HANDLE thread = CreateThread(nullptr, 0, CountRun, &runs, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(runs, 1);
    CloseHandle(thread);
}

}  // namespace
