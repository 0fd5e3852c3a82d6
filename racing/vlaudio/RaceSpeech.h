#pragma once
// vlRaceSpeech: the race commentary: the lines of the race's hookman before, during and after
// the race, comments on the race situation, and police radio chatter. Every line is a playlist
// of streams in the race's stream bank; one control in the "Speech" group speaks them, one at a
// time, with a minimum gap per class of line (primary, secondary) and per-race play limits.
//
// The audio manager owns the one instance (absent with the option "nospeech") and forwards the
// race events to it; the speech decides per event whether and what to say. Missing playlist
// files leave a line empty and an empty line is never said; line indexes computed from race
// counts are checked against their tables. The speech owns its control and playlists; the
// bank and group are borrowed. Main thread only.

#include "racing/vlaudio/Playlist.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class sndBank;
class sndControl;
class vlVolumeGroup;

// What the speech needs to know of the race being loaded.
struct vlSpeechRace {
    bool                     careerSolo = false;   // career mode, not a network race
    bool                     raceExists = false;
    int                      raceType = 0;         // 1 "find_hook", 2 "hookman_cruise", 3 "follow"
    std::string              speaker;              // the pre-race lines' speaker
    std::string              city;
    std::vector<std::string> hookmen;
    std::string              timeOfDay, weather;
    std::array<bool, 7>      speechFlags{{true, true, true, true, true, true, true}};
};

// One line of one hookman: its car playlist and its "_bike" variant.
class vlSpeechLine {
public:
    // Loads "name" and "name_bike", registering what is found in the bank.
    void Load(const char* name, sndBank* bank, bool hookLine, bool noBikeFallback);
    // The bike playlist when `bike` and (it exists or the line has no bike fallback); else the
    // car playlist. Null when there is nothing to say.
    vlPlaylist* Get(bool bike) const;
    bool        HasPlaylist() const { return m_car || m_bike; }
    bool        IsHookLine() const { return m_hookLine; }
    // Each entry at most once per race.
    void        ResetPlayLimits();

private:
    std::unique_ptr<vlPlaylist> m_car, m_bike;
    bool m_hookLine = false;
    bool m_noBikeFallback = false;
};

class vlRaceSpeech {
public:
    // Events the manager reports; the last one is kept for the event log.
    enum Cue {
        kNoCue, kResult, kWin, kLose, kCheckpoint, kHookmanCheckpoint, kFollowFailing, kFollowKeepingUp,
        kHookmanLost, kTimeLeft, kDamage, kDamageOut, kAir, kHits, kNearMiss, kCops, kHelicopter, kDetain,
        kWarning, kBackup,
    };
    // Rows of a hookman's line table.
    enum Row {
        kRowCheckpoint = 0, kRowHookCheckpoint = 1, kRowTrafficLight = 2, kRowTrafficHeavy = 3, kRowConditions = 4,
        kRowGeneric = 5, kRowAhead = 6, kRowWayAhead = 7, kRowHookAhead = 8, kRowHookWayAhead = 9, kRowDamage = 10,
        kRowHookDamage = 11, kRowDamageOut = 19, kRowAir = 21, kRowChopper = 23, kRowCops = 24,
        kRowTimeLeft5 = 26, kRowStartFollow = 36, kRowFailingFollow = 37, kRowKeepUpFollow = 38,
        kRowLostHook = 39, kRowGenericFollow = 40, kRowWelcomeBack = 41, kRowArrested = 42,
        kRowWinMultiple = 48, kRowWinSingle = 49, kRowWinBig = 50,
        kRowCount = 52,
    };
    enum Police { kEnteringPursuit, kRequestBackup, kRespondingToCall, kWhacky, kCopWarning, kLosesPlayer,
                  kBarricade, kCopDamageOut, kCopDetain, kPoliceLines };
    static constexpr int kCheckpointLines = 6;

    explicit vlRaceSpeech(vlVolumeGroup* group);
    ~vlRaceSpeech();
    vlRaceSpeech(const vlRaceSpeech&) = delete;
    vlRaceSpeech& operator=(const vlRaceSpeech&) = delete;

    void LoadRace(sndBank* streams, const vlSpeechRace& race);
    void UnloadRace();
    // Before each race: replays run with `disable`, saying nothing.
    void Reset(bool disable);
    // Per frame: the timers, the pending police lines and the idle comments.
    void Update(float dt);
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }

    // Plays entry `index` of the playlist (-1: its next) when nothing is being said and the
    // class's timer exceeds `minGap`; true when it was said.
    bool Say(vlPlaylist* playlist, float minGap, bool secondary, int index);
    // A line of the current hookman's table; false for no line or no hookman.
    bool SayRow(int row, float minGap);
    // The manager's events.
    void Say(Cue cue, int value);
    void PlayerCheckpoint(int checkpoints, int passed, bool aheadOfHookman, float now);
    void HookmanCheckpoint(int checkpoints, int passed, bool aheadOfPlayer, float now);
    void StartContact(int hookman);
    // The player won against `competitors` opponents: the race's win line, else the hookman's.
    void PlayerWon(int competitors);
    void SetRaceTalk(bool on) { m_silenced = !on; }
    // The pre-race lines; each returns its length in seconds (0 without a line).
    float PlayPreCam();
    float PlayPre();
    // Stops the line being said and waits, in bounded 10 ms steps, until the back end has.
    void WaitUntilSilent();
    // A primary line is being spoken: the music ducks under it.
    bool SpeaksPrimaryLine() const { return m_speaking; }

    Cue              GetLastCue() const { return m_lastCue; }
    int              GetLastValue() const { return m_lastValue; }
    int              GetContact() const { return m_hookman; }
    vlPlaylist*      GetLastPlaylist() const { return m_lastPlaylist; }
    bool             IsRaceTalkOn() const { return !m_silenced; }
    bool             IsDisabled() const { return m_disabled; }
    sndBank*         GetStreams() const { return m_streams; }
    vlVolumeGroup*   GetGroup() const { return m_group; }
    const sndControl* GetControl() const { return m_control.get(); }
    const vlSpeechLine* GetLine(int hookman, int row) const;

private:
    vlSpeechLine* Line(int row) const;
    bool SayLine(const vlSpeechLine* line, float minGap);
    bool SayPolice(int which, bool heli, float minGap);
    // The leader's checkpoint comment, `sinceOther` seconds after the other's checkpoint.
    void SayLead(float sinceOther, int aheadRow, int wayAheadRow, float minGap);
    float PlayPreLine(vlPlaylist* playlist, int& index);
    std::unique_ptr<vlPlaylist> LoadPlaylist(const std::string& name) const;
    // The checkpoint, police and helicopter lines, each played entries-many times a race.
    template <class F> void ForEachLoosePlaylist(F&& f);

    using Table = std::vector<vlSpeechLine>;
    vlVolumeGroup*              m_group;
    sndBank*                    m_streams = nullptr;
    std::unique_ptr<sndControl> m_control;
    std::unique_ptr<vlPlaylist> m_preCam, m_pre, m_endWin, m_endLose;
    std::array<std::unique_ptr<vlPlaylist>, kCheckpointLines> m_checkpointsLeft, m_hookCheckpointsLeft;
    std::array<std::unique_ptr<vlPlaylist>, kPoliceLines>     m_police, m_heli;
    std::vector<Table>          m_tables;
    vlPlaylist*                 m_lastPlaylist = nullptr;
    Cue   m_lastCue = kNoCue;
    int   m_lastValue = 0;
    int   m_raceType = 0;
    int   m_hookman = -1;
    int   m_preCamIndex = -1, m_preIndex = -1;
    int   m_playerPassed = 0, m_hookmanPassed = 0;
    float m_playerCheckpointTime = 0.0f, m_hookmanCheckpointTime = 0.0f;
    float m_primaryTimer = 0.0f, m_secondaryTimer = 0.0f;
    int   m_pendingRow = -1;
    bool  m_paused = true;
    bool  m_disabled = false;
    bool  m_speaking = false;
    bool  m_silenced = false;
    bool  m_lastCheckpoint = false;
    bool  m_hookmanOnBike = false, m_playerOnBike = false;
    bool  m_trafficPending = false, m_conditionsPending = false;
    bool  m_copRespondingPending = false, m_backupPending = false, m_backupIsHeli = false;
};
