#pragma once
// vlPauseMenu: the in-race menu. The pause page a player opens with the pause key, and the
// confirmation page for leaving or restarting, are popups of the popup manager (vlPopupMgr)
// owned by the opener's controller: only the opener's choices act. Offline, "RestartRace"
// reloads the race at once; leaving, editing and quitting ask "PM_AreYouSure" first. Choosing a
// row runs its action through the game-state requests.
//
// One instance while the race layer is loaded (Create, Destroy); the popup manager must exist
// first and outlive it. The option, audio, vehicle change, race-over, replay and disconnect
// pages are not built yet. Main thread only; nothing allocates after Create.

class vlPopup;

class vlPauseMenu {
public:
    // Row actions; 1 to 5 are the confirmed actions.
    enum Action : int { kNone, kNextRace, kRestart, kExitToFrontEnd, kExitToRaceEditor, kQuit, kContinue, kYes, kNo };

    static vlPauseMenu* Create();
    static void         Destroy();
    static vlPauseMenu* GetInstance();

    virtual ~vlPauseMenu();

    // At race start: every flag cleared and the popups closed.
    void Reset();
    // Opens the pause page for player p (its controller owns it); players lose control.
    void Open(int player);
    // The controller that opened the open popup, -1 when none is open.
    int  GetOpener() const;
    // The opener's controller chose a row of the open popup; others' choices are ignored.
    void Choose(int controller, int row);

    void Continue();
    void DoResetRace();
    void Confirm(int action);
    // Closes the pause and confirm popups except the given one.
    void CloseOthers(const vlPopup* keep);
    void ClosePause();

    bool IsPausePopupUp() const { return m_pausePopupUp; }
    const vlPopup* GetPausePopup() const { return m_pause; }
    const vlPopup* GetConfirmPopup() const { return m_confirm; }

private:
    vlPauseMenu();
    void Run(int action);
    void RunConfirmed(int action);
    void Close(vlPopup* popup);

    vlPopup* m_pause = nullptr;     // taken from the popup manager
    vlPopup* m_confirm = nullptr;
    int      m_pendingAction = kNone;
    bool     m_visible = false;
    bool     m_raceOver = false;
    bool     m_pausePopupUp = false;
};
