#pragma once
// vlReplayManager: connects the replay to the game. Every race is recorded; the REPLAY state
// plays the last one back, checking each frame for divergence; the arrow keys pause (down),
// step one frame (right) and hide the help text (up) during playback; the end of the recording
// or a divergence ends the replay on the pause menu's "EndReplay" page. The game sounds pause
// with the replay's pause and step modes; the players' controllers give no force feedback while
// the replay plays, and each gets back the setting it had. Exists while the race
// layer is loaded; the static operations do nothing without it. Main thread only.

#include "racing/vlgame/replay/Replay.h"
#include "racing/zel/src/dat/Base.h"

#include <cstdint>

class txtFontTex;
class vehFeedback;

class vlReplayManager : public datBase {
public:
    static constexpr int kPlayerSlots = 8;

    static void             Create();
    static void             Destroy();
    static vlReplayManager* GetInstance();

    // Called by the game object each pass.
    static void PreUpdate();
    static void PostUpdate();
    static bool HasEnded();
    // Whether the pause menu has paused the replay.
    static bool IsPausedByReplay();
    // Set when the pause menu pauses a replay.
    static void SetMenuPause();
    // Whether the replay plays and its viewer holds it: paused by the pause menu or the arrow
    // keys, or between two single steps. Such frames were never part of the recorded race.
    static bool HeldByViewer();
    static void ClearPauseModes();

    void StartRecording();
    void StopRecording();
    void StartPlayback();
    void EndReplay();
    void HandleKeys();
    void DrawHelp();

    vlReplay& Replay() { return m_replay; }
    bool      StepMode() const;

    ~vlReplayManager() override;

private:
    vlReplayManager();
    // The feedback of the player in the slot's car, none without one.
    static vehFeedback* PlayerFeedback(int slot);
    void StepOneFrame();
    void TogglePause();

    std::uint8_t m_savedForceFeedback[kPlayerSlots] = {1, 1, 1, 1, 1, 1, 1, 1};
    vlReplay     m_replay;
    bool         m_ended = false;
    bool         m_playingBack = false;
    bool         m_stopPending = false;
    txtFontTex*  m_helpFont = nullptr;   // owned: one reference to "popup" while the manager lives
};
