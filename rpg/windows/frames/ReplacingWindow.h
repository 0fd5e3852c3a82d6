#pragma once
// CJReplacingWindow: a framed window that takes another window's place while it is open (a
// menu page opened from a page, a dialog over a screen). The replaced window leaves the tree,
// hidden and owned by this window, and comes back at its saved rectangle when this window is
// destroyed; a chain of pages passes the first replaced window on with HandOver. Enter and
// Escape press the default and cancel buttons, the arrow keys move between the controls.
// CJPlainReplacingWindow is drawn as a plain window, without frame and title bar.
// Main thread only.

#include "rpg/windows/frames/FramedWindow.h"

class CJReplacingWindow : public CJFramedWindow {
public:
    CJReplacingWindow(CJWindow* parent, const char* name);
    CJReplacingWindow(CJWindow* parent, const CStr& name);
    ~CJReplacingWindow() override;

    bool Key(std::uint32_t code) override;
    void DiscardReplaced() override;
    bool IsPageWindow() const override { return true; }

    // Puts the replaced window back now, as the destructor would; this window stays open.
    void GiveBackReplaced();
    // Passes the replaced window on to next, closes this window and opens next in its place.
    void HandOver(CJReplacingWindow* next, bool centred);

    void      SetDefaultButton(CJWindow* button) { m_defaultButton.Set(button); }
    void      SetCancelButton(CJWindow* button) { m_cancelButton.Set(button); }
    CJWindow* GetReplaced() const { return m_pReplaced; }
    const RECT& GetSavedRect() const { return m_savedRect; }

private:
    friend class CJWindow;  // ReplaceWith
    // Takes the window as the replaced one (destroying one held before) with its rectangle.
    void Hold(CJWindow* replaced, const RECT& rect);

    CJWindow* m_pReplaced = nullptr;       // owned while out of the tree
    CWindowRef<CJWindow> m_defaultButton;  // a descendant, which may be destroyed first
    CWindowRef<CJWindow> m_cancelButton;   // likewise
    RECT      m_savedRect{};
};

class CJPlainReplacingWindow : public CJReplacingWindow {
public:
    CJPlainReplacingWindow(CJWindow* parent, const char* name) : CJReplacingWindow(parent, name) {}

    void         Draw(COffsetClippedProxyFrame& frame) override { CJWindow::Draw(frame); }
    std::int32_t GetTopInset() const override { return 0; }
};
