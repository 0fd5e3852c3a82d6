/*
 * Reads from /proc what tells one process from another and one program file from another. The
 * start time comes from the stat line, and the device and inode come from following the exe link;
 * together they form the identity that callers compare with a stored one. The path and the byte
 * comparison are separate helpers for judging which program a process runs. Failures come back as
 * an empty result or false, not as exceptions for unreadable processes.
 */
#include "platform/instances/ProcessIdentity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::string ProcPath(std::uint32_t processId, const char* leaf)
{
    return "/proc/" + std::to_string(processId) + "/" + leaf;
}

// Field 22 of /proc/<pid>/stat; nothing for a process that has ended (state Z or X). The command name (field 2) may hold blanks and brackets,
// so fields are counted from the last closing bracket.
std::optional<std::uint64_t> ReadStartTime(std::uint32_t processId)
{
    std::ifstream in(ProcPath(processId, "stat"));
    std::string text;
    if (!in || !std::getline(in, text))
        return std::nullopt;
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    // What follows the bracket begins at field 3, so the loop reads 20 words and leaves the start
    // time in field. For "7 (a) b) S 1 ..." the first word is "S", not part of the name.
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int index = 3; index <= 22; ++index) {
        if (!(fields >> field))
            return std::nullopt;
        // A process that has ended but not been reaped yet is gone for our purposes.
        if (index == 3 && (field == "Z" || field == "X"))
            return std::nullopt;
    }
    try {
        // std::stoull throws on text that is no number or is too large; either counts as no start
        // time.
        return std::stoull(field);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

std::optional<ProcessIdentity> ReadProcessIdentity(std::uint32_t processId)
{
    if (processId == 0)
        return std::nullopt;
    const std::optional<std::uint64_t> start = ReadStartTime(processId);
    if (!start)
        return std::nullopt;
    ProcessIdentity identity;
    identity.startTime = *start;
    struct stat info {};
    // stat follows the link to the program file. If that fails, device and inode stay 0 and the
    // identity still carries the start time.
    if (::stat(ProcPath(processId, "exe").c_str(), &info) == 0) {
        identity.device = info.st_dev;
        identity.inode  = info.st_ino;
    }
    return identity;
}

std::string ReadProcessExecutable(std::uint32_t processId)
{
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t length = ::readlink(ProcPath(processId, "exe").c_str(), buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return std::string(buffer, static_cast<size_t>(length));
}

bool FilesHoldSameBytes(const std::string& a, const std::string& b)
{
    struct stat infoA {}, infoB {};
    if (::stat(a.c_str(), &infoA) != 0 || ::stat(b.c_str(), &infoB) != 0)
        return false;
    // Device and inode together name one file, so two paths to it need no reading.
    if (infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino)
        return true;
    if (infoA.st_size != infoB.st_size)
        return false;
    std::ifstream inA(a, std::ios::binary), inB(b, std::ios::binary);
    if (!inA || !inB)
        return false;
    std::vector<char> blockA(65536), blockB(65536);
    // The last block is usually short: 70000 bytes are compared as 65536 and then 4464. The counts
    // are checked first, so memcmp never looks at bytes left over from an earlier block. Two empty
    // files compare as equal.
    while (inA && inB) {
        inA.read(blockA.data(), static_cast<std::streamsize>(blockA.size()));
        inB.read(blockB.data(), static_cast<std::streamsize>(blockB.size()));
        if (inA.gcount() != inB.gcount() ||
            std::memcmp(blockA.data(), blockB.data(), static_cast<size_t>(inA.gcount())) != 0)
            return false;
    }
    return true;
}
