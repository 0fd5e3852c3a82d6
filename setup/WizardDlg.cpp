/*
 * Moves an installation along by one counter, m_page, and the switch in OnNext. Values 0 to 4 each
 * replace the child dialog, 5 installs while the ready page stays up, and 6 reads that page and
 * ends the wizard. OnInitDialog makes the first step, from -1 to 0. The agreement's answer travels
 * through SetupState, so Next has the right state when that page is opened again.
 */
#include "setup/WizardDlg.h"

#include "platform/mfc/WinApp.h"
#include "setup/FileOperations.h"
#include "setup/InstallSteps.h"
#include "setup/SetupResources.h"
#include "setup/SetupState.h"
#include "setup/WizardPages.h"

CWizardDlg::CWizardDlg() : CDialog(IDD_WIZARD) {}

CWizardDlg::~CWizardDlg() = default;

void CWizardDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Control(pDX, IDC_SIDE_PICTURE, m_picture);
    DDX_Control(pDX, IDC_BACK, m_back);
    DDX_Control(pDX, IDOK, m_next);
}

BOOL CWizardDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    OnNext();
    return FALSE;  // the page chose the focus
}

// The base version would close the dialog; OnNext calls it at the last step.
void CWizardDlg::OnOK() { OnNext(); }

BOOL CWizardDlg::OnCommand(UINT id, UINT code)
{
    if (id == static_cast<UINT>(IDC_BACK)) {
        OnBack();
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CWizardDlg::OnNext()
{
    ++m_page;
    // From step 5 on the ready page must live: Install shows its progress there and the last step
    // reads its check box.
    if (m_current && m_page < 5) {
        m_current->DestroyWindow();  // the page keeps its choices as its window goes
        m_current.reset();
    }
    // Read before the agreement page changes the caption, so that ShowPage can restore it.
    if (m_savedCaption.empty())
        GetWindowText(m_savedCaption);

    switch (m_page) {
    case 0:
        ShowPage(std::make_unique<CWelcomePage>(), IDD_WELCOME);
        // Back from here would take the counter to -1, which has no page.
        m_back.ShowWindow(SW_HIDE);
        break;
    case 1:
        m_next.EnableWindow(SetupState::agreementAccepted);
        m_back.ShowWindow(SW_SHOW);
        m_picture.ShowWindow(SW_HIDE);
        m_current = std::make_unique<CAgreementPage>();
        m_current->Create(IDD_AGREEMENT, this);  // places itself
        SetWindowText(LoadResString(IDS_ACCEPT_AGREEMENT).c_str());
        break;
    case 2:
        ShowPage(std::make_unique<CFolderPage>(), IDD_FOLDER);
        break;
    case 3:
        ShowPage(std::make_unique<CGroupPage>(), IDD_GROUP);
        break;
    case 4:
        ShowPage(std::make_unique<CReadyPage>(), IDD_READY);
        break;
    case 5:
        Install();
        break;
    default: {
        auto* run = static_cast<CButton*>(m_current->GetDlgItem(IDC_RUN_PRODUCT));
        SetupState::runAfterInstall = run && run->GetCheck() == BST_CHECKED;
        CDialog::OnOK();
        break;
    }
    }
}

void CWizardDlg::ShowPage(std::unique_ptr<CDialog> page, UINT templateId)
{
    m_current = std::move(page);
    m_current->Create(templateId, this);
    SetWindowText(m_savedCaption.c_str());
    m_picture.ShowWindow(SW_SHOW);
    m_next.EnableWindow(TRUE);
    RECT picture;
    m_picture.GetWindowRect(&picture);
    // SetWindowPos places a child in its parent's client coordinates. With the picture's right
    // edge at 120 there, the page starts at 124.
    ScreenToClient(&picture);
    m_current->SetWindowPos(&wndTop, picture.right + 4, picture.top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CWizardDlg::Install()
{
    CDialog& page = *m_current;
    page.GetDlgItem(IDC_READY_TEXT)->ShowWindow(SW_HIDE);
    page.GetDlgItem(IDC_READY_HINT)->ShowWindow(SW_HIDE);
    page.GetDlgItem(IDC_INSTALLING)->ShowWindow(SW_SHOW);
    // Paints the changed texts now, since InstallFiles runs on this thread before control returns
    // to the message loop.
    page.UpdateWindow();
    m_back.EnableWindow(FALSE);
    m_next.EnableWindow(FALSE);
    m_cancel.EnableWindow(FALSE);
    BeginWaitCursor();
    const int failed = InstallFiles();
    EndWaitCursor();
    if (failed) {
        EndDialog(IDABORT);
        return;
    }
    // Back and Cancel stay disabled after a successful run, which leaves Finish.
    m_next.EnableWindow(TRUE);
    m_next.SetWindowText(LoadResString(IDS_FINISH).c_str());
    page.GetDlgItem(IDC_INSTALLING)->ShowWindow(SW_HIDE);
    page.GetDlgItem(IDC_RUN_PRODUCT)->ShowWindow(SW_SHOW);
    page.SetDlgItemText(IDC_READY_TEXT, LoadResString(IDS_INSTALLED).c_str());
    page.SetDlgItemText(IDC_READY_HINT, LoadResString(IDS_PRESS_FINISH).c_str());
    page.GetDlgItem(IDC_READY_TEXT)->ShowWindow(SW_SHOW);
    page.GetDlgItem(IDC_READY_HINT)->ShowWindow(SW_SHOW);
}

void CWizardDlg::OnBack()
{
    // On page 3 this gives 1, and OnNext counts up to 2, the folder page.
    m_page -= 2;
    OnNext();
}

void CWizardDlg::OnCancel()
{
    if (AfxMessageBox(LoadResString(IDS_CONFIRM_CANCEL).c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        CDialog::OnCancel();
}
