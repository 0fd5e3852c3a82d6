#pragma once
// CJMessageBox: a modal framed window with a text (word-wrapped at 500 pixels when wider) and
// a push button, "OK" unless another caption is given; Enter presses the button, Escape and a
// button without a click handler close the box. Further buttons stand in one centred row of
// equal widths; each runs its handler, then asks the box to close. Main thread only.

#include "rpg/windows/frames/FramedWindow.h"

#include <vector>

class CJHandler;

class CJMessageBox : public CJFramedWindow {
public:
    // owner: when given, the owner opens the box centred in front of its children.
    // caption and handler may be null.
    CJMessageBox(CJWindow* parent, const CStr& name, const char* text, CJWindow* owner, const char* caption,
                 CJHandler* handler);

    bool Key(std::uint32_t code) override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    // handler may be null; the box takes it.
    CJButton* AddButton(const char* caption, CJHandler* handler);
    CJButton* GetButton() const { return m_pButton; }

private:
    void ArrangeButtons();

    CJButton*              m_pButton = nullptr;  // owned: the first button, a child
    std::vector<CJButton*> m_buttons;            // owned: the row of children, first button first
};

// The caption of the message box's default button.
const char* GetOkCaption();
