#pragma once
// CMusicPlayer
//
// Background music: the songs of the music list one after another in the list's shuffled order,
// or a requested song, at the music volume that the sound options set. A song that cannot be
// played silences the player (volume kSilent) until the options set a volume again.
//
// Contract: one process-wide player, made by GetMusicPlayer at first use (which scans the music
// list) and destroyed with its stream when the sound device shuts down; a later use makes a new
// one. Before the first SetSong nothing is requested and playing is disabled. Main thread only.

#include "rpg/core/sound/streams/ThreadedSoundStream.h"
#include "rpg/core/text/Str.h"

#include "platform/win32/Win32Types.h"

class CMusicPlayer {
public:
    // At or below this volume (hundredths of dB) the player plays nothing.
    static constexpr LONG kSilent = -3333;

    CMusicPlayer();

    // Requests the song (null: the next one) and enables playing.
    void SetSong(const char* name);
    // Per-frame service: starts, changes, levels or stops the music.
    void Update();
    void Tick(float seconds);
    // Plays the song (null: the next one) unless it already plays; false when nothing could start.
    bool PlaySong(const char* name);

    void SetMusicVolume(LONG volume) { m_nMusicVolume = volume; }
    LONG GetMusicVolume() const      { return m_nMusicVolume; }
    bool IsPlaying() const           { return m_Stream.IsPlaying(); }

private:
    CThreadedSoundStream m_Stream;
    LONG                 m_nMusicVolume = 0;
    CStr                 m_Requested;   // empty: none
    bool                 m_bEnabled     = false;
};

// The player, made at first use; null when it could not be made.
CMusicPlayer* GetMusicPlayer();
