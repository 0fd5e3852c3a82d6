// A new machine's registry: the shell folders and the program folder come from the user's XDG
// folders, or the system's for the super-user, and are written once, when a root's file is new.

#include "platform/win32/registry/NewMachineValues.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

namespace {

// Sets the home and XDG variables for one test and puts the old ones back afterwards.
class XdgEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR"};

    void SetUp() override
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
            ::unsetenv(name);
        }
        ::setenv("HOME", m_folder.Path().c_str(), 1);
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    std::map<std::string, std::string> Values(RegistryRoot root, bool systemWide) const
    {
        std::map<std::string, std::string> byName;
        for (const NewMachineValue& value : NewMachineValues(root, systemWide))
            byName[value.name] = value.text;
        return byName;
    }

    TempFolder                                          m_folder;
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST_F(XdgEnvironment, ShellFoldersFollowTheXdgFolders)
{
    const std::string home = m_folder.Path();
    std::filesystem::create_directories(home + "/.config");
    std::ofstream(home + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                       "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
    const struct {
        const char* name;
        const char* variable;   // set for this case, with `value`
        const char* value;
        RegistryRoot root;
        bool        systemWide;
        const char* valueName;
        std::string expected;
    } cases[] = {
        {"desktop from user-dirs", nullptr, nullptr, RegistryRoot::CurrentUser, false, "Desktop", home + "/Bureau"},
        {"desktop variable", "XDG_DESKTOP_DIR", "/d/top", RegistryRoot::CurrentUser, false, "Desktop", "/d/top"},
        {"relative variable ignored", "XDG_DESKTOP_DIR", "rel", RegistryRoot::CurrentUser, false, "Desktop",
         home + "/Bureau"},
        {"programs", nullptr, nullptr, RegistryRoot::CurrentUser, false, "Programs",
         home + "/.local/share/applications"},
        {"programs in data home", "XDG_DATA_HOME", "/data", RegistryRoot::CurrentUser, false, "Programs",
         "/data/applications"},
        {"startup", nullptr, nullptr, RegistryRoot::CurrentUser, false, "Startup", home + "/.config/autostart"},
        {"user's common programs", nullptr, nullptr, RegistryRoot::LocalMachine, false, "Common Programs",
         home + "/.local/share/applications"},
        {"system programs", nullptr, nullptr, RegistryRoot::LocalMachine, true, "Common Programs",
         "/usr/local/share/applications"},
        {"system startup", nullptr, nullptr, RegistryRoot::LocalMachine, true, "Common Startup", "/etc/xdg/autostart"},
        {"common desktop", nullptr, nullptr, RegistryRoot::LocalMachine, true, "Common Desktop", home + "/Bureau"},
        {"user's program files", nullptr, nullptr, RegistryRoot::LocalMachine, false, "ProgramFilesDir",
         home + "/.local/share"},
        {"system program files", nullptr, nullptr, RegistryRoot::LocalMachine, true, "ProgramFilesDir", "/opt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.variable)
            ::setenv(c.variable, c.value, 1);
        EXPECT_EQ(Values(c.root, c.systemWide)[c.valueName], c.expected);
        if (c.variable)
            ::unsetenv(c.variable);
    }
    EXPECT_TRUE(NewMachineValues(RegistryRoot::ClassesRoot, false).empty());
}

TEST_F(XdgEnvironment, AFolderWithoutAHomeIsLeftOutNotMadeRelative)
{
    ::setenv("HOME", "", 1);
    ::setenv("XDG_DATA_HOME", "/data", 1);
    const auto values = Values(RegistryRoot::CurrentUser, false);
    EXPECT_EQ(values.at("Programs"), "/data/applications");
    for (const auto& [name, text] : values)
        EXPECT_EQ(text.front(), '/') << name;   // a home from the password database, or nothing
}

TEST_F(XdgEnvironment, ANewStoreStartsWithThemOnceAndKeepsWhatProgramsChange)
{
    SetRegistryFolder(m_folder / "reg");
    const auto read = [](const char* name) {
        HKEY  key = nullptr;
        char  text[512] = {};
        DWORD size = sizeof text;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                          0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return std::string("<no key>");
        const bool found = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) ==
                           ERROR_SUCCESS;
        if (found && std::string(name) == "Desktop")
            RegDeleteValueA(key, name);   // a program removes it: it must stay removed
        RegCloseKey(key);
        return found ? std::string(text) : std::string("<none>");
    };
    EXPECT_EQ(read("Desktop"), m_folder.Path() + "/Desktop");
    EXPECT_TRUE(std::filesystem::exists(m_folder / "reg/HKEY_CURRENT_USER.reg"));
    EXPECT_EQ(read("Desktop"), "<none>");
    EXPECT_EQ(read("Startup"), m_folder.Path() + "/.config/autostart");
    SetRegistryFolder("");
}

} // namespace
