#pragma once
// CJMessageBox: a modal framed window with a text (word-wrapped at 500 pixels when wider) and
// a push button, "OK" unless another caption is given; Enter presses the button, Escape and a
// button without a click handler close the box. Further buttons stand in one centred row of
// equal widths; each runs its handler, then asks the box to close. Main thread only.

#include "rpg/windows/frames/FramedWindow.h"

#include "rpg/windows/controls/ClickHandler.h"

#include <cstddef>
#include <memory>
#include <vector>

class CJMessageBox : public CJFramedWindow {
public:
    // owner: when given, the owner opens the box centred in front of its children.
    // caption and handler may be null.
    CJMessageBox(CJWindow* parent, const CStr& name, const char* text, CJWindow* owner, const char* caption,
                 CJClickHandler* handler);

    bool Key(std::uint32_t code) override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    // handler may be null; the box takes it.
    CJButton* AddButton(const char* caption, CJClickHandler* handler);
    CJButton* GetButton() const { return m_pButton; }

private:
    void ArrangeButtons();
    // Runs the handler that the caller gave for a further button, then closes the box.
    void RunButtonHandler(std::size_t index);

    CJButton*              m_pButton = nullptr;  // owned: the first button, a child
    std::vector<CJButton*> m_buttons;            // owned: the row of children, first button first
    std::vector<std::unique_ptr<CJClickHandler>> m_buttonHandlers;  // the callers' handlers of further buttons
};

// The caption of the message box's default button.
const char* GetOkCaption();
