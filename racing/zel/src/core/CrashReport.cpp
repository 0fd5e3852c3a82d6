#include "racing/zel/src/core/CrashReport.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/SymbolTable.h"

#include "platform/win32/system/memory/FaultGuard.h"
#include "platform/win32/system/memory/SymbolMap.h"

#include <cinttypes>

namespace {

// User-space addresses stay below this on every 64-bit system we run on; a return address at
// or above it (or null) ends the walk, as a negative one did on the 32-bit original.
constexpr std::uintptr_t kUserSpaceEnd = std::uintptr_t(1) << 47;

} // namespace

int ExceptMain(int (*gameMain)())
{
    const std::string mapPath = coreSymbolMapPath();
    if (!mapPath.empty() && WriteSymbolMap(mapPath.c_str()))
        coreLoadSymbolMap(mapPath.c_str());

    int result = 1;
    FaultRecord fault {};
    if (RunFaultGuarded(gameMain, &result, &fault))
        return result;

    const std::uint64_t* r = fault.registers;
    coreDisplayf("RAX=%016" PRIx64 " RBX=%016" PRIx64 " RCX=%016" PRIx64 " RDX=%016" PRIx64
                 "\nRSI=%016" PRIx64 " RDI=%016" PRIx64 " RBP=%016" PRIx64 " RSP=%016" PRIx64,
                 r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]);
    char symbol[512];
    coreSymbolName(symbol, fault.instruction);
    coreDisplayf("Exception %x at EIP=%s", fault.code, symbol);
    coreStackWalk(16, static_cast<std::uintptr_t>(r[6]), nullptr);
    coreDisplayf("ExceptMain: Abnormal exit.");
    return 1;
}

void coreStackTrace(int count, std::FILE* file)
{
    coreStackWalk(count, reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)), file);
}

void coreStackWalk(int count, std::uintptr_t framePointer, std::FILE* file)
{
    std::uintptr_t low = 0, high = 0;
    if (!GetThreadStackBounds(&low, &high))
        return;
    for (int i = 0; i < count; ++i) {
        // A frame is two words: the caller's frame pointer, then the return address.
        if (framePointer < low || framePointer > high - 2 * sizeof(std::uintptr_t) ||
            framePointer % sizeof(std::uintptr_t) != 0)
            return;
        const auto* frame = reinterpret_cast<const std::uintptr_t*>(framePointer);
        const std::uintptr_t returnAddress = frame[1];
        const std::uintptr_t next = frame[0];
        if (returnAddress == 0 || returnAddress >= kUserSpaceEnd)
            return;
        char symbol[512];
        coreSymbolName(symbol, returnAddress);
        if (file)
            std::fprintf(file, "%s,", symbol);
        else
            coreDisplayf("%s", symbol);
        if (next <= framePointer)   // frames move towards the stack's base
            return;
        framePointer = next;
    }
}
