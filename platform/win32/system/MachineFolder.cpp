#include "platform/win32/system/MachineFolder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

const char* const kMachineVariables[8] = {"PLATFORM_REGISTRY_DIR", "PLATFORM_WINDOWS_DIR", "PLATFORM_INSTANCES_DIR",
                                          "PLATFORM_LOCK_DIR",     "TMPDIR",               "XDG_CONFIG_HOME",
                                          "XDG_DATA_HOME",         "XDG_DESKTOP_DIR"};

namespace {

constexpr const char* kMachineFile = "win32-machine.txt";

bool IsMachineVariable(const std::string& name)
{
    for (const char* known : kMachineVariables) {
        if (name == known)
            return true;
    }
    return false;
}

// Whether no one but the user running the program, or root, can change the entry: owned by one
// of them and writable by neither its group nor others.
bool IsOwnAndClosed(const struct stat& info)
{
    const uid_t user = ::geteuid();
    return (info.st_uid == user || info.st_uid == 0) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A real folder (not a link) that only this user or root can change.
bool IsTrustedFolder(const std::string& folder)
{
    struct stat info {};
    return ::lstat(folder.empty() ? "/" : folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && IsOwnAndClosed(info);
}

enum class MachineFile { kMissing, kRefused, kRead };

// Reads the machine file of `folder` into `text`: opened without following a link, and taken
// only when it is a regular file that only this user or root can change.
MachineFile ReadMachineFile(const std::string& folder, std::string& text)
{
    const std::string path = folder + "/" + kMachineFile;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? MachineFile::kMissing : MachineFile::kRefused;
    struct stat info {};
    bool taken = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && IsOwnAndClosed(info);
    char chunk[4096];
    for (ssize_t n; taken && (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            taken = false;
        else
            text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return taken ? MachineFile::kRead : MachineFile::kRefused;
}

MachineSettings ReadSettings(const std::string& folder, const std::string& text)
{
    MachineSettings settings;
    std::istringstream file(text);
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals + 1 == line.size() || !IsMachineVariable(line.substr(0, equals)))
            continue;
        std::string value = line.substr(equals + 1);
        if (value[0] != '/')
            value = folder + "/" + value;
        settings.emplace_back(line.substr(0, equals), std::move(value));
    }
    return settings;
}

} // namespace

MachineSettings FindMachineSettings(const std::string& programPath)
{
    std::string folder = programPath;
    bool        trusted = true;  // every folder from the program's up to this one
    for (std::size_t slash = folder.find_last_of('/'); slash != std::string::npos; slash = folder.find_last_of('/')) {
        folder.erase(slash);
        // At the top, `folder` is empty and "/" + name names the root's file.
        trusted = trusted && IsTrustedFolder(folder);
        std::string      text;
        const MachineFile found = ReadMachineFile(folder, text);
        if (found == MachineFile::kMissing)
            continue;
        // Another user who could plant or change the file, or swap a folder on the way down
        // to the program, would choose its folders: the user's own serve instead.
        if (found == MachineFile::kRefused || !trusted)
            return {};
        return ReadSettings(folder, text);
    }
    return {};
}

void JoinProgramsMachine()
{
    char program[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return;
    program[length] = '\0';
    for (const auto& [name, folder] : FindMachineSettings(program))
        ::setenv(name.c_str(), folder.c_str(), 1);
}
