#pragma once
// A machine of its own for each setup test: a temporary root holding the registry, the
// Windows and temporary folders, the list of running copies, the shell folders of the user and
// of all users, Program Files, and a setup package (the file list, the product and its files).
// In-process code and the programs the test starts both see it (environment variables).

#include "platform/instances/InstanceManager.h"
#include "platform/mfc/ScriptedUser.h"
#include "platform/shell/ChangeNotify.h"
#include "platform/win32/files/Folders.h"
#include "platform/win32/registry/Profile.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/system/output/Console.h"
#include "platform/win32/tests/ChildProcessGuard.h"
#include "setup/RegistryEntries.h"
#include "setup/SetupState.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace setup_test {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every file and folder below `root`, as relative paths ("a/b/" for folders), sorted.
inline std::vector<std::string> Tree(const fs::path& root)
{
    std::vector<std::string> entries;
    if (!fs::exists(root))
        return entries;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        entries.push_back(fs::relative(entry.path(), root).string() + (entry.is_directory() ? "/" : ""));
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The file list of the test package.
constexpr const char* kFileList = "File Copy: Pctrx5.exe\r\n"
                                  "File Copy: setup.exe > PcqUnInst.exe\r\n"
                                  "File Copy: *.dll\r\n"
                                  "File Copy: readme.txt\r\n"
                                  "File Copy: Pctrx5Man.chm\r\n"
                                  "File Copy: HomePage.url\r\n"
                                  "File Overwrite: Pctrx5.ini\r\n"
                                  "File Del: old.hlp | no longer shipped\r\n";

class SetupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "setup-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        for (const fs::path& folder : {Registry(), Windows(), Temp(), Instances(), UserPrograms(), UserDesktop(),
                                      UserStartup(), CommonPrograms(), CommonDesktop(), CommonStartup(), ProgramFiles(),
                                      Package()})
            fs::create_directories(folder);
        Set("PLATFORM_BACKEND", "headless");
        Set("PLATFORM_REGISTRY_DIR", Registry());
        Set("PLATFORM_WINDOWS_DIR", Windows());
        Set("PLATFORM_INSTANCES_DIR", Instances());
        Set("TMPDIR", Temp());
        Set("SETUP_TEST_RECORD", Record());
        Set("PLATFORM_OPENER", SETUP_TEST_PRODUCT);
        SetRegistryFolder(Registry().string());
        SetWindowsFolder(Windows().c_str());
        ::unsetenv("sfxname");

        WriteShellFolders(HKEY_CURRENT_USER, kShellFoldersKey,
                          {{"Programs", UserPrograms()}, {"Desktop", UserDesktop()}, {"Startup", UserStartup()}});
        WriteShellFolders(HKEY_LOCAL_MACHINE, kShellFoldersKey,
                          {{"Common Programs", CommonPrograms()}, {"Common Desktop", CommonDesktop()},
                           {"Common Startup", CommonStartup()}});
        WriteRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                            ProgramFiles().string());

        SetupState::Reset();
        user = std::make_shared<ScriptedUser>();
        SetScriptedUser(user);
        ClearShellChangeNotifications();
        SetDebugOutputCapture(&debugOutput);
    }

    void TearDown() override
    {
        SetDebugOutputCapture(nullptr);
        SetWindowsFolder(nullptr);
        SetScriptedUser(nullptr);
        SetupState::Reset();
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
            if (saved->second)
                ::setenv(saved->first.c_str(), saved->second->c_str(), 1);
            else
                ::unsetenv(saved->first.c_str());
        }
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Sets a variable for the test's life; TearDown restores what was there.
    void Set(const char* name, const fs::path& value)
    {
        const char* before = std::getenv(name);
        m_saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }

    // Removes a variable for the test's life; TearDown restores it.
    void Unset(const char* name)
    {
        const char* before = std::getenv(name);
        m_saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
        ::unsetenv(name);
    }

    static void WriteShellFolders(HKEY rootKey, const std::string& key,
                                  std::initializer_list<std::pair<const char*, fs::path>> values)
    {
        for (const auto& [name, folder] : values)
            WriteRegistryString(rootKey, key.c_str(), name, folder.string());
    }

    // The setup package: the file list, this build's setup program and a product carrying
    // version 5.1.2.0, and the product's other files.
    void MakePackage()
    {
        WriteText(Package() / "PcqUnInst.log", kFileList);
        fs::copy_file(SETUP_PROGRAM, Package() / "setup.exe");
        fs::copy_file(SETUP_TEST_PRODUCT, Package() / "Pctrx5.exe");
        WriteText(Package() / "capture.dll", "dll");
        WriteText(Package() / "readme.txt", "Read me.\r\n");
        WriteText(Package() / "Pctrx5Man.chm", "help");
        WriteText(Package() / "HomePage.url", "[InternetShortcut]\r\nURL=http://www.lumivane.example/?id=7\r\n");
        WriteText(Package() / "agreement.txt", "The licence.\r\n");
        WriteText(Package() / "Pctrx5.ini", "[Options]\r\n");
    }

    // The package, and the state of a first installation from it into InstallFolder() with the
    // group "Pictorex-QL 5".
    void PrepareFreshInstall()
    {
        MakePackage();
        SetupState::setupFolder   = Package().string();
        SetupState::installFolder = InstallFolder();
        SetupState::freshInstall  = true;
        SetupState::groupName     = "Pictorex-QL 5";
    }

    // Runs a program with the test's environment (plus `extra`), waits for it, answers its exit
    // status; its standard error goes to `errors`.
    int Run(const fs::path& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& extra = {}, std::string* errors = nullptr)
    {
        std::vector<std::string> argv = {program.string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> args;
        for (std::string& argument : argv)
            args.push_back(argument.data());
        args.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            environment.emplace_back(*entry);
        environment.insert(environment.end(), extra.begin(), extra.end());
        std::vector<char*> env;
        for (std::string& entry : environment)
            env.push_back(entry.data());
        env.push_back(nullptr);

        const fs::path errorFile = root / "stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        const int started = posix_spawn(&child, program.c_str(), &actions, nullptr, args.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0)
            return -1;
        const int code = CChildProcessGuard(child).Wait();
        if (errors)
            *errors = ReadText(errorFile);
        return code;
    }

    // Waits (a minute at most) for the second phase of an uninstallation, which runs on its
    // own: until it has deleted the first phase's program and no copy is running any more.
    void WaitForSecondPhase(const fs::path& firstPhase)
    {
        COXInstanceManager observer("Lumivane.Pictorex-QL.v4", 0);
        for (int waited = 0; waited < 60000 && (fs::exists(firstPhase) || observer.GetNumberOfInstances() > 0);
             waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(fs::exists(firstPhase));
        EXPECT_EQ(observer.GetNumberOfInstances(), 0u);
    }

    std::vector<std::string> Recorded() const
    {
        std::vector<std::string> lines;
        std::istringstream text(ReadText(Record()));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    // The record once it has `lines` lines (waiting a minute at most for programs that run on
    // their own), in the order the starts happened.
    std::vector<std::string> WaitForRecord(size_t lines) const
    {
        for (int waited = 0; waited < 60000 && Recorded().size() < lines; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Recorded();
    }

    fs::path Registry() const { return root / "Registry"; }
    fs::path Windows() const { return root / "Windows"; }
    fs::path Temp() const { return root / "Temp"; }
    fs::path Instances() const { return root / "Instances"; }
    fs::path Record() const { return root / "record.txt"; }
    fs::path UserPrograms() const { return root / "Users/me/Start Menu/Programs"; }
    fs::path UserDesktop() const { return root / "Users/me/Desktop"; }
    fs::path UserStartup() const { return root / "Users/me/Start Menu/Programs/Startup"; }
    fs::path CommonPrograms() const { return root / "Users/All/Programs"; }
    fs::path CommonDesktop() const { return root / "Users/All/Desktop"; }
    fs::path CommonStartup() const { return root / "Users/All/Startup"; }
    fs::path ProgramFiles() const { return root / "Program Files"; }
    fs::path Package() const { return root / "Package"; }
    // The default destination, as the program spells it.
    std::string InstallFolder() const { return ProgramFiles().string() + "/Pictorex-QL 5"; }
    fs::path InstallPath() const { return ProgramFiles() / "Pictorex-QL 5"; }

    fs::path                      root;
    std::shared_ptr<ScriptedUser> user;
    std::string                   debugOutput;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace setup_test
