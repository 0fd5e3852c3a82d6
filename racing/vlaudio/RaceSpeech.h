#pragma once
// vlRaceSpeech: the race speech, the lines the hookman and the police radio say. The audio
// manager owns the one instance (absent with the option "nospeech") and forwards the race
// events to it. This least form remembers the last cue asked for and treats a line as spoken
// until the next reset; it loads and plays nothing yet. Main thread only.

class sndBank;
class vlPlaylist;
class vlVolumeGroup;

class vlRaceSpeech {
public:
    enum Cue {
        kNoCue, kResult, kWin, kLose, kCheckpoint, kHookmanCheckpoint, kFollowFailing, kFollowKeepingUp,
        kHookmanLost, kTimeLeft, kDamage, kDamageOut, kAir, kHits, kNearMiss, kCops, kHelicopter, kDetain,
        kWarning, kBackup,
    };

    explicit vlRaceSpeech(vlVolumeGroup* group) : m_group(group) {}

    void LoadRace(sndBank* streams) { m_streams = streams; }
    void UnloadRace() { m_streams = nullptr; }
    void Reset(bool disable)
    {
        m_disabled = disable;
        m_speaking = false;
        m_lastCue = kNoCue;
    }
    void Update() {}
    void Pause() {}

    // The pre-race lines; each returns its length in seconds.
    float PlayPreCam() { return 0.0f; }
    float PlayPre() { return 0.0f; }
    void  Say(Cue cue, int value)
    {
        m_lastCue = cue;
        m_lastValue = value;
        m_speaking = true;
    }
    // Says an entry of the playlist (-1: its next) unless a line is being spoken; true when
    // it was said.
    bool Say(vlPlaylist* playlist, float /*minGap*/, bool /*secondary*/, int /*index*/)
    {
        if (!playlist || m_speaking || m_disabled)
            return false;
        m_lastPlaylist = playlist;
        m_speaking = true;
        return true;
    }
    void StartContact(int hookman) { m_contact = hookman; }
    void SetRaceTalk(bool on) { m_raceTalk = on; }
    void WaitUntilSilent() {}
    // A primary line is being spoken: the music ducks under it.
    bool SpeaksPrimaryLine() const { return m_speaking; }

    Cue            GetLastCue() const { return m_lastCue; }
    int            GetLastValue() const { return m_lastValue; }
    int            GetContact() const { return m_contact; }
    vlPlaylist*    GetLastPlaylist() const { return m_lastPlaylist; }
    bool           IsRaceTalkOn() const { return m_raceTalk; }
    bool           IsDisabled() const { return m_disabled; }
    sndBank*       GetStreams() const { return m_streams; }
    vlVolumeGroup* GetGroup() const { return m_group; }

private:
    vlVolumeGroup* m_group;
    sndBank*       m_streams = nullptr;
    vlPlaylist*    m_lastPlaylist = nullptr;
    Cue            m_lastCue = kNoCue;
    int            m_lastValue = 0;
    int            m_contact = -1;
    bool           m_raceTalk = true;
    bool           m_disabled = false;
    bool           m_speaking = false;
};
