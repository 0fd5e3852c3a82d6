#pragma once
// CWizardDlg: the modal wizard of an interactive installation. It holds the Back, Next and
// Cancel buttons and a side picture, and shows one page at a time (WizardPages.h). A page
// counter drives it: Next and Back move the counter and make the page anew; the step after
// the ready page runs the installation while the frame waits, and the step after that ends
// the wizard with OK. Cancel (or Escape, or the close box) asks first. The frame owns the
// page it shows. Main thread only.

#include "platform/mfc/Controls.h"
#include "platform/mfc/Dialog.h"

#include <memory>
#include <string>

class CWizardDlg : public CDialog {
public:
    CWizardDlg();
    ~CWizardDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;  // Next, Enter and every page change
    void OnCancel() override;
    BOOL OnCommand(UINT id, UINT code) override;

    void OnNext();
    void OnBack();

private:
    // Places a new page beside the picture and shows it, with the frame's own caption.
    void ShowPage(std::unique_ptr<CDialog> page, UINT templateId);
    void Install();

    CButton m_cancel;
    CStatic m_picture;
    CButton m_back;
    CButton m_next;
    int     m_page = -1;
    std::unique_ptr<CDialog> m_current;
    std::string m_savedCaption;
};
