/*
 * Checks the life of kernel object handles: an object handed over as a unique_ptr is reachable
 * through its handle until CloseHandle destroys it, and bad handles fail in lookup, closing and
 * waiting alike. Counted makes destruction visible by counting its live instances in an integer
 * owned by the test.
 */
#include "platform/win32/system/LastError.h"
#include "platform/win32/system/handles/KernelObject.h"

#include <gtest/gtest.h>

namespace {

struct Counted : KernelObject {
    explicit Counted(int& alive) : alive(alive) { ++alive; }
    ~Counted() override { --alive; }
    // A reference, so the integer must outlive the object behind the handle.
    int& alive;
};

TEST(KernelHandles, CloseDestroysTheObjectOnce)
{
    int alive = 0;
    HANDLE h = AddKernelObject(std::make_unique<Counted>(alive));
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_NE(FindKernelObjectAs<Counted>(h), nullptr);
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(FindKernelObject(h), nullptr);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(KernelHandles, BadHandlesAreRejected)
{
    for (HANDLE h : {HANDLE(nullptr), INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(std::uintptr_t(6))}) {
        EXPECT_EQ(FindKernelObject(h), nullptr);
        EXPECT_FALSE(CloseHandle(h));
        EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
    }
}

TEST(KernelHandles, PlainObjectsCannotBeWaitedOn)
{
    int alive = 0;
    HANDLE h = AddKernelObject(std::make_unique<Counted>(alive));
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);
    CloseHandle(h);
}

} // namespace
