#pragma once
// Processes that a test starts, ended on every path. Each guard owns one process: waiting for it
// is ordered by its end (with a generous limit as a safety net, never as the thing a test
// measures), and the destructor kills it if it still runs and collects it, so an assertion that
// returns early leaves nothing running: nothing holding the test's output open, nothing waiting
// on a display that went away.

#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/processes/Launch.h"

#include <chrono>
#include <filesystem>
#include <spawn.h>
#include <vector>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A child made with fork or posix_spawn.
class CChildProcessGuard {
public:
    explicit CChildProcessGuard(pid_t pid) : m_pid(pid) {}
    ~CChildProcessGuard() { Kill(); }
    CChildProcessGuard(const CChildProcessGuard&)            = delete;
    CChildProcessGuard& operator=(const CChildProcessGuard&) = delete;

    pid_t Pid() const { return m_pid; }

    // Its exit code (128 + the signal that ended it) once it ends, calling meanwhile() between
    // looks; -1 when it did not end within the limit (it is then killed) or was never started.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(120), const std::function<void()>& meanwhile = {})
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (m_pid > 0) {
            int status = 0;
            const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (done < 0 || std::chrono::steady_clock::now() > end)
                break;
            if (meanwhile)
                meanwhile();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Kill();
        return -1;
    }

    // Ends it now, if it still runs, and collects it.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid;
};

// A program started with CreateProcessA; the guard holds its handles.
class CStartedProgram {
public:
    CStartedProgram() = default;
    ~CStartedProgram() { End(); }
    CStartedProgram(const CStartedProgram&)            = delete;
    CStartedProgram& operator=(const CStartedProgram&) = delete;

    // Starts the command line in folder (null: this process's folder); false when it did not start.
    bool Start(std::string line, const char* folder = nullptr)
    {
        End();
        m_bRunning = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, nullptr, &m_info);
        return m_bRunning;
    }
    bool  IsStarted() const { return m_bRunning; }
    DWORD Id() const { return m_bRunning ? m_info.dwProcessId : 0; }

    // Its exit code once it ends within the time, else STILL_ACTIVE (it keeps running until End).
    DWORD Finish(DWORD milliseconds)
    {
        if (!m_bRunning)
            return STILL_ACTIVE;
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(m_info.hProcess, milliseconds) != WAIT_OBJECT_0)
            return STILL_ACTIVE;
        GetExitCodeProcess(m_info.hProcess, &code);
        Close();
        return code;
    }

    // Kills it if it still runs, waits for it and closes its handles.
    void End()
    {
        if (!m_bRunning)
            return;
        if (WaitForSingleObject(m_info.hProcess, 0) != WAIT_OBJECT_0) {
            ::kill(static_cast<pid_t>(m_info.dwProcessId), SIGKILL);
            WaitForSingleObject(m_info.hProcess, INFINITE);
        }
        Close();
    }

private:
    void Close()
    {
        CloseHandle(m_info.hProcess);
        CloseHandle(m_info.hThread);
        m_bRunning = false;
    }

    PROCESS_INFORMATION m_info{};
    bool                m_bRunning = false;
};

// Runs this test binary again with the gtest filter and the environment additions (ahead of the
// inherited environment); its exit status, or -1 when it could not start.
inline int RunThisTestBinary(const char* filter, const std::vector<std::string>& additions)
{
    extern char** environ;
    std::vector<std::string> environment(additions);
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filterArgument = std::string("--gtest_filter=") + filter;
    char* argv[] = {program.data(), filterArgument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    return CChildProcessGuard(child).Wait();
}
