#pragma once
// vlRaceStateDerived: the state machine of one race, from the fly-through to the race-over
// page: 1 fly-through, 2 pre-race cameras and the wait before the countdown, 3 countdown,
// 4 racing, 5 first finisher, 6 all finished, 7 and 8 unlock announcements, 9 saving,
// 10 results, 11 race over. The race types, the race manager and the pause menu request states;
// the game calls Update once per frame. Every change is published in vlRaceStateNow() (state
// and frame time) for the cameras, inputs and replays that read it.
//
// One instance, made by Create at game start and kept for the whole run; the race it drives is
// the race manager's, looked up each frame (no race: the states still run, with no rules).
// An update in state 0 or above 11 is a fatal error. Main thread only; nothing allocates after
// Create.

#include "racing/vlgame/game/RaceState.h"
#include "racing/zel/src/core/Timer.h"

#include <cstdint>

class vlRaceBase;

class vlRaceStateDerived : public vlRaceState {
public:
    enum State : int {
        kInvalid, kFlythrough, kBeforeCountdown, kCountdown, kRacing, kFirstFinished, kAllFinished,
        kShowSplashScreen, kShowAbilitySplashScreen, kSaveToMemCard, kResults, kRaceOver, kStateCount
    };
    // HUD message lines this machine shows.
    enum HudLine : int { kLineStart = 3, kLineCops = 4, kLineWin = 8, kLineLose = 9, kLineHookman = 11,
                         kLineDestroy = 12, kLineUnlock1 = 19, kLineUnlock2 = 20 };

    static vlRaceStateDerived* Create();
    static void                Destroy();
    static vlRaceStateDerived* GetInstance();

    ~vlRaceStateDerived() override;

    // Enters the state at once.
    void Request(int state);
    void RequestState(int state) override { Request(state); }
    void SetState(int state) override { Request(state); }
    // One frame: the engine's step, nothing while the simulation is paused.
    void Update();
    // One frame of dt seconds.
    void Step(float dt);

    // Takes the countdown timings of a loaded race.
    void TakeTimings(const vlRaceBase& race);
    // The length of the countdown speech (0 without one); the countdown may wait for it.
    void SetCountdownAudioLength(float seconds) { m_countdownAudioLength = seconds; }
    // The pause popup holds the players still; the states then leave their control alone.
    void SetPausePopupOpen(bool open) { m_pausePopupOpen = open; }
    void SetExitAfterSave(bool exit) { m_exitAfterSave = exit ? 1 : 0; }
    bool IsSaving() const { return (m_saving & 0xFF) != 0; }

    static const char* StateName(int state);
    // The groups of the save game's result codes.
    enum SaveResult : int { kSaveDone, kSaveAgain, kSaveWrongCard, kSaveFailed, kSaveUnknown };
    static int SaveResultKind(int code);

private:
    vlRaceStateDerived();
    void EnterState(int state);
    void Advance(float dt);
    void ShowLineToAll(int line, const char* key);
    bool LocalLineShowing(int line) const;
    void SetControlAll(bool mayDrive, bool connectInput, int carState);
    void UpdateBeforeCountdown(float dt);
    void UpdateCountdown(float dt);
    void StartCountdownAudio();
    // In a network game each present player's record takes its peer's name (the local player
    // without one: the profile's name).
    void NamePlayers(vlRaceBase& race);
    // A save of the loaded save game at the race's end, when automatic saving asks for one.
    void StartSave(vlRaceBase* race);
    // The save's result: done, a wrong card (status 1), a changed card (saved again) or a
    // save error (status 2); a code outside these groups is a save error after a bounded wait.
    void PollSave(float dt);

    float        m_countdownAudioLength = 0.0f;
    std::uint8_t m_countdownRequested = 0;
    std::uint8_t m_preRaceCamerasSkipped = 0;
    std::uint8_t m_exitAfterSave = 0;
    std::uint8_t m_countdownAudioStarted = 0;
    bool         m_pausePopupOpen = false;
    float        m_abilitySplashTimer = 0.0f;
    Timer        m_ticks;
    std::uint32_t m_lastTick = 0;
    std::uint8_t m_saveCompleted = 0;
    float        m_unknownResultWait = -1.0f;   // seconds waited after an unknown save result
};
