#pragma once
// A guard that turns processor faults into a report instead of a dead process.
//
// `RunFaultGuarded` runs a function with the fault signals (segmentation and bus faults,
// arithmetic and illegal-instruction traps, breakpoints) caught on an alternate stack, so a
// stack overflow is caught too. After a fault it answers false with the fault's Windows
// exception code, the faulting instruction, the accessed address and the registers; the
// function's frames are abandoned (no destructors run), as with a structured exception.
// Guards nest per thread: the innermost one catches. Faults outside any guard keep their
// normal effect. `GetThreadStackBounds` gives the calling thread's stack, so that a
// frame-pointer walk never reads outside it.

#include "platform/win32/Win32Types.h"

constexpr DWORD EXCEPTION_ACCESS_VIOLATION     = 0xC0000005;
constexpr DWORD EXCEPTION_IN_PAGE_ERROR        = 0xC0000006;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION  = 0xC000001D;
constexpr DWORD EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO   = 0xC0000094;
constexpr DWORD EXCEPTION_BREAKPOINT           = 0x80000003;

struct FaultRecord {
    DWORD          code;
    std::uintptr_t instruction;    // where the fault happened
    std::uintptr_t dataAddress;    // the address accessed (access violations), else 0
    // General registers at the fault, in the order rax, rbx, rcx, rdx, rsi, rdi, rbp, rsp.
    std::uint64_t  registers[8];
};

// Runs `body`. True when it returned, with its result in `*result`; false after a fault,
// with `*fault` filled.
bool RunFaultGuarded(int (*body)(), int* result, FaultRecord* fault);

bool GetThreadStackBounds(std::uintptr_t* low, std::uintptr_t* high);
