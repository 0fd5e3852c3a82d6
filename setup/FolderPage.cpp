// The destination folder page and its folder browser.

#include "platform/mfc/WinApp.h"
#include "platform/win32/files/Files.h"
#include "platform/win32/system/Com.h"
#include "setup/FileOperations.h"
#include "setup/ProductNames.h"
#include "setup/SetupResources.h"
#include "setup/SetupState.h"
#include "setup/WizardPages.h"

int BrowseFolderCallback(CFolderBrowser* browser, UINT message, LPARAM /*lParam*/, LPARAM /*data*/)
{
    if (message == BFFM_INITIALIZED) {
        // An earlier installation's folder, or the one OnBrowse has just made, is shown as the
        // starting point.
        browser->SetSelection(SetupState::installFolder.c_str());
    } else if (message == BFFM_VALIDATEFAILEDA) {
        AfxMessageBox(LoadResString(IDS_INVALID_FOLDER).c_str(), MB_OK);
        return 1;  // keep the browser open
    }
    return 0;
}

void CFolderPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_DESTINATION, m_destination);
    DDX_Radio(pDX, IDC_CURRENT_USER, m_choice);
}

BOOL CFolderPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Kept before CheckExistingCopy can overwrite the control, so that the page's own note can
    // return when a later choice holds no copy of the program.
    GetDlgItem(IDC_FOLDER_NOTE)->GetWindowText(m_note);
    CheckExistingCopy();
    m_destination.SetWindowText(SetupState::installFolder.c_str());
    // Radio index 0 is the current user and 1 all users; DestroyWindow maps it back the same way.
    m_choice = SetupState::allUsers ? 1 : 0;
    UpdateData(FALSE);
    return TRUE;
}

BOOL CFolderPage::DestroyWindow()
{
    // The base call destroys the controls, so the choice is read from them first.
    UpdateData(TRUE);
    SetupState::allUsers = m_choice == 1;
    return CDialog::DestroyWindow();
}

BOOL CFolderPage::OnCommand(UINT id, UINT code)
{
    if (id == static_cast<UINT>(IDC_BROWSE)) {
        OnBrowse();
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CFolderPage::CheckExistingCopy()
{
    const bool hasCopy = !SetupState::freshInstall &&
                         FileExists(SetupState::installFolder + "\\" + product::kProgramFile);
    SetDlgItemText(IDC_FOLDER_NOTE, hasCopy ? LoadResString(IDS_FOLDER_HAS_COPY).c_str() : m_note.c_str());
}

void CFolderPage::OnBrowse()
{
    const std::string title = LoadResString(IDS_BROWSE_TITLE);
    BROWSEINFOA info{this,    nullptr, nullptr, title.c_str(), BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_VALIDATE | BIF_NEWDIALOGSTYLE,
                     BrowseFolderCallback, 0, 0};
    // Made for the browser to select even before installation; gone again unless it filled.
    CreateDirectoryA(SetupState::installFolder.c_str(), nullptr);
    ITEMIDLIST* items = SHBrowseForFolderA(&info);
    // RemoveDirectoryA fails on a folder that has entries, so an earlier installation's files
    // stay.
    RemoveDirectoryA(SetupState::installFolder.c_str());

    char chosen[MAX_PATH];
    // A cancelled browser gives a null list, and the folder chosen before stays in force.
    if (items && SHGetPathFromIDListA(items, chosen)) {
        // A folder made in the browser goes again; the installation makes it.
        RemoveDirectoryA(chosen);
        std::string folder = chosen;
        // A folder holding the older program is refused: installFolder and the page keep their
        // former value.
        if (FileExists(folder + "\\" + product::kOldProgramFile)) {
            AfxMessageBox(LoadResString(IDS_OLD_VERSION_FOLDER).c_str(), MB_OK);
        } else {
            // A folder used for other things gets a sub-folder: "D:\Apps" with entries but no
            // Pctrx5.exe becomes "D:\Apps\Pictorex-QL 5". An empty folder, or one that already
            // holds the program, is taken as chosen.
            if (!FileExists(folder + "\\" + product::kProgramFile) && CountFolderEntries("*", folder) > 0)
                folder = FolderPlusName(folder, product::kFolderName);
            SetupState::installFolder = folder;
            m_destination.SetWindowText(folder.c_str());
            CheckExistingCopy();
        }
    }
    // The item list belongs to the caller. CoTaskMemFree accepts null, so the cancelled case can
    // pass through here too.
    CoTaskMemFree(items);
}
