// The welcome and licence agreement pages.

#include "setup/WizardPages.h"

#include "platform/win32/files/Files.h"
#include "setup/FileOperations.h"
#include "setup/ProductNames.h"
#include "setup/SetupResources.h"
#include "setup/SetupState.h"

namespace {

// Gives an empty text when the file cannot be opened, measured or read, so the caller needs no
// error path. The last resize cuts the text to the bytes that really arrived.
std::string ReadWholeFile(const char* path)
{
    std::string text;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    const DWORD size = GetFileSize(file, nullptr);
    if (size != INVALID_FILE_SIZE) {
        text.resize(size);
        DWORD got = 0;
        if (!ReadFile(file, text.data(), size, &got, nullptr))
            got = 0;
        text.resize(got);
    }
    CloseHandle(file);
    return text;
}

} // namespace

void CWelcomePage::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_VERSION, m_version); }

BOOL CWelcomePage::OnInitDialog()
{
    CDialog::OnInitDialog();
    std::string format;
    // The control's text in the template is the format string: it must take three integers and
    // then a string, in that order.
    m_version.GetWindowText(format);
    const FileVersion& version = SetupState::newVersion;
    // A build of 3 gives "Beta 3", a build of 0 nothing.
    const std::string beta = version.build != 0 ? FormatText("Beta %d", version.build) : std::string();
    m_version.SetWindowText(FormatText(format.c_str(), version.major, version.minor, version.release, beta.c_str()).c_str());
    return TRUE;
}

void CAgreementPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_DECLINE, m_decline);
    DDX_Control(pDX, IDC_AGREEMENT_TEXT, m_text);
    DDX_Text(pDX, IDC_AGREEMENT_TEXT, m_agreement);
    DDX_Radio(pDX, IDC_DECLINE, m_choice);
}

BOOL CAgreementPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_agreement = ReadWholeFile(product::kAgreementFile);
    // Fills the edit control; m_choice is still -1, so no button is checked until the second
    // UpdateData.
    UpdateData(FALSE);
    m_text.SetSel(-1, 0);  // no selection; the text shows from its start
    SetWindowPos(&wndTop, 4, 4, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    m_choice = SetupState::agreementAccepted ? 1 : 0;
    UpdateData(FALSE);
    m_decline.SetFocus();
    return FALSE;
}

BOOL CAgreementPage::OnCommand(UINT id, UINT code)
{
    switch (id) {
    case IDC_DECLINE: OnDecline(); return TRUE;
    case IDC_ACCEPT:  OnAccept();  return TRUE;
    default:          return CDialog::OnCommand(id, code);
    }
}

void CAgreementPage::OnDecline()
{
    // The button may notify without being checked, for instance on gaining the focus; that must
    // not undo an acceptance.
    if (m_decline.GetCheck() != BST_CHECKED)
        return;
    GetParent()->GetDlgItem(IDOK)->EnableWindow(FALSE);
    SetupState::agreementAccepted = false;
}

void CAgreementPage::OnAccept()
{
    GetParent()->GetDlgItem(IDOK)->EnableWindow(TRUE);
    // Kept at once, because CWizardDlg::OnNext reads it to enable Next when the user comes back to
    // this page.
    SetupState::agreementAccepted = true;
}
