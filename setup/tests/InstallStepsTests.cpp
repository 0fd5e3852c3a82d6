/*
 * Runs InstallFiles() in process on a prepared package and checks what it leaves behind: the log,
 * the shortcuts, the registry and the record of the started product. SetUp() arranges a first
 * installation; a test then changes SetupState, the shell folder values or the environment before
 * the call. The installed log begins with the package's file list, and the group and shortcuts are
 * appended to it; LogTail() gives the assertions that second part.
 */
#include "SetupFixture.h"

#include "platform/win32/ui/MessageBox.h"
#include "setup/InstallSteps.h"
#include "setup/ProductNames.h"

namespace setup_test {
namespace {

class InstallStepsTest : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        PrepareFreshInstall();
    }
    std::string LogTail() const
    {
        const std::string log = ReadText(InstallPath() / "PcqUnInst.log");
        // Skips the list by length without comparing it. A log shorter than the list, such as a
        // missing one read as empty, makes substr throw and fails the test.
        return log.substr(std::string(kFileList).size());
    }
};

TEST_F(InstallStepsTest, NormalisesTheGroupNameAndMakesNestedGroups)
{
    // Blanks, tabs and separators are stripped from both ends and "/" becomes "\". The result is
    // written back to SetupState, so later steps see "Tools\My Group".
    SetupState::groupName      = " /Tools/My Group/\t";
    SetupState::addDesktopIcon = false;
    EXPECT_EQ(InstallFiles(), 0);
    EXPECT_EQ(SetupState::groupName, "Tools\\My Group");
    const std::string group = UserPrograms().string() + "\\Tools\\My Group";
    EXPECT_EQ(LogTail(), "\r\nMade Dir: " + group + "\r\n"
                         "Shell Link: " + group + "\\Pictorex-QL 5.lnk\r\n"
                         "Shell Link: " + group + "\\Pictorex-QL 5 Help.lnk\r\n"
                         "Shell Link: " + group + "\\Read about Pictorex-QL 5.lnk\r\n"
                         "Shell Link: " + group + "\\Uninstall Pictorex-QL 5.lnk\r\n");
    EXPECT_TRUE(Tree(UserDesktop()).empty());
    EXPECT_TRUE(Tree(UserStartup()).empty());
}

TEST_F(InstallStepsTest, PlacesShortcutsByGroupAndOptions)
{
    struct Case {
        const char* group;
        bool        allUsers, desktop, autoStart;
        fs::path    programs, desktopFolder, startupFolder;
    };
    const Case cases[] = {
        {"", false, false, true, UserPrograms(), {}, UserStartup()},
        {"Pictorex-QL 5", true, true, false, CommonPrograms() / "Pictorex-QL 5", CommonDesktop(), {}},
    };
    for (const Case& test : cases) {
        // InstallFiles() rewrites the group name and the options outlive a call, so all four are
        // set anew for each case.
        SetupState::groupName      = test.group;
        SetupState::allUsers       = test.allUsers;
        SetupState::addDesktopIcon = test.desktop;
        SetupState::autoStart      = test.autoStart;
        InstallFiles();
        // An empty group gives the Programs folder with a separator, and its links a second one.
        const std::string group =
            (test.allUsers ? CommonPrograms() : UserPrograms()).string() + "\\" + test.group;
        // Only the start is compared, because the lines that follow depend on the options of the
        // case.
        EXPECT_TRUE(LogTail().starts_with("\r\nMade Dir: " + group + "\r\nShell Link: " + group + "\\Pictorex-QL 5.lnk"))
            << LogTail();
        EXPECT_TRUE(fs::exists(test.programs / "Uninstall Pictorex-QL 5.lnk"));
        // For a case without this shortcut the folder is empty, and the path is the bare file
        // name, looked up in the current directory.
        EXPECT_EQ(fs::exists(test.desktopFolder / "Pictorex-QL 5.lnk"), test.desktop);
        EXPECT_EQ(fs::exists(test.startupFolder / "Pictorex-QL 5.lnk"), test.autoStart);
        // The next case must start without an installed folder, or its log could hold lines of
        // this one.
        fs::remove_all(InstallPath());
    }
}

TEST_F(InstallStepsTest, LogsTheGroupEvenWhenItCannotBeMade)
{
    // Neither "No" nor "Such" exists. The log still gets the "Made Dir: " line, but no "Shell
    // Link: " line follows, as no shortcut could be placed.
    WriteRegistryString(HKEY_CURRENT_USER, kShellFoldersKey, "Programs", (root / "No" / "Such").string());
    SetupState::addDesktopIcon = false;
    InstallFiles();
    EXPECT_EQ(LogTail(), "\r\nMade Dir: " + (root / "No" / "Such").string() + "\\Pictorex-QL 5\r\n");
}

TEST_F(InstallStepsTest, RefusesWithoutWritingWhenAShellFolderItNeedsIsNotNamed)
{
    // Each case turns on just the options that need the missing value; the other shell folders
    // stay named.
    const struct {
        bool        allUsers, desktop, autoStart;
        HKEY        root;
        const char* missing;
    } cases[] = {
        {false, false, false, HKEY_CURRENT_USER, "Programs"},
        {false, true, false, HKEY_CURRENT_USER, "Desktop"},
        {true, false, true, HKEY_LOCAL_MACHINE, "Common Startup"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.missing);
        // Kept so that the end of the loop can put the value back, and the next case lacks only
        // its own.
        const std::string named = ReadRegistryString(test.root, kShellFoldersKey, test.missing);
        HKEY folders = nullptr;
        ASSERT_EQ(RegOpenKeyExA(test.root, kShellFoldersKey, 0, KEY_ALL_ACCESS, &folders), ERROR_SUCCESS);
        RegDeleteValueA(folders, test.missing);
        RegCloseKey(folders);
        SetupState::allUsers       = test.allUsers;
        SetupState::addDesktopIcon = test.desktop;
        SetupState::autoStart      = test.autoStart;
        // Otherwise the message of the previous case would still be on record when this one is
        // checked.
        ResetMessageBoxRecord();
        const auto userPrograms = Tree(UserPrograms()), commonPrograms = Tree(CommonPrograms());

        // The refusal has to come before the first write: the checks below find no install folder,
        // no "Path" value and both Programs trees unchanged.
        EXPECT_EQ(InstallFiles(), 1);
        EXPECT_NE(LastMessageBox().text.find(std::string("\"") + test.missing + "\""), std::string::npos)
            << LastMessageBox().text;
        EXPECT_FALSE(fs::exists(InstallPath()));
        EXPECT_EQ(ReadRegistryString(HKEY_LOCAL_MACHINE, (std::string("SOFTWARE\\") + product::kMaker + "\\" + product::kProductKey).c_str(),
                                     "Path"),
                  "");
        EXPECT_EQ(Tree(UserPrograms()), userPrograms);
        EXPECT_EQ(Tree(CommonPrograms()), commonPrograms);
        WriteRegistryString(test.root, kShellFoldersKey, test.missing, named);
    }
}

TEST_F(InstallStepsTest, RunFromTheInstallFolderAppendsToItsList)
{
    // Source and destination are now one folder, so the file list is also the installed log. It
    // must survive whole, with the new lines after it.
    SetupState::setupFolder = SetupState::installFolder;
    fs::create_directories(InstallPath());
    for (const auto& entry : fs::directory_iterator(Package()))
        fs::copy_file(entry.path(), InstallPath() / entry.path().filename());
    SetupState::addDesktopIcon = false;
    InstallFiles();
    EXPECT_TRUE(ReadText(InstallPath() / "PcqUnInst.log").starts_with(std::string(kFileList) + "\r\nMade Dir: "));
    EXPECT_FALSE(fs::exists(InstallPath() / "setup.exe.old"));
}

TEST_F(InstallStepsTest, ImportsTheOptionsOfTheSelfExtractingPackage)
{
    WriteText(root / "Download" / "Pctrx5.ini", "[From the package]\r\n");
    // The variable names the package program, which need not exist here; the options file beside
    // it wins over the "[Options]" one in Package().
    Set("sfxname", root / "Download" / "pxql5.exe");
    InstallFiles();
    EXPECT_EQ(ReadText(InstallPath() / "Pctrx5.ini"), "[From the package]\r\n");
    // Read without waiting, so the product must have written its line before InstallFiles()
    // returns.
    EXPECT_EQ(Recorded(), std::vector<std::string>{"Pctrx5.exe -readopts"});

    // Without an options file anywhere, the product is not started.
    fs::remove(root / "Download" / "Pctrx5.ini");
    fs::remove(Package() / "Pctrx5.ini");
    // The line of the first start would otherwise be read again; a missing record reads as empty.
    fs::remove(Record());
    InstallFiles();
    EXPECT_TRUE(Recorded().empty());
}

} // namespace
} // namespace setup_test
