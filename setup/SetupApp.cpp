#include "setup/SetupApp.h"

#include "platform/win32/files/Files.h"
#include "platform/win32/files/Folders.h"
#include "platform/win32/files/private/PrivateFolder.h"
#include "platform/win32/files/writing/DelayedRename.h"
#include "platform/win32/files/writing/FileCopy.h"
#include "platform/win32/files/writing/TempFiles.h"
#include "platform/win32/system/Clock.h"
#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/system/processes/ProcessId.h"
#include "platform/win32/ui/Messages.h"
#include "setup/FileOperations.h"
#include "setup/ProductNames.h"
#include "setup/ProgramStart.h"
#include "setup/SetupDriver.h"
#include "setup/SetupResources.h"
#include "setup/SetupState.h"
#include "setup/Uninstall.h"

#include <vector>

namespace {

// The product reads this close request as "close now, without asking".
constexpr WPARAM kCloseWithoutAsking = 1001;

bool HasSlashS(const std::vector<std::string>& arguments)
{
    for (size_t i = 2; i < arguments.size(); ++i) {
        if (arguments[i] == "/S")
            return true;
    }
    return false;
}

// "-delself" acts only on this product's uninstaller: a file of that name, in a folder, holding
// the same program as this one.
bool IsOwnUninstaller(const std::string& path, const std::string& self)
{
    return EqualsNoCase(FileNameOf(path), product::kUninstaller) && path.size() > FileNameOf(path).size() &&
           SameFileContent(path, self);
}

// The temporary folder without its trailing separator; empty when there is none.
std::string TemporaryFolder()
{
    char tempFolder[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof tempFolder, tempFolder);
    if (length == 0 || length >= sizeof tempFolder)
        return {};
    std::string folder = tempFolder;
    while (folder.size() > 1 && IsPathSeparator(folder.back()))
        folder.pop_back();
    return folder;
}

// The first phase's temporary copy of the uninstaller: "uni<hex>.tmp" in a private folder of its
// own (MakeUninstallerCopy) in the temporary folder.
bool IsTemporaryCopy(const std::string& path)
{
    const std::string folder = GetParentFolder(path);
    const std::string name = LowerCase(FileNameOf(path));
    return name.starts_with("uni") && name.ends_with(".tmp") && LowerCase(FileNameOf(folder)).starts_with("uni") &&
           EqualsNoCase(GetParentFolder(folder), TemporaryFolder()) && IsPrivateFolder(folder);
}

// Ends the second phase. Nothing on this system acts on the list of deletions due at the next
// start, so the temporary copy deletes itself (a running program's file can go on Linux), and
// its folder with it.
[[noreturn]] void EndSecondPhase(const std::string& self, UINT code)
{
    // This system lets the running copy delete itself; the deletion it scheduled at its start
    // then names nothing and is withdrawn.
    if (IsTemporaryCopy(self)) {
        if (DeleteFileA(self.c_str()))
            ForgetDelayedRenames(self.c_str());
        RemoveDirectoryA(GetParentFolder(self).c_str());
    }
    ExitProcess(code);
}

} // namespace

CSetupApp::CSetupApp() : m_runningCopies(product::kInstanceList, 1024) {}

BOOL CSetupApp::OnCommand(UINT id)
{
    if (id != ID_HELP)
        return FALSE;
    OnHelp();
    return TRUE;
}

int CSetupApp::ExitInstance() { return m_exitCode; }

BOOL CSetupApp::InitInstance()
{
    const std::vector<std::string>& arguments = AfxGetArgs();
    SetupState::silent = !arguments.empty() && arguments.back() == "-s";
    if (arguments.size() >= 3 && arguments[1] == "-delself")
        RunSecondPhase(arguments[2]);

    const std::string caption = LoadResString(IDS_SETUP_CAPTION);
    const bool setupRole = (arguments.size() >= 2 && EqualsNoCase(arguments[1], "-install")) ||
                           LowerCase(GetModulePath()).find("setup.exe") != std::string::npos;
    if (!setupRole && !SetupState::silent &&
        AfxShowMessageBox(nullptr, LoadResString(IDS_CONFIRM_UNINSTALL).c_str(), caption.c_str(),
                          MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return FALSE;
    if (!CloseRunningCopies(setupRole, caption))
        return FALSE;
    if (setupRole) {
        const int result = RunSetup();
        m_exitCode = result == kSetupFailed ? 1 : 0;
        return result;
    }
    StartSelfDeletingUninstall();
    return FALSE;
}

bool CSetupApp::CloseRunningCopies(bool setupRole, const std::string& caption)
{
    const int others = static_cast<int>(m_runningCopies.GetNumberOfInstances()) - 1;
    if (others <= 0)
        return true;
    if (setupRole && !HasSlashS(AfxGetArgs())) {
        const std::string question =
            others == 1 ? LoadResString(IDS_ONE_COPY_RUNNING) : FormatText(LoadResString(IDS_COPIES_RUNNING).c_str(), others);
        if (AfxShowMessageBox(nullptr, question.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) != IDYES) {
            AfxShowMessageBox(nullptr, LoadResString(IDS_SETUP_ABORTED).c_str(), caption.c_str(),
                              MB_OK | MB_ICONINFORMATION);
            return false;
        }
    }
    std::vector<DWORD> processIds;
    m_runningCopies.GetInstanceCollection(processIds);
    for (DWORD processId : processIds) {
        if (processId == GetCurrentProcessId())
            continue;
        if (const std::optional<InstanceWindow> window = FindMainWindow(m_runningCopies.EnumInstanceWindows(), processId))
            m_runningCopies.PostWindowMessage(*window, WM_CLOSE, kCloseWithoutAsking, 0);
        Sleep(10);
        m_runningCopies.EndInstance(processId, {product::kProgramFile});
    }
    return true;
}

std::optional<InstanceWindow> FindMainWindow(const std::vector<InstanceWindow>& windows, DWORD processId)
{
    for (const InstanceWindow& window : windows) {
        if (window.processId == processId && !window.owned && !(window.exStyle & WS_EX_TOOLWINDOW) &&
            window.title != "DDE Server Window" && window.title != "OleMainThreadWndName")
            return window;
    }
    return std::nullopt;
}

void CSetupApp::RunSecondPhase(const std::string& uninstallerPath)
{
    // Let the first phase end and release its file.
    Sleep(1000);
    const std::string self = GetModulePath();
    DeleteOnReboot(self);
    if (!IsOwnUninstaller(uninstallerPath, self)) {
        OutputDebugStringA(("setup: refused -delself for \"" + uninstallerPath + "\": not this product's uninstaller\n").c_str());
        EndSecondPhase(self, 1);
    }
    const std::string folder = uninstallerPath.substr(0, uninstallerPath.find_last_of("\\/") + 1);
    DeleteFileA(uninstallerPath.c_str());
    Uninstall(folder);
    if (!SetupState::silent)
        AfxMessageBox(IDS_UNINSTALLED, MB_OK);
    EndSecondPhase(self, 0);
}

std::string MakeUninstallerCopy()
{
    const std::string temporary = TemporaryFolder();
    // In a shared temporary folder another user could swap a copy lying there for a program of
    // their own before it starts; in a folder that only this user may enter, no one can.
    const std::string folder = temporary.empty() ? std::string() : MakePrivateFolderIn(temporary, "uni");
    if (folder.empty())
        return {};
    char       copy[MAX_PATH];
    const bool named = GetTempFileNameA((folder + "/").c_str(), "uni", 0, copy) != 0;  // a Linux path
    if (named && CopyFileA(GetModulePath().c_str(), copy, FALSE))
        return copy;
    if (named)
        DeleteFileA(copy);
    RemoveDirectoryA(folder.c_str());
    return {};
}

void StartSelfDeletingUninstall()
{
    const std::string copy = MakeUninstallerCopy();
    if (copy.empty())
        return;
    std::vector<std::string> arguments = {"-delself", GetModulePath()};
    if (SetupState::silent)
        arguments.push_back("-s");
    // The copy takes over: this process ends as soon as it has started.
    if (StartProgram(copy, arguments, false))
        ExitProcess(0);
    DeleteFileA(copy.c_str());
    RemoveDirectoryA(GetParentFolder(copy).c_str());
}
