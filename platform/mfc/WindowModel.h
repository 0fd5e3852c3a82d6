#pragma once
// WindowModel: the framework's record of one window, a dialog or one of its controls.
//
// The model is the truth about a window (text, state, rectangle in pixels); the back end only
// mirrors it on screen and reports the user's input back into it. A dialog owns its controls
// and its child dialogs; top-level dialogs are owned by the framework's list of windows.
// Every change goes through the setters, which tell the back end. Rectangles of children are
// in their parent's client co-ordinates, those of top-level dialogs in screen co-ordinates;
// the client area of a dialog is its whole rectangle (frames and captions are the back end's).
// Main thread only.

#include "platform/mfc/Resources.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;

enum class ModelChange : std::uint8_t { Text, Visible, Enabled, Check, Rect, Items, Focus, Selection };

struct WindowModel {
    bool        isDialog = false;
    ControlKind kind     = ControlKind::Static;  // controls only
    int         id       = IDC_STATIC;
    DWORD       style    = 0;
    std::string text;
    RECT        rect{};
    bool        visible  = false;
    bool        enabled  = true;
    int         check    = 0;        // buttons: 0 clear, 1 ticked
    std::vector<std::string> items;  // combo box list
    int         selStart = 0, selEnd = 0;  // edit selection
    UINT        bitmap   = 0;

    WindowModel* parent = nullptr;
    std::vector<std::unique_ptr<WindowModel>> children;  // in creation (tab) order
    CWnd*        wnd = nullptr;                          // the object attached to the window
    std::unique_ptr<CWnd> temporary;                     // made by GetDlgItem when none is attached
    void*        view = nullptr;                         // the back end's widgets

    WindowModel();
    ~WindowModel();

    // Setters: change the model and tell the back end.
    void SetText(std::string value);
    void SetVisible(bool value);
    void SetEnabled(bool value);
    void SetCheck(int value);
    void SetRect(const RECT& value);
    int  AddItem(std::string item);  // sorted when CBS_SORT; answers the index
    void SetSelection(int start, int end);

    WindowModel* FindChild(int controlId) const;  // direct controls only
    WindowModel* TopLevel();
    POINT ScreenOrigin() const;                    // of the client area
    bool IsShown() const;                          // it and its parents visible
    bool IsUsable() const;                         // shown and it and its parents enabled
};

// Turns a rectangle in dialog units into pixels with the back end's base units.
RECT MapDialogRect(int x, int y, int cx, int cy);

// Builds a dialog from its template. A child template (WS_CHILD) is placed in `parent`'s
// client area at 0, 0; any other becomes a top-level window at the screen's origin. The back
// end's view is made at once. Answers null when the template is missing.
WindowModel* CreateDialogModel(UINT templateId, WindowModel* parent);

// Destroys a dialog or control with everything it holds: the attached objects are detached
// (they stay alive, windowless), the view is removed, the model freed.
void DestroyWindowModel(WindowModel* window);

// The top-level dialogs alive, oldest first.
const std::vector<std::unique_ptr<WindowModel>>& TopLevelWindows();

// The window with the keyboard focus, or null.
WindowModel* FocusWindow();
void         SetFocusWindow(WindowModel* window);
