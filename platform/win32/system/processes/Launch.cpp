/*
 * Starts programs with posix_spawn and tracks them as kernel objects. CreateProcessA splits the
 * command line, settles the program's path, spawns it and wraps the pid in a ChildProcess, whose
 * handle later serves waits and GetExitCodeProcess. Both of those end in Reap, the one place that
 * collects the child's status and stores it. ShellExecuteA shares Spawn but keeps no handle: it
 * goes through a short-lived forked process instead.
 */
#include "platform/win32/system/processes/Launch.h"

#include "platform/win32/files/paths/WindowsPath.h"
#include "platform/win32/system/LastError.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/processes/CommandLine.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

class ChildProcess final : public KernelObject {
public:
    explicit ChildProcess(pid_t pid) : m_pid(pid) {}
    ~ChildProcess() override { Reap(false); }   // a finished child leaves no zombie

    DWORD Wait(DWORD milliseconds) override
    {
        // With INFINITE the deadline goes unused, because Reap itself blocks. Otherwise the child
        // is polled about once a millisecond, and it is checked before the clock, so a timeout of
        // 0 still notices a child that has already ended.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            if (Reap(milliseconds == INFINITE))
                return WAIT_OBJECT_0;
            if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= until)
                return WAIT_TIMEOUT;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    DWORD ExitCode()
    {
        return Reap(false) ? m_exitCode : STILL_ACTIVE;
    }

private:
    // True once the child has ended (and been reaped).
    bool Reap(bool block)
    {
        // A pid may be waited for successfully just once; afterwards the system can give the
        // number to another process. The stored result therefore answers all later calls.
        if (m_ended)
            return true;
        int status = 0;
        pid_t done;
        do {
            done = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        // With WNOHANG waitpid answers 0 while the child is still running, so only the child's own
        // pid counts as its end.
        if (done != m_pid)
            return false;
        m_ended = true;
        // A child that calls exit(3) gives 3; one killed by signal 9 gives 128 + 9 = 137.
        m_exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                       : static_cast<DWORD>(128 + WTERMSIG(status));
        return true;
    }

    pid_t m_pid;
    bool  m_ended = false;
    DWORD m_exitCode = 0;
};

// Starts `arguments[0]` with `arguments`, in `folder` when given. Answers the pid or -1.
pid_t Spawn(const std::vector<std::string>& arguments, const char* folder, int& error)
{
    // The pointers in argv borrow the strings of `arguments`, which must stay unchanged until the
    // spawn returns. `arguments` must hold at least the program; both callers see to that.
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder change is carried out in the child, so this process's own current directory stays
    // as it is.
    if (folder && *folder)
        posix_spawn_file_actions_addchdir_np(&actions, folder);
    pid_t pid = -1;
    // A name without a slash is searched on PATH. CreateProcessA puts "./" before a resolved path
    // that has no slash to keep it out of this search.
    const bool searchPath = arguments[0].find('/') == std::string::npos;
    error = searchPath ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                       : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn answers its error number instead of setting errno, which is why `error` is
    // handed back separately.
    return error == 0 ? pid : -1;
}

} // namespace

BOOL CreateProcessA(const char* application, char* commandLine, const SECURITY_ATTRIBUTES*,
                    const SECURITY_ATTRIBUTES*, BOOL, DWORD, void*, const char* currentDirectory, STARTUPINFOA*,
                    PROCESS_INFORMATION* information)
{
    std::vector<std::string> arguments = SplitCommandLine(commandLine ? commandLine : "");
    // `application` replaces only the first argument: "tool" with the command line "x -v" starts
    // tool with -v.
    if (application && *application) {
        if (arguments.empty())
            arguments.emplace_back(application);
        else
            arguments[0] = application;
    }
    // Catches an empty or blank command line as well as an empty quoted program name; Spawn relies
    // on a first argument being there.
    if (arguments.empty() || arguments[0].empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A program named with a folder or drive is a Windows path, resolved as the file calls
    // resolve theirs; it stays a path ("./name") even when it resolves to a bare name.
    if (arguments[0].find_first_of("\\/:") != std::string::npos) {
        arguments[0] = ResolveWindowsPath(arguments[0].c_str());
        if (arguments[0].find('/') == std::string::npos)
            arguments[0].insert(0, "./");
    }
    int error = 0;
    const pid_t pid = Spawn(arguments, currentDirectory, error);
    if (pid < 0) {
        SetLastError(Win32ErrorFromErrno(error));
        return FALSE;
    }
    HANDLE process = AddKernelObject(std::make_unique<ChildProcess>(pid));
    if (information) {
        information->hProcess = process;
        information->hThread = AddKernelObject(std::make_unique<KernelObject>());
        information->dwProcessId = static_cast<DWORD>(pid);
        // On Linux a process's first thread has the process id as its thread id, so both fields
        // carry the pid.
        information->dwThreadId = static_cast<DWORD>(pid);
    } else {
        CloseHandle(process);
    }
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode)
{
    ChildProcess* child = FindKernelObjectAs<ChildProcess>(process);
    if (child == nullptr || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = child->ExitCode();
    return TRUE;
}

HINSTANCE ShellExecuteA(HWND, const char* verb, const char* file, const char*, const char*, int)
{
    // The answer is a plain number dressed as a handle. It must not be used as a pointer, only
    // compared with 32.
    auto result = [](int code) { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code)); };
    if (verb != nullptr && std::strcmp(verb, "open") != 0)
        return result(SE_ERR_NOASSOC);
    if (file == nullptr || *file == '\0')
        return result(SE_ERR_FNF);
    const char* opener = std::getenv("PLATFORM_OPENER");
    const std::vector<std::string> arguments{opener && *opener ? opener : "xdg-open", file};

    // The opener may run as long as the document is open: a middle process starts it and
    // ends at once, so it is never waited for and never left a zombie.
    const pid_t middle = ::fork();
    if (middle < 0)
        return result(SE_ERR_NOASSOC);
    if (middle == 0) {
        // _exit skips the atexit handlers and the flushing of stdio buffers copied by fork, which
        // would otherwise take effect in both processes. The 127 only tells the parent that the
        // spawn failed.
        int error = 0;
        ::_exit(Spawn(arguments, nullptr, error) < 0 ? 127 : 0);
    }
    // This wait is short, as the middle process ends right after spawning; a signal that
    // interrupts it leads to another try.
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // 33 is the smallest value above 32. It says that the opener was started, not that it managed
    // to open the item.
    return result(started ? 33 : SE_ERR_NOASSOC);
}
