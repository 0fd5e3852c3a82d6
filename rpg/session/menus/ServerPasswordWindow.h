#pragma once
// CServerPasswordWindow: the modal "Password" window the server browser opens before joining a
// game that has a password. Join Game (Enter) takes the typed password as the join password and,
// when it is not empty, closes the window and runs the continuation once; an empty password keeps
// the window open. Cancel (Escape) closes it without running anything. Main thread only.

#include "rpg/core/objects/links/Callback.h"
#include "rpg/windows/frames/ReplacingWindow.h"

#include <memory>

class CJButton;
class CJTextEdit;

class CServerPasswordWindow : public CJReplacingWindow {
public:
    // continuation: run once a password was entered; the window takes it.
    CServerPasswordWindow(CJWindow* parent, CCallback* continuation);
    ~CServerPasswordWindow() override;

    void NotifyParent(CJWindow* sender, std::int32_t code) override;
    void AcceptPassword();

    CJTextEdit* GetPasswordEdit() const { return m_pPassword; }
    CJButton*   GetJoinButton() const { return m_pJoin; }

private:
    CJTextEdit*                m_pPassword = nullptr;  // owned: a child
    CJButton*                  m_pCancel = nullptr;    // owned: a child
    CJButton*                  m_pJoin = nullptr;      // owned: a child
    std::unique_ptr<CCallback> m_pContinuation;
};
