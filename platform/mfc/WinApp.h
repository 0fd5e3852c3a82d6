#pragma once
// CWinApp: the application object, and the framework's entry and message boxes.
//
// A program derives one class from `CWinApp` and makes one static instance; `AfxWinMain`
// (called by the framework's `WinMain`, which the process entry of platform/win32 calls)
// keeps the command line, calls `InitInstance`, then `Run`,
// which returns at once when no main window is left, as the original framework's message loop
// quits without one. The application's title (the caption of message boxes) is the name
// given to the constructor, else string AFX_IDS_APP_TITLE of the resource table.
// Main thread only.

#include "platform/mfc/Wnd.h"

#include <string>
#include <vector>

constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
constexpr UINT ID_HELP           = 0xE146;

class CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();

    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int  Run();
    virtual int  ExitInstance();
    // The application's command table; the base answers nothing.
    virtual BOOL OnCommand(UINT id);
    // The default help handler. The program ships no help file, so there is nothing to show.
    void OnHelp();

    CWnd*       m_pMainWnd = nullptr;
    std::string m_appName;
};

CWinApp*    AfxGetApp();
const char* AfxGetAppTitle();
// The command line given to `AfxWinMain`: the program's path, then its arguments (the C
// runtime's argument vector).
const std::vector<std::string>& AfxGetArgs();

// Runs the application object; answers the program's exit code.
int AfxWinMain(std::vector<std::string> arguments);

// The framework's message boxes. `AfxShowMessageBox` is the one path every box takes (a null
// caption is the application's title); the back end shows it, or the scripted user answers.
int AfxShowMessageBox(CWnd* owner, const char* text, const char* caption, UINT type);
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
