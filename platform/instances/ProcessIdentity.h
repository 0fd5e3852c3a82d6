#pragma once
// What identifies a running process beyond its id: the time it started (so a later process
// that reuses the id is told apart) and the file it runs (device and inode, so a renamed or
// copied program file is recognised for what it is). Read from /proc; internal to
// platform/instances.

#include <cstdint>
#include <optional>
#include <string>

struct ProcessIdentity {
    std::uint64_t startTime = 0;  // clock ticks after boot, from /proc/<pid>/stat
    std::uint64_t device    = 0;  // of the executable
    std::uint64_t inode     = 0;

    bool operator==(const ProcessIdentity&) const = default;
};

// Nothing when the process does not exist, has ended (a zombie), or cannot be inspected.
std::optional<ProcessIdentity> ReadProcessIdentity(std::uint32_t processId);

// The path of the file the process runs ("(deleted)" marks removed), empty when unknown.
std::string ReadProcessExecutable(std::uint32_t processId);

// Whether two files hold the same bytes (the same file counts too).
bool FilesHoldSameBytes(const std::string& a, const std::string& b);
