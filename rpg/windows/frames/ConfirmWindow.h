#pragma once
// CJConfirmWindow: a replacing window that asks a question with a message and two buttons side
// by side. The confirm button tells the owner (NotifyParent with this dialog and code 0) and
// closes the dialog; the cancel button, Enter and Escape only close it (the cancel button holds
// the focus and is both default and cancel button). The owner is held by id: once it is gone,
// confirming only closes the dialog. Main thread only.

#include "rpg/windows/frames/ReplacingWindow.h"

class CJButton;

class CJConfirmWindow : public CJReplacingWindow {
public:
    CJConfirmWindow(CJWindow* parent, CJWindow* owner, const char* name, const char* message,
                    const char* confirmCaption, const char* cancelCaption);

    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    CJButton* GetConfirmButton() const { return m_pConfirm; }
    CJButton* GetCancelButton() const { return m_pCancel; }

private:
    CJButton* m_pConfirm = nullptr;  // owned: a child
    CJButton* m_pCancel = nullptr;   // owned: a child
    CWindowRef<CJWindow> m_owner;
};
