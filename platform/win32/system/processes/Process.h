#pragma once
// Ending the process.
//
// `ExitProcess` is the one call through which every program of the tree ends on purpose
// (fatal errors, a closed main window). It flushes the C streams and leaves through `exit`,
// so atexit handlers and static destructors run as they did with the C runtime of old.
//
// Tests observe an exit without losing their process: inside `CatchProcessExit` the call
// throws a private exception instead, which unwinds to `CatchProcessExit` (destructors run,
// so the sanitizers see no leak) and comes back as the exit code. Code between the two must
// not swallow exceptions with `catch (...)` without rethrowing, and must not call
// `ExitProcess` from a destructor or a noexcept function while an exit is being caught.
// Main thread only.

#include "platform/win32/Win32Types.h"

#include <functional>
#include <optional>

[[noreturn]] void ExitProcess(UINT exitCode);

// Runs `body`; answers the exit code when it called `ExitProcess`, nothing when it returned.
// Calls nest: the innermost one catches.
std::optional<UINT> CatchProcessExit(const std::function<void()>& body);
