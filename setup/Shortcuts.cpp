/*
 * Builds a shell link through COM, saves it, and records it in the log under
 * SetupState::installFolder, which must therefore be set before the call.
 */
#include "setup/Shortcuts.h"

#include "platform/mfc/WinApp.h"
#include "platform/shell/ShellLink.h"
#include "setup/InstallLog.h"
#include "setup/ProductNames.h"
#include "setup/SetupState.h"

HRESULT CreateShortcut(const std::string& target, const std::string& linkPath)
{
    // CoInitialize runs at the first call only and covers just that thread, so later calls belong
    // on the same one.
    static const bool initialized = (CoInitialize(nullptr), true);
    (void)initialized;

    IShellLinkA* link = nullptr;
    HRESULT status = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                      reinterpret_cast<void**>(&link));
    if (FAILED(status))
        return status;
    IPersistFile* file = nullptr;
    status = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (FAILED(status)) {
        link->Release();
        return status;
    }

    std::string path = target;
    if (!path.empty() && path.front() == '"')
        path.erase(0, 1);
    // Tested for empty again, because a target of one lone quote mark has nothing left by now.
    if (!path.empty() && path.back() == '"')
        path.pop_back();
    // A failure here is only shown; the save below still goes ahead.
    if (FAILED(link->SetPath(path.c_str())))
        AfxMessageBox("SetPath failed!", MB_OK);
    if (FAILED(link->SetDescription("")))
        AfxMessageBox("SetDescription failed!", MB_OK);

    status = file->Save(linkPath.c_str(), TRUE);
    if (SUCCEEDED(status))
        AppendLogLine(SetupState::installFolder + "\\" + product::kInstallLog, "Shell Link: " + linkPath);
    file->Release();
    link->Release();
    return status;
}
