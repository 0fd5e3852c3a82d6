#include "platform/win32/system/MachineFolder.h"

#include <climits>
#include <cstdlib>
#include <fstream>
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

MachineSettings ReadSettings(const std::string& folder, std::ifstream& file)
{
    MachineSettings settings;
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
    for (std::size_t slash = folder.find_last_of('/'); slash != std::string::npos; slash = folder.find_last_of('/')) {
        folder.erase(slash);
        // At the top, `folder` is empty and "/" + name names the root's file.
        std::ifstream file(folder + "/" + kMachineFile);
        if (file)
            return ReadSettings(folder, file);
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
