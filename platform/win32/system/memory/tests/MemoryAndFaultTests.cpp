/*
 * Exercises region memory, fault guards, the symbol map and console capture against the real
 * system: pages are really mapped, faults are really raised, and the map is written to a temporary
 * folder and parsed back. The small functions between the tests are bodies for RunFaultGuarded,
 * which takes a plain function pointer. Returns42 also serves as the known symbol to look for in
 * the map.
 */
#include "platform/win32/system/memory/FaultGuard.h"
#include "platform/win32/system/memory/SymbolMap.h"
#include "platform/win32/system/memory/VirtualMemory.h"
#include "platform/win32/system/output/Console.h"

#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

TEST(VirtualMemory, ReservesCommitsAndReleasesRegions)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_GT(info.dwPageSize, 0u);
    auto* region = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, 3 << 20, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region[12345], 0);   // committed memory reads zero
    // The last byte of the 3 MiB region, showing that the commit reaches its end.
    region[(3 << 20) - 1] = 7;
    // A release with a non-zero size fails and leaves the region intact, so the next call can
    // still release it.
    EXPECT_FALSE(VirtualFree(region, 100, MEM_RELEASE));
    EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));

    auto* reserved = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, 1 << 20, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(reserved, nullptr);
    // Ten bytes commit a whole page; the address is already page-aligned, so it comes back
    // unchanged.
    ASSERT_EQ(VirtualAlloc(reserved + info.dwPageSize, 10, MEM_COMMIT, PAGE_READWRITE), reserved + info.dwPageSize);
    reserved[info.dwPageSize] = 1;
    EXPECT_TRUE(VirtualFree(reserved + info.dwPageSize, info.dwPageSize, MEM_DECOMMIT));
    EXPECT_TRUE(VirtualFree(reserved, 0, MEM_RELEASE));
    EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_COMMIT, PAGE_READWRITE), nullptr);
}

int Returns42() { return 42; }
int WritesNowhere()
{
    // Address 64 lies in the lowest page, which is normally unmapped. Both the pointer and its
    // target are volatile, so the compiler must perform the load and the store.
    volatile int* volatile nowhere = reinterpret_cast<volatile int*>(std::uintptr_t(64));
    *nowhere = 1;
    return 0;
}
int GuardsInside()
{
    int inner = 0;
    FaultRecord fault{};
    // The low byte of 0xC0000005 is 5, so the outer guard's result shows both that the inner guard
    // caught the fault and which code it recorded.
    return RunFaultGuarded(WritesNowhere, &inner, &fault) ? 0 : static_cast<int>(fault.code & 0xFF);
}

TEST(FaultGuard, ReturnsResultsAndCatchesFaults)
{
    int result = 0;
    FaultRecord fault{};
    EXPECT_TRUE(RunFaultGuarded(Returns42, &result, &fault));
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(RunFaultGuarded(WritesNowhere, &result, &fault));
    EXPECT_EQ(fault.code, EXCEPTION_ACCESS_VIOLATION);
    EXPECT_EQ(fault.dataAddress, 64u);
    EXPECT_NE(fault.instruction, 0u);
    // Guards nest: the inner one catches, the outer one sees a normal return.
    EXPECT_TRUE(RunFaultGuarded(GuardsInside, &result, &fault));
    EXPECT_EQ(result, 0x05);
}

TEST(FaultGuard, StackBoundsHoldTheCallersFrame)
{
    std::uintptr_t low = 0, high = 0;
    ASSERT_TRUE(GetThreadStackBounds(&low, &high));
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    EXPECT_GE(here, low);
    EXPECT_LT(here, high);
}

TEST(SymbolMap, ListsThisProgramsFunctionsInAddressOrder)
{
    TempFolder folder;
    const std::string path = folder / "test.MAP";
    ASSERT_TRUE(WriteSymbolMap(path.c_str()));
    std::ifstream in(path);
    std::string line;
    bool publics = false, found = false;
    unsigned long long previous = 0;
    while (std::getline(in, line)) {
        if (line.find("Publics by Value") != std::string::npos) {
            publics = true;
            continue;
        }
        if (!publics || line.rfind(" 0001:", 0) != 0)
            continue;
        char name[256];
        unsigned long long address = 0;
        // Skips the section and offset column, then reads the name and the run-time address. The
        // width of 255 leaves room for the terminating zero in name.
        ASSERT_EQ(std::sscanf(line.c_str(), "%*s %255s %llx", name, &address), 2) << line;
        EXPECT_GE(address, previous);
        previous = address;
        // The map holds mangled names, so the plain name is searched for as a part. Comparing with
        // the function's real address also proves that the load bias was added.
        if (std::strstr(name, "Returns42") && address == reinterpret_cast<std::uintptr_t>(&Returns42))
            found = true;
    }
    EXPECT_TRUE(publics);
    EXPECT_TRUE(found);
}

TEST(Console, CapturesTextAttributesAndDebugOutput)
{
    std::string console, debug;
    SetConsoleCapture(&console);
    SetDebugOutputCapture(&debug);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    EXPECT_TRUE(WriteConsoleA(out, "ab", 2, &written, nullptr));
    EXPECT_TRUE(SetConsoleTextAttribute(out, 14));
    EXPECT_EQ(GetConsoleTextAttribute(out), 14);
    // Puts back the starting attribute, which is global and would otherwise carry over into later
    // tests.
    SetConsoleTextAttribute(out, 7);
    OutputDebugStringA("to the debugger\n");
    // The sinks are local strings, so they must be detached before the test returns.
    SetConsoleCapture(nullptr);
    SetDebugOutputCapture(nullptr);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(console, "ab{14}{7}");
    EXPECT_EQ(debug, "to the debugger\n");
    EXPECT_EQ(GetStdHandle(12345), INVALID_HANDLE_VALUE);
}

} // namespace
