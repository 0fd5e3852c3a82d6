#pragma once
// Copies of the program that a test runs side by side, each in a process of its own with an
// address of its own on loopback. The parent test starts this test binary again once per side,
// with a filter naming the side's own test and settings in its environment; the sides and the
// parent leave each other word as empty files in a meeting folder ("<role>.<word>") and each
// side writes what it saw there as "key=value" lines ("<role>.seen") before it ends. The sides
// keep step on one clock (SideClockTestSupport.h) and each bounds its own run on it; the parent
// only orders the starts by the sides' words and waits for their ends, with a wall-clock limit
// as a safety net for a hung side.

#include "platform/win32/tests/ChildProcessGuard.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;   // the environment a side inherits

namespace programSides {

// The settings every side is started with; a side test without them has nothing to do.
constexpr const char* kRoleSetting = "VL2_NET_ROLE";   // the side's role, a file-name word
constexpr const char* kMeetSetting = "VL2_NET_MEET";   // the folder the sides leave word in

// Leaves `word` from `role` in the meeting folder.
inline void Say(const std::filesystem::path& meet, const std::string& role, const char* word)
{
    std::ofstream(meet / (role + "." + word)) << "\n";
}

inline bool Said(const std::filesystem::path& meet, const std::string& role, const char* word)
{
    return std::filesystem::exists(meet / (role + "." + word));
}

// How long the parent waits for a side at most: a safety net for a side that hangs, far beyond
// what any run needs on a slow machine, never a thing a test measures.
constexpr std::chrono::minutes kSideBackstop{20};

// Waits until `role` has said `word` or the side `side` has ended (at most kSideBackstop);
// whether the word was said.
inline bool WaitUntilSaid(const std::filesystem::path& meet, const std::string& role, const char* word, pid_t side)
{
    const auto end = std::chrono::steady_clock::now() + kSideBackstop;
    while (!Said(meet, role, word)) {
        if (std::chrono::steady_clock::now() >= end || ::waitpid(side, nullptr, WNOHANG) != 0)
            return Said(meet, role, word);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Starts this test binary's test `test` (its full gtest name) as the side `role` on `address`,
// with the inherited environment (less a headless script) and `settings` ("NAME=value"); -1
// when it could not start. The caller guards the child, which ends it on every path.
inline pid_t StartSide(const std::string& test, const std::string& role, const char* address,
                       const std::filesystem::path& meet, const std::vector<std::string>& settings)
{
    std::vector<std::string> environment = {std::string(kRoleSetting) + "=" + role,
                                            std::string(kMeetSetting) + "=" + meet.string(),
                                            std::string("WINSOCK_OWN_ADDRESS=") + address};
    environment.insert(environment.end(), settings.begin(), settings.end());
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind("PLATFORM_SCRIPT=", 0) != 0)
            environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + test;
    char*       argv[] = {program.data(), filter.data(), nullptr};
    pid_t       child = 0;
    return posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) == 0 ? child : -1;
}

// The value `what` that the side `role` wrote to its seen file, or "<none>".
inline std::string Seen(const std::filesystem::path& meet, const std::string& role, const char* what)
{
    std::ifstream in(meet / (role + ".seen"));
    std::string   line, key = std::string(what) + "=";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return line.substr(key.size());
    return "<none>";
}

}  // namespace programSides
