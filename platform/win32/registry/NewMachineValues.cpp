/*
 * Works out the registry values that name the desktop, programs, startup and program folders, and
 * writes them into a store. The folders come from the XDG variables, then user-dirs.dirs for the
 * desktop, then defaults below the home folder. An empty string means "not resolved" all the way
 * through: the helpers pass it on, and AddIfResolved finally drops the value. AddNewMachineValues
 * takes the finished list, makes each folder and stores its path.
 */
#include "platform/win32/registry/NewMachineValues.h"

#include "platform/win32/files/private/PrivateFolder.h"
#include "platform/win32/registry/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// An XDG variable's folder, or empty when unset or not absolute.
std::string XdgVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// `variable` if set, else `fallback` below the home folder; empty without either.
std::string XdgHome(const char* variable, const char* fallback)
{
    if (std::string set = XdgVariable(variable); !set.empty())
        return set;
    const std::string home = UserHomeFolder();
    return home.empty() ? std::string() : home + "/" + fallback;
}

// An empty folder stays empty; joining regardless would turn it into a path at the file system's
// root, such as "/applications".
std::string Below(const std::string& folder, const char* name)
{
    return folder.empty() ? std::string() : folder + "/" + name;
}

// The XDG_DESKTOP_DIR line of user-dirs.dirs: a quoted "$HOME/..." or absolute path.
std::string DesktopFromUserDirs(const std::string& configHome)
{
    if (configHome.empty())
        return {};
    std::ifstream file(configHome + "/user-dirs.dirs");
    const std::string prefix = "XDG_DESKTOP_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        // The size test rejects a line that is just the prefix: its opening quote would pass for
        // the closing one, and the length computed below would wrap around.
        if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
            continue;
        const std::string path = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // substr(5) cuts "$HOME" but keeps the slash, so "$HOME/Desk" with the home "/home/me"
        // gives "/home/me/Desk".
        if (path.compare(0, 6, "$HOME/") == 0) {
            const std::string home = UserHomeFolder();
            return home.empty() ? std::string() : home + path.substr(5);
        }
        // The first well-formed line decides. A relative path or a bare "/" counts as no answer,
        // and DesktopFolder then falls back to "Desktop" below the home folder.
        return path.size() > 1 && path[0] == '/' ? path : std::string();
    }
    return {};
}

std::string DesktopFolder(const std::string& configHome)
{
    if (std::string set = XdgVariable("XDG_DESKTOP_DIR"); !set.empty())
        return set;
    if (std::string listed = DesktopFromUserDirs(configHome); !listed.empty())
        return listed;
    return Below(UserHomeFolder(), "Desktop");
}

void AddIfResolved(std::vector<NewMachineValue>& values, const char* key, const char* name, std::string text)
{
    if (!text.empty())
        values.push_back({key, name, std::move(text)});
}

} // namespace

// `systemWide` matters for LocalMachine alone, and even there "Common Desktop" stays the user's
// own desktop. ClassesRoot and Users give an empty list.
std::vector<NewMachineValue> NewMachineValues(RegistryRoot root, bool systemWide)
{
    const std::string configHome = XdgHome("XDG_CONFIG_HOME", ".config");
    const std::string dataHome = XdgHome("XDG_DATA_HOME", ".local/share");
    const std::string desktop = DesktopFolder(configHome);
    const std::string programs = Below(dataHome, "applications");
    const std::string startup = Below(configHome, "autostart");

    std::vector<NewMachineValue> values;
    switch (root) {
    case RegistryRoot::CurrentUser:
        AddIfResolved(values, kShellFolders, "Desktop", desktop);
        AddIfResolved(values, kShellFolders, "Programs", programs);
        AddIfResolved(values, kShellFolders, "Startup", startup);
        break;
    case RegistryRoot::LocalMachine:
        AddIfResolved(values, kShellFolders, "Common Desktop", desktop);
        AddIfResolved(values, kShellFolders, "Common Programs", systemWide ? "/usr/local/share/applications" : programs);
        AddIfResolved(values, kShellFolders, "Common Startup", systemWide ? "/etc/xdg/autostart" : startup);
        AddIfResolved(values, kCurrentVersion, "ProgramFilesDir", systemWide ? "/opt" : dataHome);
        break;
    case RegistryRoot::ClassesRoot:
    case RegistryRoot::Users:
        break;
    }
    return values;
}

// Answers true when there was at least one value to write, whether or not its folder could be
// made. A value already present under the same name is overwritten rather than kept.
bool AddNewMachineValues(RegistryRoot root, bool systemWide, RegistryStore& store)
{
    const std::vector<NewMachineValue> values = NewMachineValues(root, systemWide);
    for (const NewMachineValue& value : values) {
        std::error_code ignored;   // a folder that cannot be made is found missing when used
        std::filesystem::create_directories(value.text, ignored);
        bool created = false;
        RegistryKey& key = store.Create(value.key, &created);
        RegistryValue entry{value.name, REG_SZ, {}};
        entry.data.assign(value.text.begin(), value.text.end());
        // The string's data includes its terminating zero, so "/opt" is stored as five elements.
        entry.data.push_back(0);
        if (RegistryValue* existing = key.FindValue(value.name))
            *existing = std::move(entry);
        else
            key.values.push_back(std::move(entry));
    }
    return !values.empty();
}
