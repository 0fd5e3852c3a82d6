#include "platform/win32/system/processes/Process.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Thrown by ExitProcess while a CatchProcessExit is running; no other code can name it.
struct ProcessExitRequest {
    UINT code;
};

thread_local int t_catchDepth = 0;

} // namespace

void ExitProcess(UINT exitCode)
{
    if (t_catchDepth > 0)
        throw ProcessExitRequest{exitCode};
    std::fflush(nullptr);
    std::exit(static_cast<int>(exitCode));
}

std::optional<UINT> CatchProcessExit(const std::function<void()>& body)
{
    struct DepthScope {
        DepthScope() { ++t_catchDepth; }
        ~DepthScope() { --t_catchDepth; }
    } scope;
    try {
        body();
    } catch (const ProcessExitRequest& request) {
        return request.code;
    }
    return std::nullopt;
}
