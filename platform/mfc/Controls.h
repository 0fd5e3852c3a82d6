#pragma once
// The control classes that dialogs bind by data exchange. Each is a `CWnd` with the few
// operations of its kind; on a windowless object they do nothing. Main thread only.

#include "platform/mfc/Wnd.h"

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED   = 1;

class CButton : public CWnd {
public:
    void SetCheck(int check);
    int  GetCheck() const;
};

class CStatic : public CWnd {};

class CEdit : public CWnd {
public:
    // Selects characters start to end (start -1: removes the selection).
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    // Scrolls the caret into view.
    void ScrollCaret();
};

class CComboBox : public CWnd {
public:
    // Adds to the list, in order when the box sorts; answers the new item's index.
    int  AddString(const char* item);
    int  GetCount() const;
    void GetLBText(int index, std::string& text) const;
};
