/*
 * Works out the install folder, the version and the earlier choices, then installs silently or
 * through the wizard. The steps share their results through SetupState rather than by parameters,
 * so their order matters: the helpers for the version question, the old program group and the
 * after-install page read fields that RunSetup must have filled first. A damaged setup ends the
 * process before the installation starts, while a declined question or a failure returns a code.
 */
#include "setup/SetupDriver.h"

#include "platform/mfc/WinApp.h"
#include "platform/win32/files/Files.h"
#include "platform/win32/system/processes/Launch.h"
#include "platform/win32/system/processes/Process.h"
#include "setup/FileOperations.h"
#include "setup/InstallLog.h"
#include "setup/InstallSteps.h"
#include "setup/ProductNames.h"
#include "setup/ProgramStart.h"
#include "setup/RegistryEntries.h"
#include "setup/SetupResources.h"
#include "setup/SetupState.h"
#include "setup/WizardDlg.h"

#include <optional>

namespace {

constexpr const char* kProductKey = "SOFTWARE\\Lumivane\\Pictorex-QL v.5";

// The program group of the previous installation: the folder, relative to the Programs
// folder, of the first logged shortcut that lies under it (the group's own shortcuts are
// logged before the startup one). Nothing when no shortcut lies there.
std::optional<std::string> GroupOfPreviousLog(const std::string& logPath)
{
    // Needs SetupState::allUsers already set, since it picks which Programs folder is compared.
    // The closing separator keeps a sibling such as "ProgramsOld" from matching.
    const std::string programs = LowerCase(WithSeparator(ReadShellFolder(ShellFolder::Programs, SetupState::allUsers)));
    std::optional<std::string> group;
    constexpr std::string_view kShellLink = "Shell Link: ";
    ForEachLogLine(logPath, [&](const std::string& line) {
        // The callback has no way to stop the reading, so the first match is kept by passing over
        // every later line.
        if (group || !line.starts_with(kShellLink))
            return;
        const std::string link = line.substr(kShellLink.size());
        // With Programs at "C:\Programs\", the link "C:\Programs\Tools\App.lnk" is cut to
        // "Tools\App.lnk", which gives the group "Tools". Only the comparison is in lower case;
        // the group keeps its logged spelling.
        if (LowerCase(link).starts_with(programs))
            group = GetParentFolder(link.substr(programs.size()));
    });
    return group;
}

// The query of the "URL=http://" line of the installed Internet shortcut, from its "?" on.
std::string HomePageQuery()
{
    std::string query;
    ForEachTextPiece(SetupState::installFolder + "\\" + product::kHomePageFile, 259, [&query](std::string line) {
        if (!line.starts_with("URL=http://"))
            return true;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        const size_t mark = line.find('?');
        if (mark != std::string::npos)
            query = line.substr(mark);
        return false;
    });
    return query;
}

void OpenAfterInstallPage()
{
    const std::string query = HomePageQuery();
    // The query still carries its "?", so "?id=7" gives "/pxql/InstScript.asp?id=7" with nothing
    // added between.
    const std::string address = std::string(product::kWebAddress) +
                                (query.empty() ? "/pxql/installed.asp" : "/pxql/InstScript.asp" + query);
    ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// False when the user declines to install over the installed version.
bool AcceptInstalledVersion(const FileVersion& installed)
{
    const FileVersion& fresh = SetupState::newVersion;
    // A silent run has nobody to ask, so it accepts an equal or older version too. A version
    // accepted by the question below leaves `upgrade` untouched, and that flag decides about the
    // after-install page.
    if (SetupState::silent || fresh.Packed() > installed.Packed()) {
        SetupState::upgrade = true;
        return true;
    }
    const std::string question =
        fresh.Packed() < installed.Packed()
            ? FormatText(LoadResString(IDS_OLDER_VERSION).c_str(), installed.major, installed.minor, installed.release,
                         installed.build, fresh.major, fresh.minor, fresh.release, fresh.build)
            : FormatText(LoadResString(IDS_SAME_VERSION).c_str(), fresh.major, fresh.minor, fresh.release, fresh.build);
    return AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

std::string FindInstalledFolder()
{
    std::string folder = ReadRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lumivane\\Pictorex-QL 5", "Path");
    if (folder.empty()) {
        // Second source when "Path" is missing: the key's default value holds the program's full
        // path, and "C:\PX\Pctrx5.exe" gives "C:\PX".
        const std::string path = ReadRegistryString(
            HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Pctrx5.exe", nullptr);
        const size_t at = path.find("\\Pctrx5.exe");
        folder = at == std::string::npos ? std::string() : path.substr(0, at);
    }
    // Callers add their own backslash before a file name, so the folder is returned without one.
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

void AbortDamagedSetup()
{
    AfxMessageBox(LoadResString(IDS_DAMAGED_SETUP).c_str(), MB_ICONHAND | MB_OK);
    ShellExecuteA(nullptr, "open", product::kWebAddress, nullptr, nullptr, SW_SHOWNORMAL);
    ExitProcess(1);
}

int RunSetup()
{
    SetupState::installFolder = FindInstalledFolder();
    SetupState::setupFolder = GetModuleFolder();
    if (SetupState::installFolder.empty()) {
        SetupState::installFolder = FolderPlusName(GetProgramFilesDir(), product::kFolderName);
        SetupState::freshInstall = true;
    }
    SetupState::groupName = LoadResString(IDS_PRODUCT_NAME);
    const std::string newProgram = SetupState::setupFolder + "\\" + product::kProgramFile;
    if (SetupState::freshInstall) {
        SetupState::newVersion = ReadFileVersion(newProgram);
    } else {
        const FileVersion installed = ReadFileVersion(SetupState::installFolder + "\\" + product::kProgramFile);
        SetupState::newVersion = ReadFileVersion(newProgram);
        if (!AcceptInstalledVersion(installed))
            return 1;
        // Must come before GroupOfPreviousLog, which searches the Programs folder this choice
        // selects.
        SetupState::allUsers = ReadRegistryString(HKEY_LOCAL_MACHINE, kProductKey, "AllUsers") == "B";
        std::string previousLog = SetupState::installFolder + "\\" + product::kInstallLog;
        if (!FileExists(previousLog))
            previousLog = SetupState::installFolder + "\\" + product::kOlderInstallLog;
        if (std::optional<std::string> group = GroupOfPreviousLog(previousLog))
            SetupState::groupName = *group;
    }
    // Checked on fresh and repeated installations alike, before InstallFiles or the wizard can
    // run.
    if (SetupState::newVersion.major == 0 || !FileExists(SetupState::setupFolder + "\\" + product::kInstallLog))
        AbortDamagedSetup();

    if (SetupState::silent) {
        if (SetupState::freshInstall)
            SetupState::allUsers = true;
        if (InstallFiles() != 0)
            return kSetupFailed;
    } else {
        CWizardDlg wizard;
        CWinApp* app = AfxGetApp();
        // The wizard lives on this block's stack, so the pointer is cleared again as soon as
        // DoModal returns.
        if (app)
            app->m_pMainWnd = &wizard;
        const INT_PTR result = wizard.DoModal();
        if (app)
            app->m_pMainWnd = nullptr;
        // IDABORT is kept apart from the other ways out because InitInstance turns only
        // kSetupFailed into exit code 1.
        if (result == IDABORT)
            return kSetupFailed;
        if (result != IDOK)
            return 1;
    }
    if (!SetupState::silent && (SetupState::freshInstall || SetupState::upgrade))
        OpenAfterInstallPage();
    if (SetupState::runAfterInstall)
        StartProgram(SetupState::installFolder + "\\" + product::kProgramFile, {}, false);
    return 0;
}
