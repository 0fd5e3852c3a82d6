/*
 * Carries out the installation from the values in SetupState, which the wizard pages have filled
 * in by then. Two checks come first and are the only steps that can make it fail; once they pass,
 * a step that fails does not stop those after it. Old logs are replayed before the new list is
 * copied over them, and the copied list then grows into the new log as the group is made.
 * Shortcuts and registry entries follow the files they point at, and the product itself is started
 * last, only to import options.
 */
#include "setup/InstallSteps.h"

#include "platform/mfc/WinApp.h"
#include "platform/win32/files/Files.h"
#include "platform/win32/files/writing/TempFiles.h"
#include "setup/FileOperations.h"
#include "setup/InstallLog.h"
#include "setup/ProductNames.h"
#include "setup/ProgramStart.h"
#include "setup/RegistryEntries.h"
#include "setup/SetupResources.h"
#include "setup/SetupState.h"
#include "setup/Shortcuts.h"

#include <algorithm>
#include <cstdlib>

namespace {

// "/Tools/My Group/ " becomes "Tools\My Group".
std::string NormaliseGroupName(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    constexpr const char* kTrimmed = " \t\r\n\\";
    const size_t first = name.find_first_not_of(kTrimmed);
    // A name of nothing but blanks and separators becomes empty, which makes the Programs folder
    // itself the group.
    if (first == std::string::npos)
        return {};
    return name.substr(first, name.find_last_not_of(kTrimmed) - first + 1);
}

void MakeProgramGroup(const std::string& installLog)
{
    const std::string programs = ReadShellFolder(ShellFolder::Programs, SetupState::allUsers);
    // A reference, so the normalised name replaces the typed one in SetupState.
    std::string& group = SetupState::groupName;
    group = NormaliseGroupName(group);
    // CreateDirectoryA makes one level at a time, so parents come first: "Tools\My Group" makes
    // "Tools" here and the whole path below. A parent that already exists just fails harmlessly.
    for (size_t at = group.find('\\', 1); at != std::string::npos; at = group.find('\\', at + 1))
        CreateDirectoryA((programs + "\\" + group.substr(0, at)).c_str(), nullptr);
    const std::string groupFolder = programs + "\\" + group;
    CreateDirectoryA(groupFolder.c_str(), nullptr);
    // Only the innermost folder is logged; UndoLoggedLinksAndDirs works upwards from it through
    // the emptied parents.
    AppendLogLine(installLog, "Made Dir: " + groupFolder);
    // Tested by existence, not by the result above, because a group left from before is just as
    // good.
    if (!FileExists(groupFolder))
        return;
    const std::string& folder = SetupState::installFolder;
    const std::pair<UINT, const char*> shortcuts[] = {
        {IDS_PRODUCT_NAME, product::kProgramFile},
        {IDS_HELP_SHORTCUT, product::kHelpFile},
        {IDS_README_SHORTCUT, product::kReadme},
        {IDS_UNINSTALL_SHORTCUT, product::kUninstaller},
    };
    for (const auto& [name, target] : shortcuts)
        CreateShortcut(folder + "\\" + target, groupFolder + "\\" + LoadResString(name) + ".lnk");
}

// Every shell folder this installation puts a group or a shortcut in must be named by the
// registry: an unnamed one would put them at the top of the file system. Says which is missing.
bool NeededShellFoldersAreKnown()
{
    const bool allUsers = SetupState::allUsers;
    const std::pair<ShellFolder, bool> needed[] = {
        {ShellFolder::Programs, true},
        {ShellFolder::Desktop, SetupState::addDesktopIcon},
        {ShellFolder::Startup, SetupState::autoStart},
    };
    for (const auto& [folder, wanted] : needed) {
        if (!wanted || !ReadShellFolder(folder, allUsers).empty())
            continue;
        const std::string text = std::string("Setup cannot find the \"") + ShellFolderValue(folder, allUsers) +
                                 "\" folder of this computer. Installation aborted.";
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONHAND);
        return false;
    }
    return true;
}

// The destination must take files before any shortcut or registry entry names it: entries
// pointing at a folder that never filled would leave a failed installation looking done.
// Makes the folder when missing; says so and leaves nothing behind when it cannot be written.
bool DestinationIsWritable()
{
    const std::string& folder = SetupState::installFolder;
    // True only when this call made the folder, so a folder that was already there is never
    // removed below.
    const bool made = !FileExists(folder) && CreateDirectoryA(folder.c_str(), nullptr);
    char probe[MAX_PATH];
    // With 0 as the number, GetTempFileNameA creates the file as well as naming it, so success
    // proves that the folder takes files; the probe must then be deleted.
    if (GetTempFileNameA(folder.c_str(), "pcq", 0, probe) != 0) {
        DeleteFileA(probe);
        return true;
    }
    if (made)
        RemoveDirectoryA(folder.c_str());
    const std::string text = "Setup cannot write to the folder \"" + folder + "\". Installation aborted.";
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONHAND);
    return false;
}

} // namespace

int InstallFiles()
{
    // The shell folders are checked first, so that a missing one stops setup before the
    // destination folder is made.
    if (!NeededShellFoldersAreKnown() || !DestinationIsWritable())
        return 1;

    const std::string& setupFolder = SetupState::setupFolder;
    const std::string& installFolder = SetupState::installFolder;
    // The same file name in two folders: the one in the setup folder is the list to read, the one
    // in the install folder the log to extend.
    const std::string fileList = setupFolder + "\\" + product::kInstallLog;
    const std::string installLog = installFolder + "\\" + product::kInstallLog;

    // Must come before the copying, which replaces the old log and with it the record of the
    // earlier groups and shortcuts. The "File Del: " lines come from the new list, since it knows
    // which older files are obsolete.
    if (!SetupState::freshInstall) {
        UndoLoggedLinksAndDirs(installFolder + "\\" + product::kOlderInstallLog);
        UndoLoggedLinksAndDirs(installLog);
        DeleteLoggedFiles(fileList, installFolder, "File Del: ");
    }
    CopyFilesFromList(fileList);
    CopyMatchingFiles(product::kInstallLog, setupFolder, installFolder);
    // Ends a last line that may lack its line break, so that "Made Dir: " starts a line of its
    // own; the log readers ignore the empty line.
    AppendLogLine(installLog, "");

    MakeProgramGroup(installLog);
    const std::string program = installFolder + "\\" + product::kProgramFile;
    const std::string shortcutName = LoadResString(IDS_PRODUCT_NAME) + ".lnk";
    if (SetupState::addDesktopIcon)
        CreateShortcut(program, ReadShellFolder(ShellFolder::Desktop, SetupState::allUsers) + "\\" + shortcutName);
    if (SetupState::autoStart)
        CreateShortcut(program, ReadShellFolder(ShellFolder::Startup, SetupState::allUsers) + "\\" + shortcutName);

    WriteProductEntries();

    // An unset variable or a bare file name gives an empty folder and skips this source. Options
    // lying beside the package win over those in the setup folder.
    const char* packageName = std::getenv("sfxname");
    const std::string packageFolder = GetParentFolder(packageName ? packageName : "");
    bool copied = !packageFolder.empty() && CopyFileWithBackup(product::kOptionsFile, packageFolder, installFolder);
    if (!copied)
        copied = CopyFileWithBackup(product::kOptionsFile, setupFolder, installFolder);
    // Waits for the import to end; whether the program could be started does not change the
    // result.
    if (copied)
        StartProgram(program, {"-readopts"}, true);
    return 0;
}
