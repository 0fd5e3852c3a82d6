/*
 * Forwards calls on a window object to the WindowModel it is attached to; a call that needs a
 * window answers zero, null or empty when there is none. Changes go through the model's setters,
 * which pass them to the back end, while cursor and flush calls go straight to the active back
 * end. AttachModel ties a lasting object to a model, and WndFromModel makes a temporary one on
 * demand, which the model owns. Which of the two links is in use decides whether deleting the
 * object also destroys the window.
 */
#include "platform/mfc/Wnd.h"

#include "platform/mfc/Controls.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/internal/MfcBackend.h"

namespace {

// Of the class that matches the control, so the usual casts of `GetDlgItem` are sound.
std::unique_ptr<CWnd> MakeTemporary(const WindowModel& window)
{
    // Tested first because kind has meaning for controls only; a dialog's model may still hold the
    // default, Static, and would get a CStatic.
    if (window.isDialog)
        return std::make_unique<CWnd>();
    switch (window.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
        return std::make_unique<CButton>();
    case ControlKind::Edit:
        return std::make_unique<CEdit>();
    case ControlKind::ComboBox:
        return std::make_unique<CComboBox>();
    case ControlKind::Static:
    case ControlKind::Picture:
    case ControlKind::EtchedLine:
        return std::make_unique<CStatic>();
    }
    return std::make_unique<CWnd>();
}

} // namespace

const CWnd CWnd::wndTop;

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Only the attached object takes its window with it. A temporary one has m_window set but is
    // not in wnd, so AttachModel can delete it and the window stays.
    if (m_window && m_window->wnd == this)
        DestroyWindowModel(m_window);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_window)
        return FALSE;
    // A temporary object is owned by the model and goes with it, so no member may be touched after
    // this call.
    DestroyWindowModel(m_window);
    return TRUE;
}

BOOL CWnd::ShowWindow(int command)
{
    if (!m_window)
        return FALSE;
    const BOOL was = m_window->visible ? TRUE : FALSE;
    m_window->SetVisible(command != SW_HIDE);
    return was;
}

BOOL CWnd::IsWindowVisible() const { return m_window && m_window->IsShown() ? TRUE : FALSE; }

BOOL CWnd::EnableWindow(BOOL enable)
{
    if (!m_window)
        return FALSE;
    const BOOL wasDisabled = m_window->enabled ? FALSE : TRUE;
    m_window->SetEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_window && m_window->enabled ? TRUE : FALSE; }

void CWnd::SetWindowText(const char* text)
{
    if (m_window)
        m_window->SetText(text ? text : "");
}

void CWnd::GetWindowText(std::string& text) const { text = m_window ? m_window->text : std::string(); }

CWnd* CWnd::GetDlgItem(int id) const
{
    return m_window ? WndFromModel(m_window->FindChild(id)) : nullptr;
}

void CWnd::SetDlgItemText(int id, const char* text)
{
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

CWnd* CWnd::GetParent() const { return m_window ? WndFromModel(m_window->parent) : nullptr; }

void CWnd::GetWindowRect(RECT* rect) const
{
    if (!m_window) {
        *rect = RECT{};
        return;
    }
    const POINT origin = m_window->ScreenOrigin();
    *rect = RECT{origin.x, origin.y, origin.x + (m_window->rect.right - m_window->rect.left),
                 origin.y + (m_window->rect.bottom - m_window->rect.top)};
}

void CWnd::ScreenToClient(RECT* rect) const
{
    // With the origin at 100, 50, a screen rectangle 110, 70, 150, 90 becomes 10, 20, 50, 40;
    // without a window nothing is moved.
    const POINT origin = m_window ? m_window->ScreenOrigin() : POINT{};
    rect->left -= origin.x;
    rect->right -= origin.x;
    rect->top -= origin.y;
    rect->bottom -= origin.y;
}

BOOL CWnd::SetWindowPos(const CWnd* /*insertAfter: windows do not overlap here*/, int x, int y, int cx, int cy,
                        UINT flags)
{
    if (!m_window)
        return FALSE;
    m_window->SetRect(WindowPosRect(m_window->rect, x, y, cx, cy, flags));
    if (flags & SWP_SHOWWINDOW)
        m_window->SetVisible(true);
    if (flags & SWP_HIDEWINDOW)
        m_window->SetVisible(false);
    return TRUE;
}

void CWnd::UpdateWindow() { ActiveMfcBackend().Flush(); }

CWnd* CWnd::SetFocus()
{
    // Read before the change, or the answer would be the window that has just received the focus.
    CWnd* previous = WndFromModel(FocusWindow());
    if (m_window)
        SetFocusWindow(m_window);
    return previous;
}

void CWnd::BeginWaitCursor() { ActiveMfcBackend().SetWaitCursor(true); }

void CWnd::EndWaitCursor() { ActiveMfcBackend().SetWaitCursor(false); }

BOOL CWnd::OnCommand(UINT /*id*/, UINT /*code*/) { return FALSE; }

bool CWnd::AttachModel(WindowModel* window)
{
    if (!window || m_window || window->wnd)
        return false;
    // Pointers that GetDlgItem gave out earlier for this window end here; later lookups find the
    // attached object.
    window->temporary.reset();
    window->wnd = this;
    m_window    = window;
    return true;
}

CWnd* WndFromModel(WindowModel* window)
{
    if (!window)
        return nullptr;
    if (window->wnd)
        return window->wnd;
    if (!window->temporary) {
        window->temporary = MakeTemporary(*window);
        window->temporary->m_window = window;
    }
    return window->temporary.get();
}
