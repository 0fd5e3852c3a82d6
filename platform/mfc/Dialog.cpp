/*
 * Builds a dialog's window model from its template, fills it through OnInitDialog and, for a modal
 * dialog, blocks in the back end's loop until EndDialog marks it ended. Commands arrive at
 * OnCommand; OK first copies the controls into the members, Cancel does not. A stack of running
 * modal dialogs tells other code which one is innermost.
 */
#include "platform/mfc/Dialog.h"

#include "platform/mfc/internal/MfcBackend.h"

#include <vector>

namespace {

std::vector<CDialog*> g_modalStack;

// The first control that takes the focus by Tab, searching child dialogs too.
WindowModel* FirstTabStop(WindowModel& dialog)
{
    for (auto& child : dialog.children) {
        if (child->isDialog) {
            // A hidden child dialog is skipped whole; a shown one without a tab stop lets the
            // search go on.
            if (WindowModel* inner = child->visible ? FirstTabStop(*child) : nullptr)
                return inner;
        } else if ((child->style & WS_TABSTOP) && child->visible && child->enabled) {
            return child.get();
        }
    }
    return nullptr;
}

} // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_templateId = templateId;
    m_pParentWnd = parent;
    WindowModel* window = CreateDialogModel(templateId, parent ? parent->GetModel() : nullptr);
    if (!window || !AttachModel(window)) {
        DestroyWindowModel(window);
        return FALSE;
    }
    InitAndFocus();
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    WindowModel* window = CreateDialogModel(m_templateId, nullptr);
    if (!window || !AttachModel(window)) {
        DestroyWindowModel(window);
        return -1;
    }
    // Set before OnInitDialog, which may already call EndDialog. A loop that stops without
    // EndDialog answers IDCANCEL.
    m_ended  = false;
    m_result = IDCANCEL;
    CWnd* owner = m_pParentWnd;
    if (owner)
        owner->EnableWindow(FALSE);
    g_modalStack.push_back(this);
    InitAndFocus();
    // OnInitDialog may have ended the dialog or destroyed its window; then the loop is skipped.
    if (m_window && !m_ended) {
        m_window->SetVisible(true);
        ActiveMfcBackend().RunModalLoop(*this);
    }
    g_modalStack.pop_back();
    if (owner)
        owner->EnableWindow(TRUE);
    DestroyWindowModel(m_window);
    return m_result;
}

void CDialog::EndDialog(int result)
{
    // Only marks and hides: the window lives on until DoModal destroys it, so the calling handler
    // can still read its controls.
    m_ended  = true;
    m_result = result;
    if (m_window)
        m_window->SetVisible(false);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    if (!m_window)
        return FALSE;
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

BOOL CDialog::OnCommand(UINT id, UINT /*code*/)
{
    switch (id) {
    case IDOK:     OnOK();     return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default:       return FALSE;
    }
}

void CDialog::InitAndFocus()
{
    if (OnInitDialog() && m_window) {
        if (WindowModel* first = FirstTabStop(*m_window))
            SetFocusWindow(first);
    }
}

CDialog* ActiveModalDialog() { return g_modalStack.empty() ? nullptr : g_modalStack.back(); }
