#pragma once
// vlRaceSpeech: the race commentary: the lines of the race's hookman before, during and after
// the race, comments on the race situation, and police radio chatter. Every line is a playlist
// of streams in the race's stream bank; one control in the "Speech" group speaks them, one at a
// time, with a minimum gap per class of line (primary, secondary) and per-race play limits.
//
// The audio manager owns the one instance (absent with the option "nospeech") and forwards the
// race events to it, with the race's state each frame and its standings at the end; the speech
// decides per event whether and what to say. Loading is in RaceSpeechLoad, the answers to the
// events in RaceSpeechEvents. Missing playlist files leave a line empty and an empty line is
// never said; line indexes computed from race counts are checked against their tables. The
// speech owns its control and playlists; the bank and group are borrowed. Main thread only.

#include "racing/vlaudio/music/Playlist.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class sndBank;
class sndControl;
class vlVolumeGroup;

// What the speech needs to know of the race being loaded.
struct vlSpeechRace {
    enum PreRaceFlag { kPreCops, kPreConditions, kPreTraffic, kPreVehicle, kPreRaceType, kPreGeneric, kPreFlags };
    static constexpr int kSpeechFlags = 7;   // one per category of in-race line, 0..6

    bool                     careerSolo = false;   // career mode, not a network race
    bool                     raceExists = false;
    int                      raceType = 0;         // 1 "find_hook", 2 "hookman_cruise", 3 "follow"
    std::string              raceTypeName;
    std::string              speaker;              // the pre-race lines' speaker
    std::string              breakInSpeaker;       // a second hookman who breaks in; empty for none
    std::string              city;
    std::vector<std::string> hookmen;
    std::vector<bool>        hookmenOnBikes;       // by hookman: his vehicle is a bike
    bool                     playerOnBike = false;
    std::string              timeOfDay, weather;
    float                    trafficDensity = 0.666f;
    std::array<bool, kSpeechFlags> speechFlags{{true, true, true, true, true, true, true}};
    std::array<bool, kPreFlags>    preRaceFlags{{false, false, false, false, true, false}};
};

// What the speech needs to know of the running race each frame.
struct vlSpeechFrame {
    bool  raceRunning = false;
    // Race progress; larger is further ahead.
    float playerProgress = 0.0f, hookmanProgress = 0.0f;
    // Each one's slipstream turbo: whether it charges behind the other's car, and its charge.
    bool  playerChargesOnHookman = false, hookmanChargesOnPlayer = false;
    float playerCharge = 0.0f, hookmanCharge = 0.0f;
    // Boosts firing: the slipstream turbo and the nitro.
    bool  playerTurbo = false, playerNitro = false, hookmanTurbo = false, hookmanNitro = false;
    bool  playerInPoliceCar = false;
};

// The race's outcome as the end-of-race lines see it. A racer's time is its finish time when it
// finished and was not arrested, else kNoTime; its rank is the number of racers whose time is at
// most its own, itself included, so tied racers share the higher number.
struct vlSpeechStandings {
    static constexpr float kNoTime = 999999.0f;
    static constexpr int   kNoRank = 1000;

    int   bestPlayerRank = kNoRank;       // the best-placed player's
    float bestPlayerTime = 0.0f;          // that player's time
    float winnerTime = 0.0f;              // a racer's of rank 1; 0 when none
    int   firstOpponentRank = kNoRank;    // the racer after the players
    bool  anyPlayerArrested = false;

    // `times` per racer, the players first.
    static vlSpeechStandings Rank(const float* times, int racers, int players, bool anyPlayerArrested);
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
    // Events the manager reports; the last one is kept for the event log. Events about a racer
    // ("hookman only") take the racer's opponent index and speak only about the current hookman;
    // the police events take the helicopter flag; the pedestrian events the female flag.
    enum Cue {
        kNoCue, kResult, kWin, kLose, kCheckpoint, kHookmanCheckpoint, kFollowFailing, kFollowKeepingUp,
        kHookmanLost, kTimeLeft, kDamage, kDamageOut, kAir, kHits, kNearMiss, kCops, kHelicopter, kDetain,
        kWarning, kBackup,
        kHookmanDamage, kHitHookman, kHookmanHitTraffic, kHitPedestrian, kRacerDamageOut, kPoliceDamageOut,
        kHookmanAir, kHookmanCops, kEnteringPursuit, kRespondingToCall, kLosesPlayer,
    };
    // Rows of a hookman's line table.
    enum Row {
        kRowCheckpoint = 0, kRowHookCheckpoint = 1, kRowTrafficLight = 2, kRowTrafficHeavy = 3, kRowConditions = 4,
        kRowGeneric = 5, kRowAhead = 6, kRowWayAhead = 7, kRowHookAhead = 8, kRowHookWayAhead = 9, kRowDamage = 10,
        kRowHookDamage = 11, kRowHitHook = 12, kRowHitAmbient = 13, kRowHitPed = 14, kRowHookHitAmbient = 16,
        kRowDamageOut = 19, kRowHookDamageOut = 20, kRowAir = 21, kRowHookAir = 22, kRowChopper = 23, kRowCops = 24,
        kRowHookCops = 25, kRowTimeLeft5 = 26, kRowCharging = 30, kRowHookCharging = 31, kRowTurbo = 32,
        kRowHookTurbo = 33, kRowNitro = 34, kRowHookNitro = 35, kRowStartFollow = 36, kRowFailingFollow = 37,
        kRowKeepUpFollow = 38, kRowLostHook = 39, kRowGenericFollow = 40, kRowWelcomeBack = 41, kRowArrested = 42,
        kRowHookWinSmall = 43, kRowHookWinBig = 44, kRowHookWinNormal = 45, kRowLoseBad = 46, kRowLoseEncourage = 47,
        kRowWinMultiple = 48, kRowWinSingle = 49, kRowWinBig = 50,
        kRowCount = 52,
    };
    enum Police { kCopEnteringPursuit, kCopRequestBackup, kCopRespondingToCall, kCopWhacky, kCopWarning,
                  kCopLosesPlayer, kCopBarricade, kCopDamageOut, kCopDetain, kPoliceLines };
    enum BreakIn { kBreakWarn, kBreakEncourage, kBreakAhead, kBreakHookAhead, kBreakCruise, kBreakInLines };
    // The pedestrian lines: who (male, female) by what (hit, near miss, the traffic hit), each
    // plain and "_quick".
    enum Pedestrian { kPedHit, kPedNearMiss, kAmbientHit, kPedEvents };
    static constexpr int kCheckpointLines = 6;

    explicit vlRaceSpeech(vlVolumeGroup* group);
    ~vlRaceSpeech();
    vlRaceSpeech(const vlRaceSpeech&) = delete;
    vlRaceSpeech& operator=(const vlRaceSpeech&) = delete;

    void LoadRace(sndBank* streams, const vlSpeechRace& race);
    void UnloadRace();
    // Before each race: replays run with `disable`, saying nothing.
    void Reset(bool disable);
    // Per frame: the timers, the pending police lines, the boost and charging comments and the
    // idle comments.
    void Update(float dt, const vlSpeechFrame& frame = {});
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }

    // Plays entry `index` of the playlist (-1: its next) when nothing is being said and the
    // class's timer exceeds `minGap`; true when it was said.
    bool Say(vlPlaylist* playlist, float minGap, bool secondary, int index);
    // A line of the current hookman's table; false for no line or no hookman.
    bool SayRow(int row, float minGap);
    // The manager's events; `speed` is the reporting player's car's, in metres per second.
    void Say(Cue cue, int value, float speed = 0.0f);
    void PlayerCheckpoint(int checkpoints, int passed, bool aheadOfHookman, float now);
    void HookmanCheckpoint(int checkpoints, int passed, bool aheadOfPlayer, float now);
    // Hookman `hookman` makes contact: "welcome back" when the player met him before.
    void StartContact(int hookman, bool metBefore);
    // The player won against `competitors` opponents: the race's win line, else the hookman's.
    void PlayerWon(int competitors);
    void OpponentWon(const vlSpeechStandings& standings);
    // The encouragement after a race lost to the hookman.
    void RaceDone(const vlSpeechStandings& standings);
    void SetRaceTalk(bool on) { m_silenced = !on; }
    // The pre-race lines; each returns its length in seconds (0 without a line). Without a
    // countdown line, now and then a burn-out remark (about the player's when `playerBurns`).
    float PlayPreCam();
    float PlayPre(bool playerBurns);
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
    const vlPlaylist*   GetPreCam() const { return m_preCam.get(); }
    const vlPlaylist*   GetBreakIn(int which) const;

private:
    using PlaylistPtr = std::unique_ptr<vlPlaylist>;
    vlSpeechLine* Line(int row) const;
    bool SayLine(const vlSpeechLine* line, float minGap);
    bool SayPolice(int which, bool heli, float minGap);
    bool IsHookman(int racer) const { return m_hookman >= 0 && racer == m_hookman; }
    void SayTrafficHit(float speed);
    void SayPedestrian(Pedestrian what, bool female, float speed);
    // The leader's checkpoint comment, `sinceOther` seconds after the other's checkpoint; -1
    // when nothing is to be said.
    int  LeadRow(float sinceOther, int aheadRow, int wayAheadRow) const;
    void UpdateRaceComments(const vlSpeechFrame& frame);
    // The idle comment: traffic, conditions, generic; true when one was said.
    bool SayIdleComment();
    void SayPoliceChatter();
    float PlayPreLine(vlPlaylist* playlist, int& index);
    PlaylistPtr LoadPlaylist(const std::string& name, bool registered = true) const;
    void LoadLineTable(const std::string& hookman, const vlSpeechRace& race, const bool enabled[]);
    void LoadPreCamLines(const std::string& hookman, const vlSpeechRace& race);
    void LoadBreakIns(const vlSpeechRace& race);
    // The checkpoint, break-in, police, helicopter and pedestrian lines: each entry at most
    // once a race (pedestrian lines twice).
    template <class F> void ForEachLoosePlaylist(F&& f);

    using Table = std::vector<vlSpeechLine>;
    vlVolumeGroup*              m_group;
    sndBank*                    m_streams = nullptr;
    std::unique_ptr<sndControl> m_control;
    PlaylistPtr                 m_preCam, m_pre, m_endWin, m_endLose;
    std::array<PlaylistPtr, 2>  m_burn;   // the player's burn-out, the hookman's
    std::array<PlaylistPtr, kCheckpointLines> m_checkpointsLeft, m_hookCheckpointsLeft;
    std::array<PlaylistPtr, kPoliceLines>     m_police, m_heli;
    std::array<PlaylistPtr, kBreakInLines>    m_breakIn;
    // [female][event][quick]
    std::array<std::array<std::array<PlaylistPtr, 2>, kPedEvents>, 2> m_pedestrian;
    std::vector<Table>          m_tables;
    std::vector<bool>           m_hookmenOnBikes;
    vlPlaylist*                 m_lastPlaylist = nullptr;
    Cue   m_lastCue = kNoCue;
    int   m_lastValue = 0;
    int   m_raceType = 0;
    int   m_hookman = -1;
    int   m_preCamIndex = -1, m_preIndex = -1;
    int   m_playerPassed = 0, m_hookmanPassed = 0;
    float m_playerCheckpointTime = 0.0f, m_hookmanCheckpointTime = 0.0f;
    float m_primaryTimer = 0.0f, m_secondaryTimer = 0.0f;
    float m_prevProgressA = 0.0f, m_prevProgressB = 0.0f;
    float m_trafficDensity = 0.666f;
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
