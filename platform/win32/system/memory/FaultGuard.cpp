/*
 * Catches processor faults by pairing sigsetjmp in RunFaultGuarded with siglongjmp in the signal
 * handler OnFault. The two meet through t_guard, a per-thread pointer to the innermost Guard,
 * which lives in the frame of its RunFaultGuarded call and links to the one outside it. The
 * handler fills the caller's record before it jumps, and the earlier signal actions and alternate
 * stack are put back before the call returns.
 */
#include "platform/win32/system/memory/FaultGuard.h"

#include <csetjmp>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <ucontext.h>
#include <vector>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

struct Guard {
    sigjmp_buf   jump;
    FaultRecord* record;
    Guard*       outer;
};

thread_local Guard* t_guard = nullptr;

DWORD CodeOf(int signal, int code)
{
    switch (signal) {
    case SIGSEGV: return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:  return EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:  return EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGTRAP: return EXCEPTION_BREAKPOINT;
    // Integer division by zero is told apart by the signal's detail code; the other arithmetic
    // faults share one floating-point code.
    case SIGFPE:  return code == FPE_INTDIV ? EXCEPTION_INT_DIVIDE_BY_ZERO : EXCEPTION_FLT_INVALID_OPERATION;
    default:      return EXCEPTION_ACCESS_VIOLATION;
    }
}

void OnFault(int signal, siginfo_t* info, void* context)
{
    Guard* guard = t_guard;
    if (!guard) {
        // Not ours: fall back to the default action, which the re-executed fault triggers.
        ::signal(signal, SIG_DFL);
        return;
    }
    FaultRecord& record = *guard->record;
    std::memset(&record, 0, sizeof record);
    record.code = CodeOf(signal, info->si_code);
    if (signal == SIGSEGV || signal == SIGBUS)
        record.dataAddress = reinterpret_cast<std::uintptr_t>(info->si_addr);
#if defined(__x86_64__)
    const auto* regs = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    // Must keep the register order that FaultRecord documents, since readers index the array by
    // position.
    const int order[8] = {REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI, REG_RBP, REG_RSP};
    for (int i = 0; i < 8; ++i)
        record.registers[i] = static_cast<std::uint64_t>(regs[order[i]]);
    record.instruction = static_cast<std::uintptr_t>(regs[REG_RIP]);
#else
    (void)context;
    record.instruction = reinterpret_cast<std::uintptr_t>(info->si_addr);
#endif
    siglongjmp(guard->jump, 1);
}

} // namespace

bool RunFaultGuarded(int (*body)(), int* result, FaultRecord* fault)
{
    // An alternate stack, so that a fault caused by running out of stack can still be handled.
    std::vector<char> alternate(1 << 16);
    stack_t stack {}, previousStack {};
    stack.ss_sp   = alternate.data();
    stack.ss_size = alternate.size();
    ::sigaltstack(&stack, &previousStack);

    struct sigaction action {}, previous[kSignalCount];
    action.sa_sigaction = OnFault;
    // SA_ONSTACK makes the handler use the alternate stack, and SA_NODEFER leaves the signal
    // unblocked while it runs.
    action.sa_flags     = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &previous[i]);

    Guard guard;
    guard.record = fault;
    guard.outer  = t_guard;
    volatile bool completed = false;
    if (sigsetjmp(guard.jump, 1) == 0) {
        // Set only after sigsetjmp has filled the jump buffer, because a fault from here on jumps
        // through it.
        t_guard = &guard;
        *result = body();
        // Skipped when a fault jumps back, so the false set above becomes the answer and *result
        // stays unwritten.
        completed = true;
    }
    // Reached both after a normal return and after a fault; without it t_guard would point into a
    // dead frame.
    t_guard = guard.outer;

    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
    ::sigaltstack(&previousStack, nullptr);
    return completed;
}

bool GetThreadStackBounds(std::uintptr_t* low, std::uintptr_t* high)
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return false;
    // pthread_attr_getstack reports the lowest address of the stack, so the upper bound is that
    // address plus the size, one past the end.
    void* base = nullptr;
    std::size_t size = 0;
    const bool ok = pthread_attr_getstack(&attributes, &base, &size) == 0;
    pthread_attr_destroy(&attributes);
    if (!ok)
        return false;
    *low  = reinterpret_cast<std::uintptr_t>(base);
    *high = *low + size;
    return true;
}
