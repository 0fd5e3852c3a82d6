#pragma once
// CWnd: the framework's window object, attached to one window (a `WindowModel`) or none.
//
// The object and its window live apart, as in the original framework: destroying the window
// leaves a windowless object (every call then does nothing and answers zero or empty), and
// deleting an object that still has a window destroys the window. Controls bound by data
// exchange attach to the dialog's existing controls. Commands (button clicks) reach the
// dialog object through `OnCommand`. Main thread only.

#include "platform/mfc/WindowModel.h"
#include "platform/win32/ui/MessageBox.h"
#include "platform/win32/ui/Window.h"

#include <string>

// Notification codes of WM_COMMAND.
constexpr UINT BN_CLICKED = 0;

class CWnd {
public:
    CWnd();
    virtual ~CWnd();

    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    virtual BOOL DestroyWindow();

    BOOL ShowWindow(int command);                 // SW_HIDE or SW_SHOW...; answers the old visibility
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);        // answers whether it was disabled
    BOOL IsWindowEnabled() const;
    void SetWindowText(const char* text);
    void GetWindowText(std::string& text) const;

    CWnd* GetDlgItem(int id) const;               // null when there is no such control
    void  SetDlgItemText(int id, const char* text);
    CWnd* GetParent() const;

    void GetWindowRect(RECT* rect) const;         // screen co-ordinates
    void ScreenToClient(RECT* rect) const;
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void UpdateWindow();                          // shows pending changes now
    CWnd* SetFocus();                             // answers the window that had it

    void BeginWaitCursor();
    void EndWaitCursor();

    // A command from one of its controls (or the keyboard). True when handled.
    virtual BOOL OnCommand(UINT id, UINT code);

    WindowModel* GetModel() const { return m_window; }
    // Binds the object to a window that has none bound; false otherwise.
    bool AttachModel(WindowModel* window);
    // Called by the framework when the window goes away.
    void DetachModel() { m_window = nullptr; }

    // The insert-after marker of `SetWindowPos` that puts a window at the top.
    static const CWnd wndTop;

protected:
    WindowModel* m_window = nullptr;

    friend CWnd* WndFromModel(WindowModel* window);
};

// The object of a window: the attached one, else a temporary one of the control's class
// (CButton, CEdit, CComboBox, CStatic), kept with the window.
CWnd* WndFromModel(WindowModel* window);
