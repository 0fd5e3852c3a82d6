/*
 * Registers the application object as it is constructed, then runs it from AfxWinMain and answers
 * its exit code. The free functions reach it through that one global pointer. Message boxes end in
 * AfxShowMessageBox, which fills in a missing title and passes the box to the back end.
 */
#include "platform/mfc/WinApp.h"

#include "platform/mfc/internal/MfcBackend.h"

namespace {

CWinApp*                 g_app = nullptr;
std::vector<std::string> g_args;

} // namespace

CWinApp::CWinApp(const char* appName)
{
    if (appName)
        m_appName = appName;
    g_app = this;
}

CWinApp::~CWinApp()
{
    // When a later object has taken over the pointer, destroying this one leaves it alone.
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    // The message loop runs while the main window lives; every window here is modal, so by
    // now none is left and the loop quits at once.
    return ExitInstance();
}

int CWinApp::ExitInstance() { return 0; }

BOOL CWinApp::OnCommand(UINT /*id*/) { return FALSE; }

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp() { return g_app; }

const char* AfxGetAppTitle()
{
    if (!g_app)
        return "";
    // Looked up on first need and kept in m_appName; while the string is missing, each call tries
    // again.
    if (g_app->m_appName.empty())
        AfxLoadString(AFX_IDS_APP_TITLE, g_app->m_appName);
    return g_app->m_appName.c_str();
}

const std::vector<std::string>& AfxGetArgs() { return g_args; }

int AfxWinMain(std::vector<std::string> arguments)
{
    g_args = std::move(arguments);
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    // A refused start skips Run, but ExitInstance is still called and gives the exit code.
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}

int AfxShowMessageBox(CWnd* owner, const char* text, const char* caption, UINT type)
{
    return ActiveMfcBackend().ShowMessageBox(owner ? owner->GetModel() : nullptr, text ? text : "",
                                             caption ? caption : AfxGetAppTitle(), type);
}

int AfxMessageBox(const char* text, UINT type, UINT /*helpId*/)
{
    CWinApp* app = AfxGetApp();
    return AfxShowMessageBox(app ? app->m_pMainWnd : nullptr, text, nullptr, type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    std::string text;
    AfxLoadString(promptId, text);
    return AfxMessageBox(text.c_str(), type, helpId);
}
