#pragma once
// CSetupApp: the setup program's application object. One program plays three roles, chosen
// at start from its file name and command line: setup (a name containing "setup.exe", or
// "-install" first), uninstaller (any other name), and the uninstaller's second phase
// ("-delself" and the first phase's path), which runs from a copy in a private folder of its
// own in the temporary folder so that the installed uninstaller can be deleted. Before installing or uninstalling it closes
// every running copy of the product. Main thread only.

#include "platform/instances/InstanceManager.h"
#include "platform/mfc/WinApp.h"

#include <optional>
#include <string>
#include <vector>

class CSetupApp : public CWinApp {
public:
    CSetupApp();

    BOOL InitInstance() override;
    // The process's exit code: 1 after an installation that failed, else 0.
    int  ExitInstance() override;
    // The command table: Help goes to the framework's help handler.
    BOOL OnCommand(UINT id) override;

private:
    // False when the user declined to close them (the program then ends).
    bool CloseRunningCopies(bool setupRole, const std::string& caption);
    [[noreturn]] void RunSecondPhase(const std::string& uninstallerPath);

    // The shared list of running copies; registering this process in it.
    COXInstanceManager m_runningCopies;
    int                m_exitCode = 0;
};

// The main window of a process among the top-level windows (in their order): the first of
// the process's that has no owner, is no tool window and is none of the system's helper
// windows.
std::optional<InstanceWindow> FindMainWindow(const std::vector<InstanceWindow>& windows, DWORD processId);

// Copies the running program as "uni<hex>.tmp" into a new folder "uni<random>" in the temporary
// folder that only this user may enter, so that no other user can swap the copy before it runs.
// Answers the copy's path; empty text, with nothing left behind, when none could be made.
std::string MakeUninstallerCopy();

// Starts the copy that MakeUninstallerCopy makes with "-delself", the running program's path
// and, when silent, "-s"; this process then ends. Returns only when the copy could not be made
// or started (and then leaves none).
void StartSelfDeletingUninstall();
