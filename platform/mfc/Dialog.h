#pragma once
// CDialog: a dialog made from a template, modal (`DoModal`) or modeless (`Create`).
//
// `DoModal` builds the window, calls `OnInitDialog`, shows it and runs the back end's modal
// loop until `EndDialog`; then it destroys the window and answers the result. A modeless
// dialog lives until `DestroyWindow` (or its parent's destruction). IDOK and IDCANCEL
// commands reach `OnOK` and `OnCancel`; others reach the derived class's `OnCommand`, then
// the application. Main thread only.

#include "platform/mfc/DataExchange.h"
#include "platform/mfc/Wnd.h"

#include <cstdint>

using INT_PTR = std::intptr_t;

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    BOOL Create(UINT templateId, CWnd* parent = nullptr);  // modeless
    virtual INT_PTR DoModal();                              // -1 when the template is missing
    void EndDialog(int result);

    virtual BOOL OnInitDialog();                            // TRUE: the framework sets the focus
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    BOOL OnCommand(UINT id, UINT code) override;

    // For the back ends' modal loops.
    bool IsModalEnded() const { return m_ended; }

private:
    void InitAndFocus();

    UINT  m_templateId = 0;
    CWnd* m_pParentWnd = nullptr;
    bool  m_ended      = false;
    int   m_result     = 0;
};

// The innermost dialog whose modal loop is running, or null.
CDialog* ActiveModalDialog();
