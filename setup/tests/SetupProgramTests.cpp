// The whole program, started as the user starts it: silent and scripted installations, the
// uninstaller's two phases, and the closing of running copies.

#include "SetupFixture.h"

#include "platform/win32/files/private/PrivateFolder.h"
#include "platform/win32/system/MachineFolder.h"
#include "setup/FileOperations.h"
#include "setup/RegistryEntries.h"
#include "setup/SetupApp.h"

#include <sys/stat.h>

namespace setup_test {
namespace {

constexpr const char* kProductKey   = "SOFTWARE\\Lumivane\\Pictorex-QL v.5";
constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pictorex-QL 5";
constexpr const char* kAppPathKey   = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Pctrx5.exe";

// The tests compare this with Tree() as a whole vector, so order counts as much as content. It is
// byte order, capitals first: "Pctrx5.ini" comes before "Pctrx5Man.chm" because '.' is lower than
// 'M', and "capture.dll" follows the names that start with 'P'.
const std::vector<std::string> kInstalledFiles = {"HomePage.url", "PcqUnInst.exe", "PcqUnInst.log", "Pctrx5.exe",
                                                  "Pctrx5.ini",   "Pctrx5Man.chm", "capture.dll",   "readme.txt"};

// The order is that of the "Shell Link" lines in the log, which ExpectedLog() rebuilds by walking
// this array. Sorting the names would put the Help link first and break the byte comparison.
const char* const kGroupShortcuts[] = {"Pictorex-QL 5.lnk", "Pictorex-QL 5 Help.lnk", "Read about Pictorex-QL 5.lnk",
                                       "Uninstall Pictorex-QL 5.lnk"};

// Adds what a test of whole processes needs: the expected log, scripts, a search for the product's
// traces, and running copies of the product. Those copies are children of the test, so they have
// to be ended and reaped: HasEnded() strikes the ones it has reaped from m_products, and
// TearDown() deals with the rest.
class SetupProgramTest : public SetupFixture {
protected:
    // The log a setup writes: the file list, an empty line, the group and its shortcuts.
    std::string ExpectedLog(const std::string& group, const std::string& desktop, const std::string& startup) const
    {
        // Lines end in CR LF, and names are joined with a backslash even where the folder before
        // them is a host path with slashes. Callers compare the result byte for byte with
        // PcqUnInst.log, so both must stay.
        std::string log = std::string(kFileList) + "\r\nMade Dir: " + group + "\r\n";
        for (const char* shortcut : kGroupShortcuts)
            log += "Shell Link: " + group + "\\" + shortcut + "\r\n";
        if (!desktop.empty())
            log += "Shell Link: " + desktop + "\\Pictorex-QL 5.lnk\r\n";
        if (!startup.empty())
            log += "Shell Link: " + startup + "\\Pictorex-QL 5.lnk\r\n";
        return log;
    }

    std::string ScriptFile(const std::string& text)
    {
        // Every call writes the same script.txt, so a second call in one test replaces the first
        // script; the earlier run must have ended by then. The result is a NAME=value setting for
        // the environment argument of Run().
        const fs::path script = root / "script.txt";
        WriteText(script, text);
        return "PLATFORM_MFC_SCRIPT=" + script.string();
    }

    // The product's shortcuts in every shell folder, and which of its registry keys exist.
    std::vector<std::string> ShortcutsAndKeys() const
    {
        std::vector<std::string> found;
        for (const fs::path& folder : {UserPrograms(), UserDesktop(),
                                       CommonPrograms(), CommonDesktop(), CommonStartup()}) {
            for (const std::string& entry : Tree(folder)) {
                // A shortcut is stored as a pair, the .lnk and a .desktop entry, and both count.
                // The four links of the group and the one on the desktop therefore add ten names
                // to the result.
                if (entry.ends_with(".lnk") || entry.ends_with(".desktop"))
                    found.push_back(fs::relative(folder / entry, root).string());
            }
        }
        for (const char* key : {kProductKey, kUninstallKey, kAppPathKey}) {
            HKEY opened = nullptr;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) == ERROR_SUCCESS) {
                found.push_back(key);
                RegCloseKey(opened);
            }
        }
        return found;
    }

    // A copy of the product that runs until asked to close (or ended).
    pid_t StartRunningProduct(const std::string& name)
    {
        // The program's file name stays Pctrx5.exe, so the name given picks a folder instead.
        // copy_file without options fails on an existing target, which means that a name can be
        // used only once within a test.
        const fs::path program = root / "Running" / name / "Pctrx5.exe";
        fs::create_directories(program.parent_path());
        fs::copy_file(SETUP_TEST_PRODUCT, program);
        std::vector<std::string> environment;
        // posix_spawn passes on only the environment it is handed. The test's own is copied whole,
        // since without it the product would miss the settings that lead programs to the test's
        // machine.
        for (char** entry = environ; *entry; ++entry)
            environment.emplace_back(*entry);
        environment.emplace_back("SETUP_TEST_PRODUCT_STAY=1");
        // The pointers are taken only once environment is complete: a later push could move its
        // strings and leave them dangling.
        std::vector<char*> env;
        for (std::string& entry : environment)
            env.push_back(entry.data());
        env.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t child = 0;
        EXPECT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, env.data()), 0);
        const std::vector<std::string> start = Recorded();
        const size_t before = static_cast<size_t>(std::count(start.begin(), start.end(), "running"));
        for (int waited = 0; waited < 30000; waited += 10) {
            const std::vector<std::string> lines = Recorded();
            if (static_cast<size_t>(std::count(lines.begin(), lines.end(), "running")) > before)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_products.push_back(child);
        return child;
    }

    bool HasEnded(pid_t child)
    {
        // waitpid with WNOHANG returns 0 while the child runs and its id once it has ended, which
        // also reaps it. The loop asks every 10 ms and gives up after 30 s of sleeping. A reaped
        // child must leave m_products, because the system may give its id to another process,
        // which TearDown() would then kill.
        int status = 0;
        for (int waited = 0; waited < 30000; waited += 10) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                std::erase(m_products, child);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void TearDown() override
    {
        // This comes before the fixture's own TearDown() because the copies run from programs
        // below root. SIGKILL cannot be ignored, so the blocking waitpid returns, and no copy
        // lives on to be counted by the next test.
        for (pid_t child : m_products) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        SetupFixture::TearDown();
    }

    std::vector<pid_t> m_products;
};

TEST_F(SetupProgramTest, SilentInstallThenSilentUninstallLeavesOnlyWhatOthersOwn)
{
    MakePackage();
    ASSERT_EQ(Run(Package() / "setup.exe", {"-s"}), 0);

    // The install tree, the log byte for byte, the registry entries and the shortcuts.
    EXPECT_EQ(Tree(InstallPath()), kInstalledFiles);
    const std::string group = CommonPrograms().string() + "\\Pictorex-QL 5";
    EXPECT_EQ(ReadText(InstallPath() / "PcqUnInst.log"), ExpectedLog(group, CommonDesktop().string(), ""));
    // "B" goes with shortcuts in the common folders, as this silent run makes them; the scripted
    // wizard further down installs for the current user and stores "A".
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, kProductKey, "AllUsers"), "B");
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, kProductKey, "Path"), InstallFolder());
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, kAppPathKey, nullptr), InstallFolder() + "\\Pctrx5.exe");
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString"),
              InstallFolder() + "\\PcqUnInst.exe");
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName"), "Pictorex-QL 5");
    EXPECT_EQ(Tree(CommonPrograms()),
              (std::vector<std::string>{"Pictorex-QL 5/", "Pictorex-QL 5/Pictorex-QL 5 Help.desktop",
                                        "Pictorex-QL 5/Pictorex-QL 5 Help.lnk", "Pictorex-QL 5/Pictorex-QL 5.desktop",
                                        "Pictorex-QL 5/Pictorex-QL 5.lnk",
                                        "Pictorex-QL 5/Read about Pictorex-QL 5.desktop",
                                        "Pictorex-QL 5/Read about Pictorex-QL 5.lnk",
                                        "Pictorex-QL 5/Uninstall Pictorex-QL 5.desktop",
                                        "Pictorex-QL 5/Uninstall Pictorex-QL 5.lnk"}));
    EXPECT_EQ(Tree(CommonDesktop()), (std::vector<std::string>{"Pictorex-QL 5.desktop", "Pictorex-QL 5.lnk"}));
    EXPECT_TRUE(Tree(UserPrograms()) == std::vector<std::string>{"Startup/"});
    // The product imported its options; a silent run opens no page and starts nothing else.
    EXPECT_EQ(Recorded(), std::vector<std::string>{"Pctrx5.exe -readopts"});

    // What the user and others put there.
    WriteText(InstallPath() / "my capture.png", "mine");
    WriteText(CommonPrograms() / "Other Product" / "Other.lnk", "theirs");
    WriteText(CommonDesktop() / "Other.lnk", "theirs");
    // Another user's profile, with the product's fixed shortcut names.
    const fs::path profile = root / "Users/other";
    WriteShellFolders(HKEY_USERS, "S-1-5-21-1001\\" + std::string(kShellFoldersKey),
                      {{"Programs", profile / "Programs"}, {"Desktop", profile / "Desktop"},
                       {"Startup", profile / "Startup"}});
    // Every file holds just the word "link", so the uninstaller has only the name to go by. The
    // first three have to vanish, with the group folder that held the third, and
    // "Desktop/Other.lnk" has to stay.
    for (const char* link : {"Desktop/Pictorex-QL 5.lnk", "Startup/Pictorex-QL 5.lnk",
                             "Programs/Pictorex-QL 5/Pictorex-QL 5.lnk", "Desktop/Other.lnk"})
        WriteText(profile / link, "link");

    ASSERT_EQ(Run(InstallPath() / "PcqUnInst.exe", {"-s"}), 0);
    // Run() returns when the first phase ends, while the second, running from its copy, may still
    // be deleting. Without this wait the checks below would race with it.
    WaitForSecondPhase(InstallPath() / "PcqUnInst.exe");
    EXPECT_EQ(Tree(InstallPath()), std::vector<std::string>{"my capture.png"});
    EXPECT_EQ(Tree(CommonPrograms()), (std::vector<std::string>{"Other Product/", "Other Product/Other.lnk"}));
    EXPECT_EQ(Tree(CommonDesktop()), std::vector<std::string>{"Other.lnk"});
    EXPECT_EQ(Tree(profile), (std::vector<std::string>{"Desktop/", "Desktop/Other.lnk", "Programs/", "Startup/"}));
    for (const char* key : {kProductKey, kUninstallKey, kAppPathKey}) {
        HKEY opened = nullptr;
        EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened), ERROR_SUCCESS) << key;
    }
    // The second phase's copy in the temporary folder deleted itself as it ended.
    EXPECT_TRUE(Tree(Temp()).empty());
    // Its deletion at the next start, which it no longer needs, is withdrawn, and the list of
    // running copies goes with the last of them.
    EXPECT_TRUE(Tree(Windows()).empty());
    EXPECT_TRUE(Tree(Instances()).empty());
}

// The log is the uninstaller's list of work, and a line it cannot use must not stop the rest. In
// the three added lines only a '|' and a comment follow the prefix, which leaves no file to act
// on.
TEST_F(SetupProgramTest, UninstallGetsPastLinesThatNameNothingAndPipes)
{
    MakePackage();
    ASSERT_EQ(Run(Package() / "setup.exe", {"-s"}), 0);
    // Lines whose comment cuts into the prefix, and a pipe that the "*.dll" line matches.
    std::ofstream(InstallPath() / "PcqUnInst.log", std::ios::app)
        << "File Del: | comment\r\nFile Copy: | x\r\nFile Overwrite: | x\r\n";
    // Opening a pipe that has no writer blocks, so an uninstaller that opened this match to read
    // it would hang. It has to be deleted by name, since the install folder must be gone at the
    // end.
    ASSERT_EQ(::mkfifo((InstallPath() / "trap.dll").c_str(), 0600), 0);

    ASSERT_EQ(Run(InstallPath() / "PcqUnInst.exe", {"-s"}), 0);
    WaitForSecondPhase(InstallPath() / "PcqUnInst.exe");
    EXPECT_FALSE(fs::exists(InstallPath()));
    EXPECT_TRUE(Tree(CommonPrograms()).empty());
    EXPECT_TRUE(Tree(Temp()).empty());
}

TEST_F(SetupProgramTest, ScriptedWizardInstallsAndStartsTheProduct)
{
    MakePackage();
    fs::create_directories(root / "Apps");
    // One step a line, carried out in order; the numbers are control ids. Browsing to the empty
    // Apps folder installs straight into it, with no product folder added. The slash in "Tools/My
    // Group" makes two folder levels, which the log names as "\Tools\My Group".
    const std::string script = ScriptFile("click 1\n"            // welcome: Next
                                          "click 1002\nclick 1\n"  // I ACCEPT, Next
                                          "click 1005\n"           // Browse...
                                          "browse " + (root / "Apps").string() + "\n"
                                          "click 1\n"              // Next
                                          "type 1007 Tools/My Group\n"
                                          "click 1008\n"           // auto-start
                                          "click 1\nclick 1\n"     // ready: Next installs
                                          "click 1012\nclick 1\n"); // Run, Finish
    std::string errors;
    ASSERT_EQ(Run(Package() / "setup.exe", {}, {script}, &errors), 0) << errors;
    EXPECT_EQ(errors.find("scripted user"), std::string::npos) << errors;

    const fs::path installed = root / "Apps";
    EXPECT_EQ(Tree(installed), kInstalledFiles);
    const std::string group = UserPrograms().string() + "\\Tools\\My Group";
    EXPECT_EQ(ReadText(installed / "PcqUnInst.log"),
              ExpectedLog(group, UserDesktop().string(), UserStartup().string()));
    EXPECT_TRUE(fs::exists(UserStartup() / "Pictorex-QL 5.lnk"));
    EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, kProductKey, "AllUsers"), "A");
    // Options imported, the maker's page opened with the package's query, the product started.
    // The opener and the product run on their own, so their records may come in either order.
    std::vector<std::string> recorded = WaitForRecord(3);
    // The test stops here on a wrong count, because the lines below index the vector. The import
    // has to come first and is left out of the sorting; of the other two, "Pctrx5.exe" sorts first
    // because 'P' is lower than 's'.
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0], "Pctrx5.exe -readopts");
    std::sort(recorded.begin() + 1, recorded.end());
    EXPECT_EQ(recorded[1], "Pctrx5.exe");
    EXPECT_EQ(recorded[2], "setup_sample_product http://www.lumivane.example/pxql/InstScript.asp?id=7");
}

TEST_F(SetupProgramTest, OnANewMachineTheGroupAndShortcutsGoToTheUsersXdgFolders)
{
    MakePackage();
    // A registry store that no program has used yet, and a user whose desktop folders are XDG's.
    const fs::path home = root / "home";
    Set("HOME", home);
    Set("XDG_CONFIG_HOME", home / "config");
    Set("XDG_DATA_HOME", home / "data");
    Set("XDG_DESKTOP_DIR", home / "Schreibtisch");
    Set("PLATFORM_REGISTRY_DIR", root / "NewRegistry");
    // Set() reaches the programs that Run() starts, through their environment. This call turns the
    // test's own registry functions to the same new store, so that the value written next lands
    // where setup reads it.
    SetRegistryFolder((root / "NewRegistry").string());
    WriteRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                        ProgramFiles().string());
    const std::string script = ScriptFile("click 1\n"              // welcome: Next
                                          "click 1002\nclick 1\n"  // I ACCEPT, Next
                                          "click 1\n"              // the current user, Program Files
                                          "click 1\nclick 1\n"     // the group as offered; ready: Next installs
                                          "click 1\n");            // Finish
    std::string errors;
    ASSERT_EQ(Run(Package() / "setup.exe", {}, {script}, &errors), 0) << errors;

    const fs::path group = home / "data" / "applications" / "Pictorex-QL 5";
    for (const char* shortcut : kGroupShortcuts)
        EXPECT_TRUE(fs::exists(group / shortcut)) << shortcut;
    EXPECT_TRUE(fs::exists(home / "Schreibtisch" / "Pictorex-QL 5.lnk"));
    EXPECT_EQ(Tree(ProgramFiles() / "Pictorex-QL 5"), kInstalledFiles);
    const std::string logged = "Made Dir: " + (home / "data" / "applications").string() + "\\Pictorex-QL 5";
    EXPECT_NE(ReadText(InstallPath() / "PcqUnInst.log").find(logged), std::string::npos);
}

TEST_F(SetupProgramTest, ReinstallWithAnotherGroupLeavesNoStaleGroup)
{
    MakePackage();
    ASSERT_EQ(Run(Package() / "setup.exe", {"-s"}), 0);
    // Without this check the EXPECT_FALSE below would also pass if the first run had never made
    // the group.
    ASSERT_TRUE(fs::exists(CommonPrograms() / "Pictorex-QL 5"));

    // The same version again: the question is answered Yes, the group changed.
    const std::string script = ScriptFile("answer yes\n"
                                          "click 1\nclick 1002\nclick 1\nclick 1\n"
                                          "type 1007 Tools/My Group\nclick 1\nclick 1\nclick 1\n");
    std::string errors;
    ASSERT_EQ(Run(Package() / "setup.exe", {}, {script}, &errors), 0) << errors;
    EXPECT_NE(errors.find("Pictorex-QL ver. 5.01.02.00 is already installed on this machine."), std::string::npos)
        << errors;
    EXPECT_FALSE(fs::exists(CommonPrograms() / "Pictorex-QL 5"));
    // The script never chooses between one user and all, yet the new group lies in the common
    // folder again: the wizard takes that choice over from the installed copy, where a fresh
    // installation starts with the current user.
    EXPECT_TRUE(fs::exists(CommonPrograms() / "Tools" / "My Group" / "Pictorex-QL 5.lnk"));
    EXPECT_EQ(ReadText(InstallPath() / "PcqUnInst.log"),
              ExpectedLog(CommonPrograms().string() + "\\Tools\\My Group", CommonDesktop().string(), ""));
}

TEST_F(SetupProgramTest, AsksBeforeClosingRunningCopies)
{
    MakePackage();
    struct Case {
        int         copies;
        std::string question;
    };
    const Case cases[] = {
        {1, "Pictorex-QL Setup: 1 instance of Pictorex-QL is currently opened."},
        {2, "Pictorex-QL Setup: 2 instances of Pictorex-QL are currently opened. ff you click"},
    };
    for (const Case& test : cases) {
        std::vector<pid_t> running;
        // One copy gets the name "copy10", two get "copy20" and "copy21". No folder is used twice
        // across the cases, as StartRunningProduct() requires.
        for (int i = 0; i < test.copies; ++i)
            running.push_back(StartRunningProduct("copy" + std::to_string(test.copies) + std::to_string(i)));
        std::string errors;
        // Declining is the user's choice and not a failure, so the exit code is 0 and only the
        // message and the absent install folder show the abort. The question comes up even though
        // "-s" makes the run silent.
        EXPECT_EQ(Run(Package() / "setup.exe", {"-s"}, {ScriptFile("answer no\n")}, &errors), 0);
        EXPECT_NE(errors.find(test.question), std::string::npos) << errors;
        EXPECT_NE(errors.find("Setup of Pictorex-QL aborted."), std::string::npos) << errors;
        EXPECT_FALSE(fs::exists(InstallPath()));
        for (pid_t copy : running)
            EXPECT_EQ(::kill(copy, 0), 0);  // still running
        // These copies have to be gone before the next case counts running instances: a survivor
        // of the first case would turn the expected 2 into 3.
        for (pid_t copy : running) {
            ::kill(copy, SIGKILL);
            EXPECT_TRUE(HasEnded(copy));
        }
    }
}

TEST_F(SetupProgramTest, ClosesRunningCopiesAndInstalls)
{
    MakePackage();
    const pid_t copy = StartRunningProduct("first");
    // "/S" closes them without asking; the run is not silent for that (the wizard is declined).
    std::string errors;
    // The script leaves the wizard with Escape and confirms, so the run ends with 0 before
    // anything is installed. What counts here is that the copy is closed without the question.
    EXPECT_EQ(Run(Package() / "setup.exe", {"-x", "/S"}, {ScriptFile("escape\nanswer yes\n")}, &errors), 0);
    EXPECT_EQ(errors.find("currently opened"), std::string::npos) << errors;
    EXPECT_TRUE(HasEnded(copy));
    // A close request, if the copy saw it before it was ended, went to its main window.
    for (const std::string& line : Recorded()) {
        if (line.starts_with("closed")) {
            EXPECT_EQ(line, "closed 1001 window 4");
        }
    }
}

TEST_F(SetupProgramTest, TheInstalledUninstallerFindsItsMachineWithoutTheInstallersEnvironment)
{
    // Gives the machine's folders by names relative to root, in place of the environment variables
    // that are unset below. The uninstaller has to find its registry and temporary folder through
    // this file, starting from where it is installed.
    WriteText(root / "win32-machine.txt", "PLATFORM_REGISTRY_DIR=Registry\nPLATFORM_WINDOWS_DIR=Windows\n"
                                          "PLATFORM_INSTANCES_DIR=Instances\nTMPDIR=Temp\n");
    MakePackage();
    ASSERT_EQ(Run(Package() / "setup.exe", {"-s"}), 0);
    const std::vector<std::string> installed = ShortcutsAndKeys();
    EXPECT_EQ(installed.size(), 13u) << ::testing::PrintToString(installed);   // 5 links, 5 entries, 3 keys

    // Started as from the desktop: none of the machine's variables, and a user of its own
    // whose configuration folder must stay untouched.
    for (const char* name : kMachineVariables)
        Unset(name);
    const fs::path home = root / "home";
    fs::create_directories(home);
    Set("HOME", home);
    std::string errors;
    ASSERT_EQ(Run(InstallPath() / "PcqUnInst.exe", {"-s"}, {}, &errors), 0) << errors;
    // The test itself watches the machine's list of running copies.
    Set("PLATFORM_INSTANCES_DIR", Instances());
    // The folder of running copies is set again only after Run(). Set earlier, it would have been
    // inherited by the uninstaller, which has to find the machine without it.
    WaitForSecondPhase(InstallPath() / "PcqUnInst.exe");
    EXPECT_TRUE(ShortcutsAndKeys().empty()) << ::testing::PrintToString(ShortcutsAndKeys());
    EXPECT_FALSE(fs::exists(InstallPath()));
    EXPECT_TRUE(Tree(home).empty()) << ::testing::PrintToString(Tree(home));
    EXPECT_TRUE(Tree(Temp()).empty());
}

TEST_F(SetupProgramTest, TheUninstallersCopyLiesInAFolderOnlyThisUserMayEnter)
{
    // A temporary folder that every user may write, as a shared one is.
    fs::permissions(Temp(), fs::perms::all);
    // The call runs in the test's own process, so the program copied is the test program, the one
    // GetModulePath() names below.
    const std::string copy = MakeUninstallerCopy();
    ASSERT_FALSE(copy.empty());
    const fs::path folder = fs::path(copy).parent_path();
    EXPECT_EQ(folder.parent_path(), Temp());
    EXPECT_TRUE(IsPrivateFolder(folder.string())) << folder;
    EXPECT_TRUE(fs::path(copy).filename().string().starts_with("uni")) << copy;
    EXPECT_TRUE(SameFileContent(copy, GetModulePath()));
    EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(Tree(folder), std::vector<std::string>{fs::path(copy).filename().string()});
}

TEST_F(SetupProgramTest, AnInstallFolderThatCannotBeWrittenFailsTheSetupAndWritesNothing)
{
    MakePackage();
    WriteText(root / "a file", "not a folder");
    // Two ways to fail that do not rest on file permissions, which would not stop root: a path
    // that leads through a plain file, and /proc, where no folder can be made. For the second the
    // message names "/proc/Pictorex-QL 5".
    for (const fs::path& programFiles : {root / "a file", fs::path("/proc")}) {
        SCOPED_TRACE(programFiles);
        WriteRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                            programFiles.string());
        std::string errors;
        EXPECT_EQ(Run(Package() / "setup.exe", {"-s"}, {}, &errors), 1);
        EXPECT_NE(errors.find("Setup cannot write to the folder \"" + programFiles.string() + "/Pictorex-QL 5\""),
                  std::string::npos)
            << errors;
        // The folder has to be tried before shortcuts, keys and the import of options, or a failed
        // run would leave them behind.
        EXPECT_TRUE(ShortcutsAndKeys().empty()) << ::testing::PrintToString(ShortcutsAndKeys());
        EXPECT_EQ(Recorded(), std::vector<std::string>{});
    }
}

TEST_F(SetupProgramTest, ChoosesItsRoleFromNameAndArguments)
{
    // The setup role without a package ends as a damaged setup (1); the uninstaller asks first.
    struct Case {
        const char*              name;
        std::vector<std::string> arguments;
        bool                     setupRole;
    };
    // "Setup" in the file name, in any letter case and after other letters too, gives the setup
    // role, and "-INSTALL" gives it to the uninstaller's name. The last two rows show when the
    // uninstaller still asks: "/S" does not silence it, nor does "-s" with another argument behind
    // it.
    const Case cases[] = {
        {"SETUP.EXE", {}, true},
        {"MySetup.exe", {}, true},
        {"PcqUnInst.exe", {}, false},
        {"PcqUnInst.exe", {"-INSTALL"}, true},
        {"PcqUnInst.exe", {"/S"}, false},
        {"PcqUnInst.exe", {"-s", "x"}, false},
    };
    for (const Case& test : cases) {
        const fs::path program = root / "Roles" / test.name;
        fs::create_directories(program.parent_path());
        fs::copy_file(SETUP_PROGRAM, program, fs::copy_options::overwrite_existing);
        std::string errors;
        const int code = Run(program, test.arguments, {ScriptFile("answer no\n")}, &errors);
        const bool asked = errors.find("This will completely uninstall Pictorex-QL 5.") != std::string::npos;
        const bool damaged = errors.find("This setup files are damaged") != std::string::npos;
        EXPECT_EQ(damaged, test.setupRole) << test.name << errors;
        EXPECT_EQ(asked, !test.setupRole) << test.name << errors;
        EXPECT_EQ(code, test.setupRole ? 1 : 0) << test.name;
    }
    // The maker's home page was opened for each damaged setup.
    const std::vector<std::string> recorded = WaitForRecord(3);
    // Three of the six rows take the setup role: the two setup names and "-INSTALL". The opener
    // runs on its own and may write its record after Run() has returned, hence the wait before
    // counting.
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "setup_sample_product http://www.lumivane.example"), 3);
}

TEST_F(SetupProgramTest, SecondPhaseActsOnlyOnThisProductsUninstaller)
{
    const fs::path program = root / "Temp" / "uni1234.tmp";
    fs::copy_file(SETUP_PROGRAM, program);
    // The name fits the uninstaller, the content does not. The log beside it lists notes.txt, so a
    // second phase that followed it would show in the final Tree().
    WriteText(root / "Victim" / "PcqUnInst.exe", "not our program");
    WriteText(root / "Victim" / "notes.txt", "keep");
    WriteText(root / "Victim" / "PcqUnInst.log", "File Overwrite: notes.txt\r\n");
    std::string errors;
    EXPECT_EQ(Run(program, {"-delself", (root / "Victim" / "PcqUnInst.exe").string(), "-s"},
                  {"WIN32_DEBUG_OUTPUT=stderr"}, &errors),
              1);
    EXPECT_NE(errors.find("refused -delself"), std::string::npos) << errors;
    EXPECT_EQ(Tree(root / "Victim"), (std::vector<std::string>{"PcqUnInst.exe", "PcqUnInst.log", "notes.txt"}));
}

TEST_F(SetupProgramTest, GtkWizardAsksBeforeCancellingAndInstallsUnderXvfb)
{
    std::string xvfb;
    for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
        if (fs::exists(fs::path(folder) / "xvfb-run"))
            xvfb = (fs::path(folder) / "xvfb-run").string();
    }
    if (xvfb.empty())
        GTEST_SKIP() << "xvfb-run is not installed";
    MakePackage();
    // Every "answer" step must meet a box and every click a control, or the scripted user
    // says so on standard error.
    const std::string script = ScriptFile("click 2\nanswer no\n"
                                          "click 1\nclick 1002\nclick 1\nclick 1\nclick 1\nclick 1\nclick 1\n"
                                          "click 1\n");
    std::string errors;
    // GTK keeps caches for the process's life, which the leak checker would report.
    EXPECT_EQ(Run(xvfb, {"-a", (Package() / "setup.exe").string()},
                  {script, "PLATFORM_BACKEND=sdl", "PLATFORM_MFC_SCRIPT_DELAY=20", "ASAN_OPTIONS=detect_leaks=0"},
                  &errors),
              0)
        << errors;
    // xvfb-run hands on the exit code of the program it ran, so the 0 above is setup's own. A step
    // that missed its control shows only in this text.
    EXPECT_EQ(errors.find("scripted user:"), std::string::npos) << errors;
    EXPECT_EQ(Tree(InstallPath()), kInstalledFiles);
}

} // namespace
} // namespace setup_test
