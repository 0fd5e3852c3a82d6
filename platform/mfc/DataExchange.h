#pragma once
// Dialog data exchange: moving values between a dialog object's members and its controls.
// `CDialog::UpdateData` builds a `CDataExchange` and calls the dialog's `DoDataExchange`,
// which lists its members with the DDX_ functions below. A control id that the dialog does
// not have is skipped.

#include "platform/win32/Win32Types.h"

#include <string>

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL  m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
};

// Binds `control` to the dialog's control `id` (once; later calls do nothing).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// The control's text.
void DDX_Text(CDataExchange* pDX, int id, std::string& value);
// The radio group that starts at `id` (up to the next control with WS_GROUP): the index of
// the selected button, -1 for none.
void DDX_Radio(CDataExchange* pDX, int id, int& value);
// A check box: 0 clear, 1 ticked.
void DDX_Check(CDataExchange* pDX, int id, int& value);
