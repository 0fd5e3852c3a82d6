#pragma once
// vlPauseMenu: the in-race menu, built from four popups of the popup manager (vlPopupMgr): the
// pause page (also the race-over and replay pages), the options page, a third popup (audio and
// vehicle change pages, network messages; it also holds the race's results) and the
// confirmation ("PM_AreYouSure") for leaving, quitting and the next race, which covers the page
// it asks about until it closes ("No" shows that page again as it was). Each open page belongs
// to the controller of the player who opened it: only that player's choices and menu keys act.
// Offline, "RestartRace" reloads the race at once. Continuing, restarting and going on to the
// next race set the popups' opening back, so that the next page shown opens again.
//
// Menu keys (Update, each frame): the page owner's popup actions move the highlight (up, down),
// change a value (left, right: devices, volumes, cars, colours), choose (select) and go back.
// Volumes step 0..10 and wrap; the car rows step through the unlocked cars, wrapping.
//
// One instance while the race layer is loaded (Create, Destroy); the popup manager must exist
// first and outlive it. Main thread only; nothing allocates after Create.

#include <cstdint>

class vlPopup;
class datAsciiTokenizer;

class vlPauseMenu {
public:
    // Row actions; 1 to 5 are the confirmed actions.
    enum Action : int {
        kNone, kNextRace, kRestart, kExitToFrontEnd, kExitToRaceEditor, kQuit, kContinue, kYes, kNo,
        kInstantReplay, kOptions, kAudio, kChangeVehicle, kStartCruise, kBack, kDevice, kHud, kCinematic,
        kTrack, kRestartNewCar, kContinueCareer, kContinueCareerNewCar, kEndReplay, kContinueReplay,
        kRestartReplay, kMessageContinue,
        kVolume,                       // kVolume + v for volume row v (0..3)
        kCar = kVolume + 4,            // kCar + player (0, 1)
        kColour = kCar + 2,            // kColour + player
        kActionCount = kColour + 2
    };
    static constexpr int kCars = 32;
    static constexpr int kVolumes = 4;

    static vlPauseMenu* Create();
    static void         Destroy();
    static vlPauseMenu* GetInstance();

    virtual ~vlPauseMenu();

    // At race start: every flag cleared and the popups closed; the pages no player opens belong
    // to this machine's player (the network-local player in a network race).
    void Reset();
    // Opens the pause page for player p (its controller owns it), or the replay page in a
    // replay; players lose control.
    void Open(int player);
    // The race-over ("Race Over") or replay ("Replay") page for the local player.
    void ShowPage(const char* title);
    // The network message page for a lost peer: reason 1 "PM_Host_Quit", 10 "PM_Ejected",
    // 11 "PM_Connection_Lost", else "PM_Disconnected".
    void ShowDisconnect(int reason);
    // The controller that opened the open popup, -1 when none is open.
    int  GetOpener() const;
    // The opener's controller chose a row of the open popup; others' choices are ignored.
    void Choose(int controller, int row);
    // A left (-1) or right (+1) press on a row of the open popup by its owner.
    void Step(int controller, int row, int direction);
    // The menu keys of the open page's owner.
    void Update();

    // Back to the race from the pause page: the paused game resumes (only here when it was paused
    // only here) and the players get their control back; a race that is over shows its page.
    void Continue();
    // What the back key does on the open page: "No" on the question, the pause page from a page
    // opened from it, nothing on the pause page itself.
    void Back();
    void DoResetRace();
    void NextRace();
    void Confirm(int action);
    // Closes the pause, options, third and confirm popups except the given one.
    void CloseOthers(const vlPopup* keep);
    void ClosePause();

    // The popup the race's results go into (the third popup), closed and reset.
    vlPopup* TakeResultPopup();
    // The first car the race unlocked (0 for none), for "ContinueCareerNewCar".
    void SetNewCar(int car) { m_newCar = static_cast<std::uint8_t>(car); }
    void SetRaceOverWinner(bool winner) { m_raceOverWinner = winner; }
    // Whether there is no further race after the current one in the city's list.
    static bool IsLastRace();

    // The palette file "tune/vehicle/index.carpal": for each of the 32 cars, lines are skipped
    // up to "color:" and four integers read; the first says whether the car has its four
    // colours. A file with fewer entries leaves the rest without colours.
    void LoadPalette();
    void ReadPalette(datAsciiTokenizer& t);
    bool CarHasColours(int car) const { return car >= 0 && car < kCars && m_palette[car][0] != 0; }

    bool IsPausePopupUp() const { return m_pausePopupUp; }
    // An options, audio or vehicle page opened from the pause page is up.
    bool IsOptionPageUp() const;
    const vlPopup* GetPausePopup() const { return m_pause; }
    const vlPopup* GetOptionsPopup() const { return m_options; }
    const vlPopup* GetThirdPopup() const { return m_third; }
    const vlPopup* GetConfirmPopup() const { return m_confirm; }
    int  GetVolume(int v) const { return m_volumes[v]; }
    int  GetCar(int player) const { return m_cars[player]; }
    int  GetColour(int player) const { return m_colours[player]; }

private:
    vlPauseMenu();
    void Run(int action);
    // "ContinueRace" on a lost peer's page, by the race's state: racing goes on as Continue; a
    // player who has finished, and every player once all have, sees the results again, the game
    // running here again; a player who had paused sees the pause page again; a race that is over
    // shows its page.
    void ContinueAfterMessage();
    void RunConfirmed(int action);
    void Close(vlPopup* popup);
    void Show(vlPopup* popup);
    // An empty page of the kind and title, owned by the menu's player.
    void StartPage(vlPopup& popup, int kind, const char* title);
    vlPopup* OpenPopup() const;
    static void StopAudio();
    void AddPauseRows(bool network);
    void CopyConfig(int player);
    // The pages (PauseMenuPages.cpp).
    void ShowOptions();
    void ShowAudio();
    void ShowChangeVehicle();
    void RefreshOptions();
    void RefreshAudio();
    void RefreshChange();
    void StepValue(int action, int direction);
    bool MayChangeVehicle() const;

    vlPopup* m_pause = nullptr;     // taken from the popup manager
    vlPopup* m_options = nullptr;
    vlPopup* m_third = nullptr;
    vlPopup* m_confirm = nullptr;
    int      m_pendingAction = kNone;
    bool     m_visible = false;
    bool     m_messageShown = false;
    bool     m_raceOver = false;
    bool     m_pausePopupUp = false;
    bool     m_raceOverWinner = false;
    int      m_cars[2] = {0, 0};
    int      m_colours[2] = {-1, -1};
    int      m_volumes[kVolumes] = {10, 10, 10, 10};   // effects, music, voice, vehicle
    int      m_device = 0;
    int      m_player = 0;
    std::uint8_t m_palette[kCars][4] = {};
    std::uint8_t m_newCar = 0;
};
