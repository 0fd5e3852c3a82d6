#include "setup/Uninstall.h"

#include "platform/win32/files/Files.h"
#include "platform/win32/files/Folders.h"
#include "platform/win32/files/confined/ConfinedFiles.h"
#include "setup/FileOperations.h"
#include "setup/InstallLog.h"
#include "setup/ProductNames.h"
#include "setup/RegistryEntries.h"

namespace {

// The fixed names in one set of shell folders: the startup and desktop shortcuts and the
// "Pictorex-QL 5" program group.
void SweepShellFolders(HKEY folders, const char* startup, const char* desktop, const char* programs)
{
    for (const char* value : {startup, desktop}) {
        const std::string folder = QueryRegistryString(folders, value, 512);
        if (!folder.empty())
            DeleteShortcutInFolder(folder, product::kShortcutName);
    }
    // The Programs folder is the one worked on: a group there that is a link to a folder
    // elsewhere is not entered.
    const std::string programsFolder = QueryRegistryString(folders, programs, 512);
    if (!programsFolder.empty()) {
        DeleteMatchingFilesIn(programsFolder, product::kFolderName, "*.*");
        RemoveDirectoryInFolder(programsFolder.c_str(), product::kFolderName);
    }
}

// The root of the drive the current folder is on ("C:\", or "/").
std::string CurrentDriveRoot()
{
    char current[4096] = {};
    GetCurrentDirectoryA(sizeof current, current);
    const std::string folder = current;
    const size_t separator = folder.find_first_of("\\/");
    return separator == std::string::npos ? folder : folder.substr(0, separator + 1);
}

} // namespace

void Uninstall(const std::string& folder)
{
    RemoveProductKeys(product::kMaker, product::kProductKey, product::kUninstallName, product::kProgramFile);
    RestoreImageAssociations();

    const std::string olderLog = folder + product::kOlderInstallLog;
    const std::string log = folder + product::kInstallLog;
    UndoLoggedLinksAndDirs(olderLog);
    UndoLoggedLinksAndDirs(log);
    DeleteLoggedFiles(olderLog, folder, {});
    DeleteLoggedFiles(log, folder, {});
    DeleteMatchingFiles(folder, product::kInstallLog);

    // A folder that is some process's current folder cannot be removed.
    SetCurrentDirectoryA(CurrentDriveRoot().c_str());
    RemoveDirectoryA(folder.c_str());

    HKEY common = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kShellFoldersKey, 0, KEY_QUERY_VALUE, &common) == ERROR_SUCCESS) {
        SweepShellFolders(common, "Common Startup", "Common Desktop", "Common Programs");
        RegCloseKey(common);
    }
    ForEachUserProfile([](HKEY user) {
        HKEY folders = nullptr;
        if (RegOpenKeyExA(user, kShellFoldersKey, 0, KEY_ALL_ACCESS, &folders) == ERROR_SUCCESS) {
            SweepShellFolders(folders, "Startup", "Desktop", "Programs");
            RegCloseKey(folders);
        }
    });
}
