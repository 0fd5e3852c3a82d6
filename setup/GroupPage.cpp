// The program group and options page.

#include "platform/win32/files/Files.h"
#include "setup/RegistryEntries.h"
#include "setup/SetupResources.h"
#include "setup/SetupState.h"
#include "setup/WizardPages.h"

#include <cstring>

void CGroupPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_GROUP, m_group);
    DDX_Check(pDX, IDC_AUTO_START, m_autoStart);
    DDX_Check(pDX, IDC_DESKTOP_ICON, m_desktopIcon);
}

BOOL CGroupPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The check boxes get their state through these members and UpdateData(FALSE); the group box
    // is a control member and takes its text directly.
    m_autoStart   = SetupState::autoStart ? 1 : 0;
    m_desktopIcon = SetupState::addDesktopIcon ? 1 : 0;
    m_group.SetWindowText(SetupState::groupName.c_str());
    UpdateData(FALSE);

    // The existing groups to choose from.
    const std::string programs = ReadShellFolder(ShellFolder::Programs, SetupState::allUsers);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((programs + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            // Only sub-folders count as groups; "." and ".." are folder entries as well and would
            // otherwise be offered as names.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && std::strcmp(found.cFileName, ".") != 0 &&
                std::strcmp(found.cFileName, "..") != 0)
                m_group.AddString(found.cFileName);
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    return TRUE;
}

BOOL CGroupPage::DestroyWindow()
{
    // Must precede the base call, which destroys the controls. The group name is stored as typed;
    // MakeProgramGroup normalises it when installing.
    UpdateData(TRUE);
    SetupState::autoStart      = m_autoStart != 0;
    SetupState::addDesktopIcon = m_desktopIcon != 0;
    m_group.GetWindowText(SetupState::groupName);
    return CDialog::DestroyWindow();
}
