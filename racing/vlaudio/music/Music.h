#pragma once
// vlMusic: all music of the game, in the "Music" volume group.
//
// Front end: two layered sequences of the bank "fe_hard" ("Sequence:fe_hard_04" or "_02" on
// layer A by whether the front end starts an odd or even time, "_03" on layer B) that
// cross-fade (a layer fading out loses 0.1 a second, stopping at 0.1).
// Race: stream tracks from the playlists built at `LoadRace` (the race's own, one per hookman
// to follow, a career and a race-over playlist, one per city, "everything", and the player's
// files and ".m3u" playlists in ".\userdata\mp3"). `selection` picks the playlist: 0
// everything, 1 the race's, 2 .. cities + 1 a city's, -1 .. -users a user playlist. Track index
// -1 is "music off". Tracks advance when one ends; the player steps tracks and playlists.
// Script events are kept for an optional script hook (the last one is readable); none plays.
//
// Owned by the audio manager (absent with "nomusic"); it owns its controls and playlists.
// The race's neighbours come in as a `vlMusicRace`. Main thread only; `Update` allocates
// nothing.

#include "racing/vlaudio/music/Playlist.h"
#include "racing/vlaudio/music/UserPlaylist.h"
#include "racing/zel/src/snd_control/controls/Control.h"

#include <memory>
#include <string>
#include <vector>

class sndBank;
class vlVolumeGroup;

// What the music needs to know of the race being loaded.
struct vlMusicRace {
    int                      raceType = 0;    // 1 ("find_hook"): cruising the city for hookmen
    bool                     career = false;  // career mode
    std::string              city;            // the race's city
    std::string              race;            // the race's name
    std::vector<std::string> hookmen;         // the race's hookmen, by name
    std::vector<std::string> songs;           // the city's songs unlocked (strict)
    std::vector<std::string> citySongs;       // the city's songs unlocked (not strict)
    bool                     allMusic = false;
};

class vlMusic {
public:
    enum Layer { kLayerA, kLayerB };
    static constexpr int   kCities = 1;   // cities of this build
    static constexpr float kStingVolume = 0.7f;

    explicit vlMusic(vlVolumeGroup* group);
    ~vlMusic();
    vlMusic(const vlMusic&) = delete;
    vlMusic& operator=(const vlMusic&) = delete;

    void LoadRace(const vlMusicRace& race);
    void UnloadRace();
    void Reset();
    void Update();
    // The manager's stop of everything: no playlist, the track stops.
    void StopRaceTrack();

    void StartFrontEnd(Layer layer);
    void SwitchFrontEndLayer(Layer layer);
    void StopFrontEnd();
    // Binds the layer to a sequence and starts it at a volume (the front end's sting).
    void PlaySequence(const char* name, Layer layer, float volume);

    void OnRaceIntro();
    void OnFollow(int hookman);
    void OnFollowLost();
    void OnPlayerWon();
    void OnOpponentWon();
    void ScriptEvent(const char* name) { m_lastEvent = name; }

    void NextTrack(bool automatic = false);
    void PreviousTrack(bool automatic = false);
    void SelectPlaylist(int selection, bool start = false);
    // "music_Off" when off or inaudible, else the entry last played.
    bool GetTrackName(char* buffer, int size) const;
    bool GetTrackTitle(wchar_t* buffer, int size) const;
    // The text for the heads-up display: the title, else the track name's first two parts
    // joined by "_" and looked up in the string table (the key itself when it has no entry).
    void GetTrackText(char* buffer, int size) const;
    // Writes the track text into the player's heads-up display and shows it.
    void ShowTrackName(int player) const;
    int  GetSelectionCount() const { return kCities + 2; }
    int  GetUserPlaylistCount() const { return static_cast<int>(m_userPlaylists.size()); }
    // The player's replay runs: an ended track resumes rather than advancing.
    void SetReplaying(bool replaying) { m_replaying = replaying; }

    int            GetTrack() const { return m_trackIndex; }
    int            GetSelection() const { return m_selection; }
    int            GetFrontEndLayer() const { return m_frontEndActive ? m_frontEndLayer : -1; }
    int            GetFrontEndStarts() const { return m_frontEndStarts; }
    const char*    GetLastEvent() const { return m_lastEvent; }
    sndControl&    GetLayer(Layer layer) { return layer == kLayerA ? m_layerA : m_layerB; }
    sndControl*    GetTrackControl() const { return m_trackControl; }
    vlPlaylist*    GetCurrentPlaylist() const { return m_currentPlaylist; }
    vlPlaylist*    GetBasePlaylist() const { return m_basePlaylist; }
    vlPlaylist*    GetRacePlaylist() const { return m_racePlaylist.get(); }
    vlPlaylist*    GetEverythingPlaylist() const { return m_everythingPlaylist.get(); }
    vlPlaylist*    GetFollowPlaylist(int hookman) const;
    vlUserPlaylist* GetUserPlaylist(int index) const;
    float          GetFadeA() const { return m_fadeA; }
    vlVolumeGroup* GetGroup() const { return m_group; }

private:
    std::unique_ptr<vlPlaylist> LoadPlaylist(const char* name, sndBank* bank, bool loop);
    void LoadUserFiles();
    vlPlaylist* PlaylistOf(int selection) const;
    bool IsAudible() const;
    void OnRaceWon(const char* event);
    void ResumeTrack();
    void PlayCurrent();
    void UpdateLayer(sndControl& layer, float& fade, float dt);

    vlVolumeGroup* m_group;
    sndControl     m_layerA;
    sndControl     m_layerB;
    std::unique_ptr<sndControl> m_raceControl;
    sndControl*    m_trackControl = nullptr;
    bool           m_trackStarted = false;
    bool           m_frontEndActive = false;
    int            m_frontEndLayer = -1;
    int            m_frontEndStarts = 0;
    sndBank*       m_frontEndBank = nullptr;
    sndBank*       m_streamBank = nullptr;
    float          m_fadeA = 0.0f;
    float          m_fadeB = 0.0f;
    int            m_trackIndex = 0;
    vlPlaylist*    m_currentPlaylist = nullptr;
    vlPlaylist*    m_basePlaylist = nullptr;
    int            m_selection = 0;
    bool           m_replaying = false;
    std::unique_ptr<vlPlaylist> m_racePlaylist, m_careerPlaylist, m_raceOverPlaylist, m_everythingPlaylist;
    std::vector<std::unique_ptr<vlPlaylist>>     m_followPlaylists;
    std::vector<std::unique_ptr<vlPlaylist>>     m_cityPlaylists;
    std::vector<std::unique_ptr<vlUserPlaylist>> m_userPlaylists;
    std::vector<std::wstring>                    m_userPlaylistNames;
    vlUserPlaylist* m_mp3Playlist = nullptr;
    const char*     m_lastEvent = "";
};
