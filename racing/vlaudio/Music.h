#pragma once
// vlMusic: the game's music player. The audio manager owns the one instance (absent with the
// option "nomusic") and is the only caller: race gameplay, the front end and the player's
// keys reach the music through the manager's events. This least form keeps the current
// playlist and track and the last script event, and plays nothing yet. Main thread only.

class vlVolumeGroup;

class vlMusic {
public:
    enum Layer { kLayerA, kLayerB };

    explicit vlMusic(vlVolumeGroup* group) : m_group(group) {}

    void LoadRace() {}
    void UnloadRace() {}
    // Race start and every restart: the race playlist starts from its first track.
    void Reset() { m_track = 0; }
    // The race track stops and the current playlist is forgotten.
    void StopRaceTrack() { m_playlist = -1; }
    void Update() {}

    void StartFrontEnd(Layer layer) { m_frontEndLayer = layer; }
    void SwitchFrontEndLayer(Layer layer) { m_frontEndLayer = layer; }
    void StopFrontEnd() { m_frontEndLayer = -1; }
    void PlaySequence(const char* name, Layer layer, float volume);

    void ScriptEvent(const char* name) { m_lastEvent = name; }
    void OnRaceIntro() { ScriptEvent("RaceIntro"); }
    void OnPlayerWon() {}
    void OnOpponentWon() {}
    void OnFollow(int hookman) { m_hookman = hookman; }
    void OnFollowLost() { m_hookman = -1; }

    void        NextTrack() { ++m_track; }
    void        PreviousTrack() { --m_track; }
    void        SelectPlaylist(int playlist) { m_playlist = playlist; }
    const char* GetTrackName() const { return ""; }
    int         GetTrackCount() const { return 0; }
    int         GetPlaylistCount() const { return 0; }

    int           GetTrack() const { return m_track; }
    int           GetPlaylist() const { return m_playlist; }
    int           GetFrontEndLayer() const { return m_frontEndLayer; }
    int           GetHookman() const { return m_hookman; }
    const char*   GetLastEvent() const { return m_lastEvent; }
    const char*   GetLastSequence() const { return m_lastSequence; }
    vlVolumeGroup* GetGroup() const { return m_group; }

private:
    vlVolumeGroup* m_group;
    const char*    m_lastEvent = "";
    const char*    m_lastSequence = "";
    int            m_track = 0;
    int            m_playlist = -1;
    int            m_frontEndLayer = -1;
    int            m_hookman = -1;
};
