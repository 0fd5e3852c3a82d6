#pragma once
// CGameOverWindow: the small modal window that a player's death opens, with the game's own title
// and message and two buttons of one width: "Load Saved Game" opens the load window in its place
// (cancelling that window brings this one back as it was) and "Exit" puts a new main menu in its
// place, then closes the network session, then removes the HUD. While it exists GetCurrent names
// it. Main thread only.

#include "rpg/windows/frames/ReplacingWindow.h"

class CJButton;

class CGameOverWindow : public CJReplacingWindow {
public:
    CGameOverWindow(CJWindow* parent, const char* title, const char* message);
    ~CGameOverWindow() override;

    static CGameOverWindow* GetCurrent();

    CJButton* GetLoadButton() const { return m_pLoadButton; }
    CJButton* GetExitButton() const { return m_pExitButton; }

    // The main menu takes the window's place (which closes it), the network session closes and
    // the HUD goes; the game session's own return to the menu does the same.
    static void ExitToMainMenu(CJReplacingWindow& leaving);

private:
    void OnLoad();
    void OnExit();
    void Exit();

    CJButton* m_pLoadButton = nullptr;  // owned: a child
    CJButton* m_pExitButton = nullptr;  // owned: a child
};
