#pragma once
// The in-game menu of the role-playing session (Escape in a running game) and the "Boot Player"
// window it opens.
//
// CInGameMenuBase: a page over the game that holds a conditional pause while it exists (which a
// network game ignores). When the sequence list holds a sequence named like the window, the
// window shows it as its picture, at its back, and is drawn without its frame and title bar.
//
// CInGameMainMenu ("Menu"): "Load Game", "Save Game", "Boot Player" (only for the host of a
// network game), "End Game" and "Resume" (the default and cancel button), centred over
// the 800 x 436 view. While it exists IsInGameMenuOpen answers true. "Load Game" and "Save Game"
// close the menu and open the session's load or save window; "End Game" asks for confirmation when
// more than 5 seconds of game time passed since the last save or load, and otherwise returns to
// the main menu at once (the network session closes and the game ends). The menu's own closing
// and the work that replaces it wait for the next game update, outside the click.
//
// CBootPlayerWindow ("Boot"): one button per other player with a character profile, named after
// the player; a click removes that player from the network session with the reason "the player
// hosting the game booted you." and closes the window, as "Cancel" does.
//
// CYouHaveDiedWindow: see below.
//
// Contract: main thread only; the windows belong to the window tree.

#include "rpg/windows/frames/ReplacingWindow.h"

#include <cstdint>

class CJButton;

class CInGameMenuBase : public CJReplacingWindow {
public:
    CInGameMenuBase(CJWindow* parent, const char* name);
    ~CInGameMenuBase() override;

    void         Draw(COffsetClippedProxyFrame& frame) override;
    std::int32_t GetTopInset() const override;
    bool         HasPicture() const { return m_bPicture; }

protected:
    // Closes the window at the next game update.
    void CloseLater();

private:
    void CloseNow() { Close(); }

    bool m_bPicture = false;
};

class CInGameMainMenu : public CInGameMenuBase {
public:
    // Seconds of game time after a save or load within which "End Game" needs no confirmation.
    static constexpr double kUnsavedSecondsBeforeConfirmation = 5.0;

    explicit CInGameMainMenu(CJWindow* parent);

    // Whether "End Game" asks first, after that much game time without a save or load.
    static bool NeedsConfirmation(double unsavedSeconds) { return unsavedSeconds > kUnsavedSecondsBeforeConfirmation; }
    ~CInGameMainMenu() override;

    CJButton* GetBootButton() const { return m_pBoot; }
    CJButton* GetEndGameButton() const { return m_pEndGame; }

private:
    void OnLoadGame();
    void OnSaveGame();
    void OnBootPlayer();
    void OnEndGame();
    void OnEndGameConfirmed() { Later(&CInGameMainMenu::EndGameNow); }
    void OnResume() { CloseLater(); }
    void LoadGameNow();
    void SaveGameNow();
    void BootPlayerNow();
    void EndGameNow();
    void Later(void (CInGameMainMenu::*operation)());

    CJButton* m_pBoot = nullptr;     // owned: a child, or null
    CJButton* m_pEndGame = nullptr;  // owned: a child
};

// Whether the main in-game menu exists.
bool IsInGameMenuOpen();

class CBootPlayerWindow : public CInGameMenuBase {
public:
    explicit CBootPlayerWindow(CJWindow* parent);

    // Removes player i (0 < i < the network session's players) from the game; then the window
    // closes at the next update.
    void Kick(std::int32_t player);

private:
    void OnCancel() { CloseLater(); }
};

// CYouHaveDiedWindow ("You Have Died"): one button, "Restart Map", the default, enabled only
// while the session holds a mission snapshot; its click asks the session to bring the snapshot
// back at its next update and closes the window.
class CYouHaveDiedWindow : public CInGameMenuBase {
public:
    explicit CYouHaveDiedWindow(CJWindow* parent);

    CJButton* GetRestartButton() const { return m_pRestart; }

private:
    void OnRestartMap();

    CJButton* m_pRestart = nullptr;  // owned: a child
};
