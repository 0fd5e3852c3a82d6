#pragma once
// CMusicMixer
//
// Map music made of three mixes of one piece (full, medium, ambient; see CMusicMixerData). The
// main stream plays the current track looping; switching to a track of another song cross-fades
// to it over the switch length: the new song is blended into the main stream with a weight that
// rises linearly to 1, then takes its place. A switch asked for during a cross-fade is queued
// and done by the first update after it. A one-shot song may be mixed in over the ambient track;
// while it plays, every switch goes to the ambient track.
//
// In a network game only the server decides: its requests act locally where they should and go
// to the clients as remote calls ("CMusicMixer::Client_Execute..."), which the clients' mixers
// perform. Without a session no request does anything.
//
// Contract: one process-wide mixer (GetInstance), made at first use (also by an arriving call)
// and destroyed with its streams when the sound device shuts down; a later use makes a new one.
// Nothing plays while the music list is empty. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/sound/music/MusicMixerData.h"
#include "rpg/core/sound/streams/ThreadedSoundStream.h"

#include <cstdint>

class CEnumNameTable;
class CFunctionBlockReader;
class CMessageBlock;

class CMusicMixer : public CObject {
    DECLARE_CLASS_INFO(CMusicMixer)

public:
    ~CMusicMixer() override { DestroyOwnFields(); }

    static CMusicMixer* GetInstance();

    // Services the streams and runs the cross-fade; seconds since the last call.
    void Update(float seconds);
    // Starts, cross-fades to or queues the track; false when there is nothing to do or no music.
    bool SwitchToTrack(std::uint32_t track);
    // Gives the track (below kTrackCount) its song on this machine only; the next switch to the
    // track plays it.
    void SetTrackSong(std::uint32_t track, std::uint32_t song);

    // Server-side requests; they do nothing unless this machine is the session's server.
    void RequestSwitchToTrack(std::uint32_t track);
    void RequestSetTrack(std::uint32_t track, std::uint32_t song);
    void RequestMixIn(std::uint32_t song);
    void RequestStop();
    // When this machine hosts the session: a cross-fade under way ends now, and every client
    // (players 1 on) is given each track's song and the current track, so that a client that
    // joined before the game starts plays what the host plays. Nothing otherwise.
    void SyncClients();

    void          SetSecondsToSwitch(float seconds) { m_Data.m_fSecondsToSwitch = seconds; }
    std::uint32_t GetCurrentTrack() const { return m_nCurrentTrack; }
    std::uint32_t GetQueuedTrack() const  { return m_nQueuedTrack; }
    std::uint32_t GetTrackSong(std::uint32_t track) const { return m_Data.m_Songs[track]; }
    bool          IsFading() const        { return m_fElapsed < m_Data.m_fSecondsToSwitch; }

private:
    friend class CMusicMixerCalls;

    // The song of a track: its mix for tracks 0 to 2, the list's first song otherwise.
    std::uint32_t SongOfTrack(std::uint32_t track) const;
    // Switches locally and, when that succeeds, tells the clients (players 1 on).
    void          SwitchAndTell(std::uint32_t track);
    // Starts the main stream on the song, looping, with no fade.
    void          RestartMain(const char* path, std::uint32_t track);

    float                m_fElapsed = 0.0f;  // seconds since the cross-fade started
    CMusicMixerData      m_Data;
    std::uint32_t        m_nCurrentTrack = CMusicMixerData::kAmbient;
    std::uint32_t        m_nQueuedTrack  = CMusicMixerData::kAmbient;
    std::uint8_t         m_bChanged      = 0;  // a track's song was replaced since the last switch
    CThreadedSoundStream m_Main;
    std::uint32_t        m_nMixedInSong  = 0xFFFFFFFFu;
    CThreadedSoundStream m_MixIn;
};

// The track names "Full Mix", "Medium Mix" and "Ambient", by track.
CEnumNameTable& GetMusicTrackNames();

// The music-list path of a song; null for an index outside the list.
const char* GetMusicSongPath(std::uint32_t song);
// The music player's volume (0 without a player).
LONG GetMusicVolume();
